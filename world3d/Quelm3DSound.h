// A sound placed in a 3D world.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DObject.h"

class QK_EXPORT Quelm3DSound : public Quelm3DObject {
public:
    Quelm3DSound(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DSound() override;

    void SetSoundFile(char* text) override;
    // 2 (in a loop) when the flags hold bit 8, else 1 (once).
    void PlaySoundA(UINT flags) override;
    // Back and front minimum ranges, back and front maximum ranges, intensity.
    virtual int SetModel(float a, float b, float c, float d, float e);
    // The direction turned by the object's modelling matrix.
    virtual int Direction3D(float x, float y, float z);

    // What the sound was last given, for the sound server.
    const float* pGetModel() const { return m_model; }
    const float* pGetDirection() const { return m_direction; }
    int nGetPlayMode() const { return m_nPlayMode; }

private:
    float m_model[5] = {};
    float m_direction[3] = {0, 0, 1};
    int m_nPlayMode = 0;
};
