#include "kit/QuelmRadioGroup.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"

void QkSelectRadioButton(QuelmObject* button)
{
    if (QuelmContainer* parent = button->pGetParentContainer()) {
        for (QuelmObject* child = parent->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (child == button || child->nGetClassID() != QUELM_CLASS_RADIOBUTTON ||
                child->nGetGroupID() != button->nGetGroupID() || !(child->nGetState() & QUELM_STATE_CHECKED))
                continue;
            child->SetStateFlagOff(QUELM_STATE_CHECKED);
            child->RequestPaint(2, 8, nullptr, nullptr);
        }
    }
    button->SetStateFlagOn(QUELM_STATE_CHECKED);
}
