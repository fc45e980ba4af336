/*
 * Wraps the platform's ANSI file calls for the session, so that callers pass paths and HFILE
 * values and get simple results back. The calls on a file path test it for null and answer with
 * their failure value before the platform is reached. Opening a file first turns the kit's own
 * open flags into the platform's. Nothing is kept between calls.
 */
#include "kit/QuelmFileMgr.h"

QuelmFileMgr::QuelmFileMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmFileMgr::~QuelmFileMgr() = default;

int QuelmFileMgr::QuelmGetFileAttributes(const char* path, DWORD* attributes)
{
    if (!path)
        return 0;
    const DWORD found = GetFileAttributesA(path);
    if (found == INVALID_FILE_ATTRIBUTES)
        return 0;
    if (attributes)
        *attributes = found;
    return 1;
}

BOOL QuelmFileMgr::QuelmSetFileAttributes(const char* path, DWORD attributes)
{
    return path ? SetFileAttributesA(path, attributes) : FALSE;
}

// Gives the last write time in DOS form without a shift to local time, so it is UTC;
// QuelmSetFileTime takes it back the same way.
BOOL QuelmFileMgr::QuelmGetFileTime(HFILE file, DWORD* date, DWORD* time)
{
    FILETIME written{};
    if (!GetFileTime(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)), nullptr, nullptr, &written))
        return FALSE;
    WORD dosDate = 0;
    WORD dosTime = 0;
    const BOOL converted = FileTimeToDosDateTime(&written, &dosDate, &dosTime);
    if (date)
        *date = dosDate;
    if (time)
        *time = dosTime;
    return converted;
}

BOOL QuelmFileMgr::QuelmSetFileTime(HFILE file, WORD date, WORD time)
{
    FILETIME written{};
    if (!DosDateTimeToFileTime(date, time, &written))
        return FALSE;
    return SetFileTime(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file)), nullptr, nullptr, &written);
}

int QuelmFileMgr::TransformQuelmOFAttributesToWIN32OFAttributes(UINT* flags)
{
    if (!flags)
        return 1;
    if (*flags & QK_OPEN_CREATE)
        *flags = (*flags & ~QK_OPEN_CREATE) | OF_CREATE;
    *flags &= ~QK_OPEN_KIT_ONLY;
    return 1;
}

HFILE QuelmFileMgr::QuelmOpenFile(const char* path, UINT flags)
{
    if (!path)
        return HFILE_ERROR;
    // Works on this call's own copy of the flags, so the caller's value stays as it was.
    TransformQuelmOFAttributesToWIN32OFAttributes(&flags);
    OFSTRUCT info{};
    return OpenFile(path, &info, flags);
}

BOOL QuelmFileMgr::QuelmCopyFile(const char* source, const char* destination)
{
    if (!source || !destination)
        return FALSE;
    // FALSE lets the copy replace an existing destination.
    return CopyFileA(source, destination, FALSE);
}

UINT QuelmFileMgr::QuelmGetDriveType(const char* root) { return GetDriveTypeA(root); }

UINT QuelmFileMgr::QuelmGetDriveType(unsigned int drive)
{
    // Only letters make a root; anything past 'Z' cannot be a drive.
    if (drive >= 26)
        return 0;
    // Drive 2 gives "C:\" here.
    char root[4] = {static_cast<char>('A' + drive), ':', '\\', '\0'};
    return GetDriveTypeA(root);
}

int QuelmFileMgr::QuelmCloseFile(HFILE file) { return _lclose(file) == HFILE_ERROR ? -1 : 0; }
