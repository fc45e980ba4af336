#include "kit/QuelmDragDropMgr.h"

#include "kit/QuelmContainer.h"

QuelmDragDropMgr::QuelmDragDropMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

// The clipboard container belongs to the manager.
QuelmDragDropMgr::~QuelmDragDropMgr() { delete m_pClipboardContainer; }

// FIXME: the moves, drops and cancels of a drag come with the drag itself; until then
// a routed message is taken and changes nothing.
LRESULT QuelmDragDropMgr::MessageProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

void QuelmDragDropMgr::RegisterDragDrop(HWND window)
{
    if (IsWindow(window))
        DragAcceptFiles(window, TRUE);
}

void QuelmDragDropMgr::UnRegisterDragDrop(HWND window)
{
    if (IsWindow(window))
        DragAcceptFiles(window, FALSE);
}
