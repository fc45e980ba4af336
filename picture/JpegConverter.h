// JPEG files decoded through libjpeg into 24-bit BMP files for the renderer.
#pragma once

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

// Decodes the JPEG and writes it as a bottom-up blue, green, red BMP. libjpeg's fatal
// errors come back here as a failure; nothing is shown.
QK_EXPORT Status JpegToBmp(ByteSource& jpeg, ByteSink& bmp);

}  // namespace picture
