// BitBlt, StretchBlt and PatBlt: logical rectangles mapped to pixels on both sides.
#include "Blit.h"

using namespace win32;

namespace {

// Maps both corners and leaves them unsorted. A negative size, or a mapping that flips an axis,
// gives b below a, and the negative difference tells BlitToCanvas to mirror.
RECT MapRect(Canvas& canvas, int x, int y, int w, int h)
{
    POINT a = canvas.ToSurface(x, y);
    POINT b = canvas.ToSurface(ClampCoordinate(int64_t(x) + w), ClampCoordinate(int64_t(y) + h));
    return RECT{a.x, a.y, b.x, b.y};
}

BOOL Transfer(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int xs, int ys, int ws, int hs, DWORD rop)
{
    uint8_t code = uint8_t(rop >> 16);
    bool usesSource = RopUsesSource(code);
    // The source handle matters only if the operation reads it; otherwise even an invalid one is
    // accepted.
    if (usesSource && !FindDc(hdcSrc))
        return FALSE;
    Canvas source(usesSource ? hdcSrc : nullptr);
    Canvas dest(hdcDest);
    if (!dest)
        return FALSE;
    RECT d = MapRect(dest, x, y, w, h);
    if (!usesSource) {
        BlitToCanvas(dest, d.left, d.top, d.right - d.left, d.bottom - d.top, nullptr, 0, 0, 0, 0, rop);
        return TRUE;
    }
    RECT s = MapRect(source, xs, ys, ws, hs);
    BlitSource from;
    from.surface = &source.Target();
    from.mono = source.Mono();
    // Taken from the source DC and its own palette, because it is compared with source pixels.
    from.background = ResolveColor(source.Dc().state.bkColor, SelectedPalette(source.Dc()));
    BlitToCanvas(dest, d.left, d.top, d.right - d.left, d.bottom - d.top, &from, s.left, s.top, s.right - s.left,
                 s.bottom - s.top, rop);
    return TRUE;
}

}  // namespace

// Both sides get the same logical size, yet the DCs may map it differently. A width of 10 is 20
// pixels on a destination scaled by two, and the copy then stretches from 10 to 20.
WINAPI_DECL BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop)
{
    return Transfer(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

WINAPI_DECL BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                            int srcWidth, int srcHeight, DWORD rop)
{
    return Transfer(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop);
}

WINAPI_DECL BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    // PatBlt takes only operations without a source.
    if (RopUsesSource(uint8_t(rop >> 16)))
        return FALSE;
    return Transfer(hdc, x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}
