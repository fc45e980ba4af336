// The session's file manager: attributes, DOS times, opening, copying and drive types
// over the platform's file calls. It keeps no state.
//
// The kit declares it and calls only its virtual operation; the shell defines it and
// makes it through its factory (kit/QuelmFactories.h).
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// The kit's own open flags beside the platform's.
constexpr UINT QK_OPEN_CREATE = 0x100;
constexpr UINT QK_OPEN_KIT_ONLY = 0x8000;

class QK_EXPORT QuelmFileMgr : public QuelmSession {
public:
    explicit QuelmFileMgr(QuelmSessionMgr* manager);
    ~QuelmFileMgr() override;

    // 1 and the attributes; 0 when they cannot be read.
    int QuelmGetFileAttributes(const char* path, DWORD* attributes);
    BOOL QuelmSetFileAttributes(const char* path, DWORD attributes);
    // The last-write time as DOS date and time, each zero-extended into its 32-bit value;
    // 0 when the time cannot be read.
    BOOL QuelmGetFileTime(HFILE file, DWORD* date, DWORD* time);
    // Sets the last-write time only; 0 when the DOS values do not convert.
    BOOL QuelmSetFileTime(HFILE file, WORD date, WORD time);
    // The file handle, or -1.
    HFILE QuelmOpenFile(const char* path, UINT flags);
    // The kit's create bit becomes the platform's; the kit-only bit is dropped. Always 1.
    int TransformQuelmOFAttributesToWIN32OFAttributes(UINT* flags);
    // Copies, replacing an existing destination.
    BOOL QuelmCopyFile(const char* source, const char* destination);
    UINT QuelmGetDriveType(const char* root);
    // The platform's drive type of "X:\" with X = 'A' + drive; 0 when it cannot be told.
    virtual UINT QuelmGetDriveType(unsigned int drive);
    // 0, or -1 on failure.
    int QuelmCloseFile(HFILE file);
};
