/*
 * Translates between Windows and POSIX paths using a table of 26 drive roots, the Windows
 * directory and the current directory, all held in one settings object that is read from the
 * environment at first use. FullWindowsPath works on text alone; MapPath takes its result, joins
 * it to the drive's root and consults the disk for components whose case or 8.3 name differs.
 * WindowsPathOf goes the other way by choosing a drive root. ListDirectory derives the 8.3 names
 * that the lookup depends on, so both must see a folder in the same order.
 */
#include "PathMap.h"

#include "common/CodePage.h"
#include "common/Reset.h"
#include "win32/kernel.h"
#include "win32/testing_kernel.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <unordered_map>
#include <sys/stat.h>
#include <unistd.h>

namespace win32 {
namespace {

// Roots are indexed by drive letter minus 'A', and an empty root means an unmapped drive. The
// current directory is in Windows form and must begin with an upper-case letter and a colon, since
// other code reads its first character as the drive and takes the path from the third.
struct PathSettings {
    bool loaded = false;
    std::string roots[26];
    std::string windowsDir;
    std::string current;
};

PathSettings g_settings;

// Lexically normalised absolute POSIX path without a trailing slash ("/" for the root).
std::string NormalisePosix(std::string_view path)
{
    // Works on text only, so links are not followed and ".." simply drops the component before it:
    // "/a/./b/../c/" gives "/a/c". A ".." with nothing before it is ignored, which keeps the
    // result at or below "/".
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string_view::npos)
            j = path.size();
        std::string_view part = path.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (std::string_view p : parts) {
        out += '/';
        out += p;
    }
    return out.empty() ? "/" : out;
}

std::string AbsolutePosix(std::string_view path)
{
    if (!path.empty() && path[0] == '/')
        return NormalisePosix(path);
    char cwd[4096];
    std::string base = getcwd(cwd, sizeof cwd) ? cwd : "/";
    return NormalisePosix(base + "/" + std::string(path));
}

void LoadSettings()
{
    PathSettings s;
    s.loaded = true;
    // C: is set before the loop so that its own variable can replace it, or unmap it when set to
    // an empty string.
    s.roots[2] = "/";
    for (int d = 0; d < 26; ++d) {
        std::string name = "VOK_DRIVE_";
        name += static_cast<char>('A' + d);
        if (const char* v = std::getenv(name.c_str()))
            s.roots[d] = *v ? AbsolutePosix(v) : std::string();
    }
    if (const char* w = std::getenv("VOK_WINDOWS_DIR"); w && *w) {
        s.windowsDir = AbsolutePosix(w);
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        s.windowsDir = AbsolutePosix(std::string(home) + "/.vok/windows");
    } else {
        s.windowsDir = "/tmp/vok/windows";
    }
    // The settings must be stored, with loaded set, before WindowsPathOf is called. It reads them
    // through Settings(), which would otherwise start loading again without end.
    g_settings = std::move(s);
    char cwd[4096];
    std::string start = getcwd(cwd, sizeof cwd) ? WindowsPathOf(cwd) : std::string();
    // The process may have started in a folder that no drive holds. The layer then starts at the
    // root of the first mapped drive.
    if (start.empty()) {
        for (int d = 0; d < 26 && start.empty(); ++d)
            if (!g_settings.roots[d].empty())
                start = std::string(1, static_cast<char>('A' + d)) + ":\\";
    }
    g_settings.current = start.empty() ? "C:\\" : start;
}

// Other code reaches the settings through here, so they load at the first use and again at the
// first use after a reset. LoadSettings and WindowsPathOf rely on the loaded flag to meet here
// without a loop.
PathSettings& Settings()
{
    if (!g_settings.loaded)
        LoadSettings();
    return g_settings;
}

void ResetPaths()
{
    // A fresh object has loaded false, so the environment and the working directory are read anew
    // at the next use.
    g_settings = PathSettings();
}

ResetHook g_reset(&ResetPaths);

bool IsInvalidNameChar(unsigned char c)
{
    return c < 32 || std::strchr("<>:\"/\\|?*", c) != nullptr;
}

bool IsShortNameChar(unsigned char c)
{
    // Bytes of 0x80 and above count as letters of the ANSI code page.
    if (c >= 0x80)
        return true;
    if (std::isalnum(c))
        return true;
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A name the Windows side can reach: no character Windows forbids, not ending in a dot or blank.
bool IsReachableName(std::string_view name)
{
    if (name.empty() || name.back() == '.' || name.back() == ' ')
        return false;
    for (unsigned char c : name)
        if (IsInvalidNameChar(c))
            return false;
    return true;
}

// Reduces part of a name to characters allowed in 8.3 form: blanks and dots vanish, other
// forbidden characters become '_', the rest turns upper case. "my file+1" gives "MYFILE_1". The
// result is not cut to length and may be empty.
std::string ShortNamePart(std::string_view s)
{
    std::string out;
    for (unsigned char c : s) {
        if (c == ' ' || c == '.')
            continue;
        out += IsShortNameChar(c) ? static_cast<char>(ToUpperAnsi(c)) : '_';
    }
    return out;
}

bool RawNames(const std::string& folder, std::vector<std::string>& names)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    while (dirent* e = readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    }
    closedir(dir);
    return true;
}

// Names equal without regard to case are ordered by their bytes, so "README" comes before
// "Readme". Without this tie-break the order, and with it the 8.3 numbers and the chosen match,
// would depend on the order in which readdir returns entries.
bool ListOrder(const std::string& a, const std::string& b)
{
    int c = CompareNoCase(a, b);
    return c != 0 ? c < 0 : a < b;
}

std::string JoinPosix(const std::string& folder, std::string_view name)
{
    std::string out = folder;
    if (out.empty() || out.back() != '/')
        out += '/';
    out += name;
    return out;
}

// Finds the stored name of a component missing as written: without regard to case, else
// by 8.3 name. Empty when there is none.
std::string LookUpComponent(const std::string& folder, std::string_view component)
{
    // An unreadable folder counts as one without a match, so the caller goes on with the name as
    // written.
    std::vector<std::string> names;
    if (!RawNames(folder, names))
        return {};
    // The first match in listing order, found without sorting the whole folder.
    const std::string* first = nullptr;
    for (const std::string& n : names) {
        if (EqualNoCase(n, component) && (!first || ListOrder(n, *first)))
            first = &n;
    }
    if (first)
        return *first;
    // Generated names are themselves valid 8.3 names, so a component that is not one cannot match.
    // This spares listing and numbering the whole folder for an ordinary long name that is
    // missing.
    if (!IsShortName(component))
        return {};
    std::vector<DirEntry> entries;
    if (!ListDirectory(folder, entries))
        return {};
    for (const DirEntry& e : entries)
        if (EqualNoCase(e.shortName, component))
            return e.name;
    return {};
}

}  // namespace

