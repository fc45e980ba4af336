/*
 * Finds the loaded module that a file name means by trying ever looser matches. The first pass
 * compares names and mapped paths, and only if it finds nothing are the version blocks searched,
 * so a real name wins over an original one.
 */
#include "ModuleFile.h"

#include "common/CodePage.h"
#include "kernel/PathMap.h"

namespace win32 {
namespace {

std::string_view LastComponent(std::string_view path)
{
    // The colon counts as a separator, so "C:a.dll" gives "a.dll" too.
    size_t at = path.find_last_of("\\/:");
    return at == std::string_view::npos ? path : path.substr(at + 1);
}

}  // namespace

const ModuleRecord* ModuleOfFile(LPCSTR file)
{
    if (!file || !*file)
        return nullptr;
    std::string_view name = LastComponent(file);
    std::string posix, modulePosix;
    // Only a name with a path part is mapped; a bare name is matched by name alone.
    bool mapped = std::string_view(file).find_first_of("\\/:") != std::string_view::npos && MapPath(file, posix);
    for (const ModuleRecord* m : AllModules()) {
        if (EqualNoCase(LastComponent(m->name), name) || EqualNoCase(LastComponent(m->fileName), name))
            return m;
        if (mapped && MapPath(m->fileName, modulePosix) && modulePosix == posix)
            return m;
    }
    // A module built under another file name still answers to the name its version block
    // gives as its original file name.
    for (const ModuleRecord* m : AllModules()) {
        if (!m->version)
            continue;
        for (const VersionTemplate::StringBlock& block : m->version->strings)
            for (const auto& [key, value] : block.values)
                if (EqualNoCase(key, "OriginalFilename") && EqualNoCase(LastComponent(value), name))
                    return m;
    }
    return nullptr;
}

}  // namespace win32
