#include "shell/QuelmToolBar.h"

QuelmToolBar::QuelmToolBar(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmContainer(classID, parent, after, manager)
{
}

QuelmToolBar::~QuelmToolBar() = default;
