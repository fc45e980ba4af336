/*
 * Ties a 3D object to one COM sound that it owns and releases on reload, on absorbing attributes
 * and on destruction. SetSoundFile gets the sound from the session's server; playing, moving,
 * range model and direction are then forwarded to it. Without a sound those calls forward nothing,
 * and a model or direction given then is not stored, so the file has to be set first.
 */
#include "world3d/Quelm3DSound.h"

#include <cstring>
#include <new>

#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DSoundMgr.h"
#include "world3d/Quelm3DSoundServer.h"

Quelm3DSound::Quelm3DSound(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{}

Quelm3DSound::Quelm3DSound(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(source, parent, after, manager)
{}

Quelm3DSound::~Quelm3DSound() { ReleaseSound(); }

QuelmObject* Quelm3DSound::Clone(QuelmContainer* parent, QuelmObject* after)
{
    // The clone starts without a sound of its own; the result is null when memory runs out.
    return new (std::nothrow) Quelm3DSound(this, parent, after, pGetSessionMgr());
}

void Quelm3DSound::AbsorbAttributes(QuelmObject* source, int whole)
{
    ReleaseSound();
    if (whole)
        Quelm3DObject::AbsorbAttributes(source, whole);
}

void Quelm3DSound::ReleaseSound()
{
    if (m_pSound)
        m_pSound->Release();
    m_pSound = nullptr;
    m_nPlayMode = 0;
}

void Quelm3DSound::SetSoundFile(char* text)
{
    // Released before the server is looked up, so a failed load leaves the object silent instead
    // of keeping the old sound.
    ReleaseSound();
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    Quelm3DSoundMgr* sounds = extension ? extension->pGetQuelm3DSoundMgr() : nullptr;
    if (IUnknown* server = sounds ? sounds->pGetServer() : nullptr) {
        // The description's file field holds 259 characters and its end.
        QuelmSoundDesc desc = {};
        if (text)
            std::memcpy(desc.file, text, strnlen(text, sizeof desc.file - 1));
        desc.level = 50;
        IUnknown* sound = nullptr;
        if (SUCCEEDED(QuelmSoundServerCreateSound(server, &desc, &sound)) && sound)
            m_pSound = sound;
        else if (sound)
            sound->Release();
    }
    QuelmObject::SetSoundFile(text);
}

void Quelm3DSound::PlaySoundA(UINT flags)
{
    if (!m_pSound)
        return;
    m_nPlayMode = (flags & 8) ? 2 : 1;
    QuelmSoundPlay(m_pSound, m_nPlayMode);
}

int Quelm3DSound::Translate(_Quelm3dTranslation* translation, unsigned long combine, int local)
{
    Quelm3DObject::Translate(translation, combine, local);
    if (m_pSound) {
        // Starts as the identity; after the base class has moved the object, row 3 of the
        // modelling matrix holds the position.
        float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        GetModelingMatrix(m);
        QuelmSoundSetPosition(m_pSound, m[3]);
    }
    return 1;
}

int Quelm3DSound::SetModel(float a, float b, float c, float d, float e)
{
    if (m_pSound) {
        m_model[0] = a, m_model[1] = b, m_model[2] = c, m_model[3] = d, m_model[4] = e;
        QuelmSoundSetModel(m_pSound, m_model);
    }
    return 1;
}

int Quelm3DSound::Direction3D(float x, float y, float z)
{
    if (m_pSound) {
        float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        GetModelingMatrix(m);
        // A row vector times the upper 3x3 part, leaving out the translation: (0, 0, 1) becomes
        // row 2 of the matrix. The length is not normalised.
        for (int j = 0; j < 3; ++j)
            m_direction[j] = x * m[0][j] + y * m[1][j] + z * m[2][j];
        QuelmSoundSetDirection(m_pSound, m_direction);
    }
    return 1;
}
