// SHELL: dropped files, ShellExecuteA, ExtractIconA.
#pragma once

#include "win32/base.h"
