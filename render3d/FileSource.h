// Reading whole files named in Windows form (drive letter, backslashes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render3d {

// The POSIX path for a Windows-form name: "C:" is the root, backslashes become slashes.
std::string PosixPath(const std::string& windowsPath);

// Reads the whole file, at most `limit` bytes; false when it cannot be opened, read to its
// end, or is larger than the limit.
bool ReadWholeFile(const std::string& windowsPath, std::vector<uint8_t>& out, size_t limit = size_t(256) << 20);

// The directory of a Windows-form path, with its trailing separator, or "" for a bare name.
std::string DirectoryOf(const std::string& path);

} // namespace render3d
