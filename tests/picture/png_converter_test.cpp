/*
 * Converts PNGs built in memory to Sun raster and to BMP and checks the bytes. ToRas and ToBmp
 * each connect a memory source and a string sink to one converter and return its status with
 * whatever was written. Both formats store blue, green, red, but the raster runs top down with
 * rows padded to 2 bytes, and the BMP runs bottom up with rows padded to 4. The last test changes
 * a limit shared by the whole process and must restore it for tests that run later.
 */
#include <gtest/gtest.h>

#include "kit/QuelmConverterSettings.h"
#include "picture/GzipInflater.h"
#include "picture/PngConverter.h"
#include "test_images.h"

using namespace picture;
using testimages::BE32;
using testimages::LE32;
using testimages::MakePng;
using testimages::PngSpec;

namespace {

Status ToRas(const std::string& png, std::string& out)
{
    MemorySource source(png);
    StringSink sink;
    Status s = PngToSunRaster(source, sink);
    out = sink.Bytes();
    return s;
}

Status ToBmp(const std::string& png, std::string& out)
{
    MemorySource source(png);
    StringSink sink;
    Status s = PngToBmp(source, sink);
    out = sink.Bytes();
    return s;
}

// Each channel depends on the coordinates, so swapped channels, rows or columns show up as wrong
// bytes. Pixel (4, 2) is 14, 102, 206. In the 40-pixel-wide images blue passes 255 and wraps,
// which does not matter because those tests compare no pixels.
PngSpec Rgb(uint32_t w, uint32_t h, bool interlaced = false)
{
    PngSpec spec;
    spec.width = w;
    spec.height = h;
    spec.interlaced = interlaced;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            spec.rows.push_back(uint8_t(10 + x));
            spec.rows.push_back(uint8_t(100 + y));
            spec.rows.push_back(uint8_t(200 + x + y));
        }
    return spec;
}

// A plain char may be signed, and a byte such as 200 would then compare as negative.
uint8_t At(const std::string& s, size_t i) { return uint8_t(s[i]); }

}  // namespace

TEST(PngConverter, WritesSunRasterHeaderAndBlueGreenRedRows)
{
    // Interlacing changes only the order of the pixels inside the PNG, so both forms must give the
    // same output.
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        std::string ras;
        ASSERT_TRUE(ToRas(MakePng(Rgb(5, 3, interlaced)), ras).ok());
        // 5 pixels give 15 bytes and one padding byte.
        const uint32_t header[8] = {0x59A66A95, 5, 3, 24, 48, 1, 0, 0};
        // The big-endian header words are magic, width, height, depth, data length (3 rows of 16
        // bytes), type, colour map type and colour map length.
        ASSERT_EQ(ras.size(), 32u + 48);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(BE32(ras, size_t(4 * i)), header[i]) << i;
        for (uint32_t y = 0; y < 3; ++y) {
            for (uint32_t x = 0; x < 5; ++x) {
                size_t at = 32 + y * 16 + x * 3;
                EXPECT_EQ(At(ras, at), 200 + x + y);
                EXPECT_EQ(At(ras, at + 1), 100 + y);
                EXPECT_EQ(At(ras, at + 2), 10 + x);
            }
            EXPECT_EQ(At(ras, 32 + y * 16 + 15), 0);
        }
    }
}

TEST(PngConverter, BlendsAlphaOverWhiteAndGivesTransparentPixelsTheBackground)
{
    PngSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    // Three pixels as red, green, blue, alpha, with alpha at 0, 255 and 128.
    spec.rows = {10, 20, 30, 0, 10, 20, 30, 255, 0, 100, 200, 128};
    std::string ras;
    ASSERT_TRUE(ToRas(MakePng(spec), ras).ok());
    // Three pixels take 9 bytes, padded to 10.
    ASSERT_EQ(ras.size(), 32u + 10);
    // Fully transparent without a background chunk: black.
    EXPECT_EQ(At(ras, 32), 0);
    EXPECT_EQ(At(ras, 33), 0);
    EXPECT_EQ(At(ras, 34), 0);
    // Fully opaque keeps its colour.
    EXPECT_EQ(At(ras, 35), 30);
    EXPECT_EQ(At(ras, 36), 20);
    EXPECT_EQ(At(ras, 37), 10);
    // Half: s × a + 255 × (1 − a), truncated.
    EXPECT_EQ(At(ras, 38), (200 * 128 + 255 * 127) / 255);
    EXPECT_EQ(At(ras, 39), (100 * 128 + 255 * 127) / 255);
    EXPECT_EQ(At(ras, 40), 127);

    spec.background = true;
    spec.backgroundColor.red = 1;
    spec.backgroundColor.green = 2;
    spec.backgroundColor.blue = 3;
    ASSERT_TRUE(ToRas(MakePng(spec), ras).ok());
    // The background 1, 2, 3 replaces the black in the pixel with alpha 0, stored in reverse
    // order.
    EXPECT_EQ(At(ras, 32), 3);
    EXPECT_EQ(At(ras, 33), 2);
    EXPECT_EQ(At(ras, 34), 1);
}

