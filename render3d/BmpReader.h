// Reader of Windows BMP files (BITMAPFILEHEADER, then a BITMAPINFOHEADER or BITMAPCOREHEADER):
// 1, 4, 8, 24 and 32 bits per pixel, uncompressed, rows bottom-up (or top-down for a
// negative height), each padded to 4 bytes.
#pragma once

#include "render3d/Image.h"

#include <span>

namespace render3d {

class BmpReader {
public:
    static bool Sniff(std::span<const uint8_t> bytes);
    static Result<Image> Decode(std::span<const uint8_t> bytes);
};

}  // namespace render3d
