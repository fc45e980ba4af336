/*
 * Paints the raised, sunken and pressed looks of controls with plain GDI calls on the caller's DC.
 * The edge routines pair system colours and pass them through Frame to DrawFrame, once for the
 * outer rectangle and once for the one a pixel further in. No state is kept between calls: pens,
 * brushes and bitmaps made here are deleted before returning, and a changed text colour,
 * background mode or pen is put back. Rectangles follow the GDI rule that right and bottom lie
 * just outside.
 */
#include "ControlPaint.h"

#include "win32/user.h"

#include <algorithm>
#include <cstring>

namespace win32 {

void DrawLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color)
{
    // LineTo leaves out the end point, so a line from x 0 to 5 covers pixels 0 to 4. The old pen
    // goes back before DeleteObject, because a pen still selected into a DC can't be deleted.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void DrawFrame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    HBRUSH tl = CreateSolidBrush(topLeft), br = CreateSolidBrush(bottomRight);
    // The top and left strips stop one pixel short, so the top right and bottom left corners take
    // the bottomRight colour. In a 10 by 10 frame at 0,0 the top strip covers x 0 to 8 and the
    // right strip owns x 9.
    RECT top{r.left, r.top, r.right - 1, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT right{r.right - 1, r.top, r.right, r.bottom}, bottom{r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &top, tl);
    FillRect(dc, &left, tl);
    FillRect(dc, &right, br);
    FillRect(dc, &bottom, br);
    DeleteObject(tl);
    DeleteObject(br);
}

static void Frame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight)
{
    DrawFrame(dc, r, topLeft, bottomRight);
}

void DrawButtonFace(HDC dc, const RECT& r, bool pressed)
{
    // The face is filled even when the size check below leaves no room for edges. The system owns
    // this brush, so it isn't deleted.
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (pressed) {
        Frame(dc, r, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        Frame(dc, inner, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DLIGHT));
    } else {
        Frame(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
        Frame(dc, inner, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    }
}

void DrawWindowEdge(HDC dc, const RECT& r)
{
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    Frame(dc, r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Frame(dc, inner, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void DrawSunkenEdge(HDC dc, const RECT& r)
{
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return;
    Frame(dc, r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    Frame(dc, inner, GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT));
}

void DrawArrow(HDC dc, const RECT& r, int direction, COLORREF color)
{
    // The classic arrow: rows of 1, 3, 5 and 7 pixels (fewer in a small button), centred.
    int w = r.right - r.left, h = r.bottom - r.top;
    // A 16 by 16 button gives 16 / 4 = 4 rows and a base of 7; one of 9 by 9 gives 2 rows and a
    // base of 3. The clamp keeps at least the one-pixel tip.
    int rows = std::clamp(std::min(w, h) / 4, 1, 4);
    int base = 2 * rows - 1;
    bool vertical = direction == 0 || direction == 1;
    int left = r.left + (vertical ? w - base : w - rows) / 2;
    int top = r.top + (vertical ? h - rows : h - base) / 2;
    HBRUSH brush = CreateSolidBrush(color);
    for (int i = 0; i < rows; ++i) {
        // The row i from the tip is 2i+1 long, about the arrow's middle.
        int along = direction == 0 || direction == 2 ? i : rows - 1 - i;
        int middle = rows - 1;
        RECT line = vertical ? RECT{left + middle - i, top + along, left + middle + i + 1, top + along + 1}
                             : RECT{left + along, top + middle - i, left + along + 1, top + middle + i + 1};
        FillRect(dc, &line, brush);
    }
    DeleteObject(brush);
}

void FillChecker(HDC dc, const RECT& r, COLORREF a, COLORREF b)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    // An 8x8 pattern of alternating pixels, laid from the DC's brush origin.
    uint32_t bits[64];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            COLORREF c = (x + y) % 2 ? b : a;
            // A COLORREF holds red in its low byte, while a 32-bit bitmap pixel holds blue there,
            // so the channels are swapped.
            bits[y * 8 + x] = uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | GetBValue(c);
        }
    HBITMAP pattern = CreateBitmap(8, 8, 1, 32, bits);
    HBRUSH brush = CreatePatternBrush(pattern);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    DeleteObject(pattern);
}

void DrawControlText(HDC dc, const char* text, RECT r, UINT format, COLORREF color)
{
    if (!text || !*text)
        return;
    COLORREF old = SetTextColor(dc, color);
    int mode = SetBkMode(dc, TRANSPARENT);
    // r is this function's own copy, so a format that makes DrawTextA change the rectangle doesn't
    // affect the caller.
    DrawTextA(dc, text, static_cast<int>(std::strlen(text)), &r, format);
    SetBkMode(dc, mode);
    SetTextColor(dc, old);
}

void DrawButtonText(HDC dc, const char* text, RECT r, UINT format, COLORREF color, bool enabled)
{
    if (enabled) {
        DrawControlText(dc, text, r, format, color);
        return;
    }
    // Disabled: grey, embossed over its white shadow one pixel down and right.
    RECT shadow = r;
    OffsetRect(&shadow, 1, 1);
    // The shadow must come first: the grey text then covers it wherever the two overlap.
    DrawControlText(dc, text, shadow, format, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawControlText(dc, text, r, format, GetSysColor(COLOR_GRAYTEXT));
}

}  // namespace win32
