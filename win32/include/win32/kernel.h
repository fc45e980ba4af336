// KERNEL: paths, files and directories, finding files, drives, ini files, global memory, strings, errors, modules.
#pragma once

#include "win32/base.h"
