#include "render3d/Rasterizer.h"

#include <algorithm>
#include <cmath>

namespace render3d {

namespace {

constexpr int kSubBits = 4;
constexpr int64_t kSub = 1 << kSubBits;
// Screen coordinates beyond this are refused: the fixed-point products must stay exact.
constexpr float kMaxCoord = 1 << 20;
// Rows of triangles at most this wide are scanned pixel by pixel instead of solved for.
constexpr int kNarrow = 16;

inline int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

inline int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

inline int FloorToInt(float v)
{
    int i = int(v);
    return i - (v < float(i) ? 1 : 0);
}

// Repeats the picture: a texel index brought into 0..size-1.
inline int Wrap(int i, int size, int mask)
{
    if (mask >= 0)
        return i & mask;
    i %= size;
    return i < 0 ? i + size : i;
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

} // namespace

void Rasterizer::Triangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const RasterState& state)
{
    const ScreenVertex* v[3] = { &a, &b, &c };
    for (auto* p : v)
        if (!(std::fabs(p->x) < kMaxCoord && std::fabs(p->y) < kMaxCoord))
            return;
    bool textured = state.texture.pixels && state.texture.width > 0 && state.texture.height > 0;
    bool blend = state.alpha < 0.999f;
    int key = (textured ? 4 : 0) | (blend ? 2 : 0) | (state.fog ? 1 : 0);
    switch (key) {
    case 0: FillTriangle<false, false, false>(v, state); break;
    case 1: FillTriangle<false, false, true>(v, state); break;
    case 2: FillTriangle<false, true, false>(v, state); break;
    case 3: FillTriangle<false, true, true>(v, state); break;
    case 4: FillTriangle<true, false, false>(v, state); break;
    case 5: FillTriangle<true, false, true>(v, state); break;
    case 6: FillTriangle<true, true, false>(v, state); break;
    default: FillTriangle<true, true, true>(v, state); break;
    }
}

template<bool Textured, bool Blend, bool Fog>
void Rasterizer::FillTriangle(const ScreenVertex* v[3], const RasterState& state)
{
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = int64_t(std::nearbyint(v[i]->x * kSub));
        Y[i] = int64_t(std::nearbyint(v[i]->y * kSub));
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0)
        return;
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }

    int minX = int(FloorDiv(std::min({ X[0], X[1], X[2] }), kSub));
    int maxX = int(FloorDiv(std::max({ X[0], X[1], X[2] }), kSub)) + 1;
    int minY = int(FloorDiv(std::min({ Y[0], Y[1], Y[2] }), kSub));
    int maxY = int(FloorDiv(std::max({ Y[0], Y[1], Y[2] }), kSub)) + 1;
    minX = std::max(minX, state.clipX0);
    minY = std::max(minY, state.clipY0);
    maxX = std::min(maxX, state.clipX1);
    maxY = std::min(maxY, state.clipY1);
    if (minX >= maxX || minY >= maxY)
        return;

    // Edge i runs from vertex i to vertex i+1; inside is where every edge function is >= 0
    // after the top-left bias: pixels on a top or left edge belong to the triangle, pixels
    // on other edges to their neighbours.
    int64_t stepX[3], stepY[3], rowStart[3];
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
    Plane pu {}, pv {}, pf {};
    if constexpr (Textured) {
        pu = plane(&ScreenVertex::u, true);
        pv = plane(&ScreenVertex::v, true);
    }
    if constexpr (Fog)
        pf = plane(&ScreenVertex::fog, true);

    const int width = m_target.Width();
    uint32_t* color = m_target.Color();
    float* depth = m_target.Depth();
    const int tw = state.texture.width, th = state.texture.height;
    // Power-of-two sizes wrap with a mask; others (-1) with a remainder.
    const int maskU = tw > 0 && (tw & (tw - 1)) == 0 ? tw - 1 : -1;
    const int maskV = th > 0 && (th & (th - 1)) == 0 ? th - 1 : -1;
    const uint32_t* texels = state.texture.pixels;
    const float fogR = float((state.fogColor >> 16) & 255), fogG = float((state.fogColor >> 8) & 255), fogB = float(state.fogColor & 255);
    const bool depthWrite = state.depthWrite;

    for (int y = minY; y < maxY; ++y) {
        int64_t e0 = rowStart[0] + stepY[0] * (y - minY);
        int64_t e1 = rowStart[1] + stepY[1] * (y - minY);
        int64_t e2 = rowStart[2] + stepY[2] * (y - minY);
        // The span of the row where all three edge functions are >= 0 (one run: the
        // triangle is convex). Narrow triangles step through it; wide ones solve for it.
        int64_t lo = 0, hi = int64_t(maxX - minX) - 1;
        if (maxX - minX <= kNarrow) {
            lo = -1;
            int64_t a = e0, b = e1, c = e2;
            for (int64_t k = 0; k <= hi; ++k, a += stepX[0], b += stepX[1], c += stepX[2]) {
                if ((a | b | c) >= 0) {
                    if (lo < 0)
                        lo = k;
                } else if (lo >= 0) {
                    hi = k - 1;
                    break;
                }
            }
            if (lo < 0)
                continue;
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
                continue;
        }
        int x0 = minX + int(lo), x1 = minX + int(hi);
        float cx = float(x0) + 0.5f, cy = float(y) + 0.5f;
        float q = pq.base + pq.dx * cx + pq.dy * cy;
        float d = pd.base + pd.dx * cx + pd.dy * cy;
        float r = pr.base + pr.dx * cx + pr.dy * cy;
        float g = pg.base + pg.dx * cx + pg.dy * cy;
        float b = pb.base + pb.dx * cx + pb.dy * cy;
        float u = 0, vv = 0, f = 0;
        if constexpr (Textured) {
            u = pu.base + pu.dx * cx + pu.dy * cy;
            vv = pv.base + pv.dx * cx + pv.dy * cy;
        }
        if constexpr (Fog)
            f = pf.base + pf.dx * cx + pf.dy * cy;
        size_t row = size_t(y) * size_t(width);
        for (int x = x0; x <= x1; ++x) {
            size_t i = row + size_t(x);
            if (d > depth[i]) {
                float w = 1.0f / q;
                float cr = r * w, cg = g * w, cb = b * w;
                bool keep = true;
                if constexpr (Textured) {
                    float tu = u * w * float(tw);
                    float tv = (1.0f - vv * w) * float(th);
                    // Coordinates far outside the picture repeat it anyway; keep the
                    // conversion to int defined.
                    if (!(std::fabs(tu) < 1e9f))
                        tu = 0;
                    if (!(std::fabs(tv) < 1e9f))
                        tv = 0;
                    int iu = Wrap(FloorToInt(tu), tw, maskU);
                    int iv = Wrap(FloorToInt(tv), th, maskV);
                    uint32_t t = texels[size_t(iv) * size_t(tw) + size_t(iu)];
                    if ((t >> 24) < 128)
                        keep = false;
                    constexpr float k = 1.0f / 255.0f;
                    cr *= float((t >> 16) & 255) * k;
                    cg *= float((t >> 8) & 255) * k;
                    cb *= float(t & 255) * k;
                }
                if (keep) {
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
            }
            q += pq.dx;
            d += pd.dx;
            r += pr.dx;
            g += pg.dx;
            b += pb.dx;
            if constexpr (Textured) {
                u += pu.dx;
                vv += pv.dx;
            }
            if constexpr (Fog)
                f += pf.dx;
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

} // namespace render3d
