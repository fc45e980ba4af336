// The scene of a 3D view: its top nodes and lights.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DContainer.h"

class QK_EXPORT Quelm3DScene : public Quelm3DContainer {
public:
    Quelm3DScene(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DScene() override;
};
