/*
 * Adds radio behaviour to a button: a left button release that hits it selects it through
 * QkSelectRadioButton, and the base class then handles the same message.
 */
#include "shell/QuelmRadioButton.h"

#include <new>

#include "kit/QuelmRadioGroup.h"

QuelmRadioButton::QuelmRadioButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                                   QuelmSessionMgr* manager)
    : QuelmButton(classID, parent, after, manager)
{}

QuelmRadioButton::QuelmRadioButton(QuelmObject* other, QuelmContainer* parent, QuelmObject* after,
                                   QuelmSessionMgr* manager)
    : QuelmButton(other, parent, after, manager)
{
    QuelmRadioButton::AbsorbAttributes(other, 0);
}

QuelmRadioButton::~QuelmRadioButton() = default;

QuelmObject* QuelmRadioButton::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmRadioButton(this, parent, after, pGetSessionMgr());
}

void QuelmRadioButton::AbsorbAttributes(QuelmObject* other, int flag)
{
    // The copy constructor passes 0, so nothing is taken there beyond what the base constructor
    // does.
    if (flag)
        QuelmButton::AbsorbAttributes(other, flag);
}

void QuelmRadioButton::SelectRadioButton() { QkSelectRadioButton(this); }

LRESULT QuelmRadioButton::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP) {
        // A grayed button ends the release here; neither the selection nor the base class gets it.
        if (m_uState & QUELM_STATE_GRAYED)
            return 0;
        // Selecting comes before the base class call, so the base handles the release with the
        // selection already made.
        if (HitsRelease(lParam))
            SelectRadioButton();
    }
    return QuelmButton::MessageProc(window, message, wParam, lParam);
}
