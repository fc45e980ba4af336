/*
 * Stores the listener's position and its two orientation vectors and records each call, including
 * those refused for a null pointer, which leave the stored values unchanged.
 */
#include "Sound3DListener.h"

#include <cstring>

namespace sound3d {

Sound3DListener::Sound3DListener() : ComObject(IID_ISound3DListener, "listener", NextListenerId()) {}

STDMETHODIMP Sound3DListener::SetPosition(const float* position)
{
    if (!position) {
        Record(Kind(), Id(), "SetPosition", E_POINTER);
        return E_POINTER;
    }
    std::memcpy(m_position, position, sizeof m_position);
    Record(Kind(), Id(), "SetPosition", S_OK, {}, m_position, 3);
    return S_OK;
}

STDMETHODIMP Sound3DListener::SetOrientation(const float* lookAt, const float* up)
{
    if (!lookAt || !up) {
        Record(Kind(), Id(), "SetOrientation", E_POINTER);
        return E_POINTER;
    }
    std::memcpy(m_lookAt, lookAt, sizeof m_lookAt);
    std::memcpy(m_up, up, sizeof m_up);
    // The log takes one run of floats, so the look-at vector fills places 0 to 2 and the up vector
    // places 3 to 5.
    float both[6] = {m_lookAt[0], m_lookAt[1], m_lookAt[2], m_up[0], m_up[1], m_up[2]};
    Record(Kind(), Id(), "SetOrientation", S_OK, {}, both, 6);
    return S_OK;
}

}  // namespace sound3d
