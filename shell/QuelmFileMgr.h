// The session's file manager.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmFileMgr : public QuelmSession {
public:
    explicit QuelmFileMgr(QuelmSessionMgr* manager);
    ~QuelmFileMgr() override;

    // The platform's drive type of "X:\" with X = 'A' + drive; 0 when it cannot be told.
    UINT QuelmGetDriveType(unsigned int drive);
};
