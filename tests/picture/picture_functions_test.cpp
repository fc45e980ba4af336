/*
 * Runs the picture loading, conversion and drawing functions against a test version of the Windows
 * API. File tests write input bytes into a scratch directory, call the function with a Windows
 * path and read the result back through the POSIX path; stream tests fill a memory stream and
 * rewind it first. Several tests share a four-colour GIF whose pixels can be computed from their
 * coordinates. Returned bitmaps and palettes belong to the caller, so the tests delete them, and
 * some compare GDI object counts to find leftovers.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "kit/QuelmStreamHugeMemory.h"
#include "picture/PackedDib.h"
#include "picture/QuelmBMPImage.h"
#include "picture/QuelmGIFImage.h"
#include "picture/QuelmPicture.h"
#include "win32/testing.h"
#include "picture_files.h"
#include "test_images.h"

using testimages::GifSpec;
using testimages::LE16;
using testimages::LE32;
using testimages::MakeGif;

namespace {

// googletest builds a new fixture object for each test, so each one gets its own directory,
// removed again when the object is destroyed.
class PictureFunctions : public testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }

    ScratchDir dir;
};

// 4 × 2, four colours: red, green, blue, white; pixel (x, y) has colour (x + y) % 4.
GifSpec FourColours(int transparent = -1)
{
    GifSpec spec;
    spec.colorBits = 2;
    spec.width = 4;
    spec.height = 2;
    // Two colour bits need four entries of three bytes, in red, green, blue order.
    spec.palette = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            spec.pixels.push_back(uint8_t((x + y) % 4));
    // The default of -1 gives a picture without a transparent colour, which the mask test relies
    // on.
    spec.transparentIndex = transparent;
    return spec;
}

// Kept in the order of the palette above, so (x + y) % 4 picks the expected colour directly.
const COLORREF kColours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)};

}  // namespace

TEST_F(PictureFunctions, LoadGifGivesTheBitmapAndLeavesNoPalette)
{
    dir.Write("four.gif", MakeGif(FourColours()));
    HDC screen = GetDC(nullptr);
    // Counted after GetDC, so that the screen context cannot show up in the difference.
    int before = Win32TestGdiObjectCount();
    int w = -1, h = -1;
    HBITMAP bitmap = LoadGif(screen, dir.Windows("four.gif").c_str(), &w, &h);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Win32TestGetBitmapPixel(bitmap, x, y) & 0xFFFFFF, kColours[(x + y) % 4]) << x << "," << y;
    // Only the bitmap is left over: the palette made on the way is gone.
    EXPECT_EQ(Win32TestGdiObjectCount(), before + 1);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);

    // Reset to a value that is neither a real size nor 0, so the zeros expected below must have
    // been written by the failed call.
    w = h = -1;
    EXPECT_EQ(LoadGif(screen, dir.Windows("missing.gif").c_str(), &w, &h), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(PictureFunctions, LoadGifFromStreamHandsOutThePalette)
{
    std::string gif = MakeGif(FourColours());
    QuelmStreamHugeMemory stream;
    stream.StreamOut(gif.data(), UINT(gif.size()));
    // The write leaves the position at the end, and the loaders read from the current position.
    stream.Seek(0, 0);
    HDC screen = GetDC(nullptr);
    int w = 0, h = 0;
    HPALETTE palette = nullptr;
    HBITMAP bitmap = LoadGifFromStream(screen, &stream, &w, &h, &palette);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[4] = {};
    EXPECT_EQ(GetPaletteEntries(palette, 0, 4, entries), 4u);
    EXPECT_EQ(entries[2].peBlue, 255);
    EXPECT_EQ(entries[2].peRed, 0);
    DeleteObject(palette);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureFunctions, CopyGifToDibWritesTheDibAsABmpFile)
{
    dir.Write("four.gif", MakeGif(FourColours()));
    ASSERT_EQ(CopyGifToDIB(dir.Windows("four.gif").c_str(), dir.Windows("four.bmp").c_str()), 0);
    std::string bmp = dir.Read("four.bmp");
    // 2-bit colours become a 4-bit DIB: 16 entries, rows of 4 bytes.
    ASSERT_EQ(bmp.size(), 54u + 64 + 2 * 4);
    EXPECT_EQ(LE32(bmp, 2), bmp.size());
    EXPECT_EQ(LE32(bmp, 10), 54u + 64);
    EXPECT_EQ(LE16(bmp, 28), 4);
    // Bottom row first: the GIF's second row, colours 1 2 3 0.
    EXPECT_EQ(uint8_t(bmp[54 + 64]), 0x12);
    // Two pixels share a byte with the left one in the high half, so 1 2 3 0 is stored as 12 30;
    // the row's other two bytes are padding.
    EXPECT_EQ(uint8_t(bmp[54 + 65]), 0x30);
    EXPECT_EQ(CopyGifToDIB(dir.Windows("missing.gif").c_str(), dir.Windows("x.bmp").c_str()), 1);
    // A failed read must not leave a target file behind.
    EXPECT_FALSE(dir.Exists("x.bmp"));
}

TEST_F(PictureFunctions, CreateBitmapAndMaskWritesTheMaskOnlyForTransparentGifs)
{
    dir.Write("plain.gif", MakeGif(FourColours()));
    // Neither 0 nor 1, so the checks prove that the function sets the flag in both cases.
    BYTE flag = 7;
    // Success is 1 here, whereas CopyGifToDIB returns 0 for success.
    EXPECT_EQ(CreateBitmapAndMask(dir.Windows("plain.gif").c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                  dir.Windows("kordisa.bmp").c_str(), dir.Windows("kordisam.bmp").c_str(), &flag),
        1);
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(dir.Exists("kordisa.bmp"));
    EXPECT_FALSE(dir.Exists("kordisam.bmp"));

    // The function returns no handles in this call, so the count must be the same afterwards.
    int before = Win32TestGdiObjectCount();
    dir.Write("clear.gif", MakeGif(FourColours(1)));
    EXPECT_EQ(CreateBitmapAndMask(dir.Windows("clear.gif").c_str(), 0, nullptr, nullptr, nullptr, nullptr,
                  dir.Windows("kordisa.bmp").c_str(), dir.Windows("kordisam.bmp").c_str(), &flag),
        1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(Win32TestGdiObjectCount(), before);
    std::string mask = dir.Read("kordisam.bmp");
    // A 1-bit BMP: black where the picture has the transparent colour (green), white elsewhere.
    ASSERT_GE(mask.size(), 62u + 2 * 4);
    EXPECT_EQ(LE16(mask, 28), 1);
    uint32_t offset = LE32(mask, 10);
    // Bottom row (the GIF's second): colours 1 2 3 0, so only the first pixel is transparent.
    EXPECT_EQ(uint8_t(mask[offset]) >> 4, 0x7);
    // Top row: colours 0 1 2 3, the second pixel transparent.
    EXPECT_EQ(uint8_t(mask[offset + 4]) >> 4, 0xB);
}

TEST_F(PictureFunctions, LoadBitmapFromFileReadsBmpPictures)
{
    dir.Write("four.gif", MakeGif(FourColours()));
    ASSERT_EQ(CopyGifToDIB(dir.Windows("four.gif").c_str(), dir.Windows("four.bmp").c_str()), 0);
    HDC screen = GetDC(nullptr);
    int w = 0, h = 0;
    HPALETTE palette = nullptr;
    HBITMAP bitmap = LoadBitmapFromFile(screen, dir.Windows("four.bmp").c_str(), &w, &h, &palette);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_NE(palette, nullptr);
    EXPECT_EQ(Win32TestGetBitmapPixel(bitmap, 3, 0) & 0xFFFFFF, kColours[3]);
    DeleteObject(palette);
    DeleteObject(bitmap);

    // The colour table runs from byte 54 to 118, so 80 bytes end inside it while the header still
    // announces the full 126.
    dir.Write("lying.bmp", dir.Read("four.bmp").substr(0, 80));
    w = h = -1;
    EXPECT_EQ(LoadBitmapFromFile(screen, dir.Windows("lying.bmp").c_str(), &w, &h, &palette), nullptr);
    EXPECT_EQ(w, 0);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureFunctions, WriteBmpFromHandleWritesTheBitmapsPixels)
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetPixel(memory, 0, 0, RGB(10, 20, 30));
    // GDI expects a bitmap to be out of any device context when its pixels are fetched, so the old
    // one goes back before the file is written.
    SelectObject(memory, old);
    DeleteDC(memory);
    ASSERT_EQ(WriteBmpFromHandle(dir.Windows("h.bmp").c_str(), bitmap), 0);
    std::string bmp = dir.Read("h.bmp");
    int bits = LE16(bmp, 28);
    ASSERT_GE(bits, 24);
    // The depth follows the screen. With 24 bits, (72 + 31) / 32 = 3 words, or 12 bytes; with 32
    // bits, (96 + 31) / 32 is also 3, so both give 12.
    uint32_t stride = (uint32_t(bits) * 3 + 31) / 32 * 4;
    ASSERT_EQ(bmp.size(), 54u + 2 * stride);
    // The top-left pixel is in the last stored row, blue first.
    size_t top = 54 + stride;
    EXPECT_EQ(uint8_t(bmp[top]), 30);
    EXPECT_EQ(uint8_t(bmp[top + 1]), 20);
    EXPECT_EQ(uint8_t(bmp[top + 2]), 10);
    // A dummy handle that is not null shows that the function clears the output when there is no
    // palette to give.
    HPALETTE palette = HPALETTE(1);
    EXPECT_EQ(GetPaletteStructFromHandle(bitmap, &palette), nullptr); // no colour table at this depth
    EXPECT_EQ(palette, nullptr);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureFunctions, TextureFilesAreWrittenOrRefused)
{
    const unsigned char pixel[3] = {0x11, 0x22, 0x33};
    ASSERT_EQ(Texture2Bmp(dir.Windows("t.bmp").c_str(), 1, 1, 3, pixel), 0);
    std::string bmp = dir.Read("t.bmp");
    // The 1 × 1 texture comes out as 4 × 4: the width field says 4, and 48 bytes are four rows of
    // 12.
    ASSERT_EQ(bmp.size(), 54u + 4 * 12);
    EXPECT_EQ(LE32(bmp, 18), 4u);
    EXPECT_EQ(bmp.substr(54, 3), "\x33\x22\x11");
    // With 5 in place of 3 bytes per pixel the call is refused and no file is left behind.
    EXPECT_EQ(Texture2Bmp(dir.Windows("k.bmp").c_str(), 1, 1, 5, pixel), 1);
    EXPECT_FALSE(dir.Exists("k.bmp"));
    EXPECT_EQ(Texture2Bmp(dir.Windows("no such dir\\t.bmp").c_str(), 1, 1, 3, pixel), 1);

    ASSERT_EQ(Texture2Ras(dir.Windows("t.ras").c_str(), 1, 1, 3, pixel), 0);
    std::string ras = dir.Read("t.ras");
    // Unlike the BMP, the raster keeps the 1 × 1 size: 32 header bytes, one 3-byte pixel and one
    // padding byte.
    ASSERT_EQ(ras.size(), 32u + 4);
    // The explicit length is needed because the literal contains a zero byte, which would
    // otherwise end the string early.
    EXPECT_EQ(ras.substr(32), std::string("\x33\x22\x11\x00", 4));
    EXPECT_EQ(Texture2Ras(dir.Windows("no such dir\\t.ras").c_str(), 1, 1, 3, pixel), 1);
}

TEST_F(PictureFunctions, ConvertLongsSwapsEachWholeValue)
{
    DWORD v[3] = {0x11223344, 0xAABBCCDD, 0x01020304};
    // The count is in bytes: 9 holds two whole 4-byte values, so the third stays as it was.
    CvtLongs(v, 9);
    EXPECT_EQ(v[0], 0x44332211u);
    EXPECT_EQ(v[1], 0xDDCCBBAAu);
    EXPECT_EQ(v[2], 0x01020304u);
    // Three bytes hold no whole value, so nothing is swapped back.
    ConvertLongs(v, 3);
    EXPECT_EQ(v[0], 0x44332211u);
}

TEST_F(PictureFunctions, DrawTransparentBitmapKeepsTheBackgroundUnderTheTransparentColour)
{
    HDC screen = GetDC(nullptr);
    HBITMAP picture = CreateCompatibleBitmap(screen, 2, 1);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, picture);
    SetPixel(memory, 0, 0, RGB(192, 192, 192));
    SetPixel(memory, 1, 0, RGB(0, 0, 128));
    // A bitmap can be selected into only one context at a time, so the picture is released before
    // the target takes its place and before it is handed to the drawing function.
    SelectObject(memory, old);

    HBITMAP target = CreateCompatibleBitmap(screen, 4, 4);
    old = SelectObject(memory, target);
    RECT all = {0, 0, 4, 4};
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    FillRect(memory, &all, green);
    // The picture's corner goes to (1, 1), so its grey pixel falls on (1, 1), where the green must
    // survive, and its dark blue one on (2, 1).
    EXPECT_NE(DrawTransparentBitmap(memory, picture, 1, 1, RGB(192, 192, 192)), 0);
    SelectObject(memory, old);
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 1, 1) & 0xFFFFFF, RGB(0, 200, 0));
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 2, 1) & 0xFFFFFF, RGB(0, 0, 128));
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 0, 0) & 0xFFFFFF, RGB(0, 200, 0));
    // The picture itself is restored.
    EXPECT_EQ(Win32TestGetBitmapPixel(picture, 0, 0) & 0xFFFFFF, RGB(192, 192, 192));
    DeleteObject(green);
    DeleteObject(target);
    DeleteObject(picture);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureFunctions, BlitToWithZeroSizeDrawsTheWholePicture)
{
    std::string gif = MakeGif(FourColours());
    QuelmStreamHugeMemory stream;
    stream.StreamOut(gif.data(), UINT(gif.size()));
    stream.Seek(0, 0);
    QuelmGIFImage picture;
    ASSERT_EQ(picture.LoadFromStream(&stream), 1);
    // The four GIF colours are held in a 4-bit DIB, so the count is that of its full table, 16.
    EXPECT_EQ(picture.GetColorCount(), 16);

    HDC screen = GetDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(screen, 8, 8);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, target);
    // A known black background makes any drawing outside the picture visible.
    PatBlt(memory, 0, 0, 8, 8, BLACKNESS);
    picture.BlitTo(memory, 0, 0, 2, 3, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Win32TestGetBitmapPixel(target, 2 + x, 3 + y) & 0xFFFFFF, kColours[(x + y) % 4]);
    // These points lie just outside the 4 × 2 area drawn from (2, 3): column 2 + 4 = 6 on the
    // right and row 3 + 2 = 5 below.
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 6, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 2, 5) & 0xFFFFFF, 0u);
    // The picture's bitmap and palette stay with whoever takes them.
    DeleteObject(picture.pGetDIBData()->hBitmap);
    DeleteObject(picture.hGetPalette());
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(PictureFunctions, BmpPictureColourCountFollowsTheColoursUsedField)
{
    // A 4-bit BMP 1 × 1 with the colours-used field at 5.
    std::string f = "BM";
    // Five 4-byte colours take 20 bytes and the single padded row takes 4, so the file has 78
    // bytes and its pixels start at 74.
    testimages::PutLE32(f, 54 + 20 + 4);
    testimages::PutLE32(f, 0);
    testimages::PutLE32(f, 54 + 20);
    testimages::PutLE32(f, 40);
    testimages::PutLE32(f, 1);
    testimages::PutLE32(f, 1);
    testimages::PutLE16(f, 1);
    testimages::PutLE16(f, 4);
    testimages::PutLE32(f, 0);
    testimages::PutLE32(f, 4);
    testimages::PutLE32(f, 0);
    testimages::PutLE32(f, 0);
    // With 0 here a 4-bit image would have the full 16 colours; a nonzero value replaces that
    // count.
    testimages::PutLE32(f, 5);
    testimages::PutLE32(f, 0);
    f.append(24, '\0');
    dir.Write("five.bmp", f);
    QuelmBMPImage picture;
    ASSERT_EQ(picture.LoadFromFile(dir.Windows("five.bmp").c_str()), 1);
    EXPECT_EQ(picture.GetColorCount(), 5);
    // The letters BM read as a little-endian word: B is 42 and M is 4D.
    EXPECT_EQ(picture.wGetType(), 0x4D42);
    HGLOBAL block = picture.GetPaletteStruct();
    ASSERT_NE(block, nullptr);
    auto* palette = static_cast<LOGPALETTE*>(GlobalLock(block));
    EXPECT_EQ(palette->palVersion, 0x300);
    EXPECT_EQ(palette->palNumEntries, 5);
    // The block belongs to the caller, who unlocks it before freeing it.
    GlobalUnlock(block);
    GlobalFree(block);
    // The same object is used again, so the failed load must also clear what the first picture
    // left in it.
    EXPECT_EQ(picture.LoadFromFile(dir.Windows("missing.bmp").c_str()), 0);
    EXPECT_EQ(picture.GetColorCount(), 0);
    // Nothing was read, so no file header either.
    EXPECT_EQ(picture.wGetType(), 0);
    EXPECT_EQ(picture.dwGetOffset(), 0u);
}

TEST_F(PictureFunctions, StreamLoadersLeaveTheStreamRightAfterThePicture)
{
    // A GIF (its image, then the trailer), a BMP and a tail of other data, one after another.
    std::string gif = MakeGif(FourColours());
    picture::StringSink bmp;
    ASSERT_TRUE(picture::WriteBmp(picture::PackedDib::Make(3, 2, 24, 0).Bytes(), bmp).ok());
    std::string tail(5000, 'x');
    std::string all = gif + bmp.Bytes() + tail;
    QuelmStreamHugeMemory stream;
    stream.StreamOut(all.data(), UINT(all.size()));
    stream.Seek(0, 0);

    QuelmGIFImage gifPicture;
    ASSERT_EQ(gifPicture.LoadFromStream(&stream), 1);
    // The first image is read, the trailer is not.
    EXPECT_EQ(stream.Tell(), LONG(gif.size() - 1));
    char trailer = 0;
    // Reading the trailer moves the stream onto the first byte of the BMP; without this the next
    // loader would start on the semicolon.
    ASSERT_EQ(stream.StreamIn(&trailer, 1), 1);
    EXPECT_EQ(trailer, ';');

    QuelmBMPImage bmpPicture;
    ASSERT_EQ(bmpPicture.LoadFromStream(&stream), 1);
    // The position stops right at the tail, so none of its 5000 bytes were consumed by reading
    // ahead.
    EXPECT_EQ(stream.Tell(), LONG(gif.size() + bmp.Bytes().size()));
    EXPECT_EQ(bmpPicture.nGetDIBWidth(), 3);
}

TEST_F(PictureFunctions, AGifWhosePixelsDoNotArriveWritesNoBmp)
{
    // 798 bytes declaring 16384 x 16384: once a 268 MB BMP.
    dir.Write("empty.gif", testimages::GifWithoutPixels(16384, 16384));
    EXPECT_EQ(CopyGifToDIB(dir.Windows("empty.gif").c_str(), dir.Windows("empty.bmp").c_str()), 1);
    EXPECT_FALSE(dir.Exists("empty.bmp"));
    HDC screen = GetDC(nullptr);
    int w = -1, h = -1;
    EXPECT_EQ(LoadGif(screen, dir.Windows("empty.gif").c_str(), &w, &h), nullptr);
    ReleaseDC(nullptr, screen);
}
