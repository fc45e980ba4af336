// SGI images written as the 24-bit files the renderer reads. Images with fewer than three
// channels are grey: channel 0 gives blue, green and red alike.
#pragma once

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"
#include "win32/Result.h"
#include "picture/SgiImage.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

// Top row first, as Sun raster rows are stored.
QK_EXPORT Status SgiToSunRaster(const SgiImage& image, ByteSink& sink);

// Bottom row first, as BMP rows are stored.
QK_EXPORT Status SgiToBmp(const SgiImage& image, ByteSink& sink);

}  // namespace picture
