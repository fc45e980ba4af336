#include "render3d/FileSource.h"

#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace render3d {

namespace {
bool Exists(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// A component that does not exist as written is looked up without regard to case, as on Windows.
std::string ResolveCase(const std::string& posix)
{
    if (posix.empty() || Exists(posix))
        return posix;
    std::string out = posix[0] == '/' ? "/" : "";
    size_t i = posix[0] == '/' ? 1 : 0;
    while (i <= posix.size()) {
        size_t slash = posix.find('/', i);
        if (slash == std::string::npos)
            slash = posix.size();
        std::string part = posix.substr(i, slash - i);
        if (!part.empty()) {
            std::string candidate = out + part;
            if (!Exists(candidate)) {
                std::string dir = out.empty() ? "." : out;
                if (DIR* d = ::opendir(dir.c_str())) {
                    while (dirent* e = ::readdir(d))
                        if (::strcasecmp(e->d_name, part.c_str()) == 0) {
                            candidate = out + e->d_name;
                            break;
                        }
                    ::closedir(d);
                }
            }
            out = candidate;
            if (slash < posix.size())
                out += '/';
        }
        i = slash + 1;
    }
    return out;
}
}

std::string PosixPath(const std::string& windowsPath)
{
    std::string p = windowsPath;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    if (p.size() >= 2 && p[1] == ':' && (p[0] == 'C' || p[0] == 'c'))
        p = p.substr(2);
    return ResolveCase(p);
}

bool ReadWholeFile(const std::string& windowsPath, std::vector<uint8_t>& out, size_t limit)
{
    out.clear();
    if (windowsPath.empty())
        return false;
    std::FILE* f = std::fopen(PosixPath(windowsPath).c_str(), "rb");
    if (!f)
        return false;
    uint8_t buffer[65536];
    bool ok = true;
    for (;;) {
        size_t n = std::fread(buffer, 1, sizeof buffer, f);
        if (n == 0) {
            ok = !std::ferror(f);
            break;
        }
        if (out.size() + n > limit) {
            ok = false;
            break;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    std::fclose(f);
    return ok;
}

std::string DirectoryOf(const std::string& path)
{
    size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

} // namespace render3d
