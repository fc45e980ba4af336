// Selecting the children of a container.
#include "kit/QuelmContainer.h"

#include "kit/QuelmContainerMgr.h"

// FIXME: row-layout stretches, scrolling into view and acting on the selection come
// with the selection rules; this selects the object alone and moves the focus.
void QuelmContainer::SelectSingleObject(QuelmObject* object, int, int)
{
    if (!object)
        return;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child != object && (child->nGetState() & (QUELM_STATE_SELECTED | QUELM_STATE_FOCUS))) {
            child->SetStateFlagOff(QUELM_STATE_SELECTED | QUELM_STATE_FOCUS);
            child->SetRequestFlagOn(0x80);
        }
    }
    if (bGetMultipleSelection()) {
        pSetFirstObjectSelected(object);
        pSetLastObjectSelected(object);
        pSetHighestObjectSelected(object);
        pSetLowestObjectSelected(object);
        SetStateFlagOff(QUELM_STATE_NEWSELECTION);
    }
    if (QkAsContainer(object))
        return;
    pSetCurrentObject(object);
    if (QuelmContainerMgr* containers = pGetSessionMgr() ? pGetQuelmContainerMgr() : nullptr)
        containers->SetFocusedObject(object, 1);
    if (!(object->nGetState() & QUELM_STATE_SELECTED)) {
        object->SetStateFlagOn(QUELM_STATE_SELECTED);
        object->SetRequestFlagOn(0x40);
    }
}

QuelmObject* QuelmContainer::GetSelection()
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetState() & QUELM_STATE_SELECTED)
            return child;
    }
    return nullptr;
}
