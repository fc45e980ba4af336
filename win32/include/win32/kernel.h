// KERNEL: paths, files and directories, finding files, drives, ini files, global memory, strings, errors, processes.
// Paths are in Windows form (drive letters, backslashes); the layer maps them onto the POSIX file system.
#pragma once

#include "win32/base.h"

#include <cstdarg>
#include <cstdio>

// --- Errors -----------------------------------------------------------------------------

#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_ACCESS 12L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_INVALID_DRIVE 15L
#define ERROR_CURRENT_DIRECTORY 16L
#define ERROR_NOT_SAME_DEVICE 17L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_NOT_READY 21L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_BAD_NETPATH 53L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_NOT_LOCKED 158L
#define ERROR_DISCARDED 157L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_MORE_DATA 234L
#define ERROR_DIRECTORY 267L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_INVALID_ADDRESS 487L

WINAPI_DECL DWORD GetLastError();
WINAPI_DECL void SetLastError(DWORD error);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004
#define SEM_NOOPENFILEERRORBOX 0x8000

// Stores the mode and answers the previous one; no error box is ever shown here.
WINAPI_DECL UINT SetErrorMode(UINT mode);

// --- Files, attributes and times ----------------------------------------------------------

#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;
typedef LPWIN32_FIND_DATAA LPWIN32_FIND_DATA;

// Read-only when the owner may not write, hidden for names starting with a dot, directory;
// FILE_ATTRIBUTE_NORMAL alone for a file with none of these. INVALID_FILE_ATTRIBUTES on failure.
WINAPI_DECL DWORD GetFileAttributesA(LPCSTR path);
// Only the read-only bit has an effect (it clears or sets the owner's write permission).
WINAPI_DECL BOOL SetFileAttributesA(LPCSTR path, DWORD attributes);

WINAPI_DECL BOOL MoveFileA(LPCSTR existing, LPCSTR target);
WINAPI_DECL BOOL CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
WINAPI_DECL BOOL DeleteFileA(LPCSTR path);
WINAPI_DECL BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
WINAPI_DECL BOOL RemoveDirectoryA(LPCSTR path);

// Wildcards '*' and '?' in the last component, matched without regard to case; "*.*"
// matches every name. The end of a listing is FALSE with ERROR_NO_MORE_FILES.
WINAPI_DECL HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
WINAPI_DECL BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
WINAPI_DECL BOOL FindClose(HANDLE find);

// Unbuffered file handles (the OpenFile/_l* family and CreateFileA share one table).
typedef int HFILE;
#define HFILE_ERROR ((HFILE)-1)
#define OFS_MAXPATHNAME 128

typedef struct _OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    WORD Reserved1;
    WORD Reserved2;
    CHAR szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT, *POFSTRUCT;

#define OF_READ 0x00000000
#define OF_WRITE 0x00000001
#define OF_READWRITE 0x00000002
#define OF_SHARE_COMPAT 0x00000000
#define OF_SHARE_EXCLUSIVE 0x00000010
#define OF_SHARE_DENY_WRITE 0x00000020
#define OF_SHARE_DENY_READ 0x00000030
#define OF_SHARE_DENY_NONE 0x00000040
#define OF_PARSE 0x00000100
#define OF_DELETE 0x00000200
#define OF_VERIFY 0x00000400
#define OF_CANCEL 0x00000800
#define OF_CREATE 0x00001000
#define OF_PROMPT 0x00002000
#define OF_EXIST 0x00004000
#define OF_REOPEN 0x00008000

// The handle value of an HFILE is also a HANDLE: (HANDLE)(INT_PTR)hf works with GetFileTime etc.
WINAPI_DECL HFILE OpenFile(LPCSTR path, LPOFSTRUCT info, UINT style);
WINAPI_DECL HFILE _lopen(LPCSTR path, int mode);
WINAPI_DECL HFILE _lcreat(LPCSTR path, int attributes);
WINAPI_DECL UINT _lread(HFILE file, LPVOID buffer, UINT bytes);
WINAPI_DECL UINT _lwrite(HFILE file, LPCSTR buffer, UINT bytes);
WINAPI_DECL LONG _llseek(HFILE file, LONG offset, int origin);
WINAPI_DECL HFILE _lclose(HFILE file);

#define GENERIC_READ 0x80000000
#define GENERIC_WRITE 0x40000000
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000

