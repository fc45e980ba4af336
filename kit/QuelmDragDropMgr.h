// The session's drag-and-drop manager: the drag under way and the clipboard container.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmDragDropMgr : public QuelmSession {
public:
    explicit QuelmDragDropMgr(QuelmSessionMgr* manager);
    ~QuelmDragDropMgr() override;

    QuelmContainer* pSetClipboardContainer(QuelmContainer* container) { return m_pClipboardContainer = container; }
    QuelmContainer* pGetClipboardContainer() const { return m_pClipboardContainer; }
    QuelmObject* pSetDraggedObject(QuelmObject* object) { return m_pDraggedObject = object; }
    QuelmObject* pGetDraggedObject() const { return m_pDraggedObject; }

    // The drag under way: 0 idle, 1 dragging.
    int nSetDragState(int state) { return m_nDragState = state; }
    int nGetDragState() const { return m_nDragState; }
    // The object pressed before a drag starts.
    QuelmObject* pSetDragCandidate(QuelmObject* object) { return m_pDragCandidate = object; }
    QuelmObject* pGetDragCandidate() const { return m_pDragCandidate; }

    // The kit container under the pointer, and the object under it inside that container.
    QuelmContainer* pSetTargetContainer(QuelmContainer* container) { return m_pTargetContainer = container; }
    QuelmContainer* pGetTargetContainer() const { return m_pTargetContainer; }
    QuelmObject* pSetTargetObject(QuelmObject* object) { return m_pTargetObject = object; }
    QuelmObject* pGetTargetObject() const { return m_pTargetObject; }
    // The window whose client area a container drag docks to or floats in.
    HWND hwndSetDockingWindow(HWND window) { return m_hwndDockingWindow = window; }
    HWND hwndGetDockingWindow() const { return m_hwndDockingWindow; }

    // Windows that accept dropped files.
    virtual void RegisterDragDrop(HWND window);
    virtual void UnRegisterDragDrop(HWND window);

    // The messages of a kit window while a drag is under way, and the file-drag
    // messages while none is; the base answers 0 to all of them.
    virtual LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    QuelmContainer* m_pClipboardContainer = nullptr;
    QuelmObject* m_pDraggedObject = nullptr;
    QuelmObject* m_pDragCandidate = nullptr;
    int m_nDragState = 0;
    QuelmContainer* m_pTargetContainer = nullptr;
    QuelmObject* m_pTargetObject = nullptr;
    HWND m_hwndDockingWindow = nullptr;
};
