#include "shell/QuelmFileMgr.h"

#include <windows.h>

QuelmFileMgr::QuelmFileMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmFileMgr::~QuelmFileMgr() = default;

UINT QuelmFileMgr::QuelmGetDriveType(unsigned int drive)
{
    // Only letters make a root; anything past 'Z' cannot be a drive.
    if (drive >= 26)
        return 0;
    char root[4] = {static_cast<char>('A' + drive), ':', '\\', '\0'};
    return GetDriveTypeA(root);
}
