// USER: window classes, windows, messages and the queue, painting regions, timers, input, resources of modules.
#pragma once

#include "win32/base.h"
