// Drawing shared by the standard controls, scroll bars and menus: the classic 3D look.
#pragma once

#include "win32/gdi.h"

namespace win32 {

// A button face: filled with the face colour, framed raised (or sunken when pressed).
void DrawButtonFace(HDC dc, const RECT& r, bool pressed);
// A sunken well (edit fields, check boxes): dark outer edge, lighter inner edge.
void DrawSunkenEdge(HDC dc, const RECT& r);
// A filled triangle pointing up (0), down (1), left (2) or right (3), centred in r.
void DrawArrow(HDC dc, const RECT& r, int direction, COLORREF color);
// A one-pixel line in a system colour.
void DrawLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color);
// The text of a control with '&' prefixes, in the given colour.
void DrawControlText(HDC dc, const char* text, RECT r, UINT format, COLORREF color);

} // namespace win32
