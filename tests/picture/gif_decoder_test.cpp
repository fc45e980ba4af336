/*
 * Checks the GIF decoder by decoding small files made in memory and comparing the resulting DIB
 * pixel by pixel. GifSpec and MakeGif supply valid files, which some tests then patch at byte
 * offsets to reach cases the maker does not produce. Decode takes the decoder from the caller,
 * because transparency, interlacing and depth are asked of it after decoding. IndexAt undoes the
 * DIB's bottom-up rows and bit packing, so results can be compared with the source indices
 * directly. The last test changes a process-wide limit and has to restore it.
 */
#include <gtest/gtest.h>

#include "kit/QuelmConverterSettings.h"
#include "picture/GifDecoder.h"
#include "picture/GzipInflater.h"
#include "test_images.h"

using namespace picture;
using testimages::GifSpec;
using testimages::GifWithoutPixels;
using testimages::MakeGif;

namespace {

Result<PackedDib> Decode(const std::string& gif, GifDecoder& decoder)
{
    MemorySource source(gif);
    return decoder.Decode(source);
}

// The palette index of pixel (x, y), y counted from the top, unpacked from the DIB.
int IndexAt(const PackedDib& dib, uint32_t x, uint32_t y)
{
    // A DIB stores its bottom row first, so in a picture 5 high the top row, y = 0, is stored row
    // 4.
    const uint8_t* row = dib.Bits() + size_t(dib.Height() - 1 - y) * dib.Stride();
    switch (dib.BitCount()) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        // The even pixel sits in the high half of the byte: x = 2 reads the high bits of byte 1
        // and x = 3 the low ones.
        return (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF;
    default:
        return row[x];
    }
}

// The same seed gives the same pixels in each run, so a failure can be repeated. The unsigned
// arithmetic may wrap without harm, and the value is taken from the higher bits because the low
// ones of such a generator repeat quickly.
std::vector<uint8_t> Pattern(int w, int h, int colours, unsigned seed)
{
    std::vector<uint8_t> p(size_t(w) * h);
    for (auto& v : p) {
        seed = seed * 1103515245 + 12345;
        v = uint8_t((seed >> 16) % unsigned(colours));
    }
    return p;
}

}  // namespace

TEST(GifDecoder, DecodesEachDepthWithItsColourTable)
{
    // The first three widths do not fill their last byte or word, which brings row padding into
    // play: 19 one-bit pixels need 3 bytes and take 4.
    struct Case {
        int colorBits, width, height, depth, entries;
    } cases[] = {
        {1, 19, 5, 1, 2},
        {3, 7, 6, 4, 16}, // 8 colours become a 4-bit DIB with 16 entries
        {4, 33, 9, 4, 16},
        {8, 150, 120, 8, 256}, // long enough to grow the codes to 12 bits and clear the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colorBits);
        GifSpec spec;
        spec.colorBits = c.colorBits;
        spec.width = c.width;
        spec.height = c.height;
        spec.pixels = Pattern(c.width, c.height, 1 << c.colorBits, unsigned(c.colorBits));
        GifDecoder decoder;
        Result<PackedDib> dib = Decode(MakeGif(spec), decoder);
        ASSERT_TRUE(dib.ok()) << dib.error();
        const PackedDib& d = dib.value();
        EXPECT_EQ(d.BitCount(), c.depth);
        EXPECT_EQ(d.Width(), uint32_t(c.width));
        EXPECT_EQ(d.Height(), uint32_t(c.height));
        EXPECT_EQ(d.ColorCount(), uint32_t(c.entries));
        EXPECT_EQ(d.Stride() % 4, 0u);
        // For the 3-bit case this is 40 + 64 + 4 * 6 = 128, as 7 pixels of 4 bits take 3.5 bytes
        // and are padded to 4.
        EXPECT_EQ(d.Bytes().size(), 40 + 4 * size_t(c.entries) + size_t(d.Stride()) * c.height);
        std::vector<uint8_t> palette = testimages::GifPalette(1 << c.colorBits);
        for (int i = 0; i < c.entries; ++i) {
            // GIF palettes are stored red, green, blue and DIB entries blue, green, red, hence the
            // reversed indices.
            const uint8_t* e = d.ColorTable() + 4 * i;
            if (i < (1 << c.colorBits)) {
                EXPECT_EQ(e[0], palette[3 * i + 2]);
                EXPECT_EQ(e[1], palette[3 * i + 1]);
                EXPECT_EQ(e[2], palette[3 * i]);
            } else {
                // Entries the GIF does not define, 8 to 15 in the 3-bit case, are filled with
                // white.
                EXPECT_EQ(e[0], 255);
                EXPECT_EQ(e[1], 255);
                EXPECT_EQ(e[2], 255);
            }
            EXPECT_EQ(e[3], 0);
        }
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(IndexAt(d, uint32_t(x), uint32_t(y)), spec.pixels[size_t(y) * c.width + x]) << x << "," << y;
        // The decoder reports the depth of the DIB and not that of the file: 4 for a GIF of 3
        // bits.
        EXPECT_EQ(decoder.ColorBits(), c.depth);
    }
}

