/*
 * Loads a file into memory through the Windows file calls and splits directories off paths.
 * ReadWholeFile either delivers the whole content or returns false with an empty buffer.
 */
#include "render3d/FileSource.h"

#include <windows.h>

#include <algorithm>

namespace render3d {

bool ReadWholeFile(const std::string& windowsPath, std::vector<uint8_t>& out, size_t limit)
{
    out.clear();
    if (windowsPath.empty())
        return false;
    HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || !file)
        return false;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    uint64_t size = (uint64_t(high) << 32) | low;
    bool ok = low != INVALID_FILE_SIZE && size <= limit;
    if (ok) {
        out.resize(size_t(size));
        size_t done = 0;
        while (ok && done < out.size()) {
            // ReadFile counts in 32 bits, so large files are read in pieces of at most 1 GiB.
            DWORD chunk = DWORD(std::min<size_t>(out.size() - done, size_t(1) << 30));
            DWORD read = 0;
            // A successful read of 0 bytes means the file ended early; without this test the loop
            // would never finish.
            ok = ReadFile(file, out.data() + done, chunk, &read, nullptr) && read > 0;
            done += read;
        }
        // A file that grew while it was read is cut at the size it had.
    }
    CloseHandle(file);
    if (!ok)
        out.clear();
    return ok;
}

std::string DirectoryOf(const std::string& path)
{
    size_t at = path.find_last_of("\\/");
    // Both separators count, and the last is kept: models/a.rwx gives models/.
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

}  // namespace render3d
