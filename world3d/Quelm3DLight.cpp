#include "world3d/Quelm3DLight.h"

Quelm3DLight::Quelm3DLight(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{}

Quelm3DLight::~Quelm3DLight() = default;
