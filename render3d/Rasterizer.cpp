#include "render3d/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "render3d/TextureSampler.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace render3d {

namespace {

constexpr int kSubBits = 4;
constexpr int64_t kSub = 1 << kSubBits;
// Screen coordinates beyond this are refused: the fixed-point products must stay exact.
constexpr float kMaxCoord = 1 << 20;
// Rows of triangles at most this wide are scanned pixel by pixel instead of solved for.
constexpr int kNarrow = 16;

// Rounds to the nearest integer, ties to even (the default rounding, as std::lrint).
inline int64_t RoundToInt(float v)
{
#if defined(__SSE2__)
    return _mm_cvtss_si64(_mm_set_ss(v));
#else
    return int64_t(std::lrint(v));
#endif
}

inline int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

inline uint32_t Clamp255(float v)
{
    return v <= 0 ? 0u : v >= 255 ? 255u : uint32_t(v + 0.5f);
}

inline uint32_t Pack(float r, float g, float b)
{
    return (Clamp255(r) << 16) | (Clamp255(g) << 8) | Clamp255(b);
}

inline uint32_t BlendOver(uint32_t src, uint32_t dst, float alpha)
{
    int a = int(alpha * 256 + 0.5f);
    int ia = 256 - a;
    uint32_t r = ((((src >> 16) & 255) * a + ((dst >> 16) & 255) * ia) >> 8);
    uint32_t g = ((((src >> 8) & 255) * a + ((dst >> 8) & 255) * ia) >> 8);
    uint32_t b = (((src & 255) * a + (dst & 255) * ia) >> 8);
    return (r << 16) | (g << 8) | b;
}

// An attribute over the screen: value = base + dx * x + dy * y at pixel centres.
struct Plane {
    float base, dx, dy;
};

// Planes over one triangle, its edges worked out once.
struct PlaneMaker {
    float x0, y0, ex1, ey1, ex2, ey2, invArea;
    PlaneMaker(const ScreenVertex* v[3], float inv)
        : x0(v[0]->x), y0(v[0]->y), ex1(v[1]->x - x0), ey1(v[1]->y - y0), ex2(v[2]->x - x0), ey2(v[2]->y - y0), invArea(inv)
    {
    }
    Plane operator()(float a0, float a1, float a2) const
    {
        float d1 = a1 - a0, d2 = a2 - a0;
        Plane p;
        p.dx = (d1 * ey2 - d2 * ey1) * invArea;
        p.dy = (d2 * ex1 - d1 * ex2) * invArea;
        p.base = a0 - p.dx * x0 - p.dy * y0;
        return p;
    }
};

Plane MakePlane(const ScreenVertex* v[3], float a0, float a1, float a2, float invArea)
{
    float x0 = v[0]->x, y0 = v[0]->y;
    float ex1 = v[1]->x - x0, ey1 = v[1]->y - y0, ex2 = v[2]->x - x0, ey2 = v[2]->y - y0;
    float d1 = a1 - a0, d2 = a2 - a0;
    Plane p;
    p.dx = (d1 * ey2 - d2 * ey1) * invArea;
    p.dy = (d2 * ex1 - d1 * ex2) * invArea;
    p.base = a0 - p.dx * x0 - p.dy * y0;
    return p;
}

// The pixels of a triangle, row by row: edge function i runs from vertex i to vertex i+1, and
// inside is where all three are >= 0 after the top-left bias (pixels on a top or left edge
// belong to the triangle, pixels on other edges to their neighbours).
struct Coverage {
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    int64_t stepX[3] {}, stepY[3] {}, rowStart[3] {};
#if defined(__SSE2__)
    // Narrow rows four pixels at a time in 32-bit lanes, where the edge values fit them.
    bool lanes = false;
    __m128i ramp[3], step4[3];
#endif

    // Orders the vertices counter-clockwise on screen; false when nothing is covered.
    bool Setup(const ScreenVertex* v[3], const RasterState& state)
    {
        int64_t X[3], Y[3];
        for (int i = 0; i < 3; ++i) {
            X[i] = RoundToInt(v[i]->x * kSub);
            Y[i] = RoundToInt(v[i]->y * kSub);
        }
        int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
        if (area == 0)
            return false;
        if (area < 0) {
            std::swap(v[1], v[2]);
            std::swap(X[1], X[2]);
            std::swap(Y[1], Y[2]);
        }
        // Floor division by kSub: an arithmetic shift.
        minX = int(std::min({ X[0], X[1], X[2] }) >> kSubBits);
        maxX = int(std::max({ X[0], X[1], X[2] }) >> kSubBits) + 1;
        minY = int(std::min({ Y[0], Y[1], Y[2] }) >> kSubBits);
        maxY = int(std::max({ Y[0], Y[1], Y[2] }) >> kSubBits) + 1;
        minX = std::max(minX, state.clipX0);
        minY = std::max(minY, state.clipY0);
        maxX = std::min(maxX, state.clipX1);
        maxY = std::min(maxY, state.clipY1);
        if (minX >= maxX || minY >= maxY)
            return false;
        for (int i = 0; i < 3; ++i) {
            int j = (i + 1) % 3;
            int64_t dx = X[j] - X[i], dy = Y[j] - Y[i];
            bool topLeft = dy < 0 || (dy == 0 && dx > 0);
            stepX[i] = -dy * kSub;
            stepY[i] = dx * kSub;
            int64_t px = int64_t(minX) * kSub + kSub / 2 - X[i];
            int64_t py = int64_t(minY) * kSub + kSub / 2 - Y[i];
            rowStart[i] = dx * py - dy * px - (topLeft ? 0 : 1);
        }
#if defined(__SSE2__)
        constexpr int64_t kLaneStep = int64_t(1) << 25;
        lanes = maxX - minX <= kNarrow && std::max({ std::abs(stepX[0]), std::abs(stepX[1]), std::abs(stepX[2]) }) < kLaneStep;
        if (lanes)
            for (int i = 0; i < 3; ++i) {
                int32_t st = int32_t(stepX[i]);
                ramp[i] = _mm_set_epi32(3 * st, 2 * st, st, 0);
                step4[i] = _mm_set1_epi32(4 * st);
            }
#endif
        return true;
    }

