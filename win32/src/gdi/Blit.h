// Block transfers: one path for BitBlt, StretchBlt, PatBlt and the DIB calls, with Win32's
// monochrome/colour conversions and stretch modes, clipped to the target DC.
#pragma once

#include "Dc.h"

namespace win32 {


struct BlitSource {
    const Surface* surface = nullptr;
    bool mono = false;
    // The source DC's background colour as a pixel: colour pixels equal to it become 1 (white)
    // on a monochrome target.
    uint32_t background = 0xFFFFFF;
};

// Rectangles are in surface pixels (destination) and source pixels; negative sizes mirror.
// Values beyond the coordinate limit are taken at the limit.
void BlitToCanvas(Canvas& dest, int x, int y, int width, int height, const BlitSource* source, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, DWORD rop);

// Realises the DC's brush at its origin for a block transfer or fill.
void RealizeSelectedBrush(Canvas& canvas, Pattern& out);

}  // namespace win32
