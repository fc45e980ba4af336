// The drag-and-drop manager that the session makes: the generic drags, plus dropped-file
// lists exchanged with other programs in the Windows 3.1 File Manager manner.
#pragma once

#include "kit/QuelmDragDropMgr.h"

// The answer to WM_DROPOBJECT: the characters F, I, L, E in memory order.
constexpr LRESULT QUELM_DROPOBJECT_FILE = 0x454C4946;

class QK_EXPORT QuelmWin31DragDropMgr : public QuelmDragDropMgr {
public:
    explicit QuelmWin31DragDropMgr(QuelmSessionMgr* manager);
    ~QuelmWin31DragDropMgr() override;

    void OpenCopyPasteClipboard() override;
    void ClearCopyPasteClipboard() override;
    void CopyToClipboard(QuelmObject* object) override;
    void PasteFromClipboard(QuelmObject* target) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    int DragObjects(ULONG keyState, POINT* pointer) override;
    int DropObjects(ULONG keyState, POINT* pointer) override;
    void DragReset() override;

    // One selected object in the source parent for each file named by the drop handle;
    // the handle is released.
    void CopyWin31ToClipBoard(HDROP drop);

private:
    void DropFiles(HDROP drop, QuelmObject* hit, POINT point);
};