WINAPI_DECL HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE templateFile);
WINAPI_DECL BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytes, LPDWORD read, LPOVERLAPPED overlapped);
WINAPI_DECL BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytes, LPDWORD written, LPOVERLAPPED overlapped);
WINAPI_DECL DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method);
WINAPI_DECL DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
WINAPI_DECL BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME access, LPFILETIME write);
WINAPI_DECL BOOL SetFileTime(HANDLE file, const FILETIME* creation, const FILETIME* access, const FILETIME* write);
// Closes file handles (and nothing else of this layer).
WINAPI_DECL BOOL CloseHandle(HANDLE object);

#define FILE_NAME_NORMALIZED 0x0
#define FILE_NAME_OPENED 0x8
#define VOLUME_NAME_DOS 0x0
// The path of the entry the handle is open on, every link resolved, as "\\?\X:\...";
// VOLUME_NAME_DOS only. The length without the terminator, or the size needed (with it)
// when the buffer is too small; 0 with the last error set.
WINAPI_DECL DWORD GetFinalPathNameByHandleA(HANDLE file, LPSTR path, DWORD size, DWORD flags);

// The one entry of the kit's buffered file streams: opens the mapped path with the C
// stdio mode ("rb", "wb", "r+b", "w+b", ...). NULL with GetLastError set on failure.
WINAPI_DECL FILE* Win32OpenFile(LPCSTR windowsPath, const char* mode);

WINAPI_DECL BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localTime);
WINAPI_DECL BOOL LocalFileTimeToFileTime(const FILETIME* localTime, LPFILETIME fileTime);
WINAPI_DECL BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime);
WINAPI_DECL BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime);
WINAPI_DECL BOOL FileTimeToDosDateTime(const FILETIME* fileTime, LPWORD dosDate, LPWORD dosTime);
WINAPI_DECL BOOL DosDateTimeToFileTime(WORD dosDate, WORD dosTime, LPFILETIME fileTime);
WINAPI_DECL LONG CompareFileTime(const FILETIME* a, const FILETIME* b);
WINAPI_DECL void GetLocalTime(LPSYSTEMTIME time);
WINAPI_DECL void GetSystemTime(LPSYSTEMTIME time);

// --- Drives and directories ----------------------------------------------------------------

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// DRIVE_FIXED for a mapped drive, DRIVE_NO_ROOT_DIR for an unmapped one or a bad root.
WINAPI_DECL UINT GetDriveTypeA(LPCSTR root);
// Bit 0 for A: ... bit 25 for Z:, set for every mapped drive.
WINAPI_DECL DWORD GetLogicalDrives();

WINAPI_DECL DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
WINAPI_DECL BOOL SetCurrentDirectoryA(LPCSTR path);
WINAPI_DECL DWORD GetFullPathNameA(LPCSTR path, DWORD size, LPSTR buffer, LPSTR* filePart);
WINAPI_DECL UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
WINAPI_DECL UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
// The folder for temporary files, ending with a backslash: the Windows form of $TMPDIR,
// else of /tmp. Lengths as GetCurrentDirectoryA's.
WINAPI_DECL DWORD GetTempPathA(DWORD size, LPSTR buffer);

// --- Environment and process ---------------------------------------------------------------

// The process's environment variable, as Win32 gives it: the length without the
// terminator, the size needed (with it) when the buffer is too small, 0 with
// ERROR_ENVVAR_NOT_FOUND when it is not set.
WINAPI_DECL DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
WINAPI_DECL DWORD GetCurrentProcessId();

// --- Ini files (read with Win32's rules) ----------------------------------------------------

// A file named without a directory is looked for in the Windows directory.
WINAPI_DECL DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                           DWORD size, LPCSTR file);
WINAPI_DECL UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file);
// The same on "win.ini".
WINAPI_DECL DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
WINAPI_DECL UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);

// --- Global memory ----------------------------------------------------------------------------

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_NOT_BANKED 0x1000
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GMEM_NOTIFY 0x4000
#define GMEM_LOWER GMEM_NOT_BANKED
#define GMEM_VALID_FLAGS 0x7F72
#define GMEM_INVALID_HANDLE 0x8000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_DISCARDED 0x4000
#define GMEM_LOCKCOUNT 0x00FF

