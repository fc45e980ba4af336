// Unbuffered file handles (CreateFileA, OpenFile, the _l* calls) and the stdio entry of
// the kit's file streams.
#include "common/CodePage.h"
#include "FileTime.h"
#include "KernelObject.h"
#include "PathMap.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace win32;

namespace {

// Bit flags, combined with | for reading and writing.
enum Access { kRead = 1, kWrite = 2 };

bool Fail(DWORD error)
{
    SetLastError(error);
    return false;
}

// Opens without blocking and keeps only regular files (and folders when allowed): a pipe
// or a device named by a path would otherwise hang or feed endless data. -1 with the last
// error set on failure.
int OpenEntry(const std::string& posix, int flags, mode_t mode, bool allowFolder)
{
    // O_NONBLOCK keeps the open itself from waiting on a pipe with no partner. It is cleared again
    // below once the entry is known to be acceptable, so later reads and writes behave normally.
    int fd = open(posix.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorOfErrno(errno, posix));
        return -1;
    }
    struct stat st;
    // The check is made on the open descriptor and not on the path, so it holds even if the entry
    // was replaced after the caller's own stat.
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (allowFolder && S_ISDIR(st.st_mode)))) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Checks the arguments and the existing entry first, to choose the Win32 error, and only then
// opens. The POSIX path goes to the system calls; the full Windows path is kept in the kernel
// object.
HANDLE OpenHandle(LPCSTR path, int access, DWORD disposition, bool readOnlyFile, bool allowFolder)
{
    std::string posix, full;
    if (!path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    if (!MapPath(path, posix, full))
        return INVALID_HANDLE_VALUE;
    // The five dispositions are consecutive numbers, so a range test covers them.
    // TRUNCATE_EXISTING also demands write access.
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING ||
        (disposition == TRUNCATE_EXISTING && !(access & kWrite))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    struct stat st;
    bool exists = stat(posix.c_str(), &st) == 0;
    // CREATE_ALWAYS empties an existing file whatever access was asked for, so the folder and
    // read-only checks below must test this as well as kWrite.
    bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (exists) {
        if (disposition == CREATE_NEW) {
            SetLastError(ERROR_FILE_EXISTS);
            return INVALID_HANDLE_VALUE;
        }
        // A folder opens only if the caller allows it, without write access and without
        // truncation. Anything else that is not a regular file is refused.
        if ((S_ISDIR(st.st_mode) && (!allowFolder || (access & kWrite) || truncates)) ||
            (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
        // The read-only attribute holds even for a user the file system lets write.
        if (((access & kWrite) || truncates) && !(st.st_mode & S_IWUSR)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return INVALID_HANDLE_VALUE;
        }
    } else if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
        SetLastError(ErrorOfErrno(ENOENT, posix));
        return INVALID_HANDLE_VALUE;
    }
    int flags = 0;
    // Access with neither bit set also becomes O_RDONLY, as POSIX has no plain mode for opening
    // without access.
    flags |= (access & kWrite) ? ((access & kRead) ? O_RDWR : O_WRONLY) : O_RDONLY;
    // O_EXCL makes the test and the creation one step: a file that appears after the stat above
    // still makes CREATE_NEW fail.
    if (disposition == CREATE_NEW)
        flags |= O_CREAT | O_EXCL;
    else if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
        flags |= O_CREAT;
    if (truncates)
        flags |= O_TRUNC;
    // The mode matters only when the file is created. With 0444 the new file has no write bit, so
    // later opens for writing are refused, but this descriptor keeps the access it was opened
    // with.
    int fd = OpenEntry(posix, flags, readOnlyFile ? 0444 : 0666, allowFolder);
    if (fd < 0)
        return INVALID_HANDLE_VALUE;
    auto object = std::make_unique<KernelObject>(KernelObject::Kind::File);
    object->fd = fd;
    object->path = full;
    HANDLE h = AddKernelObject(std::move(object));
    // The last error carries information on success too: ERROR_ALREADY_EXISTS tells the caller of
    // CREATE_ALWAYS or OPEN_ALWAYS that the file was there before, though the handle is valid.
    if (h != INVALID_HANDLE_VALUE)
        SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                             : ERROR_SUCCESS);
    return h;
}

// Keeps the low 32 bits of the handle, with the invalid handle mapped to HFILE_ERROR explicitly.
HFILE HFileOf(HANDLE h)
{
    return h == INVALID_HANDLE_VALUE ? HFILE_ERROR : static_cast<HFILE>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)));
}

