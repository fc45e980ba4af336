// A check box.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmButton.h"

class QK_EXPORT QuelmCheckBox : public QuelmButton {
public:
    QuelmCheckBox(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmCheckBox() override;
};
