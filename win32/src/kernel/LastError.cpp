// GetLastError, SetLastError and SetErrorMode.
#include "win32/kernel.h"

#include "common/Reset.h"

namespace {

// Each thread has its own last error, while the error mode is shared. A reset clears the error of
// the calling thread only.
thread_local DWORD t_lastError = 0;
UINT g_errorMode = 0;

void ResetErrors()
{
    t_lastError = 0;
    g_errorMode = 0;
}

win32::ResetHook g_reset(&ResetErrors);

}  // namespace

DWORD GetLastError()
{
    return t_lastError;
}

void SetLastError(DWORD error)
{
    t_lastError = error;
}

UINT SetErrorMode(UINT mode)
{
    UINT previous = g_errorMode;
    g_errorMode = mode;
    return previous;
}
