/*
 * Checks loading bitmaps by name and drawing them, using real GDI calls on off-screen bitmaps.
 * Solid makes a bitmap of one colour; a test selects it into a memory DC, lets the drawing
 * function work on it, selects the old object back and then reads single pixels. A name with a dot
 * is loaded as a file, one without as a resource, and the two differ in what they do to the name
 * and the sizes. Each test has to release the GDI objects it made.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "picture/QuelmPicture.h"
#include "win32/testing.h"
#include "picture_files.h"
#include "test_images.h"

namespace {

class DesktopBitmaps : public testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }

    ScratchDir dir;
};

// The caller owns the bitmap and must delete it. It is selected out again before the DC goes,
// because a bitmap can be selected into just one DC at a time and callers select it into their
// own.
HBITMAP Solid(HDC screen, int w, int h, COLORREF colour)
{
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT all = {0, 0, w, h};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(memory, &all, brush);
    DeleteObject(brush);
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

}  // namespace

TEST_F(DesktopBitmaps, LoadsBmpFilesByNameWithADot)
{
    // The first pixel is red and the other 15 are black, so its place in the bitmap shows the row
    // order.
    const unsigned char pixels[4 * 4 * 3] = {255, 0, 0};
    ASSERT_EQ(Texture2Bmp(dir.Windows("pic.bmp").c_str(), 4, 4, 3, pixels), 0);
    std::string name = dir.Windows("pic.bmp");
    int w = 0, h = 0;
    HBITMAP bitmap = bLoadBitmap(name.data(), &w, &h, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 4);
    // The first source pixel is the bottom-left one.
    EXPECT_EQ(Win32TestGetBitmapPixel(bitmap, 0, 3) & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_NE(DestroyBitmap(bitmap), 0);

    std::string missing = dir.Windows("missing.bmp");
    // Starting from -1 shows that a missing file sets both sizes to 0, whereas a missing resource
    // leaves them alone.
    w = h = -1;
    EXPECT_EQ(bLoadBitmap(missing.data(), &w, &h, nullptr), nullptr);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(DesktopBitmaps, ResourceNamesAreUpperCasedInPlace)
{
    // An array and not a pointer to a literal, because the loader writes the upper-case name back
    // into it.
    char name[] = "nosuchbitmap";
    int w = -1, h = -1;
    EXPECT_EQ(bLoadBitmap(name, &w, &h, nullptr), nullptr);
    EXPECT_STREQ(name, "NOSUCHBITMAP");
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
}

TEST_F(DesktopBitmaps, KitBitmapsComeFromTheLibraryItself)
{
    char name[] = "quelmfolder";
    int w = -1, h = -1;
    HBITMAP bitmap = bLoadBitmap(name, &w, &h, nullptr);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_STREQ(name, "QUELMFOLDER");
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_NE(DestroyBitmap(bitmap), 0);
}

TEST_F(DesktopBitmaps, DrawBitmapAtNaturalSizeOrStretched)
{
    HDC screen = GetDC(nullptr);
    HBITMAP source = Solid(screen, 2, 2, RGB(1, 2, 3));
    HBITMAP target = Solid(screen, 8, 8, RGB(0, 0, 0));
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, target);
    // A zero width selects the natural size in both directions.
    EXPECT_EQ(DrawBitmap(memory, 1, 1, source, 0, 40), 0);
    // Stretches 2 x 2 to 3 x 3, covering 5 to 7 in both directions, so (7, 7) is its far corner.
    EXPECT_EQ(DrawRealBitmap(memory, 5, 5, source, 3, 3), 0);
    EXPECT_EQ(DrawBitmap(memory, 0, 0, nullptr, 0, 0), 0);
    SelectObject(memory, old);
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 1, 1) & 0xFFFFFF, RGB(1, 2, 3));
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 2, 2) & 0xFFFFFF, RGB(1, 2, 3));
    // The unstretched copy covers 1 to 2, so (3, 3) stays black. (1, 4) would be painted if the
    // height of 40 had been used.
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 3, 3) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 1, 4) & 0xFFFFFF, RGB(0, 0, 0));
    EXPECT_EQ(Win32TestGetBitmapPixel(target, 7, 7) & 0xFFFFFF, RGB(1, 2, 3));
    DeleteObject(source);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(DesktopBitmaps, ProcessedBitmapLaysACheckerOverTheRectangle)
{
    HDC screen = GetDC(nullptr);
    HBITMAP target = Solid(screen, 6, 6, RGB(0, 0, 0));
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, target);
    int before = Win32TestGdiObjectCount();
    EXPECT_EQ(DrawProcessedBitmap(memory, 0, 1, 1, 5, 5, RGB(255, 0, 0)), 1);
    // An equal count shows that the brushes or bitmaps used for the pattern were freed again.
    EXPECT_EQ(Win32TestGdiObjectCount(), before);
    SelectObject(memory, old);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            COLORREF want = RGB(0, 0, 0);
            // The right and bottom edges are excluded. Inside, (1, 1) has an even sum and is
            // white, while (2, 1) is odd and takes the given colour.
            if (x >= 1 && x < 5 && y >= 1 && y < 5)
                want = (x + y) % 2 == 0 ? RGB(255, 255, 255) : RGB(255, 0, 0);
            EXPECT_EQ(Win32TestGetBitmapPixel(target, x, y) & 0xFFFFFF, want) << x << "," << y;
        }
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}