bool IsShortName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The split is at the first dot. A second dot lands in the extension and is refused there,
    // because a dot is not a short name character: "a.b.c" is not an 8.3 name.
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3)
        return false;
    // A trailing dot, as in "name.", leaves an empty extension and is refused.
    if (dot != std::string_view::npos && ext.empty())
        return false;
    for (unsigned char c : base)
        if (!IsShortNameChar(c))
            return false;
    for (unsigned char c : ext)
        if (!IsShortNameChar(c))
            return false;
    return true;
}

// Works in two passes. The first reserves the names that are 8.3 already, the second numbers the
// others around them, so a generated name never takes one that belongs to a real file. The vector
// is left untouched when the folder cannot be read.
bool ListDirectory(const std::string& posixFolder, std::vector<DirEntry>& entries)
{
    std::vector<std::string> names;
    if (!RawNames(posixFolder, names))
        return false;
    names.erase(std::remove_if(names.begin(), names.end(), [](const std::string& n) { return !IsReachableName(n); }),
                names.end());
    std::sort(names.begin(), names.end(), ListOrder);
    entries.clear();
    entries.reserve(names.size());
    // Holds upper-case names only, so a plain set comparison ignores case.
    std::set<std::string> taken;
    for (const std::string& n : names) {
        DirEntry e;
        e.name = n;
        // Names that differ only in case cannot share one 8.3 name: the later one gets BASE~N.
        if (IsShortName(n) && taken.insert(UpperAnsi(n)).second)
            e.shortName = UpperAnsi(n);
        entries.push_back(std::move(e));
    }
    // Names that are not 8.3 get BASE~N.EXT, numbered in listing order: the smallest N
    // not taken. A candidate depends only on the base's first six characters and the
    // extension, and numbers below the last one given for those are taken already, so
    // each goes on from there (keyed by the whole base, a folder of many long names that
    // share a prefix tried every taken number again for each name).
    std::unordered_map<std::string, int> nextNumber;
    for (DirEntry& e : entries) {
        if (!e.shortName.empty())
            continue;
        // The extension starts at the last dot, and a leading dot does not count as one:
        // ".profile" has the base PROFILE and becomes PROFIL~1.
        size_t dot = e.name.rfind('.');
        bool hasExt = dot != std::string::npos && dot > 0;
        std::string base = ShortNamePart(hasExt ? std::string_view(e.name).substr(0, dot) : std::string_view(e.name));
        std::string ext = hasExt ? ShortNamePart(std::string_view(e.name).substr(dot + 1)).substr(0, 3) : "";
        // A base made up of blanks and dots reduces to nothing, and the short name needs at least
        // one character before the '~'.
        if (base.empty())
            base = "_";
        int& next = nextNumber.try_emplace(base.substr(0, 6) + '.' + ext, 1).first->second;
        // The limit keeps the number to six digits, which leaves at least one character of the
        // base. If every number were taken, the short name would stay empty.
        for (int n = next; n < 1000000; ++n) {
            std::string digits = std::to_string(n);
            // The base, the '~' and the digits share eight characters. "Program Files" with number
            // 1 keeps six and gives PROGRA~1; with number 10 it keeps five and gives PROGR~10.
            size_t keep = std::min<size_t>(6, 8 - 1 - digits.size());
            std::string candidate = base.substr(0, keep) + "~" + digits + (ext.empty() ? "" : "." + ext);
            if (taken.insert(candidate).second) {
                e.shortName = candidate;
                next = n + 1;
                break;
            }
        }
    }
    return true;
}

