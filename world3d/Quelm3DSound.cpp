#include "world3d/Quelm3DSound.h"

Quelm3DSound::Quelm3DSound(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{}

Quelm3DSound::~Quelm3DSound() = default;