    // The run of row y inside the triangle (one run: the triangle is convex), false when
    // there is none. Narrow triangles step through the row; wide ones solve for it.
    bool Row(int y, int& x0, int& x1) const
    {
        int64_t e0 = rowStart[0] + stepY[0] * (y - minY);
        int64_t e1 = rowStart[1] + stepY[1] * (y - minY);
        int64_t e2 = rowStart[2] + stepY[2] * (y - minY);
        int64_t lo = 0, hi = int64_t(maxX - minX) - 1;
        if (maxX - minX <= kNarrow) {
            // One bit per pixel of the row, without a branch that depends on the edges.
            uint32_t inside = 0;
#if defined(__SSE2__)
            // Within 2^30 at the row's start, the edges stay within 2^31 across it (at most
            // 16 steps of under 2^25 each).
            constexpr int64_t kLaneStart = int64_t(1) << 30;
            auto fits = [](int64_t e) { return uint64_t(e + kLaneStart) < uint64_t(2 * kLaneStart); };
            if (lanes && fits(e0) && fits(e1) && fits(e2)) {
                __m128i a = _mm_add_epi32(_mm_set1_epi32(int32_t(e0)), ramp[0]);
                __m128i b = _mm_add_epi32(_mm_set1_epi32(int32_t(e1)), ramp[1]);
                __m128i c = _mm_add_epi32(_mm_set1_epi32(int32_t(e2)), ramp[2]);
                for (int k = 0; k <= int(hi); k += 4) {
                    int outside = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(_mm_or_si128(a, b), c)));
                    inside |= uint32_t(~outside & 15) << k;
                    a = _mm_add_epi32(a, step4[0]);
                    b = _mm_add_epi32(b, step4[1]);
                    c = _mm_add_epi32(c, step4[2]);
                }
                inside &= (2u << hi) - 1;
            } else
#endif
            {
                int64_t a = e0, b = e1, c = e2;
                for (int k = 0; k <= int(hi); ++k, a += stepX[0], b += stepX[1], c += stepX[2])
                    inside |= uint32_t((a | b | c) >= 0) << k;
            }
            if (!inside)
                return false;
            lo = std::countr_zero(inside);
            hi = 31 - std::countl_zero(inside);
        } else {
            const int64_t es[3] = { e0, e1, e2 };
            for (int i = 0; i < 3 && lo <= hi; ++i) {
                if (stepX[i] > 0)
                    lo = std::max(lo, CeilDiv(-es[i], stepX[i]));
                else if (stepX[i] < 0)
                    hi = std::min(hi, FloorDiv(es[i], -stepX[i]));
                else if (es[i] < 0)
                    hi = -1;
            }
            if (lo > hi)
                return false;
        }
        x0 = minX + int(lo);
        x1 = minX + int(hi);
        return true;
    }

    // For bounds of at most 4 x 8 pixels: every pixel inside at once, bit 4 * row + column
    // (rows and columns from the bounds' corner), in `mask`. False when the bounds are larger
    // or the edge values might not fit the lanes.
    bool Small(uint32_t& mask) const
    {
#if defined(__SSE2__)
        const int w = maxX - minX, h = maxY - minY;
        if (!lanes || w > 4 || h > 8)
            return false;
        // With |start| < 2^30 and steps under 2^25 (as lanes ensures across), three steps
        // across and seven down stay within 2^31.
        constexpr int64_t kStart = int64_t(1) << 30, kDown = int64_t(1) << 25;
        for (int i = 0; i < 3; ++i)
            if (!(std::abs(rowStart[i]) < kStart && std::abs(stepY[i]) < kDown))
                return false;
        __m128i a = _mm_add_epi32(_mm_set1_epi32(int32_t(rowStart[0])), ramp[0]);
        __m128i b = _mm_add_epi32(_mm_set1_epi32(int32_t(rowStart[1])), ramp[1]);
        __m128i c = _mm_add_epi32(_mm_set1_epi32(int32_t(rowStart[2])), ramp[2]);
        const __m128i da = _mm_set1_epi32(int32_t(stepY[0])), db = _mm_set1_epi32(int32_t(stepY[1])),
                      dc = _mm_set1_epi32(int32_t(stepY[2]));
        uint32_t inside = 0;
        for (int r = 0;; ++r) {
            int outside = _mm_movemask_ps(_mm_castsi128_ps(_mm_or_si128(_mm_or_si128(a, b), c)));
            inside |= uint32_t(~outside & 15) << (4 * r);
            if (r + 1 == h)
                break;
            a = _mm_add_epi32(a, da);
            b = _mm_add_epi32(b, db);
            c = _mm_add_epi32(c, dc);
        }
        mask = inside & (((1u << w) - 1) * 0x11111111u);
        return true;
#else
        (void)mask;
        return false;
#endif
    }
};

// Fixed-point attributes of textured pixels: texture coordinates as fractions of the
// picture (t runs down from the top row), colours as multipliers of the texel with 24
// fraction bits, fog with 16 fraction bits.
struct TexelRun {
    uint32_t u, t;
    int32_t r, g, b, f;
};

