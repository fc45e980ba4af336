// The raster operations. A ternary operation code's byte (rop >> 16) is the truth table of
// the result: bit (P << 2 | S << 1 | D) is the result for pattern P, source S, destination D.
// One evaluator works on whole pixels bit-parallel; the binary mix modes of pens are the
// ternary codes that ignore the source.
#pragma once

#include "win32/base.h"

#include <cstdint>

namespace win32 {

// The code's truth table as eight all-or-nothing masks, so that a pixel is three levels of
// selection (by P, then S, then D) with no branches.
struct Rop3Masks {
    uint32_t m[8];
    explicit Rop3Masks(uint8_t code)
    {
        for (int i = 0; i < 8; ++i)
            m[i] = ((code >> i) & 1) ? 0xFFFFFFFFu : 0u;
    }
    static uint32_t Mux(uint32_t x, uint32_t one, uint32_t zero) { return (x & one) | (~x & zero); }
    uint32_t Eval(uint32_t p, uint32_t s, uint32_t d) const
    {
        uint32_t p1 = Mux(s, Mux(d, m[7], m[6]), Mux(d, m[5], m[4]));
        uint32_t p0 = Mux(s, Mux(d, m[3], m[2]), Mux(d, m[1], m[0]));
        return Mux(p, p1, p0) & 0xFFFFFF;
    }
};

inline uint32_t EvalRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d)
{
    return Rop3Masks(code).Eval(p, s, d);
}

// R2_* (1..16): bit (P << 1 | D) of mix - 1 is the result.
inline uint8_t Rop3FromRop2(int mix)
{
    unsigned t = unsigned(mix - 1) & 0xF;
    uint8_t code = 0;
    for (int i = 0; i < 8; ++i) {
        int pBit = (i >> 2) & 1, dBit = i & 1;
        if ((t >> (pBit << 1 | dBit)) & 1)
            code |= uint8_t(1 << i);
    }
    return code;
}

inline bool RopUsesSource(uint8_t code) { return (((code >> 2) ^ code) & 0x33) != 0; }
inline bool RopUsesPattern(uint8_t code) { return (((code >> 4) ^ code) & 0x0F) != 0; }
inline bool RopUsesDest(uint8_t code) { return (((code >> 1) ^ code) & 0x55) != 0; }

// A brush realised for one surface: an 8x8 tile of pixels with a coverage mask (a hatched
// brush in transparent mode leaves its background pixels alone). Tile (0, 0) sits at the origin.
struct Pattern {
    uint32_t pixels[64];
    uint8_t mask[64];
    bool solid = true;
    bool masked = false;
    int originX = 0;
    int originY = 0;

    void SetSolid(uint32_t p)
    {
        for (int i = 0; i < 64; ++i) {
            pixels[i] = p;
            mask[i] = 1;
        }
        solid = true;
        masked = false;
    }
    // Differences taken modulo 2^32, which keeps them modulo 8 whatever the origin.
    static unsigned Cell(int x, int y, int ox, int oy)
    {
        return ((unsigned(y) - unsigned(oy)) & 7) * 8 + ((unsigned(x) - unsigned(ox)) & 7);
    }
    uint32_t At(int x, int y) const { return pixels[Cell(x, y, originX, originY)]; }
    bool CoveredAt(int x, int y) const { return mask[Cell(x, y, originX, originY)] != 0; }
    // Tile (0, 0) at a DC's brush origin, given from the surface position of its device origin.
    void PlaceAt(POINT deviceOrigin, POINT brushOrigin)
    {
        originX = int(unsigned(deviceOrigin.x) + unsigned(brushOrigin.x));
        originY = int(unsigned(deviceOrigin.y) + unsigned(brushOrigin.y));
    }
};

// Combines one row: d[i] = rop(p at (x0 + i, y), s[i], d[i]). s may be null when the code ignores it;
// pattern may be null when the code ignores it.
void RopRow(uint8_t code, uint32_t* d, const uint32_t* s, const Pattern* pattern, int x0, int y, int n);

}  // namespace win32
