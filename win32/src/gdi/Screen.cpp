/*
 * Holds the one process-wide screen surface, created at its default size on first use. Resizing
 * resets that same object to black, so references from Screen() stay valid while row pointers
 * taken earlier do not.
 */
#include "Screen.h"

#include <cstdio>
#include <cstdlib>

namespace win32 {

void DefaultScreenSize(int& width, int& height)
{
    width = 1024;
    height = 768;
    // VOK_SCREEN=WxH picks another size, for runs that want a larger desktop.
    if (const char* setting = std::getenv("VOK_SCREEN")) {
        int w = 0, h = 0;
        // Both numbers must parse and lie in 1 to 8192; otherwise 1024x768 stands.
        if (std::sscanf(setting, "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 8192 && h <= 8192) {
            width = w;
            height = h;
        }
    }
}

namespace {

Surface& Storage()
{
    static Surface screen;
    // The static initialiser runs once, so later calls keep a size set by ResizeScreenSurface.
    static bool made = [] {
        int w, h;
        DefaultScreenSize(w, h);
        screen.Reset(w, h, 0);
        return true;
    }();
    (void)made;
    return screen;
}

}  // namespace

Surface& Screen()
{
    return Storage();
}

bool ResizeScreenSurface(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return false;
    Storage().Reset(width, height, 0);
    return true;
}

void ResetScreen()
{
    int w, h;
    DefaultScreenSize(w, h);
    Storage().Reset(w, h, 0);
}

}  // namespace win32

