#include "shell/QuelmFileContainer.h"

QuelmFileContainer::QuelmFileContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmFile(classID, parent, after, manager)
{
}

QuelmFileContainer::~QuelmFileContainer() = default;
