/*
 * Carries out a raster operation on a destination rectangle, with an optional source and the DC's
 * brush as pattern. The arguments are first clamped and freed of negative sizes, then the
 * destination is cut to what the source and the clip leave visible. Unscaled rows are read
 * straight from the source, while stretched ones go through one index map per axis, which picks or
 * folds samples. Each finished row passes to RopRow together with the pattern, clip rectangle by
 * clip rectangle.
 */
#include "Blit.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace win32 {

namespace {

// Source index for destination steps [begin, end) along one axis (entry 0 is step begin): the
// nearest sample, or the run of samples that fold onto it when shrinking under the AND, OR and
// averaging stretch modes. Only the steps that can be seen are mapped.
struct AxisMap {
    std::vector<int> first;
    std::vector<int> count;
};

// With fold, step i covers the samples from i * src / dest up to the start of step i + 1, so the
// runs meet without gaps. Shrinking 10 samples to 4 steps gives starts 0, 2, 5, 7 and counts 2, 3,
// 2, 3. Without fold the sample under the middle of the step is taken: 1, 3, 6, 8. destLength must
// be positive.
AxisMap MapAxis(int destLength, int begin, int end, int src0, int srcLength, bool mirror, bool fold)
{
    AxisMap m;
    m.first.resize(size_t(end - begin));
    m.count.assign(size_t(end - begin), 1);
    for (int i = begin; i < end; ++i) {
        int64_t a = int64_t(i) * srcLength / destLength;
        int64_t b = int64_t(i + 1) * srcLength / destLength;
        int64_t nearest = (int64_t(2 * i + 1) * srcLength) / (2 * int64_t(destLength));
        int start = int(fold ? a : nearest);
        int n = fold ? std::max<int>(1, int(b - a)) : 1;
        // Counts from the far end, and takes off n so that first is still the lowest index of the
        // run: of 10 samples, a run at 0 with count 2 becomes 8 and 9.
        if (mirror)
            start = srcLength - start - n;
        m.first[size_t(i - begin)] = src0 + start;
        m.count[size_t(i - begin)] = n;
    }
    return m;
}

}  // namespace

void RealizeSelectedBrush(Canvas& canvas, Pattern& out)
{
    DcRecord& dc = canvas.Dc();
    BrushObject& brush = SelectedBrush(dc);
    RealizeBrush(brush, canvas.Mono(), dc.state.textColor, dc.state.bkColor, dc.state.bkMode,
                 SelectedPalette(dc), out);
    out.PlaceAt(dc.origin, dc.state.brushOrg);
}

