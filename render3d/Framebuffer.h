// The pixels a camera renders into: 32-bit colour (0x00RRGGBB, the layout of a 32-bit DIB)
// and a float depth buffer holding 1/z (0 = nothing drawn, larger = nearer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace render3d {

class Framebuffer {
public:
    Framebuffer() = default;
    Framebuffer(int width, int height) { Resize(width, height); }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;
    Framebuffer(Framebuffer&&) = default;
    Framebuffer& operator=(Framebuffer&&) = default;

    void Resize(int width, int height);
    // Points the colour at outside memory of the same size (a DIB section's bits), keeping
    // the pixels drawn so far.
    void UseExternalColor(uint32_t* bits);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    uint32_t* Color() { return m_color; }
    const uint32_t* Color() const { return m_color; }
    float* Depth() { return m_depth.data(); }
    uint32_t Pixel(int x, int y) const { return m_color[size_t(y) * size_t(m_width) + size_t(x)]; }

private:
    int m_width = 0;
    int m_height = 0;
    uint32_t* m_color = nullptr;
    std::vector<uint32_t> m_ownColor;
    std::vector<float> m_depth;
};

}  // namespace render3d
