// The kit's container lookups as the plug-in's objects ask them: null-safe, with the
// texts the plug-in passes as constants.
#pragma once

#include <windows.h>

#include "kit/QuelmForward.h"

// The first object titled `title` (ignoring case), the container itself first; or null.
QuelmObject* QkChildObjectFromTitle(QuelmContainer* container, const char* title);

// The nearest view container below the container, or null.
QuelmContainer* QkViewContainerOf(QuelmContainer* container);

// The nearest frame container above the object, or null.
QuelmContainer* QkFrameContainerOf(QuelmObject* object);

// The kit container shown in `window`, or null.
QuelmContainer* QkContainerFromWindow(HWND window);
