/*
 * Round trips for reading SGI pictures and converting them to Sun raster and BMP. MakeSamples
 * invents the sample values, MakeSgi encodes them as file bytes, Open parses those bytes in
 * memory, and a test then reads rows or converts the image and compares with the same samples. The
 * refusal tests damage a well-formed file by a few bytes, so their offsets depend on the exact
 * layout MakeSgi writes. Rows count from the bottom in the samples, which decides the row order
 * expected of each output format.
 */
#include <gtest/gtest.h>

#include "picture/SgiConverter.h"
#include "picture/SgiImage.h"
#include "test_images.h"

using namespace picture;
using testimages::BE32;
using testimages::LE32;
using testimages::MakeSgi;

namespace {

using Samples = std::vector<std::vector<std::vector<uint16_t>>>;

// Indexed s[channel][row][column]. The value encodes its own position, so a mixed-up channel, row
// or column shows in the comparison: channel 2, row 1, column 3 gives 133. Values above 255 lose
// their upper bits when written as one byte, so larger pictures need masking or must stay small.
Samples MakeSamples(int x, int y, int z, int bpc)
{
    Samples s(size_t(z), std::vector<std::vector<uint16_t>>(size_t(y), std::vector<uint16_t>(size_t(x), 0)));
    for (int c = 0; c < z; ++c)
        for (int row = 0; row < y; ++row)
            for (int col = 0; col < x; ++col) {
                uint16_t v = uint16_t(c * 60 + row * 10 + col);
                // With two bytes per sample the position goes in the high byte and 0x5A in the low
                // one, so a reader that returned the wrong half would fail.
                s[c][row][col] = bpc == 1 ? v : uint16_t(v << 8 | 0x5A);
            }
    return s;
}

// The source is a local that ends with this call, while the tests read rows from the returned
// image afterwards; they rely on the image not needing its source after opening.
Result<SgiImage> Open(const std::string& file)
{
    MemorySource source(file);
    return SgiImage::Open(source);
}

}  // namespace

TEST(SgiImage, ReadsVerbatimAndRleRowsOfEveryKind)
{
    // The largest value here is channel 3, row 2, column 4, which is 204, so the plain formula
    // fits a byte in every case.
    struct Case {
        int z, bpc;
        bool rle;
    } cases[] = {{1, 1, false}, {3, 1, false}, {4, 1, true}, {3, 1, true}, {1, 2, true}, {3, 2, false}, {2, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " channels, " << c.bpc << " bytes, rle " << c.rle);
        const int x = 5, y = 3;
        Samples samples = MakeSamples(x, y, c.z, c.bpc);
        Result<SgiImage> image = Open(MakeSgi(x, y, c.z, c.bpc, c.rle, samples));
        ASSERT_TRUE(image.ok()) << image.error();
        EXPECT_EQ(image.value().XSize(), x);
        EXPECT_EQ(image.value().YSize(), y);
        EXPECT_EQ(image.value().ZSize(), c.z);
        std::vector<uint16_t> row(x);
        for (int ch = 0; ch < c.z; ++ch)
            for (int r = 0; r < y; ++r) {
                ASSERT_TRUE(image.value().ReadRow(uint32_t(r), uint32_t(ch), row.data()).ok());
                for (int col = 0; col < x; ++col) // 16-bit samples give their high byte
                    EXPECT_EQ(row[col], uint16_t(ch * 60 + r * 10 + col));
            }
    }
}

TEST(SgiImage, HandlesRowsWiderThanTheOldFixedBuffers)
{
    // Each RLE row carries 2999 literal samples, which MakeSgi splits into 23 runs of 127 and one
    // of 78, so many runs must join into one row.
    const int x = 3000, y = 2;
    Samples samples = MakeSamples(x, y, 3, 1);
    // Columns pass 255 here; column 300 of the first row becomes 44.
    for (auto& ch : samples)
        for (auto& r : ch)
            for (auto& v : r)
                v &= 0xFF;
    Result<SgiImage> image = Open(MakeSgi(x, y, 3, 1, true, samples));
    ASSERT_TRUE(image.ok()) << image.error();
    StringSink sink;
    ASSERT_TRUE(SgiToSunRaster(image.value(), sink).ok());
    // A row is 3000 pixels of 3 bytes, already an even 9000, so no padding is added after the
    // 32-byte header.
    EXPECT_EQ(sink.Bytes().size(), 32u + 9000 * 2);
}

