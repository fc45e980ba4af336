// A sound placed in a 3D world: one sound of the session's 3D sound server, placed and
// turned with the object.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DObject.h"

struct IUnknown;

class QK_EXPORT Quelm3DSound : public Quelm3DObject {
public:
    Quelm3DSound(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    Quelm3DSound(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DSound() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    // Drops the sound; with `whole` also takes the object's attributes.
    void AbsorbAttributes(QuelmObject* source, int whole) override;
    // A new sound of the server for the file (the old one released first); the file name
    // is kept in every case.
    void SetSoundFile(char* text) override;
    // In a loop (2) when the flags hold bit 8, else once (1); nothing without a sound.
    void PlaySoundA(UINT flags) override;
    // Moves the object, then places the sound at its new translation.
    int Translate(_Quelm3dTranslation* translation, unsigned long combine, int local) override;
    // Back and front minimum ranges, back and front maximum ranges, intensity.
    virtual int SetModel(float a, float b, float c, float d, float e);
    // The direction turned by the object's modelling matrix.
    virtual int Direction3D(float x, float y, float z);

    // The server's sound, or null.
    IUnknown* pGetSound() const { return m_pSound; }
    // What the sound was last given.
    const float* pGetModel() const { return m_model; }
    const float* pGetDirection() const { return m_direction; }
    int nGetPlayMode() const { return m_nPlayMode; }

private:
    void ReleaseSound();

    IUnknown* m_pSound = nullptr;
    float m_model[5] = {};
    float m_direction[3] = {0, 0, 1};
    int m_nPlayMode = 0;
};
