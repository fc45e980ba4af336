// GDI: DCs, bitmaps and DIBs, raster operations, pens, brushes, drawing, regions, mapping modes, palettes, fonts and text.
#pragma once

#include "win32/base.h"
