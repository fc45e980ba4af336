/*
 * Checks the BMP and Sun raster files written from raw texture pixels against bytes worked out by
 * hand or by formula. Bmp and Ras run a writer into a memory sink and return the file, Headers
 * builds the expected BMP header and Pixels supplies input. A kind is the number of bytes per
 * pixel: 1 and 2 start with a grey value, 3 and 4 with red, green and blue. The formats differ in
 * ways the tests pin down: BMP enlarges narrow textures and keeps the source row order, while
 * raster keeps the size and reverses the rows.
 */
#include <gtest/gtest.h>

#include "picture/TextureWriter.h"
#include "test_images.h"

using namespace picture;
using testimages::BE32;
using testimages::LE16;
using testimages::LE32;

namespace {

// A failed write is recorded but does not stop the test, so the caller goes on with whatever
// reached the sink.
std::string Bmp(int w, int h, int kind, const std::vector<uint8_t>& pixels)
{
    StringSink sink;
    EXPECT_TRUE(WriteTextureBmp(sink, w, h, kind, pixels.data()).ok());
    return sink.Bytes();
}

std::string Ras(int w, int h, int kind, const std::vector<uint8_t>& pixels)
{
    StringSink sink;
    EXPECT_TRUE(WriteTextureRas(sink, w, h, kind, pixels.data()).ok());
    return sink.Bytes();
}

// Takes the size after enlarging, so a 1 x 1 texture is compared with Headers(4, 4). The result is
// 54 bytes long.
std::string Headers(uint32_t w, uint32_t h)
{
    uint32_t stride = (w * 3 + 3) & ~3u;
    std::string s = "BM";
    testimages::PutLE32(s, 54 + stride * h);
    testimages::PutLE32(s, 0);
    testimages::PutLE32(s, 54);
    testimages::PutLE32(s, 40);
    testimages::PutLE32(s, w);
    testimages::PutLE32(s, h);
    testimages::PutLE16(s, 1);
    testimages::PutLE16(s, 24);
    testimages::PutLE32(s, 0);
    testimages::PutLE32(s, stride * h);
    s.append(16, '\0');
    return s;
}

// Neighbouring bytes differ by 3, which exposes swapped components. Values wrap at 256 (byte 85 is
// 0) and repeat only after 256 bytes.
std::vector<uint8_t> Pixels(int w, int h, int kind)
{
    std::vector<uint8_t> p;
    for (int i = 0; i < w * h * kind; ++i)
        p.push_back(uint8_t(i * 3 + 1));
    return p;
}

}  // namespace

TEST(TextureBmp, OnePixelTextureBecomesFourByFour)
{
    std::string f = Bmp(1, 1, 3, {0x11, 0x22, 0x33});
    // The source pixel is red 0x11, green 0x22, blue 0x33 and comes out reversed. Four copies make
    // 12 bytes, so the row needs no padding.
    std::string row = std::string("\x33\x22\x11", 3) + std::string("\x33\x22\x11", 3) + std::string("\x33\x22\x11", 3) +
        std::string("\x33\x22\x11", 3);
    ASSERT_EQ(row.size(), 12u);
    EXPECT_EQ(f, Headers(4, 4) + row + row + row + row);
}

TEST(TextureBmp, FourComponentsWriteTheFirstThreeReversed)
{
    std::vector<uint8_t> p = Pixels(16, 16, 4);
    std::string f = Bmp(16, 16, 4, p);
    ASSERT_EQ(f.size(), 54u + 16 * 48);
    EXPECT_EQ(f.substr(0, 54), Headers(16, 16));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Source pixels are 4 bytes apart and output pixels 3, and source row y lands in file
            // row y. The fourth component is not written.
            size_t src = size_t(y * 16 + x) * 4;
            size_t dst = 54 + size_t(y) * 48 + size_t(x) * 3;
            ASSERT_EQ(uint8_t(f[dst]), p[src + 2]);
            ASSERT_EQ(uint8_t(f[dst + 1]), p[src + 1]);
            ASSERT_EQ(uint8_t(f[dst + 2]), p[src]);
        }
}

TEST(TextureBmp, NarrowTexturesDoubleAndGreyKindsWriteGrey)
{
    // 2 × 1 grey with alpha: 4 × 2 pixels of grey, rows of 12 bytes.
    std::string f = Bmp(2, 1, 2, {0x40, 0xFF, 0x80, 0x00});
    // Each grey is written three times per pixel and each pixel twice, so one source pixel fills 6
    // bytes; the 0xFF and 0x00 alpha bytes leave no trace.
    std::string row = std::string(6, '\x40') + std::string(6, '\x80');
    EXPECT_EQ(f, Headers(4, 2) + row + row);
    // 5 × 1 grey: kept, rows padded to 16 bytes.
    std::string g = Bmp(5, 1, 1, {1, 2, 3, 4, 5});
    // The explicit length keeps the padding zero at the end, which a plain literal would drop.
    EXPECT_EQ(g, Headers(5, 1) + std::string("\1\1\1\2\2\2\3\3\3\4\4\4\5\5\5\0", 16));
}

