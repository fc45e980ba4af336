#include "world3d/Quelm3DScene.h"

Quelm3DScene::Quelm3DScene(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DContainer(classID, parent, after, manager)
{
}

Quelm3DScene::~Quelm3DScene() = default;
