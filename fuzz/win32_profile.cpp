// Ini files of any content through the profile reader: values, lists and integers.
#include <windows.h>

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string path = "/tmp/vok-fuzz-profile-" + std::to_string(getpid()) + ".ini";
    static std::string windowsPath = "C:" + path;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    // Sections and keys named by the first bytes, so that they can match what the file holds.
    std::string section(reinterpret_cast<const char*>(data), size < 4 ? size : 4);
    std::string key(reinterpret_cast<const char*>(data) + (size < 4 ? size : 4), size < 8 ? 0 : 4);
    char buffer[64];
    for (DWORD n : {0u, 1u, 2u, 7u, static_cast<DWORD>(sizeof buffer)}) {
        GetPrivateProfileStringA(nullptr, nullptr, "d", buffer, n, windowsPath.c_str());
        GetPrivateProfileStringA(section.c_str(), nullptr, "d", buffer, n, windowsPath.c_str());
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "default", buffer, n, windowsPath.c_str());
    }
    GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, windowsPath.c_str());
    return 0;
}
