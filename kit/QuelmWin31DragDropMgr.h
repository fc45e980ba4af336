// The drag-and-drop manager that also takes the Windows 3.1 file-drag messages.
#pragma once

#include "kit/QuelmDragDropMgr.h"

class QK_EXPORT QuelmWin31DragDropMgr : public QuelmDragDropMgr {
public:
    explicit QuelmWin31DragDropMgr(QuelmSessionMgr* manager);
    ~QuelmWin31DragDropMgr() override;
};
