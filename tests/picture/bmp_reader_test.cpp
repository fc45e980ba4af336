/*
 * Checks the BMP reader and writer on files built in memory. A BmpSpec describes a small file that
 * is valid by default, MakeBmp turns it into bytes, and Read passes those bytes to ReadBmp, so a
 * test states just the fields it bends. Good files are compared with the packed DIB that comes
 * back, and bad ones must give a failed Result. One test reads through a source that samples the
 * heap, which bounds what an overstated header can make the reader allocate. The writer is checked
 * on its bytes and by a round trip through the reader.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include "picture/PackedDib.h"
#include "test_images.h"

using namespace picture;
using testimages::LE16;
using testimages::LE32;
using testimages::PutLE16;
using testimages::PutLE32;

namespace {

struct BmpSpec {
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bits = 24;
    uint32_t colours = 0; // colours-used field
    uint32_t headerSize = 40;
    uint32_t compression = 0;
    int32_t sizeDelta = 0; // added to the true file size field
    int32_t offsetDelta = 0; // added to the true pixel offset
    size_t cut = 0; // bytes removed from the end
};

// A stated colour count is passed on as it is, so 17 colours at 4 bits really yields 17 entries.
// Otherwise depths up to 8 get a full table and deeper ones none.
uint32_t TableEntries(const BmpSpec& s)
{
    if (s.colours)
        return s.colours;
    return s.bits <= 8 ? 1u << s.bits : 0;
}

std::string MakeBmp(const BmpSpec& s)
{
    uint32_t entries = TableEntries(s);
    // With the default 3 x 2 at 24 bits the stride is (72 + 31) / 32 * 4 = 12, the offset 54 and
    // the size 78. Negative sizes are laid out by their absolute value, so such files still carry
    // their full pixel data.
    uint32_t stride = (uint32_t(s.bits) * uint32_t(s.width < 0 ? -s.width : s.width) + 31) / 32 * 4;
    uint32_t rows = uint32_t(s.height < 0 ? -s.height : s.height);
    uint32_t offset = 14 + s.headerSize + 4 * entries;
    uint32_t size = offset + stride * rows;
    std::string f = "BM";
    PutLE32(f, uint32_t(int64_t(size) + s.sizeDelta));
    PutLE32(f, 0);
    PutLE32(f, uint32_t(int64_t(offset) + s.offsetDelta));
    PutLE32(f, s.headerSize);
    PutLE32(f, uint32_t(s.width));
    PutLE32(f, uint32_t(s.height));
    PutLE16(f, 1);
    PutLE16(f, s.bits);
    PutLE32(f, s.compression);
    PutLE32(f, stride * rows);
    PutLE32(f, 2835);
    PutLE32(f, 2835);
    PutLE32(f, s.colours);
    PutLE32(f, 0);
    // Fits the 40 header bytes just written to the requested size: 124 appends zeros, while 12
    // cuts the later fields off.
    f.resize(14 + s.headerSize, '\0');
    for (uint32_t i = 0; i < entries; ++i)
        PutLE32(f, 0x00010203u * i);
    // Row y starts with the byte 16 * y, which lets a test recognise a row by its first byte.
    for (uint32_t y = 0; y < rows; ++y)
        for (uint32_t x = 0; x < stride; ++x)
            f.push_back(char(y * 16 + x));
    // The minimum keeps a cut longer than the file from wrapping the unsigned size.
    f.resize(f.size() - std::min(s.cut, f.size()));
    return f;
}

void PutLE32At(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + size_t(i)] = char(v >> (8 * i));
}

Result<PackedDib> Read(const std::string& bytes)
{
    MemorySource source(bytes);
    return ReadBmp(source);
}

}  // namespace

TEST(BmpReader, ReadsHeaderTableAndRows)
{
    // At 3 pixels wide these depths give strides of 4, 4, 4, 8, 12 and 12, so rows with and
    // without padding are both covered.
    for (uint16_t bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        BmpSpec spec;
        spec.bits = bits;
        std::string file = MakeBmp(spec);
        Result<PackedDib> dib = Read(file);
        ASSERT_TRUE(dib.ok()) << dib.error();
        // The packed DIB is the file without its 14-byte header.
        EXPECT_EQ(std::string(dib.value().Bytes().begin(), dib.value().Bytes().end()), file.substr(14));
        EXPECT_EQ(dib.value().Stride(), (uint32_t(bits) * 3 + 31) / 32 * 4);
    }
}

TEST(BmpReader, ColourCountFollowsColoursUsedField)
{
    BmpSpec spec;
    spec.bits = 4;
    Result<PackedDib> full = Read(MakeBmp(spec));
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.value().ColorCount(), 16u);
    spec.colours = 5;
    Result<PackedDib> five = Read(MakeBmp(spec));
    ASSERT_TRUE(five.ok());
    EXPECT_EQ(five.value().ColorCount(), 5u);
    // Five entries take 20 bytes, and a row of three 4-bit pixels is padded to 4.
    EXPECT_EQ(five.value().Bytes().size(), 40u + 20 + 2 * 4);
}

TEST(BmpReader, TurnsTopDownRowsBottomUp)
{
    BmpSpec spec;
    // A negative height marks rows stored from the top down. MakeBmp keeps the sign in the field
    // and writes two rows, starting with 0 and 16.
    spec.height = -2;
    std::string file = MakeBmp(spec);
    Result<PackedDib> dib = Read(file);
    ASSERT_TRUE(dib.ok()) << dib.error();
    EXPECT_EQ(dib.value().Height(), 2u);
    const uint8_t* bits = dib.value().Bits();
    // The file's first row (the top) becomes the DIB's last.
    EXPECT_EQ(bits[0], 16);
    EXPECT_EQ(bits[12], 0);

    // An odd count keeps its middle row in place.
    spec.height = -3;
    Result<PackedDib> three = Read(MakeBmp(spec));
    ASSERT_TRUE(three.ok()) << three.error();
    const uint8_t* rows = three.value().Bits();
    // The file's rows start with 0, 16 and 32, and the stride is 12, so the flipped order shows at
    // bytes 0, 12 and 24.
    EXPECT_EQ(rows[0], 32);
    EXPECT_EQ(rows[12], 16);
    EXPECT_EQ(rows[24], 0);
}

TEST(BmpReader, CutsLongerInformationHeadersTo40Bytes)
{
    BmpSpec spec;
    spec.headerSize = 124;
    spec.bits = 8;
    Result<PackedDib> dib = Read(MakeBmp(spec));
    ASSERT_TRUE(dib.ok()) << dib.error();
    // The size field has to be rewritten too: if it still said 124, the colour table would be
    // sought 84 bytes too far on.
    EXPECT_EQ(LE32(std::string(dib.value().Bytes().begin(), dib.value().Bytes().begin() + 4), 0), 40u);
    EXPECT_EQ(dib.value().Bytes().size(), 40u + 1024 + 2 * 4);
    EXPECT_EQ(dib.value().ColorTable()[4], 3); // entry 1 is 03 02 01 00
}

TEST(BmpReader, AcceptsPaddingBeforeThePixels)
{
    BmpSpec spec;
    std::string file = MakeBmp(spec);
    file.insert(54, "\0\0\0\0", 4);
    // The offset grows from 54 to 58, which fits in its low byte. The file size field must follow,
    // from 78 to 82.
    file[10] = char(58);
    uint32_t size = LE32(file, 2) + 4;
    file.replace(2, 4, std::string{char(size), char(size >> 8), char(size >> 16), char(size >> 24)});
    Result<PackedDib> dib = Read(file);
    ASSERT_TRUE(dib.ok()) << dib.error();
    EXPECT_EQ(dib.value().Bits()[0], 0);
}

TEST(BmpReader, RefusesWhatTheHeaderDoesNotFit)
{
    struct Case {
        const char* name;
        BmpSpec spec;
    };
    std::vector<Case> cases;
    // Each case starts from a valid default spec, so the refusal comes from the fields its lambda
    // changes.
    auto add = [&](const char* name, auto change) {
        BmpSpec s;
        change(s);
        cases.push_back({name, s});
    };
    add("truncated pixel data", [](BmpSpec& s) { s.cut = 1; });
    // Leaves 30 of 78 bytes: the file header and 16 bytes of the information header.
    add("truncated information header", [](BmpSpec& s) { s.cut = 48; });
    add("file size smaller than the pixels", [](BmpSpec& s) { s.sizeDelta = -1; });
    add("offset inside the headers", [](BmpSpec& s) { s.offsetDelta = -2; });
    // Rows starting at 58 would need 82 bytes, 4 more than there are.
    add("offset past the data", [](BmpSpec& s) { s.offsetDelta = 4; });
    add("core header", [](BmpSpec& s) { s.headerSize = 12; });
    add("odd header size", [](BmpSpec& s) { s.headerSize = 44; });
    // The depth is 8 because that is the one BI_RLE8 goes with, which leaves the compression as
    // the reason to refuse.
    add("RLE compression", [](BmpSpec& s) {
        s.bits = 8;
        s.compression = 1;
    });
    add("bit fields", [](BmpSpec& s) {
        s.bits = 32;
        s.compression = 3;
    });
    add("2 bits", [](BmpSpec& s) { s.bits = 2; });
    add("too many colours for 4 bits", [](BmpSpec& s) {
        s.bits = 4;
        s.colours = 17;
    });
    add("zero width", [](BmpSpec& s) { s.width = 0; });
    add("negative width", [](BmpSpec& s) { s.width = -3; });
    add("zero height", [](BmpSpec& s) { s.height = 0; });
    // MakeBmp supplies both rows of 60000 bytes, so it is the width that is refused and not
    // missing data.
    add("huge width", [](BmpSpec& s) {
        s.width = 20000;
    });
    for (const Case& c : cases) {
        std::string file = MakeBmp(c.spec);
        EXPECT_FALSE(Read(file).ok()) << c.name;
    }
    EXPECT_FALSE(Read("BA").ok());
    std::string notBm = MakeBmp(BmpSpec{});
    notBm[1] = 'A';
    EXPECT_FALSE(Read(notBm).ok());
}

namespace {

// Serves a file and notes the most heap memory the process held while it was being read.
class HeapWatchingSource final : public ByteSource {
public:
    explicit HeapWatchingSource(const std::string& bytes)
        : m_inner(bytes)
    {
    }
    // Sampling on entry counts the buffer the reader has just allocated for this read.
    size_t Read(void* buffer, size_t n) override
    {
        m_peak = std::max(m_peak, HeapInUse());
        return m_inner.Read(buffer, n);
    }
    static size_t HeapInUse()
    {
        // Large blocks are mapped outside the heap arenas and appear in hblkhd alone, so both
        // figures are needed.
        struct mallinfo2 info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }
    size_t Peak() const { return m_peak; }

private:
    MemorySource m_inner;
    size_t m_peak = 0;
};

}  // namespace

TEST(BmpReader, TakesMemoryOnlyForTheRowsThatArrive)
{
    // One 64 KiB row of a 16384 × 16384 32-bit picture whose headers announce all 1 GiB.
    BmpSpec spec;
    spec.width = 16384;
    spec.height = 1;
    spec.bits = 32;
    std::string file = MakeBmp(spec);
    // Offset 2 is the file size and 22 the height. The two now agree on 1 GiB of pixels, so the
    // headers are consistent and just the data runs out.
    PutLE32At(file, 2, 54u + 16384u * 4 * 16384);
    PutLE32At(file, 22, 16384);
    // Taken once the file exists, so its own bytes do not count against the 64 MiB allowance.
    size_t before = HeapWatchingSource::HeapInUse();
    HeapWatchingSource source(file);
    EXPECT_FALSE(ReadBmp(source).ok());
    EXPECT_LT(source.Peak(), before + (size_t(64) << 20));
}

TEST(BmpWriter, WritesFileHeaderBeforeTheDib)
{
    PackedDib dib = PackedDib::Make(5, 3, 8, 256);
    for (uint32_t y = 0; y < 3; ++y)
        for (uint32_t x = 0; x < 5; ++x)
            dib.Row(y)[x] = uint8_t(y * 5 + x);
    StringSink sink;
    ASSERT_TRUE(WriteBmp(dib.Bytes(), sink).ok());
    const std::string& f = sink.Bytes();
    // A row of 5 bytes is padded to 8, and the 256 entries take 1024 bytes.
    ASSERT_EQ(f.size(), 14u + 40 + 1024 + 3 * 8);
    EXPECT_EQ(f.substr(0, 2), "BM");
    EXPECT_EQ(LE32(f, 2), f.size());
    EXPECT_EQ(LE16(f, 6), 0);
    EXPECT_EQ(LE16(f, 8), 0);
    EXPECT_EQ(LE32(f, 10), 54u + 1024);
    EXPECT_EQ(f.substr(14), std::string(dib.Bytes().begin(), dib.Bytes().end()));
    // And it reads back as it was.
    Result<PackedDib> again = Read(f);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value().Bytes(), dib.Bytes());
}

TEST(BmpWriter, RefusesADibShorterThanItsHeader)
{
    PackedDib dib = PackedDib::Make(4, 4, 24, 0);
    std::vector<uint8_t> bytes = dib.Bytes();
    bytes.resize(bytes.size() - 1);
    StringSink sink;
    EXPECT_FALSE(WriteBmp(bytes, sink).ok());
    // The length has to be checked before the first write, or a file header would already be in
    // the sink.
    EXPECT_TRUE(sink.Bytes().empty());
}
