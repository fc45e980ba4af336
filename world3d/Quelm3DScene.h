// The scene of a 3D view: the renderer scene that holds its top nodes and lights.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DContainer.h"

class QK_EXPORT Quelm3DScene : public Quelm3DContainer {
public:
    Quelm3DScene(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    Quelm3DScene(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DScene() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void AbsorbAttributes(QuelmObject* source, int whole) override;

    virtual Quelm3dHandle SetSceneHandle(Quelm3dHandle handle);
    virtual Quelm3dHandle GetSceneHandle();
    virtual int RenderSceneHandle(int stereo);

private:
    Quelm3dHandle m_hScene = 0;
};
