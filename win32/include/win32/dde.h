// DDE client calls reaching in-process servers.
#pragma once

#include "win32/base.h"
