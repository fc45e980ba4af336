// Drawing with coordinates and sizes far outside the target: only the visible part is worked
// on, so such calls finish at once and draw what lies inside.
#include "gdi_fixture.h"

#include <climits>
#include <functional>

namespace {

// Calls GDI with coordinates near the limits of int and checks the few pixels that fall on a 16 x
// 16 bitmap. The distance used for most figures is 67108864: twice that still fits an int, so
// widths can be written as 2 * kFar, but a product of two such coordinates does not. The expected
// counts are worked out from the geometry, so they hold however the figure is cut to the bitmap.
const int kFar = 1 << 26;

// Adds nothing to the base class but a suite name of its own; the reset before each test is
// inherited.
class GdiLimits : public GdiTest {};

int CountOf(const MemoryDc& m, int w, int h, COLORREF c)
{
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += m.At(x, y) == c;
    return n;
}

TEST_F(GdiLimits, FarReachingFiguresDrawTheirVisiblePart)
{
    const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
    struct Case {
        const char* name;
        std::function<void(HDC)> draw;
        int blackPixels; // of the 16 x 16 bitmap
    };
    const Case cases[] = {
        {"rectangle filled black", [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Rectangle(dc, -kFar, -kFar, kFar, kFar);
         }, 256},
        {"rectangle's edge on row 4", [](HDC dc) { Rectangle(dc, -kFar, 4, kFar, kFar); }, 16},
        {"ellipse far larger than the bitmap", [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Ellipse(dc, -kFar, -kFar, kFar, kFar);
         }, 256},
        {"round rectangle", [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             RoundRect(dc, -kFar, -kFar, kFar, kFar, 8, 8);
         }, 256},
        {"diagonal line", [](HDC dc) {
             MoveToEx(dc, -kFar, -kFar, nullptr);
             LineTo(dc, kFar, kFar);
         }, 16},
        {"horizontal line", [](HDC dc) {
             // The length of this line, INT_MAX - INT_MIN, doesn't fit an int.
             MoveToEx(dc, INT_MIN, 3, nullptr);
             LineTo(dc, INT_MAX, 3);
         }, 16},
        {"dotted line keeps its phase", [](HDC dc) {
             HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
             SelectObject(dc, dot);
             SetBkMode(dc, TRANSPARENT);
             // The start is a multiple of the six-pixel period of three on and three off, so a
             // period begins exactly at column 0. Columns 0 to 2, 6 to 8 and 12 to 14 are black,
             // nine in all.
             MoveToEx(dc, -6 * 100000, 3, nullptr);
             LineTo(dc, kFar, 3);
             SelectObject(dc, GetStockObject(BLACK_PEN));
             DeleteObject(dot);
         }, 9},
        {"triangle", [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             SelectObject(dc, GetStockObject(NULL_PEN));
             // Its long side runs along x + y = 16: the pixels with x + y < 16 are inside.
             POINT t[] = {{-kFar, -kFar}, {16 + kFar, -kFar}, {-kFar, 16 + kFar}};
             // Row 0 has 16 such pixels and each row below has one fewer: 16 * 17 / 2 = 136.
             Polygon(dc, t, 3);
         }, 136},
        {"fill", [](HDC dc) {
             RECT r{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
             FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         }, 256},
        {"frame", [](HDC dc) {
             RECT r{-kFar, 2, kFar, kFar};
             FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
         }, 16},
        {"focus rectangle", [](HDC dc) {
             RECT r{-kFar, 2, kFar, kFar};
             // Inverted white is black, and every other pixel of the 16 in row 2 makes 8,
             // whichever one the dots start on.
             DrawFocusRect(dc, &r);
         }, 8},
        {"pattern", [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             PatBlt(dc, -kFar, -kFar, 2 * kFar, 2 * kFar, PATCOPY);
         }, 256},
        {"pen one logical unit wide, mapped huge", [](HDC dc) {
             SetMapMode(dc, MM_ANISOTROPIC);
             SetWindowExtEx(dc, 1, 1, nullptr);
             SetViewportExtEx(dc, INT_MAX, INT_MAX, nullptr);
             MoveToEx(dc, 0, 0, nullptr);
             // The mapping enlarges the pen's width along with the end point, so a band about two
             // billion pixels wide covers the bitmap.
             LineTo(dc, 1, 1);
         }, 256},
        {"pen half a billion pixels wide", [](HDC dc) {
             HPEN pen = CreatePen(PS_SOLID, INT_MAX / 4, RGB(0, 0, 0));
             SelectObject(dc, pen);
             // The line begins beyond the bitmap's corner, but half the pen's width is about 268
             // million pixels and reaches back over all of it.
             MoveToEx(dc, 100, 100, nullptr);
             LineTo(dc, kFar, kFar);
             SelectObject(dc, GetStockObject(BLACK_PEN));
             DeleteObject(pen);
         }, 256},
    };
    for (const Case& c : cases) {
        // Each case gets its own DC, so a selected brush or mapping mode can't leak into the next
        // one.
        MemoryDc m(16, 16);
        m.Fill(white);
        c.draw(m.dc);
        EXPECT_EQ(CountOf(m, 16, 16, black), c.blackPixels) << c.name;
    }
}

TEST_F(GdiLimits, FarReachingStretchesSampleTheSource)
{
    MemoryDc src(2, 2);
    src.Fill(RGB(255, 255, 255));
    SetPixel(src.dc, 1, 1, RGB(0, 0, 0));
    MemoryDc m(16, 16);
    m.Fill(RGB(0, 255, 0));
    // The bitmap lies at the top-left corner of the source's black bottom-right quarter.
    EXPECT_TRUE(StretchBlt(m.dc, -kFar, -kFar, 2 * kFar, 2 * kFar, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(m.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(m.At(15, 15), RGB(0, 0, 0));
    // Moved by one pixel, the border between the source pixels lies between 0 and 1, so the white
    // top-left one shows at (0, 0). Rounding the scale would lose this single step.
    EXPECT_TRUE(StretchBlt(m.dc, -kFar + 1, -kFar + 1, 2 * kFar, 2 * kFar, src.dc, 0, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(m.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(m.At(1, 1), RGB(0, 0, 0));
    // INT_MIN + INT_MAX is -1, so this source rectangle, like the target rectangle of the next
    // call, ends before pixel 0. Both calls still report success.
    EXPECT_TRUE(StretchBlt(m.dc, 0, 0, 16, 16, src.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, SRCCOPY));
    EXPECT_TRUE(BitBlt(m.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, src.dc, INT_MAX, INT_MAX, SRCCOPY));
}

TEST_F(GdiLimits, FarReachingDibCallsDrawWhatShowsOrNothing)
{
    // A 2 x 2 bottom-up 32-bit DIB: bottom row red, top row blue.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    // The values are 0xRRGGBB and the bottom row comes first in memory.
    const uint32_t rows[] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};
    MemoryDc m(16, 16);
    m.Fill(RGB(0, 255, 0));
    // The source rows end at -1 and miss the picture, so no scan lines are used. The two calls
    // below miss it as well, and in the second one INT_MAX + 2 would overflow an int.
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 16, 16, 0, INT_MIN, 2, INT_MAX, rows, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 2, 2, 0, INT_MIN, 0, 2, rows, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(SetDIBitsToDevice(m.dc, 0, 0, 2, 2, 0, INT_MAX, 0, 2, rows, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(m.At(0, 0), RGB(0, 255, 0)) << "nothing of the picture lies there";
    // The result counts scan lines, not pixels: the source columns miss the picture, but both rows
    // are in range.
    EXPECT_EQ(StretchDIBits(m.dc, 0, 0, 16, 16, INT_MIN, 0, INT_MAX, 2, rows, &info, DIB_RGB_COLORS, SRCCOPY), 2);
    // Stretched over a huge rectangle whose middle is the bitmap's top-left corner.
    EXPECT_EQ(StretchDIBits(m.dc, -kFar, -kFar, 2 * kFar, 2 * kFar, 0, 0, 2, 2, rows, &info, DIB_RGB_COLORS,
                            SRCCOPY), 2);
    // The bitmap lies in the lower right quarter of the target, which shows the picture's bottom
    // row, so it is red.
    EXPECT_EQ(m.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(m.At(15, 15), RGB(255, 0, 0));
    // A negative height means rows from the top down, and the positive counterpart of INT_MIN
    // doesn't fit an int, so no bitmap can be made.
    info.bmiHeader.biHeight = INT_MIN;
    EXPECT_EQ(CreateDIBitmap(m.dc, &info.bmiHeader, CBM_INIT, rows, &info, DIB_RGB_COLORS), nullptr);
}

TEST_F(GdiLimits, IconsDrawnNearTheEndOfTheCoordinatesShowNothing)
{
    MemoryDc m(16, 16);
    m.Fill(RGB(0, 255, 0));
    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    // Adding the icon's size to INT_MAX - 2 would overflow; a wrapped result could put part of the
    // icon on the bitmap.
    const POINT places[] = {{INT_MAX - 2, 0}, {0, INT_MAX - 2}, {INT_MIN, INT_MIN}};
    for (POINT p : places) {
        EXPECT_TRUE(DrawIconEx(m.dc, p.x, p.y, icon, 64, 64, 0, nullptr, DI_NORMAL));
        EXPECT_TRUE(DrawIcon(m.dc, p.x, p.y, icon));
    }
    EXPECT_EQ(CountOf(m, 16, 16, RGB(0, 255, 0)), 256);
}

TEST_F(GdiLimits, WidePenIsRound)
{
    // A 5-pixel pen from (5, 8) to (10, 8): a bar five rows high with round ends.
    MemoryDc m(16, 16);
    m.Fill(RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    SelectObject(m.dc, pen);
    MoveToEx(m.dc, 5, 8, nullptr);
    // Half the pen's width is added at each end, so the middle rows run from 5 - 2 = 3 to 10 + 2 =
    // 12. The outermost rows, 6 and 10, are one pixel shorter on both sides.
    LineTo(m.dc, 10, 8);
    const char* expected[] = {
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        "....########....",
        "...##########...",
        "...##########...",
        "...##########...",
        "....########....",
        "................",
    };
    // The first string is row 0; rows 12 to 15 are not compared.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(m.At(x, y) == RGB(0, 0, 0), expected[y][x] == '#') << x << "," << y;
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

}  // namespace
