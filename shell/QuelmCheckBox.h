// A check box: a button whose checked bit turns over on every click that lands on it.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmButton.h"

class QK_EXPORT QuelmCheckBox : public QuelmButton {
public:
    QuelmCheckBox(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    QuelmCheckBox(QuelmObject* other, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmCheckBox() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The button's attributes, only with a non-zero flag.
    void AbsorbAttributes(QuelmObject* other, int flag) override;
};