HANDLE HandleOf(HFILE f)
{
    // Going through uint32_t stops a negative HFILE from being sign-extended, so the value HFileOf
    // narrowed comes back unchanged if the handle fitted in 32 bits.
    return reinterpret_cast<HANDLE>(static_cast<uintptr_t>(static_cast<uint32_t>(f)));
}

// Answers -1 for a handle that is not a known file object; callers test for a negative value.
int FdOf(HANDLE h)
{
    KernelObject* o = FindKernelObject(h, KernelObject::Kind::File);
    return o ? o->fd : -1;
}

// Repeats short reads until the request is met or the file ends. End of file is a success with
// done below bytes; on an error done still holds what was read before it.
bool ReadAll(int fd, void* buffer, size_t bytes, size_t& done)
{
    done = 0;
    while (done < bytes) {
        ssize_t n = read(fd, static_cast<char*>(buffer) + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(ErrorOfErrno(errno, ""));
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Repeats short writes until everything is written. A write that takes nothing is reported as a
// full disk, which also keeps the loop from spinning.
bool WriteAll(int fd, const void* buffer, size_t bytes, size_t& done)
{
    done = 0;
    while (done < bytes) {
        ssize_t n = write(fd, static_cast<const char*>(buffer) + done, bytes - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? ErrorOfErrno(errno, "") : ERROR_DISK_FULL);
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags, HANDLE)
{
    // Only the two generic bits are translated. Share mode, security attributes and template
    // handle are unnamed and have no effect.
    int a = ((access & GENERIC_READ) ? kRead : 0) | ((access & GENERIC_WRITE) ? kWrite : 0);
    return OpenHandle(path, a, disposition, (flags & FILE_ATTRIBUTE_READONLY) != 0,
                      (flags & FILE_FLAG_BACKUP_SEMANTICS) != 0);
}

// The descriptor of a synchronous read or write, its count cleared first; -1 with the last
// error set when the handle or the arguments are bad.
static int TransferFd(HANDLE file, const void* buffer, DWORD bytes, LPDWORD count, LPOVERLAPPED overlapped)
{
    if (count)
        *count = 0;
    int fd = FdOf(file);
    // Overlapped transfers are refused, and a null buffer is accepted only with a count of zero. A
    // bad handle skips this test so that its own error is kept.
    if (fd >= 0 && (overlapped || (!buffer && bytes))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return fd;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped)
{
    int fd = TransferFd(file, buffer, bytes, read, overlapped);
    if (fd < 0)
        return FALSE;
    size_t done = 0;
    // At end of file this succeeds with a count of 0. The count is stored before returning even on
    // failure, so a partial transfer is visible to the caller.
    bool ok = ReadAll(fd, buffer, bytes, done);
    if (read)
        *read = static_cast<DWORD>(done);
    return ok;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped)
{
    int fd = TransferFd(file, buffer, bytes, written, overlapped);
    if (fd < 0)
        return FALSE;
    size_t done = 0;
    // As in ReadFile, the bytes written before an error are still reported.
    bool ok = WriteAll(fd, buffer, bytes, done);
    if (written)
        *written = static_cast<DWORD>(done);
    return ok;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method)
{
    int fd = FdOf(file);
    if (fd < 0)
        return INVALID_SET_FILE_POINTER;
    // With a high half, the low half is taken as unsigned and the two form one 64-bit number: high
    // -1 and low -16 give -16. Without it, distance is a signed 32-bit offset.
    int64_t offset = distanceHigh ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                         static_cast<uint32_t>(distance))
                                  : static_cast<int64_t>(distance);
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (whence < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The target is worked out as an absolute position so that overflow and a negative result get
    // different errors. From position 10, FILE_CURRENT with -20 gives -10 and ERROR_NEGATIVE_SEEK.
    off_t base = whence == SEEK_SET ? 0 : lseek(fd, 0, whence);
    int64_t target = 0;
    if (base < 0 || __builtin_add_overflow(static_cast<int64_t>(base), offset, &target)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    off_t at = lseek(fd, static_cast<off_t>(target), SEEK_SET);
    if (at < 0) {
        SetLastError(ErrorOfErrno(errno, ""));
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh)
        *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(at) >> 32);
    // A low half of 0xFFFFFFFF looks just like INVALID_SET_FILE_POINTER, so the last error must be
    // cleared for callers to tell them apart. _llseek depends on this.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(at);
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh)
{
    int fd = FdOf(file);
    struct stat st;
    if (fd < 0)
        return INVALID_FILE_SIZE;
    if (fstat(fd, &st) != 0) {
        SetLastError(ErrorOfErrno(errno, ""));
        return INVALID_FILE_SIZE;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    if (sizeHigh)
        *sizeHigh = static_cast<DWORD>(size >> 32);
    // Cleared for the same reason as in SetFilePointer: a size whose low half is 0xFFFFFFFF equals
    // INVALID_FILE_SIZE.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write)
{
    int fd = FdOf(file);
    struct stat st;
    if (fd < 0)
        return FALSE;
    if (fstat(fd, &st) != 0)
        return Fail(ErrorOfErrno(errno, ""));
    // The last write time stands in for the creation time, so setting the write time changes both
    // answers.
    if (creation)
        *creation = FileTimeOfTimespec(st.st_mtim);
    if (access)
        *access = FileTimeOfTimespec(st.st_atim);
    if (write)
        *write = FileTimeOfTimespec(st.st_mtim);
    return TRUE;
}

BOOL SetFileTime(HANDLE file, const FILETIME*, const FILETIME* access, const FILETIME* write)
{
    int fd = FdOf(file);
    if (fd < 0)
        return FALSE;
    // A NULL time, or all bits set, leaves that time as it is; creation times are not kept.
    auto spec = [](const FILETIME* t) {
        timespec ts;
        if (!t || FileTimeValue(*t) == ~0ULL) {
            ts.tv_sec = 0;
            ts.tv_nsec = UTIME_OMIT;
            return ts;
        }
        return TimespecOfFileTime(*t);
    };
    // futimens expects the access time first and the modification time second.
    timespec times[2] = {spec(access), spec(write)};
    if (futimens(fd, times) != 0)
        return Fail(ErrorOfErrno(errno, ""));
    return TRUE;
}

BOOL CloseHandle(HANDLE object)
{
    // Asks for a file object, so this call does not close other kinds.
    return RemoveKernelObject(object, KernelObject::Kind::File) ? TRUE : FALSE;
}

// Fills the OFSTRUCT, then acts on the first style that applies: OF_PARSE, OF_DELETE, OF_EXIST,
// and finally a real open. The first three leave no file open; they answer 0 or 1, which is not a
// handle to be closed.
HFILE OpenFile(LPCSTR path, LPOFSTRUCT info, UINT style)
{
    if (!info || (!path && !(style & OF_REOPEN))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return HFILE_ERROR;
    }
    // OF_REOPEN takes the name stored by an earlier call instead of path. strnlen bounds the read
    // in case the array has no terminator.
    std::string name = (style & OF_REOPEN) ? std::string(info->szPathName, strnlen(info->szPathName, OFS_MAXPATHNAME))
                                           : std::string(path);
    info->cBytes = sizeof(OFSTRUCT);
    info->nErrCode = 0;
    std::string full;
    if (!FullWindowsPath(name, full)) {
        info->nErrCode = static_cast<WORD>(GetLastError());
        return HFILE_ERROR;
    }
    // The first three characters of a full path, such as C:\, are the drive root.
    info->fFixedDisk = GetDriveTypeA(full.substr(0, 3).c_str()) == DRIVE_FIXED;
    if (!(style & OF_REOPEN))
        CopyCut(full, info->szPathName, OFS_MAXPATHNAME);
    // Must run straight after the failing call, because it copies the last error into nErrCode.
    auto fail = [&]() {
        info->nErrCode = static_cast<WORD>(GetLastError());
        return HFILE_ERROR;
    };
    if (style & OF_PARSE)
        return 0;
    if (style & OF_DELETE)
        return DeleteFileA(full.c_str()) ? 1 : fail();
    if (style & OF_EXIST) {
        DWORD a = GetFileAttributesA(full.c_str());
        if (a == INVALID_FILE_ATTRIBUTES)
            return fail();
        // A folder of that name does not count as an existing file.
        if (a & FILE_ATTRIBUTE_DIRECTORY) {
            SetLastError(ERROR_ACCESS_DENIED);
            return fail();
        }
        return 1;
    }
    // The low two bits hold the access mode; a value of 3 falls through to reading. OF_CREATE adds
    // writing, so creating with OF_READ opens for both.
    int access = (style & 3) == OF_WRITE ? kWrite : (style & 3) == OF_READWRITE ? kRead | kWrite : kRead;
    if (style & OF_CREATE)
        access |= kWrite;
    HANDLE h = OpenHandle(full.c_str(), access, (style & OF_CREATE) ? CREATE_ALWAYS : OPEN_EXISTING, false, false);
    if (h == INVALID_HANDLE_VALUE)
        return fail();
    return HFileOf(h);
}

HFILE _lopen(LPCSTR path, int mode)
{
    int access = (mode & 3) == OF_WRITE ? kWrite : (mode & 3) == OF_READWRITE ? kRead | kWrite : kRead;
    // OPEN_EXISTING means a missing file is an error and is not created.
    return HFileOf(OpenHandle(path, access, OPEN_EXISTING, false, false));
}

HFILE _lcreat(LPCSTR path, int attributes)
{
    // Only the read-only bit of the attributes is used.
    return HFileOf(OpenHandle(path, kRead | kWrite, CREATE_ALWAYS, (attributes & 1) != 0, false));
}

UINT _lread(HFILE file, LPVOID buffer, UINT bytes)
{
    DWORD read = 0;
    // Zero means end of file, so failure has to be HFILE_ERROR cast to UINT, 0xFFFFFFFF.
    return ReadFile(HandleOf(file), buffer, bytes, &read, nullptr) ? read : static_cast<UINT>(HFILE_ERROR);
}

UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes)
{
    if (bytes == 0) {
        // Writing nothing sets the end of the file at the current position.
        int fd = FdOf(HandleOf(file));
        if (fd < 0)
            return static_cast<UINT>(HFILE_ERROR);
        // The file may shrink or grow here, depending on whether the position lies before or
        // beyond its present end.
        off_t at = lseek(fd, 0, SEEK_CUR);
        if (at < 0 || ftruncate(fd, at) != 0) {
            SetLastError(ErrorOfErrno(errno, ""));
            return static_cast<UINT>(HFILE_ERROR);
        }
        return 0;
    }
    DWORD written = 0;
    return WriteFile(HandleOf(file), buffer, bytes, &written, nullptr) ? written : static_cast<UINT>(HFILE_ERROR);
}

LONG _llseek(HFILE file, LONG offset, int origin)
{
    DWORD at = SetFilePointer(HandleOf(file), offset, nullptr, static_cast<DWORD>(origin));
    // The marker value alone is not proof of failure; the last error decides.
    if (at == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS)
        return HFILE_ERROR;
    return static_cast<LONG>(at);
}

HFILE _lclose(HFILE file)
{
    return CloseHandle(HandleOf(file)) ? 0 : HFILE_ERROR;
}

// Opens the file itself and wraps the descriptor in a stream, so the stream gets the same path
// mapping and entry checks as the handles. The caller closes the stream.
FILE* Win32OpenFile(LPCSTR windowsPath, const char* mode)
{
    if (!windowsPath || !mode || !std::strchr("rwa", mode[0])) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string posix;
    if (!MapPath(windowsPath, posix))
        return nullptr;
    // The plus may stand anywhere, so "rb+" and "r+b" are treated alike.
    bool plus = std::strchr(mode, '+') != nullptr;
    bool writes = mode[0] != 'r' || plus;
    struct stat st;
    bool exists = stat(posix.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || (writes && !(st.st_mode & S_IWUSR)))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    if (!exists && mode[0] == 'r') {
        SetLastError(ErrorOfErrno(ENOENT, posix));
        return nullptr;
    }
    // The flags must match the mode given to fdopen. Truncation has to happen here, since fdopen
    // does not empty a file for "w".
    int flags = plus ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w')
        flags |= O_CREAT | O_TRUNC;
    else if (mode[0] == 'a')
        flags |= O_CREAT | O_APPEND;
    int fd = OpenEntry(posix, flags, 0666, false);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, mode);
    // fdopen takes over the descriptor only on success, so it is closed here on failure. The error
    // is read first because close may change errno.
    if (!f) {
        SetLastError(ErrorOfErrno(errno, posix));
        close(fd);
    }
    return f;
}

DWORD GetFinalPathNameByHandleA(HANDLE file, LPSTR buffer, DWORD size, DWORD flags)
{
    // FILE_NAME_OPENED is accepted but makes no difference to the answer; any other flag is an
    // error.
    if ((flags & ~FILE_NAME_OPENED) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    KernelObject* o = FindKernelObject(file, KernelObject::Kind::File);
    if (!o || o->fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // The entry the descriptor is open on, every link on the way resolved.
    char target[PATH_MAX + 1];
    const std::string link = "/proc/self/fd/" + std::to_string(o->fd);
    // readlink adds no terminator, so the returned length marks the end of the text.
    const ssize_t length = readlink(link.c_str(), target, PATH_MAX);
    if (length <= 0) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    const std::string windows = WindowsPathOf(std::string_view(target, static_cast<size_t>(length)));
    if (windows.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    const std::string final = "\\\\?\\" + windows;
    // The four-character prefix counts towards the size. C:\a becomes 8 characters and needs a
    // buffer of 9; a smaller one is left alone and 9 is answered.
    if (!buffer || size <= final.size())
        return static_cast<DWORD>(final.size() + 1);
    CopyCut(final, buffer, size);
    return static_cast<DWORD>(final.size());
}
