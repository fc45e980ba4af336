// A radio button: a click checks it and unchecks the radio buttons of its group.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmButton.h"

class QK_EXPORT QuelmRadioButton : public QuelmButton {
public:
    QuelmRadioButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmRadioButton(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmRadioButton() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The button's attributes, only with a non-zero flag.
    void AbsorbAttributes(QuelmObject* other, int flag) override;

    // Unchecks (and repaints) the checked radio buttons of the same group among the
    // parent's children, then checks this one without repainting it.
    virtual void SelectRadioButton();
};
