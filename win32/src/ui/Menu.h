// Menus of the layer: records behind HMENU values, shared by the menu calls, the menu bar
// painting and the MDI window menu.
#pragma once

#include "win32/ui.h"

#include <string>
#include <vector>

namespace win32 {

struct MenuItem {
    UINT flags = 0;    // MF_ type and state bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_CHECKED, ...)
    UINT_PTR id = 0;   // command ID, or the submenu's handle value for pop-ups
    std::string text;
    HMENU sub = nullptr;
    bool popup() const { return (flags & MF_POPUP) != 0; }
};

struct MenuRecord {
    bool popup = false; // made by CreatePopupMenu
    std::vector<MenuItem> items;
    HWND window = nullptr; // the window whose menu bar this is
};

MenuRecord* FindMenu(HMENU menu);

// Paints the menu bar of a top-level window into its window DC (window coordinates).
void PaintMenuBar(HWND hwnd, HDC dc);

}  // namespace win32
