// The test interface of the layer: reset, clock, input injection, answerers, logs, pixels.
#pragma once

#include "win32/base.h"

// Returns the whole layer to its starting state: no windows, classes, timers or objects
// of any area, logs emptied, the real clock, default settings.
WINAPI_DECL void Win32TestReset();