// Tries the pattern by recursion, remembering the answer for each pair of positions. Without the
// memo, a pattern with several stars would try the same pairs again and again, with time growing
// steeply with the length of the name.
bool MatchPattern(std::string_view pattern, std::string_view name)
{
    if (pattern == "*" || pattern == "*.*")
        return true;
    const size_t P = pattern.size(), N = name.size();
    const bool nameHasDot = name.find('.') != std::string_view::npos;
    // memo[i * (N + 1) + j]: 0 unknown, 1 no, 2 yes (pattern from i matches name from j).
    std::vector<uint8_t> memo((P + 1) * (N + 1), 0);
    auto restIsWild = [&](size_t i) {
        for (; i < P; ++i)
            if (pattern[i] != '*' && pattern[i] != '?')
                return false;
        return true;
    };
    auto match = [&](auto&& self, size_t i, size_t j) -> bool {
        // The pattern must use up the whole name; a match of its beginning is not enough.
        if (i == P)
            return j == N;
        uint8_t& m = memo[i * (N + 1) + j];
        if (m)
            return m == 2;
        bool r = false;
        char c = pattern[i];
        if (c == '*') {
            // The star either ends here or takes one more character and stays in force.
            r = self(self, i + 1, j) || (j < N && self(self, i, j + 1));
        } else if (c == '?') {
            // One character, or none at the end of the name or before its dot.
            r = (j < N && self(self, i + 1, j + 1)) || ((j == N || name[j] == '.') && self(self, i + 1, j));
        } else if (c == '.') {
            // "name.*" and "*." also match a name without any dot.
            r = (j < N && name[j] == '.' && self(self, i + 1, j + 1)) ||
                (j == N && !nameHasDot && restIsWild(i + 1));
        } else {
            r = j < N && ToLowerAnsi(static_cast<unsigned char>(c)) == ToLowerAnsi(static_cast<unsigned char>(name[j])) &&
                self(self, i + 1, j + 1);
        }
        m = r ? 2 : 1;
        return r;
    };
    return match(match, 0, 0);
}