constexpr float kColourLimit = 255.0f * 16; // brighter than this is not told apart
constexpr float kColourScale = 16777216.0f / 255.0f; // 1.0 = 2^24
constexpr float kFogLimit = 30000.0f;

[[maybe_unused]] inline float LimitColour(float c)
{
    return c > 0 ? (c < kColourLimit ? c : kColourLimit) : 0.0f;
}

[[maybe_unused]] inline float LimitFog(float f)
{
    return f > -kFogLimit ? (f < kFogLimit ? f : kFogLimit) : -kFogLimit;
}

inline int32_t ToFixed(float a, float scale)
{
    return int32_t(RoundToInt(a * scale));
}

// A fixed-point value modulo 2^32: planes of fixed-point values step in modular arithmetic,
// exact wherever the value itself is in range (inside the triangle).
[[maybe_unused]] inline uint32_t Modular(double a)
{
#if defined(__SSE2__)
    // Out of range (or not a number) the conversion gives 2^63, whose low 32 bits are 0.
    return uint32_t(uint64_t(_mm_cvttsd_si64(_mm_set_sd(a))));
#else
    if (!(std::fabs(a) < 4e18))
        return 0;
    return uint32_t(uint64_t(int64_t(a)));
#endif
}

// The step of a coordinate fraction: modular, so whole repeats drop out.
inline uint32_t StepFixed(double d)
{
    return WrapFixed(d);
}

// One step of a fixed-point value, wrapping as the planes do (past the run's end it may).
inline int32_t Step(int32_t value, int32_t step)
{
    return int32_t(uint32_t(value) + uint32_t(step));
}

[[maybe_unused]] inline uint32_t Channel(uint32_t texel, int32_t k)
{
    int32_t c = (int32_t(texel) * (k >> 8) + 32768) >> 16;
    return uint32_t(c < 0 ? 0 : c > 255 ? 255 : c);
}

// One texel of the sampler at (u, t), bilinear, modulated by the colour multipliers k
// (blue, green, red in 32-bit lanes, 24 fraction bits): 0x00RRGGBB, or false when the
// filtered texel is clear. The coordinates are lanes 0 and 2 of `at`, the half texel
// already taken off, and the level's width and height lanes 0 and 2 of `size`: both
// products come from one multiply.
#if defined(__SSE2__)
template<bool Opaque>
inline bool ShadeTexelAt(const uint32_t* texels, size_t stride, __m128i at, __m128i size, __m128i k, uint32_t& out)
{
    const __m128i products = _mm_mul_epu32(at, size);  // X in the low 64 bits, Y in the high
    // The fractions, bits 24-31 of each, in lanes 0 and 2 (lanes 1 and 3 hold the texel
    // indices, below 2^24, so they become 0); then each weight pair (256 - f, f).
    const __m128i f = _mm_srli_epi32(products, 24);
    const __m128i weights = _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(f, 16), f), _mm_set1_epi32(256));
    const __m128i across = _mm_shuffle_epi32(weights, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128i down = _mm_shuffle_epi32(weights, _MM_SHUFFLE(2, 2, 2, 2));
    const uint64_t X = uint64_t(_mm_cvtsi128_si64(products)),
                   Y = uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(products, products)));
    const uint32_t* p = texels + size_t(uint32_t(Y >> 32)) * stride + uint32_t(X >> 32);
    const __m128i zero = _mm_setzero_si128();
    // Each channel beside the one below it, as 16-bit pairs: one multiply-add per pair runs
    // down the column; the two columns' results paired again run across.
    __m128i pairs = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + stride)));
    const __m128i half = _mm_set1_epi32(128);
    __m128i left = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), down), half), 8);
    __m128i right = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), down), half), 8);
    __m128i texel32 = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_or_si128(left, _mm_slli_epi32(right, 16)), across), half), 8);
    __m128i texel = _mm_packs_epi32(texel32, zero);
    if (!Opaque && _mm_extract_epi16(texel, 3) < 128)
        return false;
    // texel * k, rounded: (16 texel + 8) * (4096 k) / 65536.
    __m128i factor = _mm_max_epi16(_mm_packs_epi32(_mm_srai_epi32(k, 12), zero), zero);
    __m128i scaled = _mm_or_si128(_mm_slli_epi16(texel, 4), _mm_set1_epi16(8));
    __m128i product = _mm_packus_epi16(_mm_mulhi_epu16(scaled, factor), zero);
    out = uint32_t(_mm_cvtsi128_si32(product));  // alpha 0: its multiplier is
    return true;
}
#endif

