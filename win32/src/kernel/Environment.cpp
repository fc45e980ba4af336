// The process's environment variables, its ID and the folder for temporary files.
#include "win32/kernel.h"

#include "common/CodePage.h"
#include "PathMap.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace win32;

namespace {

// Answers the length without the terminator when the text fits, otherwise the size needed with it.
// For "abc", size 3 answers 4 and leaves the buffer alone, while size 4 copies and answers 3.
DWORD CopyOut(const std::string& text, LPSTR buffer, DWORD size)
{
    if (!buffer || size <= text.size())
        return static_cast<DWORD>(text.size() + 1);
    CopyCut(text, buffer, size);
    return static_cast<DWORD>(text.size());
}

} // namespace

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size)
{
    // A null or empty name is reported as not found without asking getenv.
    const char* value = name && *name ? std::getenv(name) : nullptr;
    if (!value) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    return CopyOut(value, buffer, size);
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

DWORD GetTempPathA(DWORD size, LPSTR buffer)
{
    std::string posix = "/tmp";
    // A relative TMPDIR is ignored in favour of /tmp, since the mapping starts from an absolute
    // path.
    if (const char* setting = std::getenv("TMPDIR"); setting && setting[0] == '/')
        posix = setting;
    std::string windows = WindowsPathOf(posix);
    if (windows.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    if (windows.back() != '\\')
        windows += '\\';
    return CopyOut(windows, buffer, size);
}
