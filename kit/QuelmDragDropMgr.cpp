#include "kit/QuelmDragDropMgr.h"

#include "kit/QuelmContainer.h"

QuelmDragDropMgr::QuelmDragDropMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

// The clipboard container belongs to the manager.
QuelmDragDropMgr::~QuelmDragDropMgr() { delete m_pClipboardContainer; }
