/*
 * Keeps the state of one sound and passes the calls that change it to Record with their name and
 * result, refused ones included; no audio is played here. Play, Stop and the setters update the
 * members, while GetPosition copies the position back out and records nothing. A refused argument
 * leaves the state as it was.
 */
#include "Sound3DSound.h"

#include <cstring>

namespace sound3d {

Sound3DSound::Sound3DSound(const std::string& file)
    : ComObject(IID_ISound3D, "sound", NextSoundId()), m_file(file)
{
}

STDMETHODIMP Sound3DSound::Play(int32_t mode)
{
    HRESULT hr = mode == SOUND3D_PLAY_ONCE || mode == SOUND3D_PLAY_LOOP ? S_OK : E_INVALIDARG;
    if (SUCCEEDED(hr))
        m_mode = mode;
    Record(Kind(), Id(), "Play", hr, {mode}, nullptr, 0, m_file.c_str());
    return hr;
}

STDMETHODIMP Sound3DSound::Stop()
{
    m_mode = 0;
    Record(Kind(), Id(), "Stop", S_OK);
    return S_OK;
}

STDMETHODIMP Sound3DSound::SetPosition(const float* position)
{
    if (!position) {
        Record(Kind(), Id(), "SetPosition", E_POINTER);
        return E_POINTER;
    }
    // sizeof is taken of the member, which is an array, and so gives three floats; sizeof position
    // would be the size of a pointer.
    std::memcpy(m_position, position, sizeof m_position);
    Record(Kind(), Id(), "SetPosition", S_OK, {}, m_position, 3);
    return S_OK;
}

STDMETHODIMP Sound3DSound::SetDirection(const float* direction)
{
    if (!direction) {
        Record(Kind(), Id(), "SetDirection", E_POINTER);
        return E_POINTER;
    }
    std::memcpy(m_direction, direction, sizeof m_direction);
    Record(Kind(), Id(), "SetDirection", S_OK, {}, m_direction, 3);
    return S_OK;
}

STDMETHODIMP Sound3DSound::GetPosition(float* position)
{
    if (!position)
        return E_POINTER;
    std::memcpy(position, m_position, sizeof m_position);
    return S_OK;
}

STDMETHODIMP Sound3DSound::SetModel(const float* model)
{
    if (!model) {
        Record(Kind(), Id(), "SetModel", E_POINTER);
        return E_POINTER;
    }
    std::memcpy(m_model, model, sizeof m_model);
    Record(Kind(), Id(), "SetModel", S_OK, {}, m_model, 5);
    return S_OK;
}

}  // namespace sound3d