// Resolves drive, current directory and dots without touching the disk. The output string is
// written only on success, so a caller's earlier value survives a failure.
bool FullWindowsPath(std::string_view input, std::string& full)
{
    if (input.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::string path(input);
    std::replace(path.begin(), path.end(), '/', '\\');
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // Network and device paths have no place here.
        SetLastError(ERROR_BAD_NETPATH);
        return false;
    }
    const std::string& current = Settings().current;
    char drive;
    std::string rest;
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        drive = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        rest = path.substr(2);
        if (rest.empty() || rest[0] != '\\') {
            // Drive-relative: the current directory when it is on that drive, else its root.
            std::string base = current[0] == drive ? current.substr(2) : std::string("\\");
            rest = base + "\\" + rest;
        }
    } else if (path[0] == '\\') {
        drive = current[0];
        rest = path;
    } else {
        drive = current[0];
        rest = current.substr(2) + "\\" + path;
    }
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= rest.size()) {
        size_t j = rest.find('\\', i);
        if (j == std::string::npos)
            j = rest.size();
        std::string part = rest.substr(i, j - i);
        i = j + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // At the root of the drive a ".." has nothing to remove and is ignored, so a path
            // cannot climb above its drive.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        // Comes after the tests for "." and "..", which would otherwise be stripped to nothing.
        // "name. ." becomes "name", while "..." ends up empty and is an invalid name.
        while (!part.empty() && (part.back() == '.' || part.back() == ' '))
            part.pop_back();
        if (part.empty()) {
            SetLastError(ERROR_INVALID_NAME);
            return false;
        }
        // A colon past the drive prefix is refused here too, as are wildcards, so a search pattern
        // has to be split off before its folder is passed in.
        for (unsigned char c : part) {
            if (IsInvalidNameChar(c)) {
                SetLastError(ERROR_INVALID_NAME);
                return false;
            }
        }
        parts.push_back(std::move(part));
    }
    std::string out(1, drive);
    out += ":\\";
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k)
            out += '\\';
        out += parts[k];
    }
    // MAX_PATH counts the terminator, so the text itself must be shorter.
    if (out.size() >= MAX_PATH) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    full = std::move(out);
    return true;
}