// Draws n pixels of one row from `at`, the attributes stepping by `step` per pixel.
template<bool Blend, bool Fog, bool Opaque, bool DepthWrite>
[[gnu::always_inline]] inline void DrawTexelsOf(uint32_t* color, float* depth, int n, float d, float dd, TexelRun a,
                                                const TexelRun& stepRef, const Sampler& samplerRef,
                                                const RasterState& state)
{
    // Copies: the pixels written could alias them as far as the compiler knows.
    const Sampler sampler = samplerRef;
    const TexelRun step = stepRef;
    const float alpha = state.alpha;
    const bool depthWrite = DepthWrite;
    const int32_t fogR = int32_t((state.fogColor >> 16) & 255), fogG = int32_t((state.fogColor >> 8) & 255),
                  fogB = int32_t(state.fogColor & 255);
#if defined(__SSE2__)
    __m128i k = _mm_set_epi32(0, a.r, a.g, a.b);
    const __m128i dk = _mm_set_epi32(0, step.r, step.g, step.b);
    __m128i at = _mm_set_epi32(0, int32_t(a.t - sampler.halfV), 0, int32_t(a.u - sampler.halfU));
    const __m128i dat = _mm_set_epi32(0, int32_t(step.t), 0, int32_t(step.u));
    const __m128i size = _mm_set_epi32(0, int32_t(sampler.height), 0, int32_t(sampler.width));
    const uint32_t* texels = sampler.texels;
    const size_t stride = sampler.stride;
#endif
    for (int i = 0; i < n; ++i) {
        if (d > depth[i]) {
#if defined(__SSE2__)
            uint32_t out;
            bool shown = ShadeTexelAt<Opaque>(texels, stride, at, size, k, out);
#else
            uint64_t s = sampler.Sample(a.u, a.t);
            bool shown = Opaque || ((s >> 48) & 255) >= 128;
            uint32_t out = (Channel(uint32_t(s >> 16) & 255, a.r) << 16) | (Channel(uint32_t(s >> 32) & 255, a.g) << 8) |
                           Channel(uint32_t(s) & 255, a.b);
#endif
            if (shown) {
                if constexpr (Fog) {
                    int32_t ff = a.f < 0 ? 0 : a.f > 65536 ? 65536 : a.f;
                    int32_t cr = int32_t(out >> 16), cg = int32_t((out >> 8) & 255), cb = int32_t(out & 255);
                    cr += ((fogR - cr) * ff) >> 16;
                    cg += ((fogG - cg) * ff) >> 16;
                    cb += ((fogB - cb) * ff) >> 16;
                    out = (uint32_t(cr) << 16) | (uint32_t(cg) << 8) | uint32_t(cb);
                }
                if constexpr (Blend)
                    out = BlendOver(out, color[i], alpha);
                color[i] = out;
                if (depthWrite)
                    depth[i] = d;
            }
        }
        d += dd;
#if defined(__SSE2__)
        at = _mm_add_epi32(at, dat);
        k = _mm_add_epi32(k, dk);
#else
        a.u += step.u;
        a.t += step.t;
        a.r = Step(a.r, step.r);
        a.g = Step(a.g, step.g);
        a.b = Step(a.b, step.b);
#endif
        if constexpr (Fog)
            a.f = Step(a.f, step.f);
    }
}

// DrawTexelsOf for the state's depth writing and the texture's clear texels.
template<bool Blend, bool Fog>
[[gnu::always_inline]] inline void DrawTexels(uint32_t* color, float* depth, int n, float d, float dd,
                                              const TexelRun& a, const TexelRun& step, const Sampler& sampler,
                                              const RasterState& state)
{
    if (state.texture.opaque) {
        if (state.depthWrite)
            DrawTexelsOf<Blend, Fog, true, true>(color, depth, n, d, dd, a, step, sampler, state);
        else
            DrawTexelsOf<Blend, Fog, true, false>(color, depth, n, d, dd, a, step, sampler, state);
    } else if (state.depthWrite) {
        DrawTexelsOf<Blend, Fog, false, true>(color, depth, n, d, dd, a, step, sampler, state);
    } else {
        DrawTexelsOf<Blend, Fog, false, false>(color, depth, n, d, dd, a, step, sampler, state);
    }
}

// The mip level for texels whose footprint on screen has this squared size (in texels of
// the picture), as OpenGL's nearest-level choice makes it.
inline int PickLevel(float rho2, int levelCount)
{
    // Level L covers lambda = log2(rho) in (L - 1/2, L + 1/2]: rho2 in (2^(2L-1), 2^(2L+1)].
    if (!(rho2 > 2.0f))
        return 0;
    if (!(rho2 < 1e30f))
        return levelCount - 1;
    uint32_t bits;
    std::memcpy(&bits, &rho2, sizeof bits);
    int exponent = int((bits >> 23) & 255) - 127;
    return std::min((exponent + 1) >> 1, levelCount - 1);
}

inline float Footprint(float dudx, float dvdx, float dudy, float dvdy, float w, float h)
{
    dudx *= w;
    dudy *= w;
    dvdx *= h;
    dvdy *= h;
    return std::max(dudx * dudx + dvdx * dvdx, dudy * dudy + dvdy * dvdy);
}

}  // namespace

void Rasterizer::Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const RasterState& state)
{
    const ScreenVertex* v[3] = { &a, &b, &c };
    for (auto* p : v)
        if (!(std::fabs(p->x) < kMaxCoord && std::fabs(p->y) < kMaxCoord))
            return;
    bool textured = state.texture.levels && state.texture.levelCount > 0;
    bool blend = state.alpha < 0.999f;
    int key = (textured ? 4 : 0) | (blend ? 2 : 0) | (state.fog ? 1 : 0);
    switch (key) {
    case 0: FillPlain<false, false>(v, state); break;
    case 1: FillPlain<false, true>(v, state); break;
    case 2: FillPlain<true, false>(v, state); break;
    case 3: FillPlain<true, true>(v, state); break;
    case 4: FillTextured<false, false>(v, state); break;
    case 5: FillTextured<false, true>(v, state); break;
    case 6: FillTextured<true, false>(v, state); break;
    default: FillTextured<true, true>(v, state); break;
    }
}

