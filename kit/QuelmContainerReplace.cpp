// A container taking the place of another: the window it is shown in and the links
// of the containers around it.
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmWindowProc.h"

namespace {

// Window word 0 and the registry of object windows both name `to` afterwards.
void TakeOverWindow(QuelmContainer* from, QuelmContainer* to)
{
    // A container used again may still have the window it was shown in: that window
    // goes, or it would outlive the container it names.
    if (HWND own = to->hwndGetObject(); own && own != from->hwndGetObject()) {
        to->hwndSetObject(nullptr);
        if (QkIsKitWindowClass(own))
            QkSetWindowObject(own, nullptr);
        QkUnregisterObjectWindow(own);
        DestroyWindow(own);
    }
    HWND window = from->hwndGetObject();
    to->hwndSetObject(window);
    from->hwndSetObject(nullptr);
    if (!window)
        return;
    if (QkIsKitWindowClass(window))
        QkSetWindowObject(window, to);
    if (QkRegisteredObject(window) == from)
        QkRegisterObjectWindow(window, to);
}

}  // namespace

void QkTakeContainerPlace(QuelmContainer* replaced, QuelmContainer* taker, QuelmContainer* neighbours)
{
    if (!replaced || !taker || replaced == taker)
        return;
    taker->nSetControlID(replaced->nGetControlID());
    TakeOverWindow(replaced, taker);
    replaced->SetStateFlagOn(QUELM_STATE_NOTSHOWN);

    // Whoever was connected to or answered to the replaced container turns to the new one.
    std::vector<QuelmContainer*> related;
    if (neighbours) {
        for (QuelmObject* child = neighbours->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (QuelmContainer* c = QkAsContainer(child))
                related.push_back(c);
        }
        if (QuelmContainer* c = QkAsContainer(neighbours->ChildObjectFromSearchCriteria(2, replaced)))
            related.push_back(c);
    }
    for (QuelmContainer* c : related) {
        if (c == replaced || c == taker)
            continue;
        if (c->pGetConnectedContainer() == replaced)
            c->pSetConnectedContainer(taker);
        if (c->pGetResponderObject() == replaced)
            c->pSetResponderObject(taker);
    }
    QuelmContainer* connected = replaced->pGetConnectedContainer();
    taker->pSetConnectedContainer(connected == taker ? nullptr : connected);
    QuelmObject* responder = replaced->pGetResponderObject();
    taker->pSetResponderObject(responder == taker ? nullptr : responder);
    replaced->pSetConnectedContainer(nullptr);
    replaced->pSetResponderObject(nullptr);
}
