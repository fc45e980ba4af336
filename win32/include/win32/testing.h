// The test interface of the layer: reset, clock, input injection, answerers, logs, pixels.
// Each area of the layer declares its own part in win32/testing_<area>.h.
#pragma once

#include "win32/base.h"

// Returns the whole layer to its starting state: no windows, classes, timers or objects
// of any area, logs emptied, the real clock, default settings.
WINAPI_DECL void Win32TestReset();

#include "win32/testing_user.h"
#include "win32/testing_kernel.h"
#include "win32/testing_gdi.h"
#include "win32/testing_ui.h"
#include "win32/testing_services.h"