// The Windows form is already filled in when the drive turns out to be unmapped. The POSIX result
// is set only on success.
bool MapPath(std::string_view windowsPath, std::string& posix, std::string& full)
{
    if (!FullWindowsPath(windowsPath, full))
        return false;
    const std::string& root = Settings().roots[full[0] - 'A'];
    if (root.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    std::vector<std::string_view> parts;
    // Skips "X:\", so the root of a drive yields no parts and maps straight to its folder.
    std::string_view rest = std::string_view(full).substr(3);
    while (!rest.empty()) {
        size_t j = rest.find('\\');
        parts.push_back(rest.substr(0, j));
        rest = j == std::string_view::npos ? std::string_view() : rest.substr(j + 1);
    }
    std::string out = root;
    for (std::string_view p : parts)
        out = JoinPosix(out, p);
    struct stat st;
    // An entry that exists exactly as written wins over one differing in case, and needs no folder
    // scan. lstat also accepts a link whose target is missing.
    if (parts.empty() || lstat(out.c_str(), &st) == 0) {
        posix = std::move(out);
        return true;
    }
    // Walk the components, looking up each that does not exist as written.
    out = root;
    size_t k = 0;
    for (; k < parts.size(); ++k) {
        std::string candidate = JoinPosix(out, parts[k]);
        if (lstat(candidate.c_str(), &st) == 0) {
            out = std::move(candidate);
            continue;
        }
        // For C:\Data\Log.txt with C: at "/" and only a folder /data on disk, "Data" is found as
        // "data". "Log.txt" is not found, so the walk stops.
        std::string stored = LookUpComponent(out, parts[k]);
        if (stored.empty())
            break;
        out = JoinPosix(out, stored);
    }
    // Below the first missing component nothing can be looked up, so the rest is appended as
    // written. In the example this gives /data/Log.txt, which a caller can then create inside the
    // existing folder.
    for (; k < parts.size(); ++k)
        out = JoinPosix(out, parts[k]);
    posix = std::move(out);
    return true;
}

bool MapPath(std::string_view windowsPath, std::string& posix)
{
    std::string full;
    return MapPath(windowsPath, posix, full);
}

std::string WindowsPathOf(std::string_view posixPath)
{
    std::string path = AbsolutePosix(posixPath);
    const PathSettings& s = Settings();
    int best = -1;
    size_t bestLength = 0;
    for (int d = 0; d < 26; ++d) {
        const std::string& root = s.roots[d];
        if (root.empty())
            continue;
        // The slash after the root is required so that a root of /data does not claim /database.
        bool holds = root == "/" || path == root ||
                     (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
        // The longest root wins: with C: at "/" and D: at /data, /data/x becomes D:\x. Drives with
        // roots of equal length resolve to the earlier letter.
        if (holds && (best < 0 || root.size() > bestLength)) {
            best = d;
            bestLength = root.size();
        }
    }
    if (best < 0)
        return {};
    // The clamp covers a path equal to the root, where skipping the separator would start past the
    // end of the string and throw. The result is then just "D:\".
    std::string rest = s.roots[best] == "/" ? path.substr(1) : path.substr(std::min(path.size(), bestLength + 1));
    std::replace(rest.begin(), rest.end(), '/', '\\');
    std::string out(1, static_cast<char>('A' + best));
    out += ":\\";
    out += rest;
    return out;
}

std::string FindInFolder(const std::string& posixFolder, std::string_view name)
{
    std::string path = JoinPosix(posixFolder, name);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0)
        return path;
    std::string stored = LookUpComponent(posixFolder, name);
    // With no match the path as written is returned, so opening it reports the missing file and
    // creating it uses the caller's spelling.
    return stored.empty() ? path : JoinPosix(posixFolder, stored);
}

DWORD ErrorOfErrno(int error, const std::string& posixPath)
{
    switch (error) {
    case ENOENT: {
        // POSIX has one code for a missing file and a missing folder, but Win32 has two, so the
        // parent is examined. For "/x" the parent is "/" itself.
        size_t slash = posixPath.rfind('/');
        std::string folder = slash == std::string::npos || slash == 0 ? "/" : posixPath.substr(0, slash);
        struct stat st;
        return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EBUSY: return ERROR_SHARING_VIOLATION;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_ACCESS_DENIED;
    }
}

std::string DriveRoot(int drive)
{
    return drive >= 0 && drive < 26 ? Settings().roots[drive] : std::string();
}

std::string WindowsDirectoryPosix()
{
    return Settings().windowsDir;
}

std::string WindowsDirectory()
{
    return WindowsPathOf(Settings().windowsDir);
}

// The reference is to the live setting, so a later change of directory shows through it. Copy the
// string to keep the old value.
const std::string& CurrentDirectory()
{
    return Settings().current;
}

// The path is stored without a check. It must be in the form FullWindowsPath produces, because
// relative paths are built from its drive letter and the text after the colon.
void SetCurrentDirectoryPath(const std::string& full)
{
    Settings().current = full;
}

}  // namespace win32

using namespace win32;

BOOL Win32SetDriveRoot(char drive, const char* posixFolder)
{
    int d = std::toupper(static_cast<unsigned char>(drive)) - 'A';
    if (d < 0 || d >= 26) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Null or an empty folder unmaps the drive. A relative folder is fixed against the process's
    // working directory now, and the layer's current directory stays as it was.
    Settings().roots[d] = posixFolder && *posixFolder ? AbsolutePosix(posixFolder) : std::string();
    return TRUE;
}

UINT Win32GetDriveRoot(char drive, char* buffer, UINT size)
{
    std::string root = DriveRoot(std::toupper(static_cast<unsigned char>(drive)) - 'A');
    CopyCut(root, buffer, size);
    // Returns the full length rather than the number of bytes copied, so a caller can tell that
    // its buffer was too small. An unmapped or invalid drive gives 0.
    return static_cast<UINT>(root.size());
}

void Win32SetWindowsDirectory(const char* posixFolder)
{
    // Null or an empty string leaves the present directory in place, unlike a drive root, which it
    // would clear.
    if (posixFolder && *posixFolder)
        Settings().windowsDir = AbsolutePosix(posixFolder);
}

UINT Win32MapPath(LPCSTR windowsPath, char* buffer, UINT size)
{
    std::string posix;
    if (!windowsPath || !MapPath(windowsPath, posix)) {
        // MapPath has set the error for its own failures; only a null path, which never reaches
        // it, needs one here.
        if (!windowsPath)
            SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    CopyCut(posix, buffer, size);
    return static_cast<UINT>(posix.size());
}

UINT Win32WindowsPathOf(const char* posixPath, LPSTR buffer, UINT size)
{
    std::string w = posixPath ? WindowsPathOf(posixPath) : std::string();
    if (w.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    CopyCut(w, buffer, size);
    return static_cast<UINT>(w.size());
}
