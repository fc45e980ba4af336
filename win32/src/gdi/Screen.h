// The screen surface every window DC draws into.
#pragma once

#include "Surface.h"

namespace win32 {

Surface& Screen();
bool ResizeScreenSurface(int width, int height);
// 1024x768, or the VOK_SCREEN=WxH setting.
void DefaultScreenSize(int& width, int& height);
void ResetScreen();

}  // namespace win32