template<bool Blend, bool Fog>
void Rasterizer::FillPlain(const ScreenVertex* v[3], const RasterState& state)
{
    Coverage cover;
    if (!cover.Setup(v, state))
        return;

    // The screen area of the triangle, in pixels, for the attribute planes.
    float fx1 = v[1]->x - v[0]->x, fy1 = v[1]->y - v[0]->y, fx2 = v[2]->x - v[0]->x, fy2 = v[2]->y - v[0]->y;
    float farea = fx1 * fy2 - fy1 * fx2;
    if (farea == 0)
        return;
    float invArea = 1.0f / farea;
    auto plane = [&](float ScreenVertex::*field, bool byQ) {
        float a0 = v[0]->*field, a1 = v[1]->*field, a2 = v[2]->*field;
        if (byQ) {
            a0 *= v[0]->q;
            a1 *= v[1]->q;
            a2 *= v[2]->q;
        }
        return MakePlane(v, a0, a1, a2, invArea);
    };
    Plane pq = plane(&ScreenVertex::q, false);
    Plane pd = plane(&ScreenVertex::depth, false);
    Plane pr = plane(&ScreenVertex::r, true);
    Plane pg = plane(&ScreenVertex::g, true);
    Plane pb = plane(&ScreenVertex::b, true);
    Plane pf {};
    if constexpr (Fog)
        pf = plane(&ScreenVertex::fog, true);

    const int width = m_target.Width();
    uint32_t* color = m_target.Color();
    float* depth = m_target.Depth();
    const float fogR = float((state.fogColor >> 16) & 255), fogG = float((state.fogColor >> 8) & 255), fogB = float(state.fogColor & 255);
    const bool depthWrite = state.depthWrite;

    for (int y = cover.minY; y < cover.maxY; ++y) {
        int x0, x1;
        if (!cover.Row(y, x0, x1))
            continue;
        float cx = float(x0) + 0.5f, cy = float(y) + 0.5f;
        float q = pq.base + pq.dx * cx + pq.dy * cy;
        float d = pd.base + pd.dx * cx + pd.dy * cy;
        float r = pr.base + pr.dx * cx + pr.dy * cy;
        float g = pg.base + pg.dx * cx + pg.dy * cy;
        float b = pb.base + pb.dx * cx + pb.dy * cy;
        float f = 0;
        if constexpr (Fog)
            f = pf.base + pf.dx * cx + pf.dy * cy;
        size_t row = size_t(y) * size_t(width);
        for (int x = x0; x <= x1; ++x) {
            size_t i = row + size_t(x);
            if (d > depth[i]) {
                float w = 1.0f / q;
                float cr = r * w, cg = g * w, cb = b * w;
                if constexpr (Fog) {
                    float ff = std::clamp(f * w, 0.0f, 1.0f);
                    cr += (fogR - cr) * ff;
                    cg += (fogG - cg) * ff;
                    cb += (fogB - cb) * ff;
                }
                uint32_t out = Pack(cr, cg, cb);
                if constexpr (Blend)
                    out = BlendOver(out, color[i], state.alpha);
                color[i] = out;
                if (depthWrite)
                    depth[i] = d;
            }
            q += pq.dx;
            d += pd.dx;
            r += pr.dx;
            g += pg.dx;
            b += pb.dx;
            if constexpr (Fog)
                f += pf.dx;
        }
    }
}

