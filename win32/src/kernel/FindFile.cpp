// FindFirstFileA, FindNextFileA, FindClose: a snapshot of the matching entries of one folder.
#include "KernelObject.h"
#include "PathMap.h"

#include <cstring>

using namespace win32;

namespace {

// Serves directory searches from a list that the first call builds in full. FindFirstFileA splits
// the pattern into folder and name, maps the folder to a POSIX path, gathers the matching entries
// in a KernelObject and returns its handle. FindNextFileA then walks that list by the object's
// next index without reading the folder again, and FindClose gives the handle up.
bool HasInvalidPatternChar(const std::string& name)
{
    // Bytes are taken as unsigned so that characters from 0x80 up don't turn negative and fail the
    // control-character test. '*' and '?' are absent from the list because patterns need them.
    for (unsigned char c : name)
        if (c < 32 || std::strchr("<>:\"/\\|", c))
            return true;
    return false;
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string spec(pattern);
    // Bounded as every ANSI path is; the matching below is quadratic in the pattern.
    if (spec.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return INVALID_HANDLE_VALUE;
    }
    for (char& c : spec)
        if (c == '/')
            c = '\\';
    // A drive prefix without a backslash also ends the folder part: "C:*.txt" gives folder "C:"
    // and name "*.txt", while a bare "*.txt" searches ".".
    size_t sep = spec.rfind('\\');
    if (sep == std::string::npos && spec.size() >= 2 && spec[1] == ':')
        sep = 1;
    std::string folder = sep == std::string::npos ? std::string(".") : spec.substr(0, sep + 1);
    std::string name = sep == std::string::npos ? spec : spec.substr(sep + 1);
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    if (HasInvalidPatternChar(name)) {
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    std::string posixFolder, fullFolder;
    if (!MapPath(folder, posixFolder, fullFolder))
        return INVALID_HANDLE_VALUE;
    struct stat st;
    if (stat(posixFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<DirEntry> entries;
    if (!ListDirectory(posixFolder, entries)) {
        SetLastError(ErrorOfErrno(errno, posixFolder));
        return INVALID_HANDLE_VALUE;
    }
    auto object = std::make_unique<KernelObject>(KernelObject::Kind::Find);
    // An entry is taken when either its long or its short name matches, and is left out when
    // FillFindData returns false.
    auto add = [&](const std::string& entryName, const std::string& shortName) {
        if (!MatchPattern(name, entryName) && !MatchPattern(name, shortName))
            return;
        WIN32_FIND_DATAA found;
        std::string path = posixFolder == "/" ? "/" + entryName : posixFolder + "/" + entryName;
        if (FillFindData(path, entryName, shortName, found))
            object->found.push_back(found);
    };
    // A drive's root lists no "." and "..", every other folder does.
    if (fullFolder.size() > 3) {
        add(".", ".");
        add("..", "..");
    }
    for (const DirEntry& e : entries)
        add(e.name, e.shortName);
    if (object->found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = object->found[0];
    // Entry 0 has just been handed out, so FindNextFileA goes on from 1.
    object->next = 1;
    return AddKernelObject(std::move(object));
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data)
{
    KernelObject* o = FindKernelObject(find, KernelObject::Kind::Find);
    if (!o)
        return FALSE;
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // next stays at the end once it gets there, so further calls keep giving ERROR_NO_MORE_FILES
    // and leave data untouched.
    if (o->next >= o->found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = o->found[o->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    return RemoveKernelObject(find, KernelObject::Kind::Find) ? TRUE : FALSE;
}
