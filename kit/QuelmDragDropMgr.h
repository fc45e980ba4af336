// The session's drag-and-drop manager: the drag under way with its feedback on the
// screen, the copy/paste clipboard container, and the windows that accept dropped files.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// Drag codes.
constexpr LONG QUELM_DRAG_DROP = 200;
constexpr LONG QUELM_DRAG_CANCEL = 201;
constexpr LONG QUELM_DRAG_FEEDBACK = 202;
constexpr LONG QUELM_DRAG_CONTINUE = 203;

// Drag modes.
constexpr int QUELM_DRAGMODE_FILES = 0;
constexpr int QUELM_DRAGMODE_ICON = 1;
constexpr int QUELM_DRAGMODE_OUTLINE = 2;
constexpr int QUELM_DRAGMODE_NONE = 3;
constexpr int QUELM_DRAGMODE_ICON_UNSAVED = 4;

// Drag operations.
constexpr int QUELM_DRAGOP_COPY = 1;
constexpr int QUELM_DRAGOP_MOVE = 2;
constexpr int QUELM_DRAGOP_COPYLIKE = 3;
constexpr int QUELM_DRAGOP_MOVELIKE = 4;
constexpr int QUELM_DRAGOP_TEMPLATE = 6;

// Drop position kinds.
constexpr int QUELM_DROP_ON_OBJECT = 1;
constexpr int QUELM_DROP_INSERT = 2;

// Outline kinds.
constexpr int QUELM_OUTLINE_FLOATING = 2;
constexpr int QUELM_OUTLINE_LEFT = 4;
constexpr int QUELM_OUTLINE_RIGHT = 5;
constexpr int QUELM_OUTLINE_TOP = 6;
constexpr int QUELM_OUTLINE_BOTTOM = 7;

// The sound asked for when a drag is cancelled.
constexpr int QUELM_SOUND_DRAGCANCEL = 7;

class QK_EXPORT QuelmDragDropMgr : public QuelmSession {
public:
    explicit QuelmDragDropMgr(QuelmSessionMgr* manager);
    ~QuelmDragDropMgr() override;

    QuelmDragDropMgr(const QuelmDragDropMgr&) = delete;
    QuelmDragDropMgr& operator=(const QuelmDragDropMgr&) = delete;

    // Virtual operations, in slot order.
    virtual void OpenCopyPasteClipboard();
    virtual void ClearCopyPasteClipboard();
    virtual void CopyToClipboard(QuelmObject* object);
    virtual void PasteFromClipboard(QuelmObject* target);
    // The messages of a kit window while a drag is under way (the result is 0), and the
    // file-drag messages while none is, which the base ignores.
    virtual LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    virtual void DoDragDrop(QuelmObject* source, POINT* pointer, int mode, QuelmObject* dataObject);
    virtual int DragObjects(ULONG keyState, POINT* pointer);
    // 1 when something took the drop.
    virtual int DropObjects(ULONG keyState, POINT* pointer);
    virtual void DragEnd();
    virtual void DragReset();
    virtual void SetupDragScreen();
    virtual void CleanUpDragScreen();
    virtual void SaveDragScreen(int merge);
    virtual void RestoreDragScreen(int merge);
    // rectangle null: the source's image size at the current position.
    virtual void ShowDragOutline(RECT* rectangle);
    virtual void HideDragOutline();
    virtual void OpenDragDropClipboard();
    virtual int ValidateDropOperation();
    virtual int GetDragDropOperation();
    // Windows that accept dropped files.
    virtual void RegisterDragDrop(HWND window);
    virtual void UnRegisterDragDrop(HWND window);

    // A dying object: every reference the manager keeps to it is cleared.
    void ForgetObject(QuelmObject* object);

