/*
 * Writes in-memory textures as 24-bit BMP or Sun raster files. Both writers follow one path: Check
 * refuses bad arguments, FitsSizeFields refuses sizes the format cannot record, then the header
 * and the rows go to the sink through one reused row buffer. Source rows are tightly packed and
 * start at the bottom, so the BMP writer walks them forwards and the raster writer backwards.
 */
#include "picture/TextureWriter.h"

#include <cstdint>
#include <vector>

#include "picture/PackedDib.h"
#include "picture/SunRaster.h"

namespace picture {

// One source pixel as blue, green, red.
static void ToBgr(const uint8_t* pixel, int components, uint8_t* out)
{
    // With one or two components the first is grey and fills all three bytes. A second or fourth
    // component is dropped.
    if (components < 3) {
        out[0] = out[1] = out[2] = pixel[0];
        return;
    }
    out[0] = pixel[2];
    out[1] = pixel[1];
    out[2] = pixel[0];
}

static Status Check(int width, int height, int components, const uint8_t* pixels)
{
    if (components < 1 || components > 4)
        return Error("texture: component count outside 1 to 4");
    if (width <= 0 || height <= 0 || !pixels)
        return Error("texture: empty image");
    return Success();
}

// Both formats keep their sizes in 32-bit fields (the BMP height a signed one); a texture
// whose file could not say its own size is refused before anything is written.
static bool FitsSizeFields(uint64_t headerSize, uint64_t stride, uint64_t height)
{
    // Testing the height first keeps the product in range: below 2^31 rows of at most about 3 *
    // 2^31 bytes stay under 2^64.
    return height <= INT32_MAX && headerSize + stride * height <= UINT32_MAX;
}

Status WriteTextureBmp(ByteSink& sink, int width, int height, int components, const uint8_t* pixels)
{
    Status valid = Check(width, height, components, pixels);
    if (!valid)
        return valid;
    // Widths 1, 2 and 3 become 4, 4 and 6. The height grows by the same factor, so 1 by 5 is
    // written as 4 by 20.
    uint32_t scale = width == 1 ? 4 : width <= 3 ? 2 : 1;
    uint32_t w = uint32_t(width) * scale;
    // Kept in 64 bits until the size check has passed, since four times a large height does not
    // fit in 32.
    uint64_t scaledHeight = uint64_t(height) * scale;
    if (!FitsSizeFields(kBmpFileHeaderSize + kBmpInfoHeaderSize, DibStride(24, w), scaledHeight))
        return Error("texture: too large for a BMP file");
    uint32_t h = uint32_t(scaledHeight);
    uint32_t stride = uint32_t(DibStride(24, w));

    if (!sink.Write(Bmp24Headers(w, h)))
        return Error("texture: write failed");

    std::vector<uint8_t> row(stride, 0);
    size_t sourceStride = size_t(width) * components;
    for (int y = 0; y < height; ++y) {
        const uint8_t* source = pixels + sourceStride * y;
        for (int x = 0; x < width; ++x) {
            uint8_t bgr[3];
            ToBgr(source + size_t(x) * components, components, bgr);
            for (uint32_t k = 0; k < scale; ++k) {
                // At scale 2, source pixel 1 fills output pixels 2 and 3, which are bytes 6 to 11
                // of the row.
                uint8_t* out = &row[3 * (size_t(x) * scale + k)];
                out[0] = bgr[0];
                out[1] = bgr[1];
                out[2] = bgr[2];
            }
        }
        // Repeating the finished row scale times completes the square blocks.
        for (uint32_t k = 0; k < scale; ++k)
            if (!sink.Write(row.data(), stride))
                return Error("texture: write failed");
    }
    return Success();
}

Status WriteTextureRas(ByteSink& sink, int width, int height, int components, const uint8_t* pixels)
{
    Status valid = Check(width, height, components, pixels);
    if (!valid)
        return valid;
    uint32_t w = uint32_t(width);
    if (!FitsSizeFields(kSunRasterHeaderSize, SunRasterStride(w), uint64_t(height)))
        return Error("texture: too large for a Sun raster file");
    size_t stride = size_t(SunRasterStride(w));
    if (!sink.Write(SunRasterHeader(w, uint32_t(height))))
        return Error("texture: write failed");
    // An odd width leaves the last byte at this zero: 5 pixels use 15 of 16 bytes.
    std::vector<uint8_t> row(stride, 0);
    size_t sourceStride = size_t(width) * components;
    for (int y = height - 1; y >= 0; --y) {
        const uint8_t* source = pixels + sourceStride * y;
        for (uint32_t x = 0; x < w; ++x)
            ToBgr(source + size_t(x) * components, components, &row[3 * size_t(x)]);
        if (!sink.Write(row.data(), stride))
            return Error("texture: write failed");
    }
    return Success();
}

}  // namespace picture
