// Attributes, moving, copying and deleting files, folders, drives and the current directory.
#include "common/CodePage.h"
#include "KernelObject.h"
#include "PathMap.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32;

namespace {

// "/a/b" gives "b", and a name without a slash is returned whole.
std::string LastComponent(const std::string& posix)
{
    size_t slash = posix.rfind('/');
    return slash == std::string::npos ? posix : posix.substr(slash + 1);
}

// An entry directly under the root gives "/" and not an empty string.
std::string FolderOf(const std::string& posix)
{
    size_t slash = posix.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : posix.substr(0, slash);
}

// Answers false so that a caller can set the error and return in one statement.
bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

bool FailErrno(const std::string& posix)
{
    // Reads errno, so nothing that may change it can come between the failed call and this one.
    return Fail(ErrorOfErrno(errno, posix));
}

// The POSIX path of a path argument; false with the last error set when there is none.
bool MapArgument(LPCSTR path, std::string& posix, std::string& full)
{
    if (!path)
        return Fail(ERROR_INVALID_PARAMETER);
    return MapPath(path, posix, full);
}

bool MapArgument(LPCSTR path, std::string& posix)
{
    std::string full;
    return MapArgument(path, posix, full);
}

// An existing folder named by a path argument (a link to one counts unless 'ownEntry').
bool MapFolder(LPCSTR path, std::string& posix, std::string& full, bool ownEntry)
{
    if (!MapArgument(path, posix, full))
        return false;
    struct stat st;
    if ((ownEntry ? lstat(posix.c_str(), &st) : stat(posix.c_str(), &st)) != 0)
        return FailErrno(posix);
    if (!S_ISDIR(st.st_mode))
        return Fail(ERROR_DIRECTORY);
    return true;
}

// Copies the bytes, permissions and times of one regular file onto a new or truncated one.
bool CopyRegularFile(const std::string& from, const struct stat& st, const std::string& to, bool failIfExists)
{
    // O_NONBLOCK keeps the open from waiting should the path name a pipe by now.
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (in < 0)
        return FailErrno(from);
    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    // A new file stays private to its owner while it is being filled; the source's permissions are
    // applied at the end.
    int out = open(to.c_str(), flags, 0600);
    if (out < 0) {
        // Saved first, because close may overwrite errno.
        int e = errno;
        close(in);
        return Fail(e == EEXIST ? ERROR_FILE_EXISTS : ErrorOfErrno(e, to));
    }
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = FailErrno(from);
            break;
        }
        if (n == 0)
            break;
        // write may take fewer bytes than offered, so the rest of the block is offered again.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = write(out, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                ok = FailErrno(to);
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    if (ok) {
        // Times are set after the last write, since writing would update the modification time
        // again.
        timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
        fchmod(out, st.st_mode & 07777);
    }
    close(in);
    // A delayed write error may show up only at close. The test of ok comes second so that the
    // file is closed in either case and an earlier error is not replaced.
    if (close(out) != 0 && ok)
        ok = FailErrno(to);
    // A partial copy is removed. If the target existed before, it was already truncated and is
    // removed too.
    if (!ok)
        unlink(to.c_str());
    return ok;
}

}  // namespace

DWORD GetFileAttributesA(LPCSTR path)
{
    std::string posix;
    if (!MapArgument(path, posix))
        return INVALID_FILE_ATTRIBUTES;
    struct stat st;
    // A link whose target is missing fails stat, and lstat then describes the link itself.
    if (stat(posix.c_str(), &st) != 0 && lstat(posix.c_str(), &st) != 0) {
        FailErrno(posix);
        return INVALID_FILE_ATTRIBUTES;
    }
    return AttributesOf(st, LastComponent(posix));
}

