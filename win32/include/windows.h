// The Win32-shaped layer, as the kit includes it.
#pragma once

#include "win32/base.h"
#include "win32/kernel.h"
#include "win32/user.h"
#include "win32/gdi.h"
#include "win32/ui.h"
#include "win32/shell.h"
#include "win32/version.h"
#include "win32/mmsystem.h"
#include "win32/dde.h"
#include "win32/com.h"