template<bool Blend, bool Fog>
void Rasterizer::FillTextured(const ScreenVertex* v[3], const RasterState& state)
{
    Coverage cover;
    if (!cover.Setup(v, state))
        return;
    const int firstRow = cover.minY;
    int x0 = 0, x1 = 0;
    // Small bounds are covered in one go, and nothing is worked out when no pixel centre is
    // inside.
    uint32_t smallMask = 0;
    const bool small = cover.Small(smallMask);
    if (small && !smallMask)
        return;
    float fx1 = v[1]->x - v[0]->x, fy1 = v[1]->y - v[0]->y, fx2 = v[2]->x - v[0]->x, fy2 = v[2]->y - v[0]->y;
    float farea = fx1 * fy2 - fy1 * fx2;
    if (farea == 0)
        return;
    float invArea = 1.0f / farea;

    // Texture coordinates with t running down the picture, and colours and fog limited to
    // what the fixed-point runs hold.
    float qmin = std::min({v[0]->q, v[1]->q, v[2]->q}), qmax = std::max({v[0]->q, v[1]->q, v[2]->q});
    // Perspective moves an attribute from its straight interpolation by at most about
    // extent * (qmax - qmin) / qmin / 4 pixels: below an eighth of a pixel the triangle is
    // drawn straight.
    float extent = float(std::max(cover.maxX - cover.minX, cover.maxY - cover.minY));
    const bool perspective = !(extent * (qmax - qmin) < 0.5f * qmin);
    constexpr int kAttributes = Fog ? 6 : 5;
    Plane pa[6] {};
    Plane pq, pd;
#if defined(__SSE2__)
    // The planes again, each of base, dx and dy in one array: u, t, red, green, blue, fog, q, depth.
    alignas(16) float planeBase[8], planeDx[8], planeDy[8];
#endif
#if defined(__SSE2__)
    {
        // Four planes at a time: u, t, red, green; then blue, fog, q, depth. The same
        // operations in the same order as PlaneMaker, so the same values.
        static_assert(offsetof(ScreenVertex, depth) == offsetof(ScreenVertex, q) + 4 &&
                          offsetof(ScreenVertex, u) == offsetof(ScreenVertex, q) + 8 &&
                          offsetof(ScreenVertex, v) == offsetof(ScreenVertex, q) + 12 &&
                          offsetof(ScreenVertex, g) == offsetof(ScreenVertex, r) + 4 &&
                          offsetof(ScreenVertex, b) == offsetof(ScreenVertex, r) + 8 &&
                          offsetof(ScreenVertex, fog) == offsetof(ScreenVertex, r) + 12,
                      "the planes load four fields at once");
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        const __m128 colourLimit = _mm_set1_ps(kColourLimit), fogLimit = _mm_set1_ps(kFogLimit),
                     fogFloor = _mm_set1_ps(-kFogLimit);
        const __m128 lane0 = _mm_castsi128_ps(_mm_set_epi32(0, 0, 0, -1)),
                     lane1 = _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, 0));
        const __m128 lanes23 = _mm_castsi128_ps(_mm_set_epi32(-1, -1, 0, 0));
        __m128 A[3], B[3];
        for (int i = 0; i < 3; ++i) {
            __m128 qduv = _mm_loadu_ps(&v[i]->q), rgbf = _mm_loadu_ps(&v[i]->r);
            __m128 a = _mm_shuffle_ps(qduv, rgbf, _MM_SHUFFLE(1, 0, 3, 2));  // u, v, r, g
            __m128 b = _mm_shuffle_ps(rgbf, qduv, _MM_SHUFFLE(1, 0, 3, 2));  // b, fog, q, depth
            // LimitColour and LimitFog: a not-a-number gives the lower limit, as they do.
            __m128 limited = _mm_min_ps(_mm_max_ps(a, zero), colourLimit);
            a = _mm_or_ps(_mm_or_ps(_mm_and_ps(lane0, a), _mm_and_ps(lane1, _mm_sub_ps(one, a))),
                          _mm_and_ps(lanes23, limited));
            __m128 blue = _mm_and_ps(lane0, _mm_min_ps(_mm_max_ps(b, zero), colourLimit));
            __m128 fog = Fog ? _mm_and_ps(lane1, _mm_min_ps(_mm_max_ps(b, fogFloor), fogLimit)) : zero;
            b = _mm_or_ps(_mm_or_ps(blue, fog), _mm_and_ps(lanes23, b));
            if (perspective) {
                const __m128 q = _mm_set1_ps(v[i]->q);
                a = _mm_mul_ps(a, q);
                b = _mm_mul_ps(b, _mm_or_ps(_mm_and_ps(lanes23, one), _mm_andnot_ps(lanes23, q)));
            }
            A[i] = a;
            B[i] = b;
        }
        const float x0 = v[0]->x, y0 = v[0]->y;
        const __m128 ex1 = _mm_set1_ps(v[1]->x - x0), ey1 = _mm_set1_ps(v[1]->y - y0), ex2 = _mm_set1_ps(v[2]->x - x0),
                     ey2 = _mm_set1_ps(v[2]->y - y0), inv = _mm_set1_ps(invArea), vx0 = _mm_set1_ps(x0),
                     vy0 = _mm_set1_ps(y0);
        float* base = planeBase;
        float* dx = planeDx;
        float* dy = planeDy;
        for (int h = 0; h < 2; ++h) {
            const __m128* P = h ? B : A;
            __m128 d1 = _mm_sub_ps(P[1], P[0]), d2 = _mm_sub_ps(P[2], P[0]);
            __m128 px = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(d1, ey2), _mm_mul_ps(d2, ey1)), inv);
            __m128 py = _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(d2, ex1), _mm_mul_ps(d1, ex2)), inv);
            __m128 pb = _mm_sub_ps(_mm_sub_ps(P[0], _mm_mul_ps(px, vx0)), _mm_mul_ps(py, vy0));
            _mm_store_ps(base + 4 * h, pb);
            _mm_store_ps(dx + 4 * h, px);
            _mm_store_ps(dy + 4 * h, py);
        }
        for (int k = 0; k < kAttributes; ++k)
            pa[k] = {base[k], dx[k], dy[k]};
        pq = {base[6], dx[6], dy[6]};
        pd = {base[7], dx[7], dy[7]};
    }
#else
    {
        float at[3][6];
        for (int i = 0; i < 3; ++i) {
            at[i][0] = v[i]->u;
            at[i][1] = 1.0f - v[i]->v;
            at[i][2] = LimitColour(v[i]->r);
            at[i][3] = LimitColour(v[i]->g);
            at[i][4] = LimitColour(v[i]->b);
            at[i][5] = Fog ? LimitFog(v[i]->fog) : 0.0f;
        }
        const PlaneMaker plane(v, invArea);
        for (int k = 0; k < kAttributes; ++k) {
            float a0 = at[0][k], a1 = at[1][k], a2 = at[2][k];
            if (perspective) {
                a0 *= v[0]->q;
                a1 *= v[1]->q;
                a2 *= v[2]->q;
            }
            pa[k] = plane(a0, a1, a2);
        }
        pq = plane(v[0]->q, v[1]->q, v[2]->q);
        pd = plane(v[0]->depth, v[1]->depth, v[2]->depth);
    }
