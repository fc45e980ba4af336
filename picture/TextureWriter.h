// Inline VRML images (one to four components per pixel, rows bottom first, components
// in red, green, blue, alpha order or grey, alpha) written as 24-bit files for the renderer.
#pragma once

#include <cstdint>

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

// A bottom-up blue, green, red BMP. Textures 1 pixel wide are enlarged 4 times, 2 or 3
// pixels wide twice, each source pixel becoming a square block.
QK_EXPORT Status WriteTextureBmp(ByteSink& sink, int width, int height, int components, const uint8_t* pixels);

// A Sun raster file, top row (the last source row) first.
QK_EXPORT Status WriteTextureRas(ByteSink& sink, int width, int height, int components, const uint8_t* pixels);

}  // namespace picture
