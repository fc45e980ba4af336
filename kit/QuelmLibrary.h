// The library's own module handle, which the kit's resources are loaded from.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// This library's own module; null when the platform could not name it.
QK_EXPORT HINSTANCE QkGetKitModule();
QK_EXPORT void QkSetKitModule(HINSTANCE module);
// The second copy kept for the 3D world.
QK_EXPORT HINSTANCE QkGetWorldModule();