TEST(PngConverter, ConvertsGreyPaletteAndSixteenBitImages)
{
    PngSpec grey;
    grey.width = 2;
    grey.height = 1;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {7, 250};
    std::string ras;
    ASSERT_TRUE(ToRas(MakePng(grey), ras).ok());
    // Each grey value is repeated for all three channels; 250 is FA.
    EXPECT_EQ(std::string(ras.substr(32, 6)), std::string("\x07\x07\x07\xFA\xFA\xFA", 6));

    PngSpec palette;
    palette.width = 2;
    palette.height = 1;
    palette.colorType = PNG_COLOR_TYPE_PALETTE;
    palette.bitDepth = 1;
    palette.palette = {{255, 0, 0}, {0, 0, 255}};
    // The two 1-bit pixels are the top bits of 0100 0000: index 0, red, then index 1, blue.
    palette.rows = {0x40};
    ASSERT_TRUE(ToRas(MakePng(palette), ras).ok());
    EXPECT_EQ(std::string(ras.substr(32, 6)), std::string("\x00\x00\xFF\xFF\x00\x00", 6));

    PngSpec deep = Rgb(1, 1);
    deep.bitDepth = 16;
    // Samples are 16 bits, high byte first, and the high bytes 12, 56 and 9A are what remains.
    deep.rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    ASSERT_TRUE(ToRas(MakePng(deep), ras).ok());
    EXPECT_EQ(std::string(ras.substr(32, 3)), std::string("\x9A\x56\x12", 3));
}

TEST(PngConverter, WritesBottomUpBlueGreenRedBmp)
{
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        std::string bmp;
        ASSERT_TRUE(ToBmp(MakePng(Rgb(5, 3, interlaced)), bmp).ok());
        ASSERT_EQ(bmp.size(), 54u + 3 * 16);
        EXPECT_EQ(bmp.substr(0, 2), "BM");
        EXPECT_EQ(LE32(bmp, 2), bmp.size());
        EXPECT_EQ(LE32(bmp, 10), 54u);
        EXPECT_EQ(LE32(bmp, 18), 5u);
        EXPECT_EQ(LE32(bmp, 22), 3u);
        for (uint32_t row = 0; row < 3; ++row) {
            uint32_t y = 2 - row; // the bottom row comes first
            size_t at = 54 + row * 16;
            EXPECT_EQ(At(bmp, at), 200 + y);
            EXPECT_EQ(At(bmp, at + 1), 100 + y);
            EXPECT_EQ(At(bmp, at + 2), 10);
            EXPECT_EQ(At(bmp, at + 15), 0);
        }
    }
    PngSpec grey;
    grey.width = 1;
    grey.height = 1;
    grey.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    // Grey 99 with alpha 3. The BMP keeps 99 (63 hex) unblended, while blending over white as the
    // raster does would give 253.
    grey.rows = {99, 3};
    std::string bmp;
    ASSERT_TRUE(ToBmp(MakePng(grey), bmp).ok());
    EXPECT_EQ(bmp.substr(54, 4), std::string("\x63\x63\x63\x00", 4));
}

TEST(PngConverter, RefusesTruncatedAndHugeImages)
{
    std::string png = MakePng(Rgb(40, 40));
    std::string out;
    // Only the status is checked here; empty output is required for the next input, which ends
    // before the header is complete.
    EXPECT_FALSE(ToRas(png.substr(0, png.size() / 2), out).ok());
    // Eight signature bytes, four of length, four of chunk type and four of width make 20, so the
    // height is missing.
    EXPECT_FALSE(ToRas(png.substr(0, 20), out).ok());
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ToBmp(png.substr(0, png.size() / 2), out).ok());
    EXPECT_FALSE(ToRas("not a png at all", out).ok());
    EXPECT_TRUE(out.empty());

    // An image header announcing 20000 × 2 with a correct CRC.
    PngSpec wide;
    wide.width = 20000;
    wide.height = 2;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    wide.rows.assign(40000, 5);
    std::string big = MakePng(wide);
    ASSERT_FALSE(big.empty());
    EXPECT_FALSE(ToRas(big, out).ok());
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(ToBmp(big, out).ok());
}

TEST(PngConverter, PicturesPastThePictureLimitAreRefused)
{
    // 40 x 30 RGB: a BMP of 120-byte rows (3,600 bytes of pixels), a raster of 120-byte rows,
    // an interlaced image held whole at 3,600 bytes.
    struct Limit {
        // 3599 is one byte short of the picture and 3600 fits it exactly, so the limit itself is
        // still allowed.
        uint64_t bytes;
        bool ok;
    } limits[] = {{3599, false}, {3600, true}};
    for (bool interlaced : {false, true})
        for (const Limit& limit : limits) {
            SCOPED_TRACE(testing::Message() << "interlaced " << interlaced << ", limit " << limit.bytes);
            QuelmConverterSettings::SetGzipOutputLimit(limit.bytes);
            std::string png = MakePng(Rgb(40, 30, interlaced)), out;
            EXPECT_EQ(ToBmp(png, out).ok(), limit.ok);
            EXPECT_EQ(ToRas(png, out).ok(), limit.ok);
        }
    // The checks in the loop are EXPECT, not ASSERT, so a failed one does not return early and
    // skip this reset.
    QuelmConverterSettings::SetGzipOutputLimit(picture::kDefaultGzipOutputLimit);
}
