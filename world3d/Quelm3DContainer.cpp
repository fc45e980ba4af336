#include "world3d/Quelm3DContainer.h"

Quelm3DContainer::Quelm3DContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmContainer(classID, parent, after, manager)
{
}

Quelm3DContainer::~Quelm3DContainer() = default;
