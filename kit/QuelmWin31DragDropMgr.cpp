#include "kit/QuelmWin31DragDropMgr.h"

QuelmWin31DragDropMgr::QuelmWin31DragDropMgr(QuelmSessionMgr* manager)
    : QuelmDragDropMgr(manager)
{
}

QuelmWin31DragDropMgr::~QuelmWin31DragDropMgr() = default;
