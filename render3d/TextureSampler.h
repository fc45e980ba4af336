// Bilinear sampling of one mip level. Coordinates are fixed-point fractions of the picture
// (2^32 = once across), so repeating is the wrap-around of 32-bit arithmetic; texel centres
// sit at half steps, as in OpenGL. A sample comes back "expanded": each channel in 16 bits
// of a 64-bit word (blue bits 0-7, red 16-23, green 32-39, alpha 48-55).
#pragma once

#include "render3d/Texture.h"

#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace render3d {

struct Sampler {
    const uint32_t* texels = nullptr;
    uint32_t width = 0, height = 0, stride = 0;
    uint32_t halfU = 0, halfV = 0; // half a texel, as a fraction of the picture

    Sampler() = default;
    explicit Sampler(const MipLevel& level)
        : texels(level.texels)
        , width(uint32_t(level.width))
        , height(uint32_t(level.height))
        , stride(uint32_t(level.stride))
        , halfU(level.halfU)
        , halfV(level.halfV)
    {
    }

    static uint64_t Expand(uint32_t t) { return (t & 0x00FF00FFull) | (uint64_t(t & 0xFF00FF00u) << 24); }

    // u runs right, t runs down from the top row.
    uint64_t Sample(uint32_t u, uint32_t t) const
    {
        uint64_t X = uint64_t(uint32_t(u - halfU)) * width;
        uint64_t Y = uint64_t(uint32_t(t - halfV)) * height;
        uint32_t fx = uint32_t(X >> 24) & 255, fy = uint32_t(Y >> 24) & 255;
        const uint32_t* p = texels + size_t(uint32_t(Y >> 32)) * stride + uint32_t(X >> 32);
        uint32_t w11 = (fx * fy) >> 8;
        uint32_t w10 = fx - w11, w01 = fy - w11, w00 = 256 - fx - fy + w11;
        uint64_t sum = Expand(p[0]) * w00 + Expand(p[1]) * w10 + Expand(p[stride]) * w01 + Expand(p[stride + 1]) * w11;
        return (sum >> 8) & 0x00FF00FF00FF00FFull;
    }
};

// A coordinate as a fixed-point fraction of the picture, repeated into 0..1.
inline uint32_t WrapFixed(double a)
{
    if (!(std::fabs(a) < 1e9))
        return 0;
    // Scaling by 2^32 is exact, so the whole repeats drop out of the low 32 bits of the floor.
    double x = a * 4294967296.0;
#if defined(__SSE2__)
    int64_t whole = _mm_cvttsd_si64(_mm_set_sd(x));
#else
    int64_t whole = int64_t(x);
#endif
    whole -= double(whole) > x ? 1 : 0;
    return uint32_t(uint64_t(whole));
}

} // namespace render3d
