// One positional sound: its file, play mode, position, direction and model.
#pragma once

#include "ComObject.h"

#include <string>

namespace sound3d {

class Sound3DSound final : public ComObject<ISound3D> {
public:
    explicit Sound3DSound(const std::string& file);

    // Accepts SOUND3D_PLAY_ONCE or SOUND3D_PLAY_LOOP; another mode gives E_INVALIDARG and the
    // current one stays.
    STDMETHODIMP Play(int32_t mode) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP SetPosition(const float* position) override;
    STDMETHODIMP SetDirection(const float* direction) override;
    STDMETHODIMP GetPosition(float* position) override;
    // The array passed must hold five floats, against three for position and direction, since the
    // copy takes all of m_model.
    STDMETHODIMP SetModel(const float* model) override;

private:
    std::string m_file;
    int32_t m_mode = 0; // 0 stopped
    float m_position[3] = {0, 0, 0};
    float m_direction[3] = {0, 0, 1};
    float m_model[5] = {0, 0, 0, 0, 0};
};

}  // namespace sound3d
