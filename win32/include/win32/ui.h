// USER interface parts: menus, message boxes, dialogs, MDI, scroll bars, standard controls, system metrics and colours.
#pragma once

#include "win32/base.h"
