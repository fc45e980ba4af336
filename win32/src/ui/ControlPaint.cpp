#include "ControlPaint.h"

#include "win32/user.h"

#include <algorithm>
#include <cstring>

namespace win32 {

void DrawLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color)
{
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
    int w = r.right - r.left, h = r.bottom - r.top;
    int size = std::max(2, std::min(w, h) / 4);
    int cx = r.left + w / 2, cy = r.top + h / 2;
    POINT p[3];
    switch (direction) {
    case 0:
        p[0] = {cx, cy - size / 2};
        p[1] = {cx - size, cy + size / 2};
        p[2] = {cx + size, cy + size / 2};
        break;
    case 1:
        p[0] = {cx, cy + size / 2};
        p[1] = {cx - size, cy - size / 2};
        p[2] = {cx + size, cy - size / 2};
        break;
    case 2:
        p[0] = {cx - size / 2, cy};
        p[1] = {cx + size / 2, cy - size};
        p[2] = {cx + size / 2, cy + size};
        break;
    default:
        p[0] = {cx + size / 2, cy};
        p[1] = {cx - size / 2, cy - size};
        p[2] = {cx - size / 2, cy + size};
        break;
    }
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    Polygon(dc, p, 3);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

void DrawControlText(HDC dc, const char* text, RECT r, UINT format, COLORREF color)
{
    if (!text || !*text)
        return;
    COLORREF old = SetTextColor(dc, color);
    int mode = SetBkMode(dc, TRANSPARENT);
    DrawTextA(dc, text, static_cast<int>(std::strlen(text)), &r, format);
    SetBkMode(dc, mode);
    SetTextColor(dc, old);
}

} // namespace win32
