// A push button.
#pragma once

#include "kit/QkExport.h"
#include "shell/QuelmButton.h"

class QK_EXPORT QuelmPushButton : public QuelmButton {
public:
    QuelmPushButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~QuelmPushButton() override;
};