#endif

    const MipLevel* levels = state.texture.levels;
    const int levelCount = state.texture.levelCount;
    const float tw = float(levels[0].width), th = float(levels[0].height);
    const int width = m_target.Width();
    uint32_t* color = m_target.Color();
    float* depth = m_target.Depth();

    auto toRun = [](const float* a) {
        TexelRun r;
        r.u = WrapFixed(a[0]);
        r.t = WrapFixed(a[1]);
        r.r = ToFixed(a[2], kColourScale);
        r.g = ToFixed(a[3], kColourScale);
        r.b = ToFixed(a[4], kColourScale);
        r.f = Fog ? ToFixed(a[5], 65536.0f) : 0;
        return r;
    };
    auto toStep = [](const float* from, const float* to, float inv) {
        TexelRun s;
        s.u = StepFixed((double(to[0]) - double(from[0])) * inv);
        s.t = StepFixed((double(to[1]) - double(from[1])) * inv);
        s.r = ToFixed((to[2] - from[2]) * inv, kColourScale);
        s.g = ToFixed((to[3] - from[3]) * inv, kColourScale);
        s.b = ToFixed((to[4] - from[4]) * inv, kColourScale);
        s.f = Fog ? ToFixed((to[5] - from[5]) * inv, 65536.0f) : 0;
        return s;
    };

    if (!perspective) {
        // One level for the whole triangle, and fixed-point planes from the corner of its
        // bounds: each row starts at base + dy * row + dx * column.
        Sampler sampler(levels[PickLevel(Footprint(pa[0].dx, pa[1].dx, pa[0].dy, pa[1].dy, tw, th), levelCount)]);
        const double ox = double(cover.minX) + 0.5, oy = double(cover.minY) + 0.5;
        const double scales[6] = { 4294967296.0, 4294967296.0, kColourScale, kColourScale, kColourScale, 65536.0 };
        uint32_t base[6] {}, sx[6] {}, sy[6] {};
#if defined(__SSE2__)
        // Two attributes at a time, the same double operations in the same order.
        const __m128d vox = _mm_set1_pd(ox), voy = _mm_set1_pd(oy);
        auto pair = [](const float* f) {
            return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(f))));
        };
        auto put = [](uint32_t* to, __m128d a) {
            to[0] = uint32_t(uint64_t(_mm_cvttsd_si64(a)));
            to[1] = uint32_t(uint64_t(_mm_cvttsd_si64(_mm_unpackhi_pd(a, a))));
        };
        for (int k = 0; k < kAttributes; k += 2) {
            const __m128d scale = _mm_set_pd(scales[k + 1], scales[k]);
            const __m128d b = pair(planeBase + k), ddx = pair(planeDx + k), ddy = pair(planeDy + k);
            put(base + k, _mm_mul_pd(_mm_add_pd(_mm_add_pd(b, _mm_mul_pd(ddx, vox)), _mm_mul_pd(ddy, voy)), scale));
            put(sx + k, _mm_mul_pd(ddx, scale));
            put(sy + k, _mm_mul_pd(ddy, scale));
        }
        if constexpr (!Fog)
            base[5] = sx[5] = sy[5] = 0;
#else
        for (int k = 0; k < kAttributes; ++k) {
            base[k] = Modular((double(pa[k].base) + double(pa[k].dx) * ox + double(pa[k].dy) * oy) * scales[k]);
            sx[k] = Modular(double(pa[k].dx) * scales[k]);
            sy[k] = Modular(double(pa[k].dy) * scales[k]);
        }
#endif
        TexelRun step { sx[0], sx[1], int32_t(sx[2]), int32_t(sx[3]), int32_t(sx[4]), int32_t(sx[5]) };
        if (small) {
            for (uint32_t r = 0; smallMask; ++r, smallMask >>= 4) {
                const uint32_t bits = smallMask & 15;
                if (!bits)
                    continue;
                const uint32_t col = uint32_t(std::countr_zero(bits));
                const int n = 32 - std::countl_zero(bits) - int(col);
                uint32_t a[6]{};
                for (int k = 0; k < kAttributes; ++k)
                    a[k] = base[k] + sy[k] * r + sx[k] * col;
                TexelRun run{a[0], a[1], int32_t(a[2]), int32_t(a[3]), int32_t(a[4]), int32_t(a[5])};
                const int y = cover.minY + int(r), x = cover.minX + int(col);
                float cx = float(x) + 0.5f, cy = float(y) + 0.5f;
                float d = pd.base + pd.dx * cx + pd.dy * cy;
                size_t i = size_t(y) * size_t(width) + size_t(x);
                DrawTexels<Blend, Fog>(color + i, depth + i, n, d, pd.dx, run, step, sampler, state);
            }
            return;
        }
        uint32_t rowAt[6]{};
        for (int k = 0; k < kAttributes; ++k)
            rowAt[k] = base[k] + sy[k] * uint32_t(firstRow - cover.minY);
        for (int y = firstRow; y < cover.maxY; ++y) {
            if (y != firstRow)
                for (int k = 0; k < kAttributes; ++k)
                    rowAt[k] += sy[k];
            if (!cover.Row(y, x0, x1))
                continue;
            uint32_t col = uint32_t(x0 - cover.minX);
            uint32_t a[6]{};
            for (int k = 0; k < kAttributes; ++k)
                a[k] = rowAt[k] + sx[k] * col;
            TexelRun run { a[0], a[1], int32_t(a[2]), int32_t(a[3]), int32_t(a[4]), int32_t(a[5]) };
            float cx = float(x0) + 0.5f, cy = float(y) + 0.5f;
            float d = pd.base + pd.dx * cx + pd.dy * cy;
            size_t i = size_t(y) * size_t(width) + size_t(x0);
            DrawTexels<Blend, Fog>(color + i, depth + i, x1 - x0 + 1, d, pd.dx, run, step, sampler, state);
        }
        return;
    }

    // Runs of pixels, perspective-correct at both ends.
    // Within a run of n pixels where q changes by a share r per pixel, straight stepping
    // strays by about n * n * r / 4 pixels: runs are as long as keeps that under 1/8.
    constexpr int kLongestRun = 16;
    static const float kInverse[kLongestRun + 1] = { 0, 1.0f / 1, 1.0f / 2, 1.0f / 3, 1.0f / 4, 1.0f / 5, 1.0f / 6, 1.0f / 7, 1.0f / 8,
                                                     1.0f / 9, 1.0f / 10, 1.0f / 11, 1.0f / 12, 1.0f / 13, 1.0f / 14, 1.0f / 15, 1.0f / 16 };
    const float share = std::fabs(pq.dx) / qmin;
    int kRun = kLongestRun;
    while (kRun > 1 && !(float(kRun * kRun) * share <= 0.5f))
        kRun /= 2;
    for (int y = firstRow; y < cover.maxY; ++y) {
        if (!cover.Row(y, x0, x1))
            continue;
        float cx = float(x0) + 0.5f, cy = float(y) + 0.5f;
        float q = pq.base + pq.dx * cx + pq.dy * cy;
        float d = pd.base + pd.dx * cx + pd.dy * cy;
        float A[6], a[6], ae[6];
        for (int k = 0; k < kAttributes; ++k)
            A[k] = pa[k].base + pa[k].dx * cx + pa[k].dy * cy;
        float w = 1.0f / q;
        for (int k = 0; k < kAttributes; ++k)
            a[k] = A[k] * w;
        a[5] = Fog ? a[5] : 0.0f;
        size_t i = size_t(y) * size_t(width) + size_t(x0);
        for (int x = x0; x <= x1;) {
            int n = std::min(kRun, x1 - x + 1);
            // The run's far end: the next run's first pixel, or the row's last pixel.
            int span = x + n <= x1 ? n : n - 1;
            float qe = q + pq.dx * float(span);
            float we = 1.0f / qe;
            for (int k = 0; k < kAttributes; ++k)
                ae[k] = (A[k] + pa[k].dx * float(span)) * we;
            ae[5] = Fog ? ae[5] : 0.0f;
            // The level from the derivatives at the run's start.
            float dudx = (pa[0].dx - a[0] * pq.dx) * w, dudy = (pa[0].dy - a[0] * pq.dy) * w;
            float dvdx = (pa[1].dx - a[1] * pq.dx) * w, dvdy = (pa[1].dy - a[1] * pq.dy) * w;
            Sampler sampler(levels[PickLevel(Footprint(dudx, dvdx, dudy, dvdy, tw, th), levelCount)]);
            TexelRun step = span > 0 ? toStep(a, ae, kInverse[span]) : TexelRun {};
            DrawTexels<Blend, Fog>(color + i, depth + i, n, d, pd.dx, toRun(a), step, sampler, state);
            i += size_t(n);
            d += pd.dx * float(n);
            x += n;
            q = qe;
            w = we;
            for (int k = 0; k < kAttributes; ++k) {
                A[k] += pa[k].dx * float(span);
                a[k] = ae[k];
            }
        }
    }
}

