// Where errors and confirmations are reported. Nothing is shown; every report is
// answered 0 (for a confirmation: no).
#pragma once

#include <windows.h>

#include <string>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmExceptionMgr : public QuelmSession {
public:
    explicit QuelmExceptionMgr(QuelmSessionMgr* manager);
    ~QuelmExceptionMgr() override;

    int ShowErrorMsg(char* text);
    int ShowErrorMsg(int code, int kind, char* text1, char* text2, char* text3, unsigned int flags);
    int ShowConfirmMsg(char* text);
    int IsDriveHappy(int drive, int flags);
    int HandleError(int code, char* text1, char* text2);

    // The text of the last error reported, kept for the host and for tests to read.
    const char* szGetLastErrorMsg() const { return m_lastError.c_str(); }

private:
    int32_t m_nReserved1 = 0;
    int32_t m_nReserved2 = 0;
    std::string m_lastError;
};
