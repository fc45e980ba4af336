#include "shell/QuelmControl.h"

QuelmControl::QuelmControl(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
}

QuelmControl::~QuelmControl() = default;