TEST(GifDecoder, PacksFirstPixelInHighBitsAndZeroesRowPadding)
{
    GifSpec spec;
    spec.colorBits = 1;
    spec.width = 3;
    spec.height = 1;
    spec.pixels = {1, 0, 1};
    GifDecoder decoder;
    Result<PackedDib> dib = Decode(MakeGif(spec), decoder);
    ASSERT_TRUE(dib.ok());
    const uint8_t* row = dib.value().Bits();
    // The pixels 1, 0, 1 fill the top three bits: 1010 0000 is 0xA0. The remaining bytes pad the
    // row to 4.
    EXPECT_EQ(row[0], 0xA0);
    EXPECT_EQ(row[1], 0);
    EXPECT_EQ(row[2], 0);
    EXPECT_EQ(row[3], 0);
}

TEST(GifDecoder, PlacesInterlacedRowsByPass)
{
    // Interlacing sends rows 0, 8, ... first, then 4, 12, ..., then 2, 6, ... and last the odd
    // ones. Heights 1, 2 and 3 leave some passes without rows, and 9 and 17 end just after a
    // multiple of 8.
    for (int height : {10, 1, 2, 3, 5, 8, 9, 17}) {
        SCOPED_TRACE(height);
        GifSpec spec;
        spec.colorBits = 4;
        spec.width = 3;
        spec.height = height;
        spec.interlaced = true;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < 3; ++x)
                spec.pixels.push_back(uint8_t(y % 16));
        GifDecoder decoder;
        Result<PackedDib> dib = Decode(MakeGif(spec), decoder);
        ASSERT_TRUE(dib.ok()) << dib.error();
        EXPECT_TRUE(decoder.Interlaced());
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(IndexAt(dib.value(), 1, uint32_t(y)), y % 16) << "row " << y;
    }
}

TEST(GifDecoder, RecordsTransparentColourFromTable)
{
    GifSpec spec;
    spec.colorBits = 2;
    spec.width = 2;
    spec.height = 2;
    spec.pixels = {0, 1, 2, 3};
    spec.transparentIndex = 2;
    GifDecoder decoder;
    ASSERT_TRUE(Decode(MakeGif(spec), decoder).ok());
    EXPECT_TRUE(decoder.HasTransparency());
    EXPECT_EQ(decoder.TransparentIndex(), 2u);
    std::vector<uint8_t> p = testimages::GifPalette(4);
    // Entry 2 starts at byte 6 of the palette, and red goes into the lowest byte as in a COLORREF.
    EXPECT_EQ(decoder.TransparentColor(), uint32_t(p[6] | p[7] << 8 | p[8] << 16));

    // The same decoder is used again, so Decode must clear the transparency left by the previous
    // picture.
    spec.transparentIndex = -1;
    ASSERT_TRUE(Decode(MakeGif(spec), decoder).ok());
    EXPECT_FALSE(decoder.HasTransparency());
    EXPECT_EQ(decoder.TransparentColor(), 0u);
}

TEST(GifDecoder, IgnoresTransparentIndexOutsideTheColourTable)
{
    GifSpec spec;
    spec.colorBits = 1;
    spec.width = 2;
    spec.height = 1;
    spec.pixels = {0, 1};
    // The table has 2 entries, so 200 names no colour. The picture still decodes, just without
    // transparency.
    spec.transparentIndex = 200;
    GifDecoder decoder;
    ASSERT_TRUE(Decode(MakeGif(spec), decoder).ok());
    EXPECT_FALSE(decoder.HasTransparency());
}

