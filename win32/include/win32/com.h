// COM: GUIDs, IUnknown, IClassFactory and the in-process class registry.
#pragma once

#include "win32/base.h"
