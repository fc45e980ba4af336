// Reader of Sun raster files: the 32-byte big-endian header, an optional RGB colour map,
// then rows padded to 16 bits, stored plainly (RT_OLD, RT_STANDARD, RT_FORMAT_RGB) or
// run-length encoded (RT_BYTE_ENCODED). Depths 1, 8, 24 and 32.
#pragma once

#include "render3d/Image.h"

#include <span>

namespace render3d {

class SunRasterReader {
public:
    static bool Sniff(std::span<const uint8_t> bytes);
    static Result<Image> Decode(std::span<const uint8_t> bytes);
};

}  // namespace render3d
