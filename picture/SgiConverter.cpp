/*
 * Turns an opened SGI image into a 24-bit Sun raster or BMP file, one row at a time. Each entry
 * point writes its format's header and then hands over to Convert, which needs only the row stride
 * and row order to serve both. Since the header goes out first, the sink may already hold output
 * when an error is returned.
 */
#include "picture/SgiConverter.h"

#include <vector>

#include "kit/QuelmConverterSettings.h"
#include "picture/PackedDib.h"
#include "picture/SunRaster.h"

namespace picture {

namespace {

enum class Order { TopFirst, BottomFirst };

Status Convert(const SgiImage& image, ByteSink& sink, size_t stride, Order order)
{
    uint32_t width = image.XSize();
    uint32_t height = image.YSize();
    bool grey = image.ZSize() < 3;
    // The product is taken in 64 bits because two 16-bit sides could give over 12 billion bytes,
    // which would wrap in 32.
    if (uint64_t(stride) * height > QuelmConverterSettings::PictureLimit())
        return Error("SGI: picture larger than the picture limit");
    std::vector<uint16_t> red(width), green(width), blue(width);
    // Bytes past 3 * width are zeroed here and not written again, so the padding is zero in each
    // row. A width of 3 fills 9 bytes of a 10-byte raster row or a 12-byte BMP row.
    std::vector<uint8_t> row(stride, 0);
    for (uint32_t i = 0; i < height; ++i) {
        // SGI row 0 is the bottom one. With a height of 3, TopFirst reads rows 2, 1, 0 and
        // BottomFirst reads 0, 1, 2.
        uint32_t y = order == Order::TopFirst ? height - 1 - i : i;
        Status r = image.ReadRow(y, 0, red.data());
        if (!r)
            return r;
        if (!grey) {
            Status g = image.ReadRow(y, 1, green.data());
            if (!g)
                return g;
            Status b = image.ReadRow(y, 2, blue.data());
            if (!b)
                return b;
        }
        const uint16_t* gs = grey ? red.data() : green.data();
        const uint16_t* bs = grey ? red.data() : blue.data();
        for (uint32_t x = 0; x < width; ++x) {
            row[3 * size_t(x)] = uint8_t(bs[x]);
            row[3 * size_t(x) + 1] = uint8_t(gs[x]);
            row[3 * size_t(x) + 2] = uint8_t(red[x]);
        }
        if (!sink.Write(row.data(), stride))
            return Error("SGI: output could not be written");
    }
    return Success();
}

}  // namespace

Status SgiToSunRaster(const SgiImage& image, ByteSink& sink)
{
    if (!sink.Write(SunRasterHeader(image.XSize(), image.YSize())))
        return Error("SGI: output could not be written");
    return Convert(image, sink, size_t(SunRasterStride(image.XSize())), Order::TopFirst);
}

Status SgiToBmp(const SgiImage& image, ByteSink& sink)
{
    uint32_t width = image.XSize();
    uint32_t height = image.YSize();
    uint32_t stride = uint32_t(DibStride(24, width));
    if (!sink.Write(Bmp24Headers(width, height)))
        return Error("SGI: output could not be written");
    return Convert(image, sink, stride, Order::BottomFirst);
}

}  // namespace picture
