#include "world3d/Quelm3DViewPoint.h"

Quelm3DViewPoint::Quelm3DViewPoint(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{}

Quelm3DViewPoint::~Quelm3DViewPoint() = default;