TEST(TextureBmp, RefusesKindsOutsideOneToFour)
{
    std::vector<uint8_t> p(64, 0);
    for (int kind : {0, 5, -1}) {
        StringSink sink;
        EXPECT_FALSE(WriteTextureBmp(sink, 2, 2, kind, p.data()).ok());
        EXPECT_FALSE(WriteTextureRas(sink, 2, 2, kind, p.data()).ok());
        // A refusal must come before any header byte is written.
        EXPECT_TRUE(sink.Bytes().empty());
    }
    // An empty width is refused even with a valid kind.
    StringSink sink;
    EXPECT_FALSE(WriteTextureBmp(sink, 0, 2, 3, p.data()).ok());
}

TEST(TextureFiles, RefuseTexturesWhoseSizeOverflowsTheHeaderFields)
{
    // The size is refused before a pixel is read, so a small buffer stands in for them.
    std::vector<uint8_t> p(16, 0);
    // The second case is chosen for its wrap: 1431655765 x 3 is 2^32 - 1, and padding makes it
    // 2^32, which 32-bit arithmetic would turn into a stride of 0.
    struct Case {
        int w, h;
        // False where only BMP's enlarging makes the texture too big. As raster, 600000000 rows of
        // 4 bytes are 2.4 GB, which fits the length field, so the writer would go on to read
        // pixels that the small buffer does not have.
        bool rasToo;
    } cases[] = {
        {70000, 70000, true}, // 14.7 GB of rows
        {1431655765, 1, true}, // one row of 4 GiB
        {1, 1100000000, true}, // 4.4 GB of 4-byte raster rows
        {1, 600000000, false}, // enlarged four times: a BMP height past 2^31
        {2, 400000000, false}, // enlarged twice: 9.6 GB of 12-byte BMP rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        StringSink bmp;
        EXPECT_FALSE(WriteTextureBmp(bmp, c.w, c.h, 3, p.data()).ok());
        EXPECT_TRUE(bmp.Bytes().empty());
        if (c.rasToo) {
            StringSink ras;
            EXPECT_FALSE(WriteTextureRas(ras, c.w, c.h, 3, p.data()).ok());
            EXPECT_TRUE(ras.Bytes().empty());
        }
    }
}

TEST(TextureRas, WritesTheLastSourceRowFirst)
{
    std::vector<uint8_t> p = Pixels(12, 100, 3);
    std::string f = Ras(12, 100, 3, p);
    const uint32_t header[8] = {0x59A66A95, 12, 100, 24, 36 * 100, 1, 0, 0};
    ASSERT_EQ(f.size(), 32u + 36 * 100);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(BE32(f, size_t(4 * i)), header[i]);
    for (int row = 0; row < 100; ++row) {
        // File row 0 must hold source row 99.
        int y = 99 - row;
        for (int x = 0; x < 12; ++x) {
            size_t src = size_t(y * 12 + x) * 3;
            size_t dst = 32 + size_t(row) * 36 + size_t(x) * 3;
            ASSERT_EQ(uint8_t(f[dst]), p[src + 2]);
            ASSERT_EQ(uint8_t(f[dst + 2]), p[src]);
        }
    }
}

TEST(TextureRas, EveryKindAndSizeWritesAllRows)
{
    struct Case {
        int w, h, kind;
    } cases[] = {{12, 100, 2}, {5, 2, 1}, {3, 3, 4}, {1, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " kind " << c.kind);
        std::vector<uint8_t> p = Pixels(c.w, c.h, c.kind);
        std::string f = Ras(c.w, c.h, c.kind, p);
        // Raster rows are padded to an even length: 5 pixels give 16 bytes, 3 give 10, 1 gives 4,
        // and 12 stay at 36 without padding.
        uint32_t stride = (uint32_t(c.w) * 3 + 1) & ~1u;
        ASSERT_EQ(f.size(), 32 + size_t(stride) * c.h);
        EXPECT_EQ(BE32(f, 16), stride * uint32_t(c.h));
        // Source rows are width × components bytes apart.
        size_t src = size_t(c.h - 1) * c.w * c.kind;
        uint8_t red = p[src];
        // Kinds 1 and 2 have a single grey, so the blue and red bytes are both the pixel's first
        // byte.
        uint8_t blue = c.kind >= 3 ? p[src + 2] : p[src];
        EXPECT_EQ(uint8_t(f[32]), blue);
        EXPECT_EQ(uint8_t(f[34]), red);
        // Without this check, a row of 12 pixels would have its last colour byte tested as
        // padding.
        if (stride > uint32_t(c.w) * 3) {
            EXPECT_EQ(f[32 + stride - 1], 0);
        }
    }
}
