// Triangle, line and point rasterisation into a Framebuffer: fixed-point edge functions with
// the top-left fill rule, perspective-correct attributes, a float depth buffer (larger is
// nearer), optional texture, blending and fog. The per-pixel paths are templates chosen
// once per triangle, so nothing is dispatched per pixel.
#pragma once

#include "render3d/Framebuffer.h"

#include <cstddef>
#include <cstdint>

namespace render3d {

// A vertex after projection. Colours are 0..255; q is 1/z for perspective and 1 for parallel
// projection; depth is the value the depth buffer keeps.
struct ScreenVertex {
    float x, y;
    float q;
    float depth;
    float u, v;
    float r, g, b;
    float fog;          // 0 = clear .. 1 = fog colour
};

struct TextureView {
    const uint32_t* pixels = nullptr;  // 0xAARRGGBB, row 0 at the top
    int width = 0;
    int height = 0;
};

struct RasterState {
    TextureView texture;      // none when pixels is null
    float alpha = 1;          // 1 opaque
    uint32_t fogColor = 0;    // 0x00RRGGBB
    bool fog = false;
    bool depthWrite = true;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0; // drawing limits, exclusive ends
};

class Rasterizer {
public:
    explicit Rasterizer(Framebuffer& target) : m_target(target) { }

    void Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const RasterState& state);
    void Line(const ScreenVertex& a, const ScreenVertex& b, const RasterState& state);
    void Point(const ScreenVertex& a, const RasterState& state);

private:
    template<bool Textured, bool Blend, bool Fog>
    void FillTriangle(const ScreenVertex* v[3], const RasterState& state);

    Framebuffer& m_target;
};

} // namespace render3d
