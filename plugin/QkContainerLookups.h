// The container lookups the plug-in's objects walk: the object of a title, the view
// container below a container, the frame above it, the container of a window. Every
// walk keeps its own list of what is still to visit, so a deep tree costs no stack.
#pragma once

#include <windows.h>

#include "kit/QuelmForward.h"

// The first object whose title equals `title` without regard to ASCII letter case, the
// container itself first, then each child before the objects inside it; or null.
QuelmObject* QkChildObjectFromTitle(QuelmContainer* container, const char* title);

// The nearest view container below: a child container whose replace-on-opening flag is
// 1 or whose class flags have 0x2, each child before the containers inside it; or null.
QuelmContainer* QkViewContainerOf(QuelmContainer* container);

// The nearest frame container above (class flags 0x4), or null.
QuelmContainer* QkFrameContainerOf(QuelmObject* object);

// The kit container shown in `window`, or null.
QuelmContainer* QkContainerFromWindow(HWND window);
