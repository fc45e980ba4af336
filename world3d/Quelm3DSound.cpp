#include "world3d/Quelm3DSound.h"

Quelm3DSound::Quelm3DSound(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{}

Quelm3DSound::~Quelm3DSound() = default;

// FIXME: the sound server's sound for the file comes with the 3D sound manager.
void Quelm3DSound::SetSoundFile(char* text)
{
    m_nPlayMode = 0;
    QuelmObject::SetSoundFile(text);
}

void Quelm3DSound::PlaySoundA(UINT flags) { m_nPlayMode = (flags & 8) ? 2 : 1; }

int Quelm3DSound::SetModel(float a, float b, float c, float d, float e)
{
    m_model[0] = a, m_model[1] = b, m_model[2] = c, m_model[3] = d, m_model[4] = e;
    return 1;
}

int Quelm3DSound::Direction3D(float x, float y, float z)
{
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    GetModelingMatrix(m);
    for (int j = 0; j < 3; ++j)
        m_direction[j] = x * m[0][j] + y * m[1][j] + z * m[2][j];
    return 1;
}
