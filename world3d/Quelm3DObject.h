// An object of a 3D world: its renderer node and shape come with the world build.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmObject.h"

class QK_EXPORT Quelm3DObject : public QuelmObject {
public:
    Quelm3DObject(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DObject() override;
};
