// One per kit session: owns the session container and the eleven managers, creates
// them in a fixed order, frees them in another, and offers the five kit paths.
#pragma once

#include <cstdint>

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

class QK_EXPORT QuelmSessionMgr {
public:
    QuelmSessionMgr();
    // Deletes nothing: FreeSession must have run before.
    virtual ~QuelmSessionMgr();

    QuelmSessionMgr(const QuelmSessionMgr&) = delete;
    QuelmSessionMgr& operator=(const QuelmSessionMgr&) = delete;

    // Creates every manager whose slot is still empty, then the session container.
    // The fourth handle, the second string and the integer are not used.
    virtual void SetupSession(HINSTANCE instance, HWND appWindow, HWND appClientWindow, HANDLE unused,
                              char* iniFile, char* unusedText, int unusedValue);
    virtual void FreeSession();
    virtual QuelmContainer* CreateContainer(int classID, char* className, QuelmContainer* parent, HWND parentWindow,
                                            char* file, char* url, QuelmStream* stream, int windowType,
                                            int frameArgument, int classFlags, int showCommand,
                                            QuelmContainer* replace, char* frameLayout, int frameWindowType,
                                            int frameArgument9, int cacheCriterion, void* cacheValue);
    virtual void ArrangeApplicationWindows();

    virtual QuelmContainer* pGetSessionContainer();
    virtual QuelmContainer* pGetAppContainer();
    virtual QuelmPreferenceMgr* pGetQuelmPreferenceMgr();
    virtual QuelmMultiMediaMgr* pGetQuelmMultiMediaMgr();
    virtual QuelmInstantiationMgr* pGetQuelmInstantiationMgr();
    virtual QuelmExtensionMgr* pGetQuelmExtensionMgr();
    virtual QuelmContainerMgr* pGetQuelmContainerMgr();
    virtual QuelmDragDropMgr* pGetQuelmDragDropMgr();
    virtual QuelmFontMgr* pGetQuelmFontMgr();
    virtual QuelmResourceMgr* pGetQuelmResourceMgr();
    virtual QuelmExceptionMgr* pGetQuelmExceptionMgr();
    virtual QuelmRequestMgr* pGetQuelmRequestMgr();
    virtual QuelmFileMgr* pGetQuelmFileMgr();

    // The setters store without deleting the old value and return the new one.
    virtual QuelmContainer* pSetSessionContainer(QuelmContainer* container);
    virtual QuelmContainer* pSetAppContainer(QuelmContainer* container);
    // The application container while it is the very object that was set: null once it is
    // deleted, even when a new object has come to its address.
    QuelmContainer* pGetLiveAppContainer() const;
    virtual QuelmPreferenceMgr* pSetQuelmPreferenceMgr(QuelmPreferenceMgr* manager);
    virtual QuelmMultiMediaMgr* pSetQuelmMultiMediaMgr(QuelmMultiMediaMgr* manager);
    virtual QuelmInstantiationMgr* pSetQuelmInstantiationMgr(QuelmInstantiationMgr* manager);
    virtual QuelmExtensionMgr* pSetQuelmExtensionMgr(QuelmExtensionMgr* manager);
    virtual QuelmContainerMgr* pSetQuelmContainerMgr(QuelmContainerMgr* manager);
    virtual QuelmDragDropMgr* pSetQuelmDragDropMgr(QuelmDragDropMgr* manager);
    virtual QuelmFontMgr* pSetQuelmFontMgr(QuelmFontMgr* manager);
    virtual QuelmResourceMgr* pSetQuelmResourceMgr(QuelmResourceMgr* manager);
    virtual QuelmExceptionMgr* pSetQuelmExceptionMgr(QuelmExceptionMgr* manager);
    virtual QuelmFileMgr* pSetQuelmFileMgr(QuelmFileMgr* manager);
    virtual QuelmRequestMgr* pSetQuelmRequestMgr(QuelmRequestMgr* manager);

    // Path buffers hold at least 145 bytes. Without a resource manager they get "".
    virtual void GetSystemPath(char* buffer);
    virtual void GetDesktopPath(char* buffer);
    virtual void GetAppPath(char* buffer);
    virtual void GetHelpPath(char* buffer);
    virtual void GetDataPath(char* buffer);
    // Paths longer than 144 characters are cut at 144.
    virtual char* szSetSystemPath(char* path);
    virtual char* szSetDesktopPath(char* path);
    virtual char* szSetAppPath(char* path);
    virtual char* szSetHelpPath(char* path);
    virtual char* szSetDataPath(char* path);
    // All five paths and the renderer's shape path become `directory`.
    virtual char* szSetQuelmkitPaths(char* directory);
    virtual void LoadQuelmkitResources();

private:
    QuelmContainer* m_pSessionContainer = nullptr;
    QuelmContainer* m_pAppContainer = nullptr;
    uint64_t m_appContainerSerial = 0;
    QuelmInstantiationMgr* m_pInstantiationMgr = nullptr;
    QuelmContainerMgr* m_pContainerMgr = nullptr;
    QuelmDragDropMgr* m_pDragDropMgr = nullptr;
    QuelmFontMgr* m_pFontMgr = nullptr;
    QuelmExtensionMgr* m_pExtensionMgr = nullptr;
    QuelmResourceMgr* m_pResourceMgr = nullptr;
    QuelmExceptionMgr* m_pExceptionMgr = nullptr;
    QuelmPreferenceMgr* m_pPreferenceMgr = nullptr;
    QuelmFileMgr* m_pFileMgr = nullptr;
    QuelmRequestMgr* m_pRequestMgr = nullptr;
    QuelmMultiMediaMgr* m_pMultiMediaMgr = nullptr;
};
