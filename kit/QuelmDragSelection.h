// What the drag sources and drop targets share: the selection dragged together, and the
// data drops passed on as messages.
#pragma once

#include <windows.h>

#include "kit/QuelmContainer.h"
#include "kit/QuelmVocabulary.h"

namespace quelm_drag {

constexpr UINT kDataMessage = 0x468;

inline bool IsSelected(QuelmObject* object) { return object && (object->nGetState() & QUELM_STATE_SELECTED); }

inline int CountSelected(QuelmContainer* container)
{
    int count = 0;
    if (container) {
        for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling())
            count += IsSelected(child) ? 1 : 0;
    }
    return count;
}

// Visits the selected children of a source parent, from its highest to its lowest selected
// child in a row-layout list view, else from the first child to the last, until visit
// answers false.
template <typename Visit>
void ForEachDraggedSelected(QuelmContainer* sourceParent, Visit visit)
{
    QuelmObject* first = sourceParent->pGetFirstChild();
    QuelmObject* last = nullptr;
    QuelmObject* highest = sourceParent->pGetHighestObjectSelected();
    QuelmObject* lowest = sourceParent->pGetLowestObjectSelected();
    if (sourceParent->nGetViewType() == QK_VIEW_LIST && (sourceParent->nGetStyle() & QUELM_STYLE_ROWS) && highest && lowest &&
        highest->pGetParentContainer() == sourceParent && lowest->pGetParentContainer() == sourceParent) {
        first = highest;
        last = lowest;
    }
    for (QuelmObject* child = first; child; child = child->pGetNextSibling()) {
        if (IsSelected(child) && !visit(child))
            return;
        if (child == last)
            return;
    }
}

// An attribute, or a push button that carries data, is dropped as its message.
inline bool IsDataDrop(QuelmObject* source)
{
    return source && (source->nGetClassID() == QK_CLASSID_ATTRIBUTE ||
                      (source->nGetClassID() == QK_CLASSID_PUSH_BUTTON && source->nGetResponderMessage() == kDataMessage));
}

// Sends the source's responder message with its parameters. Only the kit's own messages
// (WM_USER and above) are sent, never a system message that a layout file may name.
inline void SendDroppedData(HWND window, QuelmObject* source)
{
    const UINT message = source->nGetResponderMessage();
    if (!window || message < WM_USER)
        return;
    SendMessageA(window, message, static_cast<WPARAM>(source->lGetResponderParam1()),
                 static_cast<LPARAM>(source->lGetResponderParam2()));
}

}  // namespace quelm_drag
