// Raster operations, monochrome/colour conversions, stretching and DIB round trips, on pixels.
#include "gdi_fixture.h"

#include <climits>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// The operation-code formula: result bit = bit (P << 2 | S << 1 | D) of rop >> 16, per colour bit.
COLORREF ByFormula(DWORD rop, COLORREF p, COLORREF s, COLORREF d)
{
    // Only the byte in bits 16 to 23 counts as the operation; the low word of the rop is ignored
    // here. SRCCOPY, 0x00CC0020, gives 0xCC = 11001100, whose set bits 2, 3, 6 and 7 are the
    // indexes where S is 1.
    BYTE code = BYTE(rop >> 16);
    COLORREF r = 0;
    // 24 rounds cover the three colour bytes and leave the top byte of the result 0, so it
    // compares directly with a pixel value.
    for (int bit = 0; bit < 24; ++bit) {
        // Example with code 0xB8 = 10111000: P=1, S=0, D=1 gives index 5, and bit 5 is 1, so the
        // pattern bit is taken. With P=1, S=1, D=0 the index is 6 and the result is 0, the
        // destination bit.
        int index = int((p >> bit) & 1) << 2 | int((s >> bit) & 1) << 1 | int((d >> bit) & 1);
        r |= COLORREF((code >> index) & 1) << bit;
    }
    return r;
}

// States one operation twice, as its numeric code and as a plain expression of pattern, source and
// destination, so that each can be checked against the other. The name only labels failure
// messages.
struct RopCase {
    const char* name;
    DWORD rop;
    std::function<COLORREF(COLORREF, COLORREF, COLORREF)> meaning;
};

}  // namespace

TEST_F(GdiTest, RasterOperationsMatchTheirCodesAndMeanings)
{
    const std::vector<RopCase> cases = {
        {"SRCCOPY", SRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return s; }},
        {"SRCAND", SRCAND, [](COLORREF, COLORREF s, COLORREF d) { return s & d; }},
        {"SRCPAINT", SRCPAINT, [](COLORREF, COLORREF s, COLORREF d) { return s | d; }},
        {"SRCINVERT", SRCINVERT, [](COLORREF, COLORREF s, COLORREF d) { return s ^ d; }},
        {"NOTSRCCOPY", NOTSRCCOPY, [](COLORREF, COLORREF s, COLORREF) { return ~s & 0xFFFFFF; }},
        {"DSTINVERT", DSTINVERT, [](COLORREF, COLORREF, COLORREF d) { return ~d & 0xFFFFFF; }},
        {"PATCOPY", PATCOPY, [](COLORREF p, COLORREF, COLORREF) { return p; }},
        {"DPo 0xFA0089", 0xFA0089, [](COLORREF p, COLORREF, COLORREF d) { return p | d; }},
        // 0xB8074A: where the source is 1 keep the destination, where it is 0 take the pattern.
        {"PSDPxax 0xB8074A", 0xB8074A, [](COLORREF p, COLORREF s, COLORREF d) { return (s & d) | (~s & p & 0xFFFFFF); }},
    };
    // Black and white give all-zero and all-one operands. The mixed values differ from channel to
    // channel, so swapped or skipped channels would show up as well.
    const COLORREF patterns[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x12, 0xF0, 0x5A)};
    const COLORREF sources[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0xC3, 0x3C, 0x81), RGB(0x0F, 0xAA, 0x70)};
    const COLORREF dests[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0x5A, 0x66, 0x99), RGB(0xE1, 0x1E, 0x42)};

    // The source is a single row of four colours and each destination row holds one starting
    // colour. One pattern therefore tests all 16 source and destination pairs, pixel (x, y) being
    // sources[x] over dests[y].
    MemoryDc src(4, 1), dst(4, 4);
    for (int i = 0; i < 4; ++i)
        SetPixel(src.dc, i, 0, sources[i]);
    for (const RopCase& c : cases) {
        for (COLORREF p : patterns) {
            // The selected brush is the P operand of BitBlt, so it has to be in the destination DC
            // before the blits run.
            HBRUSH brush = CreateSolidBrush(p);
            HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
            // The previous round overwrote these pixels, and the old destination is itself an
            // operand, so it is laid down again for every operation and pattern.
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    SetPixel(dst.dc, x, y, dests[y]);
            ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, c.rop));
            for (int y = 1; y < 4; ++y)
                ASSERT_TRUE(BitBlt(dst.dc, 0, y, 4, 1, src.dc, 0, 0, c.rop));
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < 4; ++x) {
                    COLORREF expected = ByFormula(c.rop, p, sources[x], dests[y]);
                    // This compares the two host-side statements of the operation with each other.
                    // If it fails, the table or the formula is at fault, whatever the drawn pixel
                    // says.
                    EXPECT_EQ(expected, c.meaning(p, sources[x], dests[y]) & 0xFFFFFF) << c.name;
                    EXPECT_EQ(dst.At(x, y), expected) << c.name << " p=" << p << " s=" << sources[x] << " d=" << dests[y];
                }
            }
            // The brush leaves the DC before it is deleted, since a GDI object should not be
            // deleted while a DC still has it selected.
            SelectObject(dst.dc, oldBrush);
            DeleteObject(brush);
        }
    }
}

