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

private:
    QuelmContainer* m_pClipboardContainer = nullptr;
    QuelmObject* m_pDraggedObject = nullptr;
};
