/*
 * Combines a row of destination pixels with a source row and a brush pattern under a ternary
 * operation code. Rows whose pattern value is the same for every pixel take a switch of dedicated
 * loops, with Rop3Masks for the remaining codes. Tiled or masked patterns go pixel by pixel, since
 * the pattern value and the coverage depend on the position.
 */
#include "RasterOp.h"

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {

// Source and destination rows never overlap (overlapping blits read from a copy), which lets
// the compiler vectorise these loops.
template<typename F>
void Each(uint32_t* __restrict d, const uint32_t* __restrict s, int n, F f)
{
    // A missing source reads as 0, which does not matter to codes that ignore it, such as 0x55.
    // Testing once out here keeps the branch out of the loops.
    if (s) {
        for (int i = 0; i < n; ++i)
            d[i] = f(s[i], d[i]) & 0xFFFFFF;
    } else {
        for (int i = 0; i < n; ++i)
            d[i] = f(0u, d[i]) & 0xFFFFFF;
    }
}

}  // namespace

void RopRow(uint8_t code, uint32_t* d, const uint32_t* s, const Pattern* pattern, int x0, int y, int n)
{
    if (n <= 0)
        return;
    bool usesPattern = RopUsesPattern(code) && pattern;
    // The mask counts only when the code uses the pattern, so 0x00 with a hatched brush still
    // blackens the whole row.
    bool masked = usesPattern && pattern->masked;
    bool solid = !usesPattern || pattern->solid;

    if (!masked && solid) {
        uint32_t p = usesPattern ? pattern->pixels[0] : 0;
        // Frequent operations get plain loops; every other code goes through the evaluator.
        switch (code) {
        case 0xCC:
            std::memcpy(d, s, size_t(n) * 4);
            return;
        case 0x00:
            std::fill_n(d, n, 0u);
            return;
        case 0xFF:
            std::fill_n(d, n, 0xFFFFFFu);
            return;
        case 0xF0:
            std::fill_n(d, n, p & 0xFFFFFF);
            return;
        case 0xAA:
            return;
        case 0x88:
            Each(d, s, n, [](uint32_t sv, uint32_t dv) { return sv & dv; });
            return;
        case 0xEE:
            Each(d, s, n, [](uint32_t sv, uint32_t dv) { return sv | dv; });
            return;
        case 0x66:
            Each(d, s, n, [](uint32_t sv, uint32_t dv) { return sv ^ dv; });
            return;
        case 0x33:
            Each(d, s, n, [](uint32_t sv, uint32_t) { return ~sv; });
            return;
        case 0x55:
            Each(d, s, n, [](uint32_t, uint32_t dv) { return ~dv; });
            return;
        case 0x5A:
            Each(d, s, n, [p](uint32_t, uint32_t dv) { return p ^ dv; });
            return;
        case 0xFA:
            Each(d, s, n, [p](uint32_t, uint32_t dv) { return p | dv; });
            return;
        default: {
            const Rop3Masks rop(code);
            Each(d, s, n, [&rop, p](uint32_t sv, uint32_t dv) { return rop.Eval(p, sv, dv); });
            return;
        }
        }
    }
    Rop3Masks rop(code);
    for (int i = 0; i < n; ++i) {
        int x = x0 + i;
        // Uncovered cells keep their destination pixel, whatever the code would have produced.
        if (masked && !pattern->CoveredAt(x, y))
            continue;
        // The cell is chosen by position, not by i, so a row drawn in several pieces still lines
        // up.
        uint32_t p = usesPattern ? pattern->At(x, y) : 0u;
        d[i] = rop.Eval(p, s ? s[i] : 0u, d[i]);
    }
}

}  // namespace win32
