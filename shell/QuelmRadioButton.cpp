#include "shell/QuelmRadioButton.h"

QuelmRadioButton::QuelmRadioButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmButton(classID, parent, after, manager)
{}

QuelmRadioButton::~QuelmRadioButton() = default;
