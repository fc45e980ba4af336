// A sound placed in a 3D world.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DObject.h"

class QK_EXPORT Quelm3DSound : public Quelm3DObject {
public:
    Quelm3DSound(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DSound() override;
};