TEST(SgiImage, RefusesLyingOrTruncatedFiles)
{
    // The verbatim file is 512 + 48 = 560 bytes. The RLE file has 12 rows of 7 bytes after 96
    // bytes of tables, so its data starts at 608 and it ends at 692.
    Samples samples = MakeSamples(4, 4, 3, 1);
    std::string verbatim = MakeSgi(4, 4, 3, 1, false, samples);
    std::string rle = MakeSgi(4, 4, 3, 1, true, samples);
    std::vector<std::pair<const char*, std::string>> cases;
    cases.push_back({"short header", verbatim.substr(0, 511)});
    cases.push_back({"truncated verbatim data", verbatim.substr(0, verbatim.size() - 1)});
    cases.push_back({"truncated RLE tables", rle.substr(0, 512 + 8 * 12 - 1)});
    // The last row starts at 685 with length 7, so losing one byte puts its end just past the
    // file.
    cases.push_back({"truncated RLE data", rle.substr(0, rle.size() - 1)});
    std::string magic = verbatim;
    magic[1] = 0;
    cases.push_back({"magic", magic});
    std::string storage = verbatim;
    storage[2] = 2;
    cases.push_back({"storage", storage});
    std::string bpc = verbatim;
    bpc[3] = 3;
    cases.push_back({"bytes per channel", bpc});
    std::string channels = verbatim;
    channels[11] = 5;
    cases.push_back({"five channels", channels});
    std::string huge = verbatim;
    // This is the high byte of the width, which turns 4 into 0x7F04 = 32516, far more data than
    // the file holds.
    huge[6] = char(0x7F);
    cases.push_back({"huge width", huge});
    std::string startBelowHeader = rle;
    // The first entry of the start table, at 512, becomes offset 0.
    startBelowHeader[512] = startBelowHeader[513] = startBelowHeader[514] = startBelowHeader[515] = 0;
    cases.push_back({"RLE row inside the header", startBelowHeader});
    std::string lengthPast = rle;
    // The 12 start offsets take 48 bytes, so this is the high byte of the first row's length.
    lengthPast[512 + 48] = char(0x7F);
    cases.push_back({"RLE row past the end", lengthPast});
    for (auto& [name, file] : cases)
        EXPECT_FALSE(Open(file).ok()) << name;
}

TEST(SgiImage, RefusesRunsLongerThanTheRow)
{
    Samples samples = MakeSamples(4, 1, 1, 1);
    std::string rle = MakeSgi(4, 1, 1, 1, true, samples);
    // The first run is a literal of 3; claim 7 instead (its bytes are still in the file).
    size_t at = BE32(rle, 512);
    // The start table gives 520 for the only row, and the byte there was 0x83. The tables stay
    // intact, so the file still opens and the bad run is met only by ReadRow.
    rle[at] = char(0x87);
    Result<SgiImage> image = Open(rle);
    ASSERT_TRUE(image.ok());
    std::vector<uint16_t> row(4);
    EXPECT_FALSE(image.value().ReadRow(0, 0, row.data()).ok());
}

TEST(SgiConverter, WritesSunRasterTopRowFirstInBlueGreenRed)
{
    Samples samples = MakeSamples(5, 3, 3, 1);
    Result<SgiImage> image = Open(MakeSgi(5, 3, 3, 1, true, samples));
    ASSERT_TRUE(image.ok());
    StringSink sink;
    ASSERT_TRUE(SgiToSunRaster(image.value(), sink).ok());
    const std::string& r = sink.Bytes();
    // Five pixels take 15 bytes and are padded to an even 16, so the length field is 48.
    const uint32_t header[8] = {0x59A66A95, 5, 3, 24, 16 * 3, 1, 0, 0};
    ASSERT_EQ(r.size(), 32u + 16 * 3);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(BE32(r, size_t(4 * i)), header[i]) << i;
    for (int row = 0; row < 3; ++row) {
        // The raster's first row is the picture's top, which is SGI row 2. Its second pixel starts
        // at byte 35 with blue = 120 + 20 + 1 = 141.
        int sgiRow = 2 - row;
        for (int x = 0; x < 5; ++x) {
            size_t at = 32 + size_t(row) * 16 + size_t(x) * 3;
            EXPECT_EQ(uint8_t(r[at]), samples[2][sgiRow][x]);
            EXPECT_EQ(uint8_t(r[at + 1]), samples[1][sgiRow][x]);
            EXPECT_EQ(uint8_t(r[at + 2]), samples[0][sgiRow][x]);
        }
        EXPECT_EQ(r[32 + size_t(row) * 16 + 15], 0);
    }
}

TEST(SgiConverter, OneChannelGivesGreyPixels)
{
    Samples samples = MakeSamples(4, 2, 1, 1);
    Result<SgiImage> image = Open(MakeSgi(4, 2, 1, 1, false, samples));
    ASSERT_TRUE(image.ok());
    StringSink sink;
    ASSERT_TRUE(SgiToSunRaster(image.value(), sink).ok());
    const std::string& r = sink.Bytes();
    // Only the first output row is checked; it comes from SGI row 1, so the greys are 10 to 13.
    for (int x = 0; x < 4; ++x) {
        size_t at = 32 + size_t(x) * 3;
        EXPECT_EQ(uint8_t(r[at]), samples[0][1][x]);
        EXPECT_EQ(r[at], r[at + 1]);
        EXPECT_EQ(r[at], r[at + 2]);
    }
}

TEST(SgiConverter, WritesBmpBottomRowFirstWithoutFiller)
{
    Samples samples = MakeSamples(3, 2, 3, 1);
    Result<SgiImage> image = Open(MakeSgi(3, 2, 3, 1, false, samples));
    ASSERT_TRUE(image.ok());
    StringSink sink;
    ASSERT_TRUE(SgiToBmp(image.value(), sink).ok());
    const std::string& b = sink.Bytes();
    // Three pixels take 9 bytes and are padded to 12, giving 78 bytes in all.
    ASSERT_EQ(b.size(), 54u + 2 * 12);
    EXPECT_EQ(LE32(b, 2), b.size());
    EXPECT_EQ(LE32(b, 10), 54u);
    // BMP and SGI both store the bottom row first.
    EXPECT_EQ(uint8_t(b[54]), samples[2][0][0]);
    EXPECT_EQ(uint8_t(b[56]), samples[0][0][0]);
    EXPECT_EQ(uint8_t(b[54 + 12]), samples[2][1][0]);
    EXPECT_EQ(b[54 + 9], 0);
}
