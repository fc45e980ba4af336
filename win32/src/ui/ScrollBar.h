// Scroll bars: the bars of a window's non-client area and the "SCROLLBAR" control share one
// record of range, page, position and disabled arrows.
#pragma once

#include "win32/ui.h"

namespace win32 {

// Paints a window's own scroll bars into its window DC (window coordinates).
void PaintWindowScrollBars(HWND hwnd, HDC dc);
// A press on a window's scroll bar (hit HTVSCROLL or HTHSCROLL) at a screen point: sends
// WM_VSCROLL/WM_HSCROLL codes, following the input already queued until the button is up.
void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen);
// Forgets the bars of a window that goes away.
void ForgetScrollBars(HWND hwnd);

}  // namespace win32
