#include "world3d/Quelm3DContainer.h"

#include "kit/QuelmContainerMgr.h"

Quelm3DContainer::Quelm3DContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmContainer(classID, parent, after, manager)
{
}

// A 3D view leaves the proximity cache with its last use.
Quelm3DContainer::~Quelm3DContainer()
{
    if (QuelmContainerMgr* containers = pGetSessionMgr() ? pGetQuelmContainerMgr() : nullptr)
        containers->RemoveObjectFromCache(this, QUELM_CACHE_PROXIMITY);
}
