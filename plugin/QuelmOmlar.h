// The one object through which the VRML browser starts and stops the kit, reads its
// settings, finds the frames of an application with several document windows and opens a
// URL or layout in a frame.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"
#include "kit/QuelmVocabulary.h"

class Quelm3DContainer;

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
    // WM_COMMAND 40001 with a URL opens it in the active frame; every other message goes
    // to the kit's object window procedure.
    virtual LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual int SetIniFile(char* name);
    virtual const char* lpszGetIniFile();
    virtual int nGetBrowserType();
    virtual int nSetBrowserType(int type);
    virtual int nGetCommType();
    virtual int nSetCommType(int type);
    virtual HWND hwndGetApplication();
    virtual HWND hwndGetApplicationClient();
    virtual QuelmSessionMgr* pGetQuelmSessionMgr();
    // Opens `file` (shown as `url`) in a frame; a "file:" URL in `file` is turned into its
    // local name in place. The new container's window, or null.
    virtual HWND OpenZemQuelmContainer(char* file, char* url, QuelmStream* stream, int mode, HWND parentWindow,
                                       int reuseFrame, int unused);
    virtual HWND hwndGetActiveFrameWindow();
    virtual QuelmContainer* pGetActiveFrameContainer();
    virtual QuelmContainer* pGetViewContainerFromFrameWindow(HWND window);
    virtual QuelmContainer* pGetFrameContainerFromFrameWindow(HWND window);
    virtual Quelm3DContainer* AddInlineObject(char* url, char* second, Quelm3DContainer* container, float f1,
                                              float f2, float f3, float f4, float f5, float f6, float f7, float f8,
                                              float f9, int value);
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
