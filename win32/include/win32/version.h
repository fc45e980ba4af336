// VERSION: file version information.
#pragma once

#include "win32/base.h"
