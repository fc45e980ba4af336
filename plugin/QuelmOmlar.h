// The one object through which the VRML browser starts and stops the kit and reads
// its settings.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

class QK_EXPORT QuelmOmlar {
public:
    // Becomes the library's current kit object.
    QuelmOmlar();
    // Shuts the kit down.
    virtual ~QuelmOmlar();

    QuelmOmlar(const QuelmOmlar&) = delete;
    QuelmOmlar& operator=(const QuelmOmlar&) = delete;

    // Starts the kit with the seven arguments; 1 when a session manager came back.
    virtual int Init(HINSTANCE instance, HWND appWindow, HWND appClientWindow, HANDLE unused, char* iniFile,
                     char* unusedText, int unusedValue);
    virtual void Shutdown();
    virtual void OpenURL(char* url);
    virtual void InsertURL(char* url);
    virtual int SetIniFile(char* name);
    virtual const char* lpszGetIniFile();
    virtual int nGetBrowserType();
    virtual int nSetBrowserType(int type);
    virtual int nGetCommType();
    virtual int nSetCommType(int type);
    virtual HWND hwndGetApplication();
    virtual HWND hwndGetApplicationClient();
    virtual QuelmSessionMgr* pGetQuelmSessionMgr();
    virtual HWND hwndGetCallback();
    virtual HWND hwndSetCallback(HWND window);

    // The current kit object, or null.
    static QuelmOmlar* pGetCurrent();

private:
    QuelmSessionMgr* m_pSessionMgr = nullptr;
    HWND m_hwndCallback = nullptr;
};

QK_EXPORT_C ULONG_PTR QuelmOmlarGetSession(char* text, HWND window);
QK_EXPORT_C ULONG_PTR QuelmOmlarGetCurrentSession();
