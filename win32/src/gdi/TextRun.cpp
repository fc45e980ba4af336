/*
 * Measures one run of text and paints it at a reference point, turned by quarter turns. RunWidth
 * sums the advances, and DrawRun uses that width with the font metrics to find where the run's
 * origin lies on the surface. Ink from glyphs, underlines and strikeout is gathered first in a
 * byte mask in unturned run coordinates, and is then copied to the surface through Turn, so the
 * glyph code needs no knowledge of rotation. AdvanceAt serves both the measuring and the drawing
 * pass, which keeps the two in step.
 */
#include "TextRun.h"

#include <algorithm>
#include <cstdint>

namespace win32 {

// Brings the angle, in tenths of a degree, into 0..3599 and rounds it to the nearest quarter turn.
// -900 becomes 2700 and gives 3; 3200 gives 3650 / 900 = 4, which the last % 4 turns back into 0.
int QuadrantOf(LONG escapement)
{
    long e = ((escapement % 3600) + 3600) % 3600;
    return int(((e + 450) / 900) % 4);
}

namespace {

// Explicit advances win, even for a tab. A tab otherwise moves the pen to the next stop: with
// tabWidth 40 and penX 50 it answers 30, and a pen already on a stop moves a full 40.
int AdvanceAt(SizedFont& font, const TextRun& run, int i, int penX)
{
    // Plain char may be signed, so without the cast bytes from 0x80 up could become negative.
    unsigned char c = static_cast<unsigned char>(run.text[i]);
    if (run.advances)
        return run.advances[i];
    if (c == '\t' && run.tabWidth > 0)
        return run.tabWidth - penX % run.tabWidth;
    return font.Advance(c);
}

// Local run coordinates (u along the baseline, v down the cell) to surface pixels.
struct Turn {
    int quadrant;
    int x0, y0;
    POINT Vector(int u, int v) const
    {
        // Surface y grows downwards, so quadrant 1 runs up the surface: Vector(10, 0) is (0, -10).
        switch (quadrant) {
        case 1: return POINT{v, -u};
        case 2: return POINT{-u, -v};
        case 3: return POINT{-v, u};
        default: return POINT{u, v};
        }
    }
    // The local pixel under surface pixel (x, y).
    void Local(int x, int y, int& u, int& v) const
    {
        // The inverse of Vector for whole pixels. A reversed axis needs the extra -1 because its
        // pixel 0 lies just before the origin: in quadrant 2 with x0 = 100, u = 0 is surface
        // column 99.
        switch (quadrant) {
        case 1: v = x - x0; u = y0 - 1 - y; break;
        case 2: u = x0 - 1 - x; v = y0 - 1 - y; break;
        case 3: v = x0 - 1 - x; u = y - y0; break;
        default: u = x - x0; v = y - y0; break;
        }
    }
    // Surface pixels of the local band u in [ua, ub), v in [0, h).
    RECT Box(int ua, int ub, int h) const
    {
        // A turn can swap which corner is left or top, so the rectangle is built from two opposite
        // corners and put in order.
        POINT a = Vector(ua, 0), b = Vector(ub, h);
        return NormalRect(x0 + a.x, y0 + a.y, x0 + b.x, y0 + b.y);
    }
};

}  // namespace

int RunWidth(SizedFont& font, const TextRun& run, int startPen)
{
    // Kept well inside int, whatever the length and advances.
    constexpr int kLimit = 1 << 30;
    int pen = startPen;
    // The sum is made in 64 bits and clamped before it is narrowed, so a huge advance cannot
    // overflow the pen. Reaching the upper limit ends the loop.
    for (int i = 0; i < run.length && pen < kLimit; ++i)
        pen = int(std::clamp<int64_t>(int64_t(pen) + AdvanceAt(font, run, i, pen), -kLimit, kLimit));
    return pen - startPen;
}

int DrawRun(Canvas& canvas, SizedFont& font, const TextRun& run, int x, int y, UINT align, int quadrant,
            bool underline, bool opaque, const RECT* clip)
{
    const TEXTMETRICA& tm = font.Metrics();
    int width = RunWidth(font, run);
    int height = tm.tmHeight;
    if (width <= 0 && !opaque)
        return width;

    int uRef = 0, vRef = 0;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE contains TA_BOTTOM. The wider value
    // must therefore be compared whole and tested first.
    if ((align & TA_CENTER) == TA_CENTER)
        uRef = width / 2;
    else if (align & TA_RIGHT)
        uRef = width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        vRef = tm.tmAscent;
    else if (align & TA_BOTTOM)
        vRef = height;
    Turn turn{quadrant, 0, 0};
    // With a zero origin, Vector gives the turned offset of the reference point; subtracting it
    // puts that point on (x, y). A centred run 80 wide in quadrant 1 has shift (0, -40), so its
    // origin is 40 pixels below y.
    POINT shift = turn.Vector(uRef, vRef);
    turn.x0 = x - shift.x;
    turn.y0 = y - shift.y;

    // Only the part of the run that can show is rasterised: the box cut to the surface and clip.
    // Ink may reach a little past the cell (italic overhangs, negative bearings).
    int w = std::max(width, 0);
    int pad = tm.tmMaxCharWidth / 2 + 1;
    RECT limit{0, 0, canvas.Target().Width(), canvas.Target().Height()};
    if (clip)
        limit = IntersectRects(limit, *clip);
    // The cell is the exact area for the background, while the box adds the padding for ink on
    // both ends.
    RECT cell = IntersectRects(turn.Box(0, w, height), limit);
    RECT box = IntersectRects(turn.Box(-pad, w + pad, height), limit);
    if (IsRectEmptyNormal(box))
        return width;
    int ua, va, ub, vb;
    // Two opposite corner pixels are mapped back to find the visible span of u. They are
    // inclusive, hence the -1 here and the +1 below, and a turn may reverse their order, hence min
    // and max.
    turn.Local(box.left, box.top, ua, va);
    turn.Local(box.right - 1, box.bottom - 1, ub, vb);
    int u0 = std::max(-pad, std::min(ua, ub)), u1 = std::min(w + pad, std::max(ua, ub) + 1);
    int mw = std::max(0, u1 - u0);

    // The run's ink as a mask in local coordinates; glyph parts outside the cell are dropped.
    std::vector<uint8_t> mask(size_t(mw) * size_t(height), 0);
    // Checks u alone; callers must keep v within 0..height - 1.
    auto set = [&](int u, int v) {
        if (u >= u0 && u < u1)
            mask[size_t(v) * size_t(mw) + size_t(u - u0)] = 1;
    };
    int pen = 0;
    // An underline that would start below the cell is moved up to its last row.
    int ulTop = std::min(tm.tmAscent + font.UnderlinePosition(), height - 1);
    int ulRows = font.UnderlineThickness();
    auto underlineSpan = [&](int from, int to) {
        for (int v = std::max(ulTop, 0); v < std::min(height, ulTop + ulRows); ++v)
            for (int u = std::max(from, u0); u < std::min(to, u1); ++u)
                set(u, v);
    };
    for (int i = 0; i < run.length && pen < u1; ++i) {
        int advance = AdvanceAt(font, run, i, pen);
        unsigned char c = static_cast<unsigned char>(run.text[i]);
        // Expanded tabs have no glyph, and glyphs that end well left of the mask are skipped. The
        // pen still advances for both.
        if (!(c == '\t' && run.tabWidth > 0) && pen + advance + font.Metrics().tmMaxCharWidth >= u0) {
            const Glyph& g = font.GlyphOf(c);
            for (int gy = 0; gy < g.rows; ++gy) {
                int v = tm.tmAscent - g.top + gy;
                if (v < 0 || v >= height)
                    continue;
                for (int gx = 0; gx < g.width; ++gx)
                    if (g.bits[size_t(gy) * size_t(g.width) + size_t(gx)])
                        set(pen + g.left + gx, v);
            }
        }
        // The marks may be shorter than the run; characters past their end count as unmarked.
        if (run.marks && size_t(i) < run.marks->size() && (*run.marks)[size_t(i)])
            underlineSpan(pen, pen + advance);
        pen += advance;
    }
    if (underline)
        underlineSpan(0, w);
    if (tm.tmStruckOut) {
        int top = tm.tmAscent - font.StrikeoutPosition();
        for (int v = std::max(top, 0); v < std::min(height, top + font.StrikeoutThickness()); ++v)
            for (int u = std::max(0, u0); u < std::min(w, u1); ++u)
                set(u, v);
    }

    DcRecord& dc = canvas.Dc();
    // The background must be filled before the ink is copied, or it would cover the text.
    if (opaque) {
        Pattern bk;
        bk.SetSolid(canvas.Pixel(dc.state.bkColor));
        if (!IsRectEmptyNormal(cell))
            canvas.FillRect(cell, 0xF0, &bk);
    }
    uint32_t ink = canvas.Pixel(dc.state.textColor);
    Surface& target = canvas.Target();
    for (const RECT& r : canvas.Clip()) {
        RECT c = IntersectRects(r, box);
        if (IsRectEmptyNormal(c))
            continue;
        // Here c lies inside box, so its pixels are known to fall in the mask and need no bounds
        // test. The turned path below maps and tests each pixel instead.
        if (quadrant == 0) {
            // Upright text: mask rows run along surface rows.
            for (int sy = c.top; sy < c.bottom; ++sy) {
                uint32_t* row = target.Row(sy);
                const uint8_t* m = mask.data() + size_t(sy - turn.y0) * size_t(mw);
                for (int sx = c.left; sx < c.right; ++sx)
                    if (m[sx - turn.x0 - u0])
                        row[sx] = ink;
            }
            canvas.Touched(c.top, c.bottom);
            continue;
        }
        for (int sy = c.top; sy < c.bottom; ++sy) {
            uint32_t* row = target.Row(sy);
            for (int sx = c.left; sx < c.right; ++sx) {
                int u, v;
                turn.Local(sx, sy, u, v);
                if (u >= u0 && u < u1 && v >= 0 && v < height && mask[size_t(v) * size_t(mw) + size_t(u - u0)])
                    row[sx] = ink;
            }
        }
        canvas.Touched(c.top, c.bottom);
    }
    return width;
}

}  // namespace win32
