#include "kit/QuelmExtensionMgr.h"

#include <string>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmResourceMgr.h"

namespace {

constexpr const char* kCompanionClass = "TREVOK";
constexpr const char* kCompanionProgram = "trevok.exe";

}  // namespace

QuelmExtensionMgr::QuelmExtensionMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmExtensionMgr::~QuelmExtensionMgr()
{
    if (m_hwndCompanion && IsWindow(m_hwndCompanion))
        PostMessageA(m_hwndCompanion, WM_CLOSE, 0, 0);
}

void QuelmExtensionMgr::LoadResources()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources || !resources->szGetIniFile()[0])
        return;
    const char* ini = resources->szGetIniFile();

    m_nBrowserType = static_cast<int32_t>(GetPrivateProfileIntA("QuelmKit", "BrowserType", 1, ini));
    m_nCommType = static_cast<int32_t>(GetPrivateProfileIntA("QuelmKit", "CommType", 1, ini));
    int maxCached = static_cast<int>(GetPrivateProfileIntA("QuelmKit", "MaxCachedContainers", 4, ini));
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->nSetMaxCachedContainers(maxCached);

    if (m_nCommType == QUELM_COMMTYPE_COMPANION && !m_hwndCompanion)
        StartCompanion();
}

void QuelmExtensionMgr::StartCompanion()
{
    m_hwndCompanion = FindWindowA(kCompanionClass, nullptr);
    if (m_hwndCompanion)
        return;

    // The program lies beside the session's module; failing that, in the system path.
    std::string program;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    char module[QK_PATH_SIZE] = {};
    DWORD length = resources ? GetModuleFileNameA(resources->hGetInstance(), module, QK_PATH_SIZE - 1) : 0;
    // A name that filled the buffer was cut, and its last backslash would name another
    // directory: the program is then looked for in the system path.
    if (length >= QK_PATH_SIZE - 1)
        length = 0;
    module[length] = '\0';
    std::string modulePath(module);
    size_t slash = modulePath.rfind('\\');
    if (slash != std::string::npos) {
        program = modulePath.substr(0, slash + 1);
    } else if (resources) {
        char system[QK_PATH_SIZE] = {};
        resources->GetSystemPath(system);
        program = system;
    }
    program += kCompanionProgram;

    // The program is named as one file with no parameters: a path with blanks is never
    // split into a program and arguments.
    HINSTANCE started = ShellExecuteA(nullptr, "open", program.c_str(), nullptr, nullptr, SW_SHOW);
    if (reinterpret_cast<INT_PTR>(started) >= 32)
        m_hwndCompanion = FindWindowA(kCompanionClass, nullptr);
}
