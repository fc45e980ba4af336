// The session's browser and communication settings, and the companion browser
// program started when the communication type asks for it.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// Communication type that runs the companion browser program.
constexpr int QUELM_COMMTYPE_COMPANION = 3;

class QK_EXPORT QuelmExtensionMgr : public QuelmSession {
public:
    explicit QuelmExtensionMgr(QuelmSessionMgr* manager);
    // Asks a companion window that still exists to close.
    ~QuelmExtensionMgr() override;

    // Reads "BrowserType", "CommType" and "MaxCachedContainers" from the session ini
    // file and starts or finds the companion browser when the communication type is 3.
    virtual void LoadResources();

    int nSetBrowserType(int type) { return m_nBrowserType = type; }
    int nGetBrowserType() const { return m_nBrowserType; }
    int nSetCommType(int type) { return m_nCommType = type; }
    int nGetCommType() const { return m_nCommType; }
    HWND hwndSetCompanionWindow(HWND window) { return m_hwndCompanion = window; }
    HWND hwndGetCompanionWindow() const { return m_hwndCompanion; }

private:
    void StartCompanion();

    int32_t m_nBrowserType = 2;
    int32_t m_nCommType = 1;
    HWND m_hwndCompanion = nullptr;
};