void Rasterizer::Point(const ScreenVertex& a, const RasterState& state)
{
    if (!(a.x >= state.clipX0 && a.x < state.clipX1 && a.y >= state.clipY0 && a.y < state.clipY1))
        return;
    int x = int(a.x), y = int(a.y);
    size_t i = size_t(y) * size_t(m_target.Width()) + size_t(x);
    float* depth = m_target.Depth();
    if (!(a.depth > depth[i]))
        return;
    float r = a.r, g = a.g, b = a.b;
    if (state.fog) {
        float f = std::clamp(a.fog, 0.0f, 1.0f);
        r += (float((state.fogColor >> 16) & 255) - r) * f;
        g += (float((state.fogColor >> 8) & 255) - g) * f;
        b += (float(state.fogColor & 255) - b) * f;
    }
    uint32_t out = Pack(r, g, b);
    if (state.alpha < 0.999f)
        out = BlendOver(out, m_target.Color()[i], state.alpha);
    m_target.Color()[i] = out;
    if (state.depthWrite)
        depth[i] = a.depth;
}

void Rasterizer::Line(const ScreenVertex& a, const ScreenVertex& b, const RasterState& state)
{
    if (!(std::fabs(a.x) < kMaxCoord && std::fabs(a.y) < kMaxCoord && std::fabs(b.x) < kMaxCoord && std::fabs(b.y) < kMaxCoord))
        return;
    // Clip the segment to the drawing limits (Liang-Barsky) so long lines cost what they show.
    float t0 = 0, t1 = 1;
    float dx = b.x - a.x, dy = b.y - a.y;
    auto clip = [&](float p, float q) {
        if (p == 0)
            return q >= 0;
        float t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    float lx0 = float(state.clipX0), ly0 = float(state.clipY0);
    float lx1 = float(state.clipX1), ly1 = float(state.clipY1);
    if (!clip(-dx, a.x - lx0) || !clip(dx, lx1 - a.x) || !clip(-dy, a.y - ly0) || !clip(dy, ly1 - a.y))
        return;
    // One pixel per column (or row, when the line is steeper), from the pixel holding its
    // start up to but not including the pixel holding its end: the sides of an outline then
    // cover each pixel once, corners included, and a transparent one blends each pixel once.
    const bool xMajor = std::fabs(dx) >= std::fabs(dy);
    const float origin = xMajor ? a.x : a.y, d = xMajor ? dx : dy;
    if (d == 0)
        return;
    const int step = d > 0 ? 1 : -1;
    const int end = int(std::floor(origin + d * t1));
    for (int i = int(std::floor(origin + d * t0)); i != end; i += step) {
        float t = std::clamp((float(i) + 0.5f - origin) / d, t0, t1);
        ScreenVertex p;
        p.x = xMajor ? float(i) + 0.5f : a.x + dx * t;
        p.y = xMajor ? a.y + dy * t : float(i) + 0.5f;
        p.q = 1;
        p.depth = a.depth + (b.depth - a.depth) * t;
        p.u = p.v = 0;
        p.r = a.r + (b.r - a.r) * t;
        p.g = a.g + (b.g - a.g) * t;
        p.b = a.b + (b.b - a.b) * t;
        p.fog = a.fog + (b.fog - a.fog) * t;
        Point(p, state);
    }
}

}  // namespace render3d
