/*
 * Makes a toggle out of the button: a release that lands on the box flips the checked bit first,
 * then the base handles the same message with the new state.
 */
#include "shell/QuelmCheckBox.h"

#include <new>

QuelmCheckBox::QuelmCheckBox(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmButton(classID, parent, after, manager)
{}

QuelmCheckBox::QuelmCheckBox(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmButton(other, parent, after, manager)
{
    QuelmCheckBox::AbsorbAttributes(other, 0);
}

QuelmCheckBox::~QuelmCheckBox() = default;

QuelmObject* QuelmCheckBox::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmCheckBox(this, parent, after, pGetSessionMgr());
}

void QuelmCheckBox::AbsorbAttributes(QuelmObject* other, int flag)
{
    // The constructor passes flag 0, so a clone skips a second copy, which would count one more
    // use of the bitmaps.
    if (flag)
        QuelmButton::AbsorbAttributes(other, flag);
}

LRESULT QuelmCheckBox::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP) {
        // Returning here keeps the release from the base as well.
        if (m_uState & QUELM_STATE_GRAYED)
            return 0;
        if (HitsRelease(lParam))
            m_uState ^= QUELM_STATE_CHECKED;
    }
    return QuelmButton::MessageProc(window, message, wParam, lParam);
}
