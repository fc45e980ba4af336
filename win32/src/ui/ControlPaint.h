// Drawing shared by the standard controls, scroll bars and menus: the classic 3D look.
#pragma once

#include "win32/gdi.h"

namespace win32 {

// A button face: filled with the face colour, framed raised (or sunken when pressed).
// Raised, the outer edge is highlight over dark shadow and the inner one light over shadow.
void DrawButtonFace(HDC dc, const RECT& r, bool pressed);
// A sunken well (edit fields, check boxes, the client edge): shadow over highlight outside,
// dark shadow over light inside.
void DrawSunkenEdge(HDC dc, const RECT& r);
// The raised window edge of dialog and sizing frames: light over dark shadow outside,
// highlight over shadow inside.
void DrawWindowEdge(HDC dc, const RECT& r);
// One-pixel frame: topLeft on the top and left sides, bottomRight on the others.
void DrawFrame(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight);
// The classic arrow, 7 pixels across its base and 4 deep, pointing up (0), down (1), left (2)
// or right (3), centred in r.
void DrawArrow(HDC dc, const RECT& r, int direction, COLORREF color);
// The 50% checker of two colours (the classic scroll-bar trough), aligned to the brush origin.
void FillChecker(HDC dc, const RECT& r, COLORREF a, COLORREF b);
// A one-pixel line in a system colour.
void DrawLine(HDC dc, int x0, int y0, int x1, int y1, COLORREF color);
// The text of a control with '&' prefixes, in the given colour.
void DrawControlText(HDC dc, const char* text, RECT r, UINT format, COLORREF color);
// A button's text: in the given colour, or, disabled, grey over a white shadow.
void DrawButtonText(HDC dc, const char* text, RECT r, UINT format, COLORREF color, bool enabled);

}  // namespace win32
