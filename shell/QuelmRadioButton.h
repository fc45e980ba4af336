// A radio button of a group.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmButton.h"

class QK_EXPORT QuelmRadioButton : public QuelmButton {
public:
    QuelmRadioButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmRadioButton() override;
};
