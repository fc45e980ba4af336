#include "world3d/Quelm3DObject.h"

Quelm3DObject::Quelm3DObject(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{}

Quelm3DObject::~Quelm3DObject() = default;
