// Triangle, line and point rasterisation into a Framebuffer: fixed-point edge functions with
// the top-left fill rule, perspective-correct attributes, a float depth buffer (larger is
// nearer), optional texture, blending and fog. The per-pixel paths are templates chosen
// once per triangle, so nothing is dispatched per pixel.
//
// Textures are sampled bilinearly from the mip level that matches the texels' size on
// screen. Their attributes are interpolated in fixed point: exactly along runs of up to 8
// pixels whose ends are perspective-correct, or across the whole triangle when its depth
// varies too little for perspective to move a texel by more than a fraction of a pixel.
#pragma once

#include "render3d/Framebuffer.h"
#include "render3d/Texture.h"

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
    const MipLevel* levels = nullptr;  // the mip chain, levels[0] the picture itself
    int levelCount = 0;
    bool opaque = false;               // no texel of any level is clear
};

struct RasterState {
    TextureView texture;      // none when it has no levels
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
    template<bool Blend, bool Fog>
    void FillPlain(const ScreenVertex* v[3], const RasterState& state);
    template<bool Blend, bool Fog>
    void FillTextured(const ScreenVertex* v[3], const RasterState& state);

    Framebuffer& m_target;
};

} // namespace render3d
