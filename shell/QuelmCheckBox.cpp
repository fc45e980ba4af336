#include "shell/QuelmCheckBox.h"

QuelmCheckBox::QuelmCheckBox(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmButton(classID, parent, after, manager)
{}

QuelmCheckBox::~QuelmCheckBox() = default;
