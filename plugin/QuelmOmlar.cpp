#include "plugin/QuelmOmlar.h"

#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"

namespace {

QuelmOmlar* g_current = nullptr;

QuelmExtensionMgr* ExtensionOf(QuelmSessionMgr* session) { return session ? session->pGetQuelmExtensionMgr() : nullptr; }
QuelmResourceMgr* ResourcesOf(QuelmSessionMgr* session) { return session ? session->pGetQuelmResourceMgr() : nullptr; }

}  // namespace

QuelmOmlar::QuelmOmlar() { g_current = this; }

QuelmOmlar::~QuelmOmlar() { Shutdown(); }

QuelmOmlar* QuelmOmlar::pGetCurrent() { return g_current; }

int QuelmOmlar::Init(HINSTANCE instance, HWND appWindow, HWND appClientWindow, HANDLE unused, char* iniFile,
                     char* unusedText, int unusedValue)
{
    m_pSessionMgr = QkInitializeQuelmKit(instance, appWindow, appClientWindow, unused, iniFile, unusedText, unusedValue);
    return m_pSessionMgr ? 1 : 0;
}

void QuelmOmlar::Shutdown()
{
    if (m_pSessionMgr)
        UninitQuelmKit(m_pSessionMgr);
    m_pSessionMgr = nullptr;
    if (g_current == this)
        g_current = nullptr;
}

// FIXME: opening URLs in frames comes with the browser communication.
void QuelmOmlar::OpenURL(char*) {}
void QuelmOmlar::InsertURL(char*) {}

int QuelmOmlar::SetIniFile(char* name)
{
    QuelmResourceMgr* resources = ResourcesOf(m_pSessionMgr);
    if (!resources || !name)
        return 0;
    resources->szSetIniFile(name);
    return 1;
}

const char* QuelmOmlar::lpszGetIniFile()
{
    QuelmResourceMgr* resources = ResourcesOf(m_pSessionMgr);
    return resources ? resources->szGetIniFile() : nullptr;
}

int QuelmOmlar::nGetBrowserType()
{
    QuelmExtensionMgr* extension = ExtensionOf(m_pSessionMgr);
    return extension ? extension->nGetBrowserType() : 0;
}

int QuelmOmlar::nSetBrowserType(int type)
{
    QuelmExtensionMgr* extension = ExtensionOf(m_pSessionMgr);
    return extension ? extension->nSetBrowserType(type) : 0;
}

int QuelmOmlar::nGetCommType()
{
    QuelmExtensionMgr* extension = ExtensionOf(m_pSessionMgr);
    return extension ? extension->nGetCommType() : 0;
}

int QuelmOmlar::nSetCommType(int type)
{
    QuelmExtensionMgr* extension = ExtensionOf(m_pSessionMgr);
    return extension ? extension->nSetCommType(type) : 0;
}

HWND QuelmOmlar::hwndGetApplication()
{
    QuelmResourceMgr* resources = ResourcesOf(m_pSessionMgr);
    return resources ? resources->hwndGetAppWindow() : nullptr;
}

HWND QuelmOmlar::hwndGetApplicationClient()
{
    QuelmResourceMgr* resources = ResourcesOf(m_pSessionMgr);
    return resources ? resources->hwndGetAppClientWindow() : nullptr;
}

QuelmSessionMgr* QuelmOmlar::pGetQuelmSessionMgr() { return m_pSessionMgr; }

HWND QuelmOmlar::hwndGetCallback() { return m_hwndCallback; }

// FIXME: the browser communications handler takes the callback window too once it exists.
HWND QuelmOmlar::hwndSetCallback(HWND window) { return m_hwndCallback = window; }

ULONG_PTR QuelmOmlarGetSession(char*, HWND window)
{
    QuelmOmlar* omlar = QuelmOmlar::pGetCurrent();
    if (!omlar)
        return 0;
    omlar->hwndSetCallback(window);
    return reinterpret_cast<ULONG_PTR>(omlar);
}

ULONG_PTR QuelmOmlarGetCurrentSession() { return reinterpret_cast<ULONG_PTR>(QuelmOmlar::pGetCurrent()); }
