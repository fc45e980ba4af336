// WINMM: sndPlaySoundA and PlaySoundA.
#pragma once

#include "win32/base.h"