// A fixed block's handle is its address, as in Win32; a moveable block's handle is a
// table value that GlobalLock turns into the address.
WINAPI_DECL HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
WINAPI_DECL HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
// NULL on success, the handle on failure.
WINAPI_DECL HGLOBAL GlobalFree(HGLOBAL memory);
WINAPI_DECL LPVOID GlobalLock(HGLOBAL memory);
// TRUE while the block stays locked; FALSE with NO_ERROR when the count reached 0.
WINAPI_DECL BOOL GlobalUnlock(HGLOBAL memory);
WINAPI_DECL SIZE_T GlobalSize(HGLOBAL memory);
WINAPI_DECL HGLOBAL GlobalHandle(LPCVOID address);
WINAPI_DECL UINT GlobalFlags(HGLOBAL memory);

// --- Strings ----------------------------------------------------------------------------------

WINAPI_DECL int lstrcmpA(LPCSTR a, LPCSTR b);
WINAPI_DECL int lstrcmpiA(LPCSTR a, LPCSTR b);
WINAPI_DECL LPSTR lstrcpyA(LPSTR target, LPCSTR source);
// Copies at most length - 1 characters and always terminates (for length > 0).
WINAPI_DECL LPSTR lstrcpynA(LPSTR target, LPCSTR source, int length);
WINAPI_DECL LPSTR lstrcatA(LPSTR target, LPCSTR source);
WINAPI_DECL int lstrlenA(LPCSTR text);
// With a pointer whose high bits are 0 the low word is one character, converted and returned.
WINAPI_DECL LPSTR CharUpperA(LPSTR text);
WINAPI_DECL LPSTR CharLowerA(LPSTR text);
WINAPI_DECL DWORD CharUpperBuffA(LPSTR text, DWORD length);
WINAPI_DECL DWORD CharLowerBuffA(LPSTR text, DWORD length);
WINAPI_DECL LPSTR CharNextA(LPCSTR text);
WINAPI_DECL LPSTR CharPrevA(LPCSTR start, LPCSTR current);
WINAPI_DECL BOOL IsCharAlphaA(CHAR c);
WINAPI_DECL BOOL IsCharAlphaNumericA(CHAR c);
WINAPI_DECL BOOL IsCharUpperA(CHAR c);
WINAPI_DECL BOOL IsCharLowerA(CHAR c);

// Win32's format subset: %d %i %u %x %X %c %s %ld %lu %lx %lX %hd ..., flags '-' '0' '#',
// width, precision ('*' is not accepted, as in Win32). Output stops at 1024 characters
// (1023 and the terminator); the result is the number of characters stored.
WINAPI_DECL int wsprintfA(LPSTR buffer, LPCSTR format, ...);
WINAPI_DECL int wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments);

#define lstrcmp lstrcmpA
#define lstrcmpi lstrcmpiA
#define lstrcpy lstrcpyA
#define lstrcpyn lstrcpynA
#define lstrcat lstrcatA
#define lstrlen lstrlenA
#define CharUpper CharUpperA
#define CharLower CharLowerA
#define wsprintf wsprintfA
#define wvsprintf wvsprintfA

// --- Processes ---------------------------------------------------------------------------------

// Never runs a program: the request goes to the process hook of the host (testing_services.h)
// and the process log. Above 31 on success; else an error such as ERROR_FILE_NOT_FOUND.
WINAPI_DECL UINT WinExec(LPCSTR commandLine, UINT showCommand);

#define GetPrivateProfileString GetPrivateProfileStringA
#define GetPrivateProfileInt GetPrivateProfileIntA
#define GetProfileString GetProfileStringA
#define GetProfileInt GetProfileIntA
#define GetFileAttributes GetFileAttributesA
#define SetFileAttributes SetFileAttributesA
#define MoveFile MoveFileA
#define CopyFile CopyFileA
#define DeleteFile DeleteFileA
#define CreateDirectory CreateDirectoryA
#define RemoveDirectory RemoveDirectoryA
#define FindFirstFile FindFirstFileA
#define FindNextFile FindNextFileA
#define GetDriveType GetDriveTypeA
#define GetCurrentDirectory GetCurrentDirectoryA
#define SetCurrentDirectory SetCurrentDirectoryA
#define GetFullPathName GetFullPathNameA
#define GetWindowsDirectory GetWindowsDirectoryA
#define GetSystemDirectory GetSystemDirectoryA
#define GetTempPath GetTempPathA
#define GetEnvironmentVariable GetEnvironmentVariableA
#define GetFinalPathNameByHandle GetFinalPathNameByHandleA
#define CreateFile CreateFileA