TEST(GifDecoder, TransparencyBeforeALocalTableTakesTheGlobalColour)
{
    // Global table of 2 entries; the image brings its own table.
    GifSpec spec;
    spec.colorBits = 1;
    spec.width = 2;
    spec.height = 1;
    spec.pixels = {0, 1};
    spec.transparentIndex = 1;
    std::string gif = MakeGif(spec);
    // Give the image descriptor a local table of other colours.
    size_t comma = gif.find(',', 13 + 6 + 8);
    ASSERT_NE(comma, std::string::npos);
    // This is the descriptor's flag byte: 0x80 announces a local table, and the zero size bits
    // mean 2 entries, the 6 bytes inserted next.
    gif[comma + 9] = char(0x80);
    gif.insert(comma + 10, std::string("\x10\x20\x30\x40\x50\x60", 6));
    GifDecoder decoder;
    Result<PackedDib> dib = Decode(gif, decoder);
    ASSERT_TRUE(dib.ok()) << dib.error();
    std::vector<uint8_t> p = testimages::GifPalette(2);
    EXPECT_EQ(decoder.TransparentColor(), uint32_t(p[3] | p[4] << 8 | p[5] << 16));
    EXPECT_EQ(dib.value().ColorTable()[4 + 2], 0x40); // the local table is the DIB's
}

TEST(GifDecoder, AcceptsHeadersBySignatureOrVersionDigit)
{
    GifSpec spec;
    spec.colorBits = 1;
    spec.width = 1;
    spec.height = 1;
    spec.pixels = {1};
    std::string gif = MakeGif(spec);
    struct Case {
        const char* header;
        // A header passes if it starts with GIF or has an 8 as its fourth character, so XYZ8qq is
        // accepted and GIX7aa, which has neither, is not.
        bool accepted;
    } cases[] = {{"GIF89a", true}, {"GIF12x", true}, {"XYZ8qq", true}, {"PNG7aa", false}, {"GIX7aa", false}};
    for (const Case& c : cases) {
        std::string g = gif;
        g.replace(0, 6, c.header);
        GifDecoder decoder;
        EXPECT_EQ(Decode(g, decoder).ok(), c.accepted) << c.header;
    }
}

TEST(GifDecoder, EmptyFirstSubBlockEndsTheExtension)
{
    GifSpec spec;
    spec.colorBits = 1;
    spec.width = 2;
    spec.height = 1;
    spec.pixels = {1, 0};
    std::string gif = MakeGif(spec);
    // A comment extension with no data, then a control extension of length 0.
    gif.insert(13 + 6, std::string("\x21\xFE\x00\x21\xF9\x00", 6));
    GifDecoder decoder;
    Result<PackedDib> dib = Decode(gif, decoder);
    ASSERT_TRUE(dib.ok()) << dib.error();
    EXPECT_EQ(IndexAt(dib.value(), 0, 0), 1);
}

TEST(GifDecoder, RefusesMalformedFiles)
{
    GifSpec spec;
    spec.colorBits = 2;
    spec.width = 4;
    spec.height = 4;
    spec.pixels = Pattern(4, 4, 4, 9);
    std::string good = MakeGif(spec);
    // Four colours make a table of 12 bytes, so the image descriptor is sought from byte 25 on.
    size_t image = good.find(',', 13 + 12);
    ASSERT_NE(image, std::string::npos);

    std::vector<std::pair<const char*, std::string>> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"header only", good.substr(0, 6)});
    cases.push_back({"truncated colour table", good.substr(0, 15)});
    cases.push_back({"no image", good.substr(0, image) + ";"});
    // The comma and the four position bytes are left, and the width is missing.
    cases.push_back({"truncated descriptor", good.substr(0, image + 5)});
    cases.push_back({"truncated image data", good.substr(0, good.size() - 4)});
    std::string minimum = good;
    // The minimum code size follows the comma and the 9 descriptor bytes. Values from 2 to 8 are
    // allowed, so 9 and 1 lie just outside on either side.
    minimum[image + 10] = 9;
    cases.push_back({"code size 9", minimum});
    minimum[image + 10] = 1;
    cases.push_back({"code size 1", minimum});
    std::string huge = good;
    // Width is stored low byte first at 5 and 6 after the comma.
    huge[image + 5] = char(0xFF);
    huge[image + 6] = char(0xFF);
    cases.push_back({"65535 wide", huge});
    std::string empty = good;
    empty[image + 5] = 0;
    empty[image + 6] = 0;
    cases.push_back({"0 wide", empty});
    for (auto& [name, bytes] : cases) {
        GifDecoder decoder;
        EXPECT_FALSE(Decode(bytes, decoder).ok()) << name;
    }
}

