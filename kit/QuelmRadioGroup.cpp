/*
 * Moves the check mark within a group by walking the parent's child list: checked siblings are
 * cleared first, then the button is set.
 */
#include "kit/QuelmRadioGroup.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmVocabulary.h"

void QkSelectRadioButton(QuelmObject* button)
{
    // Without a parent no sibling is cleared, but the button is still checked.
    if (QuelmContainer* parent = button->pGetParentContainer()) {
        for (QuelmObject* child = parent->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (child == button || child->nGetClassID() != QK_CLASSID_RADIO_BUTTON ||
                child->nGetGroupID() != button->nGetGroupID() || !(child->nGetState() & QUELM_STATE_CHECKED))
                continue;
            child->SetStateFlagOff(QUELM_STATE_CHECKED);
            child->RequestPaint(2, QK_PAINT_OFF_SCREEN, nullptr, nullptr);
        }
    }
    button->SetStateFlagOn(QUELM_STATE_CHECKED);
}
