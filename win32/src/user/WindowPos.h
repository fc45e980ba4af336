// What the window code shares with window positions: the client rectangle, the sibling
// lists in z-order, and what shows when a window appears, moves or goes away.
#pragma once

#include "WindowRecord.h"

#include <vector>

namespace win32 {

// Asks the window for its client rectangle (WM_NCCALCSIZE) and stores it; `pos` is null for
// the first calculation, at creation.
void RecalcClient(HWND hwnd, WINDOWPOS* pos);

// The list the window sits in among its siblings, top first: its parent's children, or the
// top-level windows.
std::vector<HWND>& SiblingList(WindowRecord& w);
void Unlink(WindowRecord& w);
// Places the window in its sibling list after `after`, or at HWND_TOP/HWND_BOTTOM.
void Place(WindowRecord& w, HWND after);

// Invalidates the window and its shown descendants, frames included.
void InvalidateTree(HWND hwnd);
// Invalidates what lies under a screen rectangle in `parent` (the desktop for top-level
// windows) and its children, `except` and its descendants left out.
void ExposeScreenRect(HWND parent, const RECT& screen, HWND except);

} // namespace win32