    // Fields.
    QuelmContainer* pSetSourceParent(QuelmContainer* container) { return m_pSourceParent = container; }
    QuelmContainer* pGetSourceParent() const { return m_pSourceParent; }
    // The object pressed before a drag starts.
    QuelmObject* pSetDragCandidate(QuelmObject* object) { return m_pDragCandidate = object; }
    QuelmObject* pGetDragCandidate() const { return m_pDragCandidate; }
    // The data object handed to every DragEnter and Drop; never filled.
    QuelmObject* pGetDataObject() const { return m_pDataObject; }
    QuelmObject* pSetSourceObject(QuelmObject* object) { return m_pSourceObject = object; }
    QuelmObject* pGetSourceObject() const { return m_pSourceObject; }
    QuelmObject* pSetDraggedObject(QuelmObject* object) { return m_pSourceObject = object; }
    QuelmObject* pGetDraggedObject() const { return m_pSourceObject; }
    // The kit container under the pointer, and the object under it inside that container.
    QuelmContainer* pSetTargetContainer(QuelmContainer* container) { return m_pTargetContainer = container; }
    QuelmContainer* pGetTargetContainer() const { return m_pTargetContainer; }
    QuelmObject* pSetTargetObject(QuelmObject* object) { return m_pTargetObject = object; }
    QuelmObject* pGetTargetObject() const { return m_pTargetObject; }
    QuelmObject* pGetPreviousTargetObject() const { return m_pPreviousTargetObject; }
    QuelmContainer* pSetDropContainer(QuelmContainer* container) { return m_pDropContainer = container; }
    QuelmContainer* pGetDropContainer() const { return m_pDropContainer; }
    ULONG ulSetEffect(ULONG effect) { return m_ulEffect = effect; }
    ULONG ulGetEffect() const { return m_ulEffect; }
    HWND hwndSetWindowUnderPointer(HWND window) { return m_hwndUnderPointer = window; }
    HWND hwndGetWindowUnderPointer() const { return m_hwndUnderPointer; }
    // The window whose client area a container drag docks to or floats in.
    HWND hwndSetDockingWindow(HWND window) { return m_hwndDockingWindow = window; }
    HWND hwndGetDockingWindow() const { return m_hwndDockingWindow; }
    HICON hSetDragIcon(HICON icon) { return m_hDragIcon = icon; }
    HICON hGetDragIcon() const { return m_hDragIcon; }
    POINT* ptSetCurrentPosition(const POINT* point);
    POINT* ptGetCurrentPosition() { return &m_ptCurrent; }
    POINT* ptSetPreviousPosition(const POINT* point);
    POINT* ptGetPreviousPosition() { return &m_ptPrevious; }
    RECT* rcGetOutline() { return &m_rcOutline; }
    RECT* rcSetDropMark(const RECT* mark);
    RECT* rcGetDropMark() { return &m_rcDropMark; }
    HDC hGetScreenDC() const { return m_hScreenDC; }
    int nGetMoved() const { return m_nMoved; }
    int nSetDocking(int docking) { return m_nDocking = docking; }
    int nGetDocking() const { return m_nDocking; }
    int nGetOutlineShown() const { return m_nOutlineShown; }
    // The drag under way: 0 idle, 1 dragging.
    int nSetDragState(int state) { return m_nDragState = state; }
    int nGetDragState() const { return m_nDragState; }
    int nSetDragMode(int mode) { return m_nDragMode = mode; }
    int nGetDragMode() const { return m_nDragMode; }
    int nSetOutlineKind(int kind) { return m_nOutlineKind = kind; }
    int nGetOutlineKind() const { return m_nOutlineKind; }
    int nSetDropPositionKind(int kind) { return m_nDropPositionKind = kind; }
    int nGetDropPositionKind() const { return m_nDropPositionKind; }
    int nGetHotSpotX() const { return m_nHotSpotX; }
    int nGetHotSpotY() const { return m_nHotSpotY; }
    int nSetOperation(int operation) { return m_nOperation = operation; }
    int nGetOperation() const { return m_nOperation; }
    QuelmContainer* pSetClipboardContainer(QuelmContainer* container) { return m_pClipboardContainer = container; }
    QuelmContainer* pGetClipboardContainer() const { return m_pClipboardContainer; }

protected:
    // A container made like the clipboard: class ID 32 in the session container, large
    // icons, never written to disk; null when none could be made.
    QuelmContainer* NewHiddenContainer();
    // The system arrow, or the resource manager's drag cursor of that name.
    void SetArrowCursor();
    void SetNoDropCursor();
    void SetCopyCursor();

private:
    void DrawOutline(const RECT& rectangle);

    QuelmContainer* m_pSourceParent = nullptr;
    QuelmObject* m_pDragCandidate = nullptr;
    QuelmObject* m_pDataObject = nullptr;
    QuelmObject* m_pSourceObject = nullptr;
    QuelmContainer* m_pTargetContainer = nullptr;
    QuelmObject* m_pTargetObject = nullptr;
    QuelmObject* m_pPreviousTargetObject = nullptr;
    QuelmContainer* m_pDropContainer = nullptr;
    ULONG m_ulEffect = 0;
    HWND m_hwndUnderPointer = nullptr;
    HWND m_hwndDockingWindow = nullptr;
    HICON m_hDragIcon = nullptr;
    POINT m_ptCurrent{};
    POINT m_ptPrevious{};
    RECT m_rcOutline{};
    RECT m_rcDropMark{};
    HDC m_hScreenDC = nullptr;
    HDC m_hMemoryDC = nullptr;
    HDC m_hScratchDC = nullptr;
    HBITMAP m_hSmallSave = nullptr;
    HBITMAP m_hLargeSave = nullptr;
    int32_t m_nMoved = 0;
    int32_t m_nDocking = 0;
    int32_t m_nOutlineShown = 0;
    int32_t m_nDragState = 0;
    int32_t m_nDragMode = 0;
    int32_t m_nOutlineKind = 0;
    int32_t m_nDropPositionKind = QUELM_DROP_ON_OBJECT;
    int32_t m_nHotSpotX = 0;
    int32_t m_nHotSpotY = 0;
    int32_t m_nOperation = 0;
    QuelmContainer* m_pClipboardContainer = nullptr;
};
