// Reading whole files named in Windows form, through the KERNEL calls of win32/ so that
// drive letters, separators and case are mapped as everywhere else.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace render3d {

// Reads the whole file, at most `limit` bytes; false when it cannot be opened, read to its
// end, or is larger than the limit.
bool ReadWholeFile(const std::string& windowsPath, std::vector<uint8_t>& out, size_t limit = size_t(256) << 20);

// The directory of a path, with its trailing separator, or "" for a bare name.
std::string DirectoryOf(const std::string& path);

}  // namespace render3d