TEST(GifDecoder, SurvivesCodesBeyondTheTable)
{
    // Hand-made codes: clear, a pixel, then a code far past the next free entry.
    std::string gif = "GIF89a";
    gif += std::string("\x02\x00\x01\x00\x80\x00\x00", 7);
    gif += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);
    gif += std::string(",\x00\x00\x00\x00\x02\x00\x01\x00\x00", 10);
    // Minimum code size 2, 3-bit codes: 4 (clear), 1, 7 (beyond), 5 (end).
    uint32_t bits = 4 | 1 << 3 | 7 << 6 | 5 << 9;
    gif += std::string("\x02\x02", 2);
    gif.push_back(char(bits & 0xFF));
    gif.push_back(char(bits >> 8));
    gif += std::string("\x00;", 2);
    GifDecoder decoder;
    Result<PackedDib> dib = Decode(gif, decoder);
    ASSERT_TRUE(dib.ok()) << dib.error();
    EXPECT_EQ(IndexAt(dib.value(), 0, 0), 1);
    // The bad code ends in a zero pixel and not in a failure.
    EXPECT_EQ(IndexAt(dib.value(), 1, 0), 0);
}


TEST(GifDecoder, RefusesImagesWhosePixelsDoNotArrive)
{
    // A few hundred bytes announce 268 million pixels, so accepting such a file would mean a huge
    // picture made from nothing.
    ASSERT_EQ(GifWithoutPixels(16384, 16384).size(), 798u);
    GifSpec spec;
    spec.colorBits = 2;
    spec.width = 4;
    spec.height = 6;
    spec.pixels = Pattern(4, 6, 4, 3);
    std::string whole = MakeGif(spec);
    // 23 of 24 pixels: the sixth row has begun but is not complete. That is enough for the
    // decoder, while two whole rows of six are not.
    spec.pixels.resize(4 * 5 + 3);
    std::string shortOfTheLastRow = MakeGif(spec);
    spec.pixels.resize(4 * 2);
    std::string twoRowsOfSix = MakeGif(spec);
    // A GIF maker writes what it is given: the header still says 4 x 6.
    ASSERT_EQ(twoRowsOfSix[8], 6);

    struct Case {
        const char* name;
        std::string gif;
        bool ok;
    } cases[] = {
        {"16384 x 16384 without pixels", GifWithoutPixels(16384, 16384), false},
        {"interlaced 16384 x 16384 without pixels", GifWithoutPixels(16384, 16384, true), false},
        {"1 x 1 without pixels", GifWithoutPixels(1, 1), false},
        {"two rows of six", twoRowsOfSix, false},
        {"the last row begun", shortOfTheLastRow, true},
        {"whole", whole, true},
    };
    // EXPECT and not ASSERT, so one wrong case does not hide the others.
    for (const Case& c : cases) {
        GifDecoder decoder;
        Result<PackedDib> dib = Decode(c.gif, decoder);
        EXPECT_EQ(dib.ok(), c.ok) << c.name << ": " << dib.error();
    }
}

TEST(GifDecoder, PicturesPastThePictureLimitAreRefused)
{
    GifSpec spec;
    spec.colorBits = 8;
    spec.width = 64;
    spec.height = 64;
    spec.pixels = Pattern(64, 64, 256, 5);
    std::string gif = MakeGif(spec);
    // The gzip output limit also bounds pictures. At 8 bits, 64 x 64 comes to 4096, so 4095
    // refuses it and exactly 4096 lets it through.
    QuelmConverterSettings::SetGzipOutputLimit(64 * 64 - 1);
    GifDecoder refused;
    EXPECT_FALSE(Decode(gif, refused).ok());
    QuelmConverterSettings::SetGzipOutputLimit(64 * 64);
    GifDecoder accepted;
    EXPECT_TRUE(Decode(gif, accepted).ok());
    // No fixture does this here, so without it the small limit would stay in force for tests that
    // run later in the same process.
    QuelmConverterSettings::SetGzipOutputLimit(picture::kDefaultGzipOutputLimit);
}
