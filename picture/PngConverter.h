// PNG files converted through libpng into the 24-bit forms the renderer reads.
#pragma once

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

// A Sun raster file: rows top first, blue, green, red. Pixels with alpha are blended
// over white; fully transparent ones take the file's background colour (black without).
QK_EXPORT Status PngToSunRaster(ByteSource& png, ByteSink& raster);

// A 24-bit BMP file: rows bottom first, blue, green, red, padded to 4 bytes; alpha is dropped.
QK_EXPORT Status PngToBmp(ByteSource& png, ByteSink& bmp);

}  // namespace picture
