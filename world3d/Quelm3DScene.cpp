/*
 * Pairs a 3D container with one renderer scene, which it draws, in stereo when asked with 1, and
 * destroys together with itself.
 */
#include "world3d/Quelm3DScene.h"

#include <new>

Quelm3DScene::Quelm3DScene(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DContainer(classID, parent, after, manager)
{
}

Quelm3DScene::Quelm3DScene(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DContainer(source, parent, after, manager)
{
    AbsorbAttributes(source, 0);
}

Quelm3DScene::~Quelm3DScene()
{
    if (m_hScene)
        _Quelm3DDestroyScene(m_hScene);
    m_hScene = 0;
}

QuelmObject* Quelm3DScene::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) Quelm3DScene(this, parent, after, pGetSessionMgr());
}

void Quelm3DScene::AbsorbAttributes(QuelmObject* source, int whole)
{
    // A copy must not take over the source's handle, or both destructors would destroy the same
    // scene. A clone therefore has no scene until SetSceneHandle gives it one.
    m_hScene = 0;
    if (whole)
        Quelm3DContainer::AbsorbAttributes(source, whole);
}

Quelm3dHandle Quelm3DScene::SetSceneHandle(Quelm3dHandle handle) { return m_hScene = handle; }
Quelm3dHandle Quelm3DScene::GetSceneHandle() { return m_hScene; }

int Quelm3DScene::RenderSceneHandle(int stereo)
{
    return stereo == 1 ? _Quelm3DRenderStereoScene(m_hScene) : _Quelm3DRenderScene(m_hScene);
}
