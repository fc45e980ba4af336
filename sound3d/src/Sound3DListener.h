// The listener: where the sounds are heard from and which way it faces.
#pragma once

#include "ComObject.h"

namespace sound3d {

class Sound3DListener final : public ComObject<ISound3DListener> {
public:
    Sound3DListener();

    STDMETHODIMP SetPosition(const float* position) override;
    STDMETHODIMP SetOrientation(const float* lookAt, const float* up) override;

private:
    float m_position[3] = {0, 0, 0};
    float m_lookAt[3] = {0, 0, -1};
    float m_up[3] = {0, 1, 0};
};

}  // namespace sound3d
