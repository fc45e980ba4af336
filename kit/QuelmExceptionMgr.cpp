/*
 * Reports nothing to the user and answers 0 to each call; only the one-string ShowErrorMsg leaves
 * a trace, the text it was given.
 */
#include "kit/QuelmExceptionMgr.h"

QuelmExceptionMgr::QuelmExceptionMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmExceptionMgr::~QuelmExceptionMgr() = default;

// Nothing is ever shown: callers take 0 as the answer.
int QuelmExceptionMgr::ShowErrorMsg(char* text)
{
    // A null text is kept as an empty string.
    m_lastError = text ? text : "";
    return 0;
}
int QuelmExceptionMgr::ShowErrorMsg(int, int, char*, char*, char*, unsigned int) { return 0; }
int QuelmExceptionMgr::ShowConfirmMsg(char*) { return 0; }
int QuelmExceptionMgr::IsDriveHappy(int, int) { return 0; }
int QuelmExceptionMgr::HandleError(int, char*, char*) { return 0; }
