#include "world3d/Quelm3DCamera.h"

Quelm3DCamera::Quelm3DCamera(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{}

Quelm3DCamera::~Quelm3DCamera() = default;