BOOL SetFileAttributesA(LPCSTR path, DWORD attributes)
{
    std::string posix;
    if (!MapArgument(path, posix))
        return FALSE;
    struct stat st;
    if (stat(posix.c_str(), &st) != 0)
        return FailErrno(posix);
    mode_t mode = st.st_mode & 07777;
    // Read-only is the one attribute stored; others are ignored without an error. Setting it
    // clears all three write bits, but clearing it restores the owner's alone: 0664 becomes 0444
    // and then 0644.
    if (attributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    // An unchanged mode skips chmod, so such a call succeeds even where changing the mode is not
    // permitted.
    if (mode != (st.st_mode & 07777) && chmod(posix.c_str(), mode) != 0)
        return FailErrno(posix);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR path)
{
    std::string posix;
    if (!MapArgument(path, posix))
        return FALSE;
    struct stat st;
    // lstat looks at the entry itself: a link to a folder can be deleted, and its target is left
    // alone.
    if (lstat(posix.c_str(), &st) != 0)
        return FailErrno(posix);
    // Directories and read-only files are not deleted, as in Win32.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)))
        return Fail(ERROR_ACCESS_DENIED);
    if (unlink(posix.c_str()) != 0)
        return FailErrno(posix);
    return TRUE;
}

BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists)
{
    std::string from, to;
    if (!MapArgument(existing, from) || !MapArgument(target, to))
        return FALSE;
    struct stat src, dst;
    if (stat(from.c_str(), &src) != 0)
        return FailErrno(from);
    // Only regular files are copied: a pipe or a device would never end.
    if (!S_ISREG(src.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    if (stat(to.c_str(), &dst) == 0) {
        if (failIfExists)
            return Fail(ERROR_FILE_EXISTS);
        // The same device and inode mean one file under two names. Opening the target with O_TRUNC
        // would empty the source before it was read.
        if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
            return Fail(ERROR_SHARING_VIOLATION);
        if (!S_ISREG(dst.st_mode) || !(dst.st_mode & S_IWUSR))
            return Fail(ERROR_ACCESS_DENIED);
    }
    // failIfExists is passed on so that a target created since the check above is not overwritten.
    return CopyRegularFile(from, src, to, failIfExists);
}

BOOL MoveFileA(LPCSTR existing, LPCSTR target)
{
    std::string from, to, toFull;
    if (!MapArgument(existing, from) || !MapArgument(target, to, toFull))
        return FALSE;
    struct stat src, dst;
    if (lstat(from.c_str(), &src) != 0)
        return FailErrno(from);
    if (lstat(to.c_str(), &dst) == 0) {
        if (to != from)
            return Fail(ERROR_ALREADY_EXISTS);
        // The target is the source itself: a change of case only.
        std::string written = toFull.substr(toFull.rfind('\\') + 1);
        // The new spelling comes from the path as the caller gave it, because to holds the name
        // already on disk. Renaming readme to README builds a new target ending in README.
        if (written == LastComponent(from))
            return TRUE;
        to = FolderOf(from) + "/" + written;
        // For an entry in the root the line above would give two slashes.
        if (FolderOf(from) == "/")
            to = "/" + written;
    }
    if (rename(from.c_str(), to.c_str()) == 0)
        return TRUE;
    // The source was found just above, so ENOENT is reported against the target path.
    if (errno != EXDEV)
        return FailErrno(errno == ENOENT ? to : from);
    // Another file system: files are copied and removed, folders cannot move.
    if (S_ISDIR(src.st_mode))
        return Fail(ERROR_NOT_SAME_DEVICE);
    // Refuses a target that has appeared meanwhile. The source is removed only after a complete
    // copy; if that removal fails, both files remain and the call fails.
    if (!CopyRegularFile(from, src, to, true))
        return FALSE;
    if (unlink(from.c_str()) != 0)
        return FailErrno(from);
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES)
{
    std::string posix;
    if (!MapArgument(path, posix))
        return FALSE;
    // The process's umask reduces the mode. Missing parent folders are not created, so they make
    // the call fail.
    if (mkdir(posix.c_str(), 0777) != 0)
        return FailErrno(posix);
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR path)
{
    std::string posix, full;
    // ownEntry is true, so a link to a folder is refused with ERROR_DIRECTORY.
    if (!MapFolder(path, posix, full, true))
        return FALSE;
    // A full path of three characters or fewer is a drive root such as C:\. Roots and the current
    // directory cannot be removed.
    if (full.size() <= 3 || EqualNoCase(full, CurrentDirectory()))
        return Fail(ERROR_SHARING_VIOLATION);
    if (rmdir(posix.c_str()) != 0)
        return FailErrno(posix);
    return TRUE;
}

UINT GetDriveTypeA(LPCSTR root)
{
    std::string r = root ? std::string(root) : CurrentDirectory().substr(0, 3);
    for (char& c : r)
        if (c == '/')
            c = '\\';
    if (r == "\\")
        r = CurrentDirectory().substr(0, 3);
    if (r.size() < 2 || r[1] != ':' || !std::isalpha(static_cast<unsigned char>(r[0])) ||
        !(r.size() == 2 || (r.size() == 3 && r[2] == '\\')))
        return DRIVE_NO_ROOT_DIR;
    // DriveRoot takes an index from 0 for A to 25 for Z.
    std::string folder = DriveRoot(std::toupper(static_cast<unsigned char>(r[0])) - 'A');
    struct stat st;
    if (folder.empty() || stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return DRIVE_NO_ROOT_DIR;
    return DRIVE_FIXED;
}

DWORD GetLogicalDrives()
{
    DWORD mask = 0;
    for (int d = 0; d < 26; ++d) {
        std::string folder = DriveRoot(d);
        struct stat st;
        // Bit 0 is drive A, so a system with just C: answers 4. A drive counts when its root
        // folder exists.
        if (!folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            mask |= 1u << d;
    }
    return mask;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer)
{
    const std::string& current = CurrentDirectory();
    // The answer is the length on success, or the size with terminator when the buffer is missing
    // or too small.
    if (!buffer || size <= current.size())
        return static_cast<DWORD>(current.size() + 1);
    CopyCut(current, buffer, size);
    return static_cast<DWORD>(current.size());
}

BOOL SetCurrentDirectoryA(LPCSTR path)
{
    std::string posix, full;
    if (!MapFolder(path, posix, full, false))
        return FALSE;
    // The folder is checked first, so a failed call leaves the current directory as it was.
    SetCurrentDirectoryPath(full);
    return TRUE;
}

DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart)
{
    std::string full;
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!FullWindowsPath(path, full))
        return 0;
    // A path that names a folder with a trailing separator keeps it.
    size_t n = std::strlen(path);
    // The root already ends in a backslash and gets no second one.
    if (n && (path[n - 1] == '\\' || path[n - 1] == '/') && full.back() != '\\')
        full += '\\';
    if (!buffer || size <= full.size())
        return static_cast<DWORD>(full.size() + 1);
    CopyCut(full, buffer, size);
    // Points into the caller's buffer at the last component, b.txt for C:\a\b.txt, or is null when
    // the path ends in a separator. It is not set when the buffer is too small.
    if (filePart)
        *filePart = full.back() == '\\' ? nullptr : buffer + full.rfind('\\') + 1;
    return static_cast<DWORD>(full.size());
}

static UINT CopyDirectoryName(const std::string& name, LPSTR buffer, UINT size)
{
    // An empty name means that the folder has no Windows path, and is reported as an error.
    if (name.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (!buffer || size <= name.size())
        return static_cast<UINT>(name.size() + 1);
    CopyCut(name, buffer, size);
    return static_cast<UINT>(name.size());
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size)
{
    return CopyDirectoryName(WindowsDirectory(), buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size)
{
    std::string windows = WindowsDirectory();
    // An empty name stays empty, so that CopyDirectoryName reports the error and not a bare
    // \SYSTEM32.
    if (!windows.empty())
        windows += windows.back() == '\\' ? "SYSTEM32" : "\\SYSTEM32";
    return CopyDirectoryName(windows, buffer, size);
}
