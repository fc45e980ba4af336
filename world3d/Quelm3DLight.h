// A light of a 3D world: one renderer light in the view's lights list.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DObject.h"

class QK_EXPORT Quelm3DLight : public Quelm3DObject {
public:
    Quelm3DLight(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    Quelm3DLight(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    // Destroys the renderer light; taking it out of the scene is the container's task.
    ~Quelm3DLight() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    void AbsorbAttributes(QuelmObject* source, int whole) override;

    virtual Quelm3dHandle SetLightHandle(Quelm3dHandle handle);
    virtual Quelm3dHandle GetLightHandle();

    int nGetDefaultLight() const { return m_nDefaultLight; }
    int nSetDefaultLight(int mark) { return m_nDefaultLight = mark; }
    int bGetOn() const { return m_nOn; }
    int bSetOn(int on) { return m_nOn = on; }

private:
    int32_t m_nDefaultLight = 0;
    int32_t m_nOn = 0;
    Quelm3dHandle m_hLight = 0;
};
