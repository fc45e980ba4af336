#include "shell/QuelmPushButton.h"

QuelmPushButton::QuelmPushButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmButton(classID, parent, after, manager)
{}

QuelmPushButton::~QuelmPushButton() = default;