TEST_F(GdiTest, EveryTernaryCodeFollowsTheFormula)
{
    // In each channel the eight bit positions run through all eight P, S, D combinations. In red
    // they come in index order (bit 7 is 1,1,1 and bit 0 is 0,0,0), so the red byte of the result
    // equals the code itself: code 0xB8 gives red 0xB8.
    const COLORREF p = RGB(0xF0, 0xCC, 0xAA), s = RGB(0xCC, 0xAA, 0xF0), d = RGB(0xAA, 0xF0, 0xCC);
    MemoryDc src(1, 1), dst(1, 1);
    SetPixel(src.dc, 0, 0, s);
    HBRUSH brush = CreateSolidBrush(p);
    SelectObject(dst.dc, brush);
    // The low word of the rop stays 0 for all 256 codes, so the blit has to work from the
    // operation byte alone, including for codes that have no named constant.
    for (DWORD code = 0; code < 256; ++code) {
        // Each code needs the original destination back, because the blit before it replaced the
        // pixel that serves as D.
        SetPixel(dst.dc, 0, 0, d);
        BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, code << 16);
        ASSERT_EQ(dst.At(0, 0), ByFormula(code << 16, p, s, d)) << "code " << code;
    }
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(GdiTest, PatBltTilesAPatternBrushFromTheBrushOrigin)
{
    // A 2-colour 8x8 checker tile: white where x + y is even.
    MemoryDc tile(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(tile.dc, x, y, (x + y) % 2 ? RGB(255, 0, 0) : RGB(255, 255, 255));
    // The tile bitmap is out of its DC while the brush is made from it, and is put back straight
    // afterwards so that the MemoryDc again holds its own bitmap.
    SelectObject(tile.dc, tile.old);
    HBRUSH brush = CreatePatternBrush(tile.bitmap);
    SelectObject(tile.dc, tile.bitmap);
    ASSERT_NE(brush, nullptr);
    MemoryDc dst(16, 16);
    dst.Fill(RGB(0, 0, 0));
    SelectObject(dst.dc, brush);
    // This code is P | D. Over a black destination the OR changes nothing, so the plain pattern
    // must appear, just as with PATCOPY.
    ASSERT_TRUE(PatBlt(dst.dc, 0, 0, 16, 16, 0xFA0089));
    EXPECT_EQ(dst.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(dst.At(1, 0), RGB(255, 0, 0));
    // Column 9 lies in the second tile and maps to tile pixel (1, 3). The sum 4 is even, so it is
    // white.
    EXPECT_EQ(dst.At(9, 3), RGB(255, 255, 255));
    // Moving the origin by one pixel swaps the squares.
    SetBrushOrgEx(dst.dc, 1, 0, nullptr);
    dst.Fill(RGB(0, 0, 0));
    PatBlt(dst.dc, 0, 0, 16, 16, PATCOPY);
    // With the origin at x = 1, pixel 0 reads tile column (0 - 1) mod 8 = 7, and 7 + 0 is odd,
    // hence red. Pixel 1 reads column 0, which is white.
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(1, 0), RGB(255, 255, 255));
    // PatBlt refuses operations that read a source.
    EXPECT_FALSE(PatBlt(dst.dc, 0, 0, 4, 4, SRCCOPY));
    SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST_F(GdiTest, BrushOriginsAnywhereInTheIntRangePlaceTheTileModuloEight)
{
    // One red pixel at the tile's corner.
    MemoryDc tile(8, 8);
    tile.Fill(RGB(255, 255, 255));
    SetPixel(tile.dc, 0, 0, RGB(255, 0, 0));
    HBRUSH brush = CreatePatternBrush(tile.bitmap);
    ASSERT_NE(brush, nullptr);
    struct Case {
        POINT origin;
        POINT red; // where the corner lands within the first tile
    };
    // The red position is the origin modulo 8, never negative: -1 gives 7, INT_MAX gives 7,
    // INT_MIN + 3 gives 3 and INT_MAX - 1 gives 6. The extreme values matter because pixel minus
    // origin, such as 0 - INT_MIN, does not fit in an int.
    const Case cases[] = {{{0, 0}, {0, 0}},
                          {{3, 5}, {3, 5}},
                          {{-1, -8}, {7, 0}},
                          {{INT_MAX, INT_MIN + 3}, {7, 3}},
                          {{INT_MIN, INT_MAX - 1}, {0, 6}}};
    for (const Case& c : cases) {
        MemoryDc dst(16, 16);
        SelectObject(dst.dc, brush);
        SetBrushOrgEx(dst.dc, c.origin.x, c.origin.y, nullptr);
        RECT all{0, 0, 16, 16};
        // The first pass paints through the selected brush, the second through FillRect's brush
        // argument. Both must honour the brush origin of the DC and so place the tile alike.
        for (int pass = 0; pass < 2; ++pass) {
            dst.Fill(RGB(0, 0, 0));
            if (pass == 0)
                PatBlt(dst.dc, 0, 0, 16, 16, PATCOPY);
            else
                FillRect(dst.dc, &all, brush);
            EXPECT_EQ(dst.At(c.red.x, c.red.y), RGB(255, 0, 0)) << c.origin.x << "," << c.origin.y;
            // Both red coordinates are at most 7, so adding 8 lands in the diagonal neighbour tile
            // and still inside the 16x16 bitmap.
            EXPECT_EQ(dst.At(c.red.x + 8, c.red.y + 8), RGB(255, 0, 0));
            // The wrap keeps the neighbour inside the first tile: for red at column 7 it looks at
            // column 0. A white pixel there shows that red is a single pixel and not a filled row.
            EXPECT_EQ(dst.At((c.red.x + 1) % 8, c.red.y), RGB(255, 255, 255));
        }
        // All cases share one brush. Each DC gives it up here, so none still holds it when it is
        // deleted after the loop.
        SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
    }
    DeleteObject(brush);
}

TEST_F(GdiTest, ColourToMonochromeTurnsTheBackgroundColourWhite)
{
    MemoryDc colour(3, 1), mono(3, 1, true);
    SetPixel(colour.dc, 0, 0, RGB(10, 20, 30));
    SetPixel(colour.dc, 1, 0, RGB(255, 255, 255));
    SetPixel(colour.dc, 2, 0, RGB(0, 0, 0));
    // The colour that counts is the background colour of the source DC, so it is set on colour.dc
    // and not on the monochrome target.
    SetBkColor(colour.dc, RGB(10, 20, 30));
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(mono.At(1, 0), RGB(0, 0, 0)) << "white is not the background colour, so it becomes black";
    EXPECT_EQ(mono.At(2, 0), RGB(0, 0, 0));
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(mono.bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Three one-bit pixels need one byte, but rows of a device-dependent bitmap are padded to 16
    // bits, which makes 2.
    EXPECT_EQ(bm.bmWidthBytes, 2);
}

TEST_F(GdiTest, MonochromeToColourUsesTextAndBackgroundColours)
{
    MemoryDc mono(2, 1, true), colour(2, 1);
    SetPixel(mono.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(mono.dc, 1, 0, RGB(255, 255, 255));
    // In this direction the colours come from the destination DC: 0 bits take its text colour and
    // 1 bits its background colour. The two differ from black and white so that a plain copy would
    // fail the test.
    SetTextColor(colour.dc, RGB(200, 0, 0));
    SetBkColor(colour.dc, RGB(0, 0, 200));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 2, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(colour.At(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(colour.At(1, 0), RGB(0, 0, 200));
}

TEST_F(GdiTest, TransparentMaskSequenceKeepsTheBackgroundUnderTransparentPixels)
{
    // The mask recipe of transparent drawing: mask = colour == key; dest &= mask; src &= ~mask; dest |= src.
    const COLORREF key = RGB(255, 0, 255);
    MemoryDc picture(2, 1), mask(2, 1, true), target(2, 1);
    SetPixel(picture.dc, 0, 0, key);
    SetPixel(picture.dc, 1, 0, RGB(0, 128, 0));
    target.Fill(RGB(50, 60, 70));
    // The key must be the background colour before the mask is made. The blit then gives white for
    // pixel 0, which holds the key, and black for pixel 1.
    SetBkColor(picture.dc, key);
    BitBlt(mask.dc, 0, 0, 2, 1, picture.dc, 0, 0, SRCCOPY);
    // With white background and black text, the mask expands to 0xFFFFFF and 0. The AND then keeps
    // target pixel 0 and clears pixel 1, making room for the picture.
    SetBkColor(target.dc, RGB(255, 255, 255));
    SetTextColor(target.dc, RGB(0, 0, 0));
    BitBlt(target.dc, 0, 0, 2, 1, mask.dc, 0, 0, SRCAND);
    // The mask is inverted onto itself, so it now holds black, white. It must not happen before
    // the target has been masked, since that step needs the uninverted mask.
    BitBlt(mask.dc, 0, 0, 2, 1, mask.dc, 0, 0, NOTSRCCOPY);
    // The background is still the key from the mask step and has to be reset here. Otherwise a 1
    // bit would expand to (255, 0, 255), and the AND with (0, 128, 0) would wipe out the green
    // pixel.
    SetBkColor(picture.dc, RGB(255, 255, 255));
    SetTextColor(picture.dc, RGB(0, 0, 0));
    BitBlt(picture.dc, 0, 0, 2, 1, mask.dc, 0, 0, SRCAND);
    // Each pixel is now 0 on one side, so the OR merges them cleanly: pixel 0 is (50, 60, 70) | 0
    // and pixel 1 is 0 | (0, 128, 0).
    BitBlt(target.dc, 0, 0, 2, 1, picture.dc, 0, 0, SRCPAINT);
    EXPECT_EQ(target.At(0, 0), RGB(50, 60, 70));
    EXPECT_EQ(target.At(1, 0), RGB(0, 128, 0));
}

TEST_F(GdiTest, StretchBltScalesMirrorsAndFoldsByMode)
{
    MemoryDc src(2, 2), dst(8, 8);
    SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
    SetPixel(src.dc, 1, 0, RGB(0, 255, 0));
    SetPixel(src.dc, 0, 1, RGB(0, 0, 255));
    SetPixel(src.dc, 1, 1, RGB(255, 255, 255));
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 8, 8, src.dc, 0, 0, 2, 2, SRCCOPY));
    // Scaling 2 to 8 turns each source pixel into a 4x4 block. (3, 3) is the last pixel of the red
    // block and (4, 0) the first of the green one, so the edges are tested and not only the
    // middles.
    EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(dst.At(4, 0), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(0, 4), RGB(0, 0, 255));
    EXPECT_EQ(dst.At(7, 7), RGB(255, 255, 255));
    // A negative width mirrors.
    StretchBlt(dst.dc, 8, 0, -8, 8, src.dc, 0, 0, 2, 2, SRCCOPY);
    // Starting at x = 8 with width -8 covers columns 7 down to 0, so the left source column ends
    // up on the right and red moves to column 7.
    EXPECT_EQ(dst.At(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(dst.At(7, 0), RGB(255, 0, 0));

    // Shrinking 2 pixels to 1: BLACKONWHITE keeps black (AND), WHITEONBLACK keeps white (OR),
    // HALFTONE averages, COLORONCOLOR drops one.
    MemoryDc pair(2, 1), one(1, 1);
    SetPixel(pair.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(pair.dc, 1, 0, RGB(255, 255, 255));
    // A new DC starts in BLACKONWHITE, which is why the first shrink runs without setting a mode.
    EXPECT_EQ(GetStretchBltMode(one.dc), BLACKONWHITE);
    StretchBlt(one.dc, 0, 0, 1, 1, pair.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(one.At(0, 0), RGB(0, 0, 0));
    // The folding mode is a property of the destination DC, so every change is made on one.dc
    // while the source pair stays untouched.
    SetStretchBltMode(one.dc, WHITEONBLACK);
    StretchBlt(one.dc, 0, 0, 1, 1, pair.dc, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(one.At(0, 0), RGB(255, 255, 255));
    SetStretchBltMode(one.dc, HALFTONE);
    StretchBlt(one.dc, 0, 0, 1, 1, pair.dc, 0, 0, 2, 1, SRCCOPY);
    // (0 + 255) / 2 is 127 with the fraction dropped, in each channel.
    EXPECT_EQ(one.At(0, 0), RGB(127, 127, 127)) << "halftone averages";
    SetStretchBltMode(one.dc, COLORONCOLOR);
    StretchBlt(one.dc, 0, 0, 1, 1, pair.dc, 0, 0, 2, 1, SRCCOPY);
    // Which of the two pixels survives is left open. The test only demands that it is one of them
    // and not a blend.
    COLORREF kept = one.At(0, 0);
    EXPECT_TRUE(kept == RGB(0, 0, 0) || kept == RGB(255, 255, 255));
}

TEST_F(GdiTest, OverlappingBlitWithinOneBitmapCopiesTheOriginalPixels)
{
    MemoryDc m(6, 1);
    // The reds 0, 40, up to 200 are all different, so each pixel can be traced to the column it
    // came from.
    for (int x = 0; x < 6; ++x)
        SetPixel(m.dc, x, 0, RGB(x * 40, 0, 0));
    // The target is the source shifted right by one. A plain left-to-right copy would read pixels
    // it had just written and spread the value of column 0 over the whole row.
    BitBlt(m.dc, 1, 0, 5, 1, m.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(m.At(x, 0), RGB((x - 1) * 40, 0, 0));
}

namespace {

// An uncompressed DIB in memory. The header and colour table share one byte buffer because
// BITMAPINFO declares room for only one colour. The pointer from Info() is good as long as that
// buffer is neither resized nor destroyed.
struct DibImage {
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(info.data()); }
};

// A width x height DIB at a depth, every pixel a distinct colour of its table (or value).
DibImage MakeDib(int bpp, int width, int height, bool topDown)
{
    DibImage d;
    // Depths up to 8 bits carry a full table of 2, 16 or 256 colours. At 24 and 32 bits the pixels
    // hold the colour themselves and there is no table.
    int colours = bpp <= 8 ? 1 << bpp : 0;
    // Zero filling also sets biClrUsed and biSizeImage to 0, which for BI_RGB stands for a full
    // table and a size worked out from the dimensions.
    d.info.assign(sizeof(BITMAPINFOHEADER) + 4 * size_t(colours), 0);
    BITMAPINFOHEADER& h = d.Info()->bmiHeader;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    // The sign of the height carries the row order: negative means that the first row in memory is
    // the top one.
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bpp);
    h.biCompression = BI_RGB;
    // The green value 255 - i differs for every index, so no two entries are equal. The round
    // trips depend on this, because a colour must lead back to exactly one index.
    for (int i = 0; i < colours; ++i)
        d.Info()->bmiColors[i] = RGBQUAD{BYTE(i * 7 + 3), BYTE(255 - i), BYTE((i * 37) & 0xFF), 0};
    // Rows are padded to 4 bytes. Width 13 at 24 bits is 312 bits, so (312 + 31) / 32 = 10 and the
    // stride is 40 bytes for 39 bytes of pixels.
    size_t stride = ((size_t(width) * bpp + 31) / 32) * 4;
    d.bits.assign(stride * size_t(height), 0);
    // y counts rows in memory. Whether row 0 is the top or the bottom of the picture depends on
    // topDown, while the bytes are the same either way.
    for (int y = 0; y < height; ++y) {
        uint8_t* row = d.bits.data() + size_t(y) * stride;
        for (int x = 0; x < width; ++x) {
            unsigned v = unsigned(x * 5 + y * 3);
            switch (bpp) {
            // The leftmost pixel is the highest bit: x = 0 goes to bit 7 and x = 9 to bit 6 of the
            // second byte. The OR relies on the buffer having been zeroed.
            case 1: row[x / 8] |= uint8_t((v & 1) << (7 - x % 8)); break;
            // Even columns take the high nibble and odd columns the low one.
            case 4: row[x / 2] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
            case 8: row[x] = uint8_t(v); break;
            case 24:
                // The byte order in memory is blue, green, red. The three formulas differ, so
                // mixed-up channels do not go unnoticed.
                row[3 * x] = uint8_t(v * 11);
                row[3 * x + 1] = uint8_t(v * 3);
                row[3 * x + 2] = uint8_t(255 - v);
                break;
            case 32:
                // The fourth byte of each pixel stays 0, so a byte-exact round trip at 32 bits
                // needs GetDIBits to return 0 there too.
                row[4 * x] = uint8_t(v * 11);
                row[4 * x + 1] = uint8_t(v * 3);
                row[4 * x + 2] = uint8_t(255 - v);
                break;
            }
        }
    }
    return d;
}

}  // namespace

TEST_F(GdiTest, DibSectionsRoundTripAtEveryDepth)
{
    HDC screen = GetDC(nullptr);
    for (int bpp : {1, 4, 8, 24, 32}) {
        for (bool topDown : {false, true}) {
            DibImage d = MakeDib(bpp, 13, 5, topDown);
            void* bits = nullptr;
            HBITMAP section = CreateDIBSection(screen, d.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
            ASSERT_NE(section, nullptr) << bpp;
            ASSERT_NE(bits, nullptr);
            // The section uses the same 4-byte row padding and row order as MakeDib, so the whole
            // buffer can be copied in one piece.
            std::memcpy(bits, d.bits.data(), d.bits.size());
            // Draw the section into a 32-bit bitmap and read it back at the section's depth.
            HDC from = CreateCompatibleDC(screen);
            HGDIOBJ old = SelectObject(from, section);
            MemoryDc copy(13, 5);
            ASSERT_TRUE(BitBlt(copy.dc, 0, 0, 13, 5, from, 0, 0, SRCCOPY));
            // GetDIBits expects a bitmap that is not selected into a DC, so the section is
            // released before it is read back below.
            SelectObject(from, old);
            DeleteDC(from);

            DibImage back = MakeDib(bpp, 13, 5, topDown);
            // Only the pixels are cleared. The header and table stay, because they tell GetDIBits
            // the depth, row order and colours to answer in.
            std::fill(back.bits.begin(), back.bits.end(), 0);
            // Device bitmaps answer their colours in the section's table when given it.
            HDC probe = CreateCompatibleDC(screen);
            int lines = GetDIBits(probe, section, 0, 5, back.bits.data(), back.Info(), DIB_RGB_COLORS);
            EXPECT_EQ(lines, 5);
            // Whole buffers are compared, so the padding at the end of each row has to come back
            // as 0 along with the pixels.
            EXPECT_EQ(back.bits, d.bits) << "section at " << bpp << " bits, top-down " << topDown;
            // The 32-bit copy holds the colours the DIB names: compare through SetDIBits into a fresh bitmap.
            HBITMAP fresh = CreateCompatibleBitmap(screen, 13, 5);
            // The same bits take a second route, SetDIBits instead of a blit from the section.
            // Both conversions must agree on every pixel.
            ASSERT_EQ(SetDIBits(probe, fresh, 0, 5, d.bits.data(), d.Info(), DIB_RGB_COLORS), 5);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(Win32TestGetBitmapPixel(fresh, x, y), copy.At(x, y)) << bpp << " " << x << "," << y;
            DeleteObject(fresh);
            DeleteDC(probe);
            DeleteObject(section);
        }
    }
    ReleaseDC(nullptr, screen);
}

TEST_F(GdiTest, DeviceBitmapsRoundTripThroughDibs)
{
    HDC screen = GetDC(nullptr);
    for (int bpp : {24, 32}) {
        DibImage d = MakeDib(bpp, 9, 4, false);
        // CBM_INIT makes the call fill the new bitmap from the bits; without it they would not be
        // used.
        HBITMAP bitmap = CreateDIBitmap(screen, &d.Info()->bmiHeader, CBM_INIT, d.bits.data(), d.Info(), DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr);
        DibImage back = MakeDib(bpp, 9, 4, false);
        std::fill(back.bits.begin(), back.bits.end(), 0);
        EXPECT_EQ(GetDIBits(screen, bitmap, 0, 4, back.bits.data(), back.Info(), DIB_RGB_COLORS), 4);
        EXPECT_EQ(back.bits, d.bits) << bpp;
        DeleteObject(bitmap);
    }
    // An 8-bit DIB comes back exactly when the DC's palette holds its colours.
    DibImage d = MakeDib(8, 9, 4, false);
    // LOGPALETTE already contains one entry, so this buffer is one entry larger than the 256
    // colours need.
    std::vector<uint8_t> lp(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    LOGPALETTE* log = reinterpret_cast<LOGPALETTE*>(lp.data());
    log->palVersion = 0x300;
    log->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        RGBQUAD q = d.Info()->bmiColors[i];
        // The entries are copied by field because RGBQUAD stores blue first and PALETTEENTRY red
        // first.
        log->palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    HPALETTE palette = CreatePalette(log);
    HDC mem = CreateCompatibleDC(screen);
    // The palette goes into the same DC that is passed to SetDIBits and GetDIBits below, as it is
    // what leads the colours back to their indexes.
    SelectPalette(mem, palette, FALSE);
    EXPECT_EQ(RealizePalette(mem), 0u);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 9, 4);
    ASSERT_EQ(SetDIBits(mem, bitmap, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS), 4);
    DibImage back = MakeDib(8, 9, 4, false);
    std::fill(back.bits.begin(), back.bits.end(), 0);
    EXPECT_EQ(GetDIBits(mem, bitmap, 0, 4, back.bits.data(), back.Info(), DIB_RGB_COLORS), 4);
    EXPECT_EQ(back.bits, d.bits);
    // The palette is deleted last, once the DC that has it selected is gone.
    DeleteObject(bitmap);
    DeleteDC(mem);
    DeleteObject(palette);
    ReleaseDC(nullptr, screen);
}

TEST_F(GdiTest, StretchDibitsCountsSourceRowsFromTheBottomOfABottomUpDib)
{
    for (int bpp : {24, 32}) {
        DibImage d = MakeDib(bpp, 4, 4, false);
        // Four pixels take 12 or 16 bytes, already a multiple of 4, so no padding is needed in
        // this stride.
        size_t stride = size_t(bpp / 8) * 4;
        MemoryDc dst(4, 4);
        // Source row 0 of a bottom-up DIB is the picture's bottom row, the first one in memory.
        ASSERT_EQ(StretchDIBits(dst.dc, 0, 0, 4, 1, 0, 0, 4, 1, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY), 1);
        const uint8_t* first = d.bits.data();
        // Pixel bytes are stored blue, green, red, hence the reversed subscripts. The first pixel
        // has v = 0, so its bytes are 0, 0, 255 and the colour is pure red.
        EXPECT_EQ(dst.At(0, 0), RGB(first[2], first[1], first[0])) << bpp;
        // The whole picture, doubled.
        MemoryDc big(8, 8);
        StretchDIBits(big.dc, 0, 0, 8, 8, 0, 0, 4, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(big.At(0, 7), RGB(first[2], first[1], first[0])) << bpp;
        // SetDIBitsToDevice draws only the scan lines it is given.
        dst.Fill(RGB(1, 2, 3));
        const uint8_t* third = d.bits.data() + 2 * stride;
        ASSERT_EQ(SetDIBitsToDevice(dst.dc, 0, 0, 4, 4, 0, 0, 2, 1, third, d.Info(), DIB_RGB_COLORS), 1);
        // Scan line 2 of a 4-row bottom-up DIB is image row 1.
        EXPECT_EQ(dst.At(0, 1), RGB(third[2], third[1], third[0])) << bpp;
        EXPECT_EQ(dst.At(0, 0), RGB(1, 2, 3));
        EXPECT_EQ(dst.At(0, 2), RGB(1, 2, 3));
    }
}

TEST_F(GdiTest, BadBitmapsAndHandlesFailWithoutHarm)
{
    // A zero size gives Win32's 1x1 monochrome bitmap; negative or huge sizes fail.
    HBITMAP tiny = CreateBitmap(0, 0, 1, 32, nullptr);
    ASSERT_NE(tiny, nullptr);
    BITMAP bm{};
    GetObjectA(tiny, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(tiny);
    EXPECT_EQ(CreateBitmap(-5, 10, 1, 32, nullptr), nullptr);
    // At 4 bytes a pixel this would need 40 billion bytes, far beyond 32-bit arithmetic. A size
    // that wrapped around could look small enough to allocate.
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(screen, 40000, 40000), nullptr);
    // The buffer holds a single pixel and only the header is enlarged afterwards. 30000 x 30000 at
    // 3 bytes is 2.7 billion bytes, more than INT_MAX.
    DibImage huge = MakeDib(24, 1, 1, false);
    huge.Info()->bmiHeader.biWidth = 30000;
    huge.Info()->bmiHeader.biHeight = 30000;
    EXPECT_EQ(CreateDIBSection(screen, huge.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    // The size goes back to a harmless 4x4, so the unsupported depth of 7 is the only reason left
    // to refuse.
    huge.Info()->bmiHeader.biBitCount = 7;
    huge.Info()->bmiHeader.biWidth = 4;
    huge.Info()->bmiHeader.biHeight = 4;
    EXPECT_EQ(CreateDIBSection(screen, huge.Info(), DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    ReleaseDC(nullptr, screen);

    // Null, unknown and deleted handles.
    HDC bogus = reinterpret_cast<HDC>(uintptr_t(0x12340));
    EXPECT_FALSE(BitBlt(nullptr, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(BitBlt(bogus, 0, 0, 1, 1, bogus, 0, 0, SRCCOPY));
    EXPECT_EQ(SelectObject(bogus, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_EQ(GetPixel(nullptr, 0, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(bogus, 0, 0, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteObject(nullptr));
    EXPECT_EQ(GetObjectA(reinterpret_cast<HGDIOBJ>(uintptr_t(0x5550)), 0, nullptr), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    // The handle is kept after deletion for the calls that follow. No other DC is created in
    // between, so its value cannot belong to a new one.
    ASSERT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_FALSE(Rectangle(dc, 0, 0, 4, 4));
    EXPECT_EQ(DrawTextA(dc, "x", 1, nullptr, 0), 0);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    ASSERT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "deleting a stock object is a harmless success";
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
    EXPECT_EQ(GetStockObject(9), nullptr);
    // DC and object handles never coincide, so one is never taken for the other.
    HDC live = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_NE(static_cast<void*>(live), static_cast<void*>(brush));
    EXPECT_FALSE(DeleteObject(live));
    // The refused DeleteObject must have left the DC alive, which asking for its type confirms.
    EXPECT_EQ(GetObjectType(live), DWORD(OBJ_MEMDC));
    EXPECT_EQ(GetObjectType(brush), DWORD(OBJ_BRUSH));
    EXPECT_EQ(SelectObject(live, live), nullptr);
    DeleteObject(brush);
    DeleteDC(live);
    // Every object made above has been released, so a count above 0 means that one of the refused
    // or failed calls left something behind.
    EXPECT_EQ(Win32TestGdiObjectCount(), 0);
    EXPECT_EQ(Win32TestDcCount(), 0);
}

TEST_F(GdiTest, BitmapSelectedIntoADcStaysAlive)
{
    MemoryDc a(4, 4);
    // Not deletable while selected, and not selectable into a second DC.
    EXPECT_FALSE(DeleteObject(a.bitmap));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, a.bitmap), nullptr);
    DeleteDC(other);
    // Neither the refused delete nor the refused selection may have pushed the bitmap out of its
    // first DC.
    EXPECT_EQ(GetCurrentObject(a.dc, OBJ_BITMAP), a.bitmap);
}

TEST_F(GdiTest, PalettedDibSectionBitsAndDrawingStayInStep)
{
    DibImage d = MakeDib(8, 16, 4, false);
    void* raw = nullptr;
    // No DC is needed, because with DIB_RGB_COLORS the colours come from the table behind the
    // header.
    HBITMAP section = CreateDIBSection(nullptr, d.Info(), DIB_RGB_COLORS, &raw, nullptr, 0);
    ASSERT_NE(section, nullptr);
    auto* bits = static_cast<uint8_t*>(raw);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    // Drawing with a table colour writes that index into the bits (row 0 is the last scan line).
    RGBQUAD q = d.Info()->bmiColors[9];
    SetPixel(dc, 2, 0, RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
    // The DIB is bottom-up with 16-byte rows, so picture row 0 is memory row 3 and pixel (2, 0) is
    // byte 3 * 16 + 2 = 50.
    EXPECT_EQ(bits[3 * 16 + 2], 9);
    // Writing the bits directly shows in the next GDI read.
    bits[3 * 16 + 5] = 4;
    RGBQUAD q4 = d.Info()->bmiColors[4];
    EXPECT_EQ(GetPixel(dc, 5, 0), RGB(q4.rgbRed, q4.rgbGreen, q4.rgbBlue));
    // A new colour table recolours the same indexes.
    RGBQUAD grey{77, 77, 77, 0};
    // The table belongs to the section selected in this DC. Only entry 4 is replaced, and the
    // stored pixel byte remains 4.
    EXPECT_EQ(SetDIBColorTable(dc, 4, 1, &grey), 1u);
    EXPECT_EQ(GetPixel(dc, 5, 0), RGB(77, 77, 77));
    RGBQUAD table[256];
    EXPECT_EQ(GetDIBColorTable(dc, 0, 256, table), 256u);
    EXPECT_EQ(table[4].rgbRed, 77);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
}

TEST_F(GdiTest, RunLengthDibsDecodeAndBadCodesStopSafely)
{
    struct Case {
        int bpp;
        // Bytes come in pairs of count and value, a count of 0 being an escape. In the RLE4 case,
        // 4 and 0x12 repeat the nibbles 1, 2 for four pixels, and the absolute bytes 0x30, 0x10
        // give 3, 0, 1 and a spare nibble.
        std::vector<uint8_t> codes;
        // Expected palette indexes, top row first, 4 x 2.
        int expected[2][4];
    } cases[] = {
        // RLE8: bottom row three of index 1 and one of 2, end of line; top row: a delta past one
        // pixel, one of index 3, end of picture.
        {8, {3, 1, 1, 2, 0, 0, 0, 2, 1, 0, 1, 3, 0, 1}, {{0, 3, 0, 0}, {1, 1, 1, 2}}},
        // RLE8 absolute run of three indexes, padded to an even length.
        {8, {0, 3, 2, 1, 3, 0, 0, 1}, {{0, 0, 0, 0}, {2, 1, 3, 0}}},
        // RLE4: a run of 4 alternating nibbles 1,2, then end of line; an absolute run of 3 nibbles 3,0,1.
        {4, {4, 0x12, 0, 0, 0, 3, 0x30, 0x10, 0, 1}, {{3, 0, 1, 0}, {1, 2, 1, 2}}},
        // A run past the row's end is cut; an absolute run past the data stops the picture.
        {8, {9, 2, 0, 0, 0, 200, 1}, {{0, 0, 0, 0}, {2, 2, 2, 2}}},
    };
    HDC screen = GetDC(nullptr);
    for (const Case& c : cases) {
        std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 4 * 16, 0);
        auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
        bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi->bmiHeader.biWidth = 4;
        bi->bmiHeader.biHeight = 2;
        bi->bmiHeader.biPlanes = 1;
        bi->bmiHeader.biBitCount = WORD(c.bpp);
        bi->bmiHeader.biCompression = c.bpp == 8 ? BI_RLE8 : BI_RLE4;
        // The length of the codes is the bound that stops the last case: its absolute run asks for
        // 200 indexes, but one byte is left.
        bi->bmiHeader.biSizeImage = DWORD(c.codes.size());
        bi->bmiHeader.biClrUsed = 4;
        for (int i = 0; i < 4; ++i)
            bi->bmiColors[i] = RGBQUAD{BYTE(i * 60), BYTE(i * 20), BYTE(i * 10), 0};
        HBITMAP b = CreateDIBitmap(screen, &bi->bmiHeader, CBM_INIT, c.codes.data(), bi, DIB_RGB_COLORS);
        ASSERT_NE(b, nullptr) << c.bpp;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // Pixels that no code reaches are expected to have index 0, which is black in this
                // table. RGB takes i * 10 first because RGBQUAD was filled blue first.
                int i = c.expected[y][x];
                EXPECT_EQ(Win32TestGetBitmapPixel(b, x, y), RGB(i * 10, i * 20, i * 60)) << c.bpp << " " << x << "," << y;
            }
        DeleteObject(b);
        // Run-length DIBs are read only: no sections of them.
        EXPECT_EQ(CreateDIBSection(screen, bi, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    }
    ReleaseDC(nullptr, screen);
}
