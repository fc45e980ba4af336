// A named viewpoint of a 3D world.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DObject.h"

class QK_EXPORT Quelm3DViewPoint : public Quelm3DObject {
public:
    Quelm3DViewPoint(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DViewPoint() override;
};
