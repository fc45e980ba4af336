#include "shell/QuelmButton.h"

QuelmButton::QuelmButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmControl(classID, parent, after, manager)
{
}

QuelmButton::~QuelmButton() = default;
