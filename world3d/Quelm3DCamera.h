// The camera through which a 3D view is rendered.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DObject.h"

class QK_EXPORT Quelm3DCamera : public Quelm3DObject {
public:
    Quelm3DCamera(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DCamera() override;
};