void BlitToCanvas(Canvas& dest, int x, int y, int width, int height, const BlitSource* source, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, DWORD rop)
{
    // Clamped before anything else because the sums below, such as x + width, are made in plain
    // int.
    for (int* v : {&x, &y, &width, &height, &xSrc, &ySrc, &srcWidth, &srcHeight})
        *v = ClampCoordinate(*v);
    // The operation code sits in bits 16 to 23: SRCCOPY, 0x00CC0020, gives 0xCC.
    uint8_t code = uint8_t(rop >> 16);
    bool usesSource = RopUsesSource(code);
    // A source the operation does not read is dropped here, so its size can neither end the call
    // early nor make it a stretch.
    if (!usesSource)
        source = nullptr;
    if (usesSource && (!source || !source->surface))
        return;

    // A negative size on either side mirrors; normalise both sides to positive sizes.
    bool mirrorX = false, mirrorY = false;
    // Position 10 with size -4 becomes position 6 with size 4. The flag is toggled rather than
    // set, so a negative size on both sides cancels out.
    auto normalise = [](int& at, int& size, bool& mirror) {
        if (size < 0) {
            at += size;
            size = -size;
            mirror = !mirror;
        }
    };
    normalise(x, width, mirrorX);
    normalise(y, height, mirrorY);
    if (source) {
        normalise(xSrc, srcWidth, mirrorX);
        normalise(ySrc, srcHeight, mirrorY);
        if (srcWidth == 0 || srcHeight == 0)
            return;
    }
    if (width == 0 || height == 0)
        return;

    Pattern pattern;
    bool usesPattern = RopUsesPattern(code);
    if (usesPattern) {
        RealizeSelectedBrush(dest, pattern);
        // A null brush paints nothing where the operation needs the pattern.
        if (SelectedBrush(dest.Dc()).style == BS_NULL)
            return;
    }
    DcRecord& dc = dest.Dc();
    Surface& target = dest.Target();
    // A mirrored copy of equal size counts as stretched too, since only the axis maps can reverse
    // the order of pixels.
    bool stretched = source && (srcWidth != width || srcHeight != height || mirrorX || mirrorY);

    // Conversions between monochrome and colour.
    uint32_t textPixel = 0, bkPixel = 0;
    // Going to colour uses the destination DC's text and background colours; going to monochrome
    // uses the background that came with the source.
    enum class Convert { None, MonoToColor, ColorToMono } convert = Convert::None;
    if (source) {
        if (source->mono && !dest.Mono()) {
            convert = Convert::MonoToColor;
            textPixel = dest.Pixel(dc.state.textColor);
            bkPixel = dest.Pixel(dc.state.bkColor);
        } else if (!source->mono && dest.Mono()) {
            convert = Convert::ColorToMono;
        }
    }
    // The top byte is dropped first, so comparisons see colour bits only. A monochrome 0 turns
    // into the text colour and any other value into the background colour.
    auto convertPixel = [&](uint32_t p) {
        p &= 0xFFFFFF;
        switch (convert) {
        case Convert::MonoToColor:
            return p ? bkPixel : textPixel;
        case Convert::ColorToMono:
            return p == (source->background & 0xFFFFFF) ? 0xFFFFFFu : 0u;
        default:
            return p;
        }
    };

    // Overlapping copies within one surface read from a snapshot.
    const Surface* src = source ? source->surface : nullptr;
    Surface snapshot;
    // The snapshot has the full size of the surface but is filled only within the source
    // rectangle, so source coordinates stay valid and the code below needs no special case.
    if (src == &target) {
        RECT from = NormalRect(xSrc, ySrc, xSrc + srcWidth, ySrc + srcHeight);
        from = IntersectRects(from, RECT{0, 0, src->Width(), src->Height()});
        snapshot.Reset(src->Width(), src->Height());
        for (int row = from.top; row < from.bottom; ++row)
            std::copy_n(src->Row(row) + from.left, from.right - from.left, snapshot.Row(row) + from.left);
        src = &snapshot;
    }

    RECT destRect{x, y, x + width, y + height};
    if (source && !stretched) {
        // Only where the source exists.
        RECT avail{x + (0 - xSrc), y + (0 - ySrc), x + (src->Width() - xSrc), y + (src->Height() - ySrc)};
        // The bounds of the source are moved into destination coordinates. With x 10, xSrc -3 and
        // a source 100 wide, columns 13 to 113 are available, so the first three columns keep
        // their pixels.
        destRect = IntersectRects(destRect, avail);
    }
    destRect = IntersectRects(destRect, dest.ClipBounds());
    if (IsRectEmptyNormal(destRect))
        return;

    AxisMap mx, my;
    int fold = 0; // 0: none, 1: AND, 2: OR, 3: average
    if (stretched) {
        int mode = dc.state.stretchMode;
        if (mode == BLACKONWHITE)
            fold = 1;
        else if (mode == WHITEONBLACK)
            fold = 2;
        else if (mode == HALFTONE)
            fold = 3;
        // The maps start at the visible corner, not at x and y, and each axis folds only if it
        // shrinks itself. The other axis then keeps a count of 1.
        mx = MapAxis(width, destRect.left - x, destRect.right - x, xSrc, srcWidth, mirrorX, fold && srcWidth > width);
        my = MapAxis(height, destRect.top - y, destRect.bottom - y, ySrc, srcHeight, mirrorY,
                     fold && srcHeight > height);
        // A stretched source rectangle may reach past its surface. Starts outside are pulled to
        // the edge, which repeats the edge pixels instead of leaving a gap.
        for (int& v : mx.first)
            v = std::clamp(v, 0, src->Width() - 1);
        for (int& v : my.first)
            v = std::clamp(v, 0, src->Height() - 1);
    }
    // True when every count is 1 on both axes. One shrinking axis under a folding mode is enough
    // to send the whole transfer through the slower run loop.
    bool sampling = stretched && !(fold && (srcWidth > width || srcHeight > height));

    std::vector<uint32_t> row;
    for (const RECT& clip : dest.Clip()) {
        RECT c = IntersectRects(clip, destRect);
        if (IsRectEmptyNormal(c))
            continue;
        int n = c.right - c.left;
        row.resize(size_t(n));
        for (int dy = c.top; dy < c.bottom; ++dy) {
            uint32_t* d = target.Row(dy) + c.left;
            const uint32_t* s = nullptr;
            if (source && !stretched) {
                // destRect was cut to the available source above, which keeps this row and column
                // inside the surface.
                const uint32_t* from = src->Row(dy - y + ySrc) + (c.left - x + xSrc);
                if (convert == Convert::None) {
                    // Without conversion the source row is used in place and nothing is copied.
                    s = from;
                } else {
                    for (int i = 0; i < n; ++i)
                        row[size_t(i)] = convertPixel(from[i]);
                    s = row.data();
                }
            } else if (sampling) {
                // One source pixel per target pixel.
                const uint32_t* from = src->Row(my.first[size_t(dy - destRect.top)]);
                // Map entry 0 belongs to destRect's left edge, so a clip rectangle further right
                // starts further into the map.
                const int* xs = mx.first.data() + (c.left - destRect.left);
                if (convert == Convert::None) {
                    for (int i = 0; i < n; ++i)
                        row[size_t(i)] = from[xs[i]];
                } else {
                    for (int i = 0; i < n; ++i)
                        row[size_t(i)] = convertPixel(from[xs[i]]);
                }
                s = row.data();
            } else if (source) {
                int iy = dy - destRect.top;
                int sy0 = my.first[size_t(iy)], sny = my.count[size_t(iy)];
                for (int i = 0; i < n; ++i) {
                    int ix = c.left + i - destRect.left;
                    int sx0 = mx.first[size_t(ix)], snx = mx.count[size_t(ix)];
                    // The starts were clamped but the counts were not, so the ends of the runs are
                    // limited here.
                    int sy1 = std::min(sy0 + sny, src->Height()), sx1 = std::min(sx0 + snx, src->Width());
                    // AND has to start from all ones and OR from zero, or the start value would
                    // show in the result.
                    uint32_t acc = fold == 1 ? 0xFFFFFFu : 0u;
                    if (fold == 3) {
                        uint32_t r = 0, g = 0, b = 0, count = 0;
                        for (int sy = sy0; sy < sy1; ++sy) {
                            const uint32_t* from = src->Row(sy);
                            for (int sx = sx0; sx < sx1; ++sx) {
                                // Averaging converts each sample first, so a monochrome source
                                // blends text and background colours. Averaging raw samples and
                                // converting afterwards would lose the mix.
                                uint32_t p = convertPixel(from[sx]);
                                r += (p >> 16) & 0xFF;
                                g += (p >> 8) & 0xFF;
                                b += p & 0xFF;
                                ++count;
                            }
                        }
                        if (count)
                            acc = (r / count) << 16 | (g / count) << 8 | (b / count);
                    } else {
                        for (int sy = sy0; sy < sy1; ++sy) {
                            const uint32_t* from = src->Row(sy);
                            for (int sx = sx0; sx < sx1; ++sx)
                                acc = fold == 1 ? (acc & from[sx]) : (acc | from[sx]);
                        }
                        // AND and OR fold the raw samples and convert once. In a monochrome run
                        // under AND, a single 0 makes the result the text colour.
                        acc = convertPixel(acc);
                    }
                    row[size_t(i)] = acc;
                }
                s = row.data();
            }
            // s is still null when the operation has no source. The column and row go along
            // because the pattern depends on the position.
            RopRow(code, d, s, usesPattern ? &pattern : nullptr, c.left, dy, n);
        }
        dest.Touched(c.top, c.bottom);
    }
}

}  // namespace win32
