// Request hooks of the session; all but the string copy do nothing.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmRequestMgr : public QuelmSession {
public:
    explicit QuelmRequestMgr(QuelmSessionMgr* manager);
    ~QuelmRequestMgr() override;

    virtual void Request(LONG_PTR first, LONG_PTR second);
    // Told the working-copy name a layout is opened from.
    virtual void RequestFile(char* fileName);
    virtual void RequestValue(LONG_PTR value);
    virtual void RequestValue2(LONG_PTR value);
    // A movable global block of 256 bytes holding the string (at most 255 characters),
    // unlocked and owned by the caller; 0 for an empty string.
    virtual HGLOBAL RequestString(const char* text);
    virtual int RequestFour(LONG_PTR a, LONG_PTR b, LONG_PTR c, LONG_PTR d);
};
