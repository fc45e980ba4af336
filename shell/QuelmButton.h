// A button on a form, drawn by its container.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmControl.h"

class QK_EXPORT QuelmButton : public QuelmControl {
public:
    QuelmButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmButton() override;
};
