/*
 * Converts JPEGs encoded in memory to BMP and inspects the resulting bytes. ToBmp connects a
 * memory source and a string sink to JpegToBmp and returns the status along with the output, even
 * after a failure. Good images are checked through header fields, row order and approximate
 * colours; broken ones, derived mainly from one valid file, must fail and leave the output empty.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "picture/JpegConverter.h"
#include "test_images.h"

using namespace picture;
using testimages::LE16;
using testimages::LE32;
using testimages::MakeJpeg;

namespace {

Status ToBmp(const std::string& jpeg, std::string& out)
{
    MemorySource source(jpeg);
    StringSink sink;
    Status s = JpegToBmp(source, sink);
    out = sink.Bytes();
    return s;
}

// Two flat colour halves: red on top, blue at the bottom.
std::vector<uint8_t> Halves(int w, int h)
{
    std::vector<uint8_t> p;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool top = y < h / 2;
            p.push_back(top ? 230 : 20);
            p.push_back(20);
            p.push_back(top ? 20 : 230);
        }
    return p;
}

// JPEG is lossy, so a channel may be off by up to 6. The casts to int also make a failure print a
// number instead of a character.
void ExpectNear(uint8_t got, int want) { EXPECT_LE(std::abs(int(got) - want), 6) << int(got) << " vs " << want; }

}  // namespace

TEST(JpegConverter, WritesBottomUpBlueGreenRedBmp)
{
    // Ten pixels take 30 bytes, which forces row padding, and the rows checked below lie far from
    // the colour change at row 8.
    const int w = 10, h = 16;
    std::string bmp;
    ASSERT_TRUE(ToBmp(MakeJpeg(w, h, 3, Halves(w, h)), bmp).ok());
    uint32_t stride = 32; // 30 bytes rounded up to 4
    ASSERT_EQ(bmp.size(), 54u + stride * h);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(LE32(bmp, 2), bmp.size());
    EXPECT_EQ(LE32(bmp, 10), 54u);
    EXPECT_EQ(LE32(bmp, 14), 40u);
    EXPECT_EQ(LE32(bmp, 18), uint32_t(w));
    EXPECT_EQ(LE32(bmp, 22), uint32_t(h));
    EXPECT_EQ(LE16(bmp, 28), 24);
    EXPECT_EQ(LE32(bmp, 34), stride * h);
    // The first stored row is the bottom one: blue, so its first byte (blue) is high.
    const uint8_t* first = reinterpret_cast<const uint8_t*>(bmp.data()) + 54;
    ExpectNear(first[0], 230);
    ExpectNear(first[1], 20);
    ExpectNear(first[2], 20);
    const uint8_t* last = first + size_t(stride) * (h - 1);
    ExpectNear(last[0], 20);
    ExpectNear(last[2], 230);
    EXPECT_EQ(first[30], 0);
    EXPECT_EQ(first[31], 0);
}

TEST(JpegConverter, GreyJpegsBecomeGreyPixels)
{
    std::vector<uint8_t> grey(8 * 8, 77);
    std::string bmp;
    ASSERT_TRUE(ToBmp(MakeJpeg(8, 8, 1, grey), bmp).ok());
    // Rows of 8 × 3 = 24 bytes are already a multiple of 4 and get no padding.
    ASSERT_EQ(bmp.size(), 54u + 24 * 8);
    for (int i = 0; i < 3; ++i)
        ExpectNear(uint8_t(bmp[54 + i]), 77);
}

TEST(JpegConverter, SkipsCommentMarkers)
{
    std::string bmp;
    EXPECT_TRUE(ToBmp(MakeJpeg(8, 8, 3, Halves(8, 8), 90, "made by a test"), bmp).ok());
}

TEST(JpegConverter, RefusesBrokenFilesWithoutOutput)
{
    std::string jpeg = MakeJpeg(32, 32, 3, Halves(32, 32), 90, "comment");
    std::vector<std::pair<const char*, std::string>> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"not a JPEG", "GIF89a............"});
    cases.push_back({"truncated", jpeg.substr(0, jpeg.size() / 2)});
    cases.push_back({"header only", jpeg.substr(0, 200)});
    // The comment marker FF FE with a length field of 1.
    std::string shortComment = jpeg;
    size_t com = shortComment.find("\xFF\xFE");
    ASSERT_NE(com, std::string::npos);
    // The big-endian length after the marker counts its own two bytes, so 2 is the smallest valid
    // value.
    shortComment[com + 2] = 0;
    shortComment[com + 3] = 1;
    cases.push_back({"comment shorter than its length field", shortComment});
    // A frame header announcing 20000 rows.
    std::string tall = jpeg;
    size_t sof = tall.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    // Two length bytes and one precision byte follow the marker, which puts the height at offsets
    // 5 and 6, high byte first: 20000 is 4E 20.
    tall[sof + 5] = char(20000 >> 8);
    tall[sof + 6] = char(20000 & 0xFF);
    cases.push_back({"20000 rows", tall});
    for (auto& [name, bytes] : cases) {
        std::string bmp;
        EXPECT_FALSE(ToBmp(bytes, bmp).ok()) << name;
        EXPECT_TRUE(bmp.empty()) << name;
    }
}
