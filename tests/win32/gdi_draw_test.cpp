// Pens, brushes, shapes, clipping, saved DC state and mapping modes, on pixels.
#include "gdi_fixture.h"

#include <vector>

namespace {

// Draws with GDI calls into small in-memory bitmaps and compares single pixels, or the counts this
// helper gives, with exact colours. The expected numbers follow from the half-open rectangles of
// GDI, where the right and bottom coordinates lie just outside the figure. Drawing state stays in
// the DC from one step of a test to the next, so the order of the steps matters. A pen made by a
// test leaves the DC, or the DC itself goes, before the pen is deleted.
int CountColour(const MemoryDc& m, int w, int h, COLORREF c)
{
    int n = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            n += m.At(x, y) == c;
    return n;
}

}  // namespace

TEST_F(GdiTest, FocusRectangleDrawnTwiceLeavesThePixels)
{
    MemoryDc m(20, 20);
    // Every pixel gets a colour of its own, since 19 * 12 = 228 still fits a byte. A dot restored
    // from the wrong place would therefore show up in the last loop.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            SetPixel(m.dc, x, y, RGB(x * 12, y * 12, 77));
    std::vector<COLORREF> before;
    // Rows are stored one after another, so pixel (x, y) is element y * 20 + x; (10, 8) is element
    // 170.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            before.push_back(m.At(x, y));
    RECT r{2, 3, 17, 15};
    ASSERT_TRUE(DrawFocusRect(m.dc, &r));
    // Dotted: on the top edge every other pixel is inverted.
    int changed = 0;
    // The edge covers x = 2 to 16, which is 15 pixels. Depending on where the dots start, 7 or 8
    // of them change, and the test accepts both.
    for (int x = 2; x < 17; ++x)
        changed += m.At(x, 3) != before[size_t(3 * 20 + x)];
    EXPECT_GE(changed, 7);
    EXPECT_LE(changed, 8);
    EXPECT_EQ(m.At(10, 8), before[size_t(8 * 20 + 10)]) << "the inside is untouched";
    ASSERT_TRUE(DrawFocusRect(m.dc, &r));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(m.At(x, y), before[size_t(y * 20 + x)]) << x << "," << y;
}

TEST_F(GdiTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    MemoryDc m(10, 10);
    m.Fill(RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(m.dc, pen);
    SelectObject(m.dc, brush);
    // The figure covers columns 1 to 5 and rows 1 to 4. The one-pixel outline takes the rim, which
    // leaves columns 2 to 4 and rows 2 to 3 for the brush: 3 * 2 blue pixels.
    ASSERT_TRUE(Rectangle(m.dc, 1, 1, 6, 5));
    EXPECT_EQ(m.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(m.At(5, 4), RGB(255, 0, 0)) << "right and bottom edges are at right - 1 and bottom - 1";
    EXPECT_EQ(m.At(6, 4), RGB(255, 255, 255));
    EXPECT_EQ(m.At(3, 2), RGB(0, 0, 255));
    EXPECT_EQ(CountColour(m, 10, 10, RGB(0, 0, 255)), 3 * 2);
    // Without a pen the figure is one pixel smaller.
    m.Fill(RGB(255, 255, 255));
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    Rectangle(m.dc, 1, 1, 6, 5);
    // The brush now reaches the rim, but the last column and row drop out: columns 1 to 4 and rows
    // 1 to 3 are blue.
    EXPECT_EQ(CountColour(m, 10, 10, RGB(0, 0, 255)), 4 * 3);
    // Pen and brush must leave the DC before they are deleted, as GDI doesn't free a pen or brush
    // that is still selected.
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    SelectObject(m.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(GdiTest, LinesExcludeTheirEndPointAndFollowTheMixMode)
{
    MemoryDc m(10, 3);
    m.Fill(RGB(255, 255, 255));
    MoveToEx(m.dc, 1, 1, nullptr);
    // Draws x = 1 to 7. The end point stays unpainted but becomes the current position, so that a
    // following LineTo continues there without painting the joint twice.
    ASSERT_TRUE(LineTo(m.dc, 8, 1));
    EXPECT_EQ(m.At(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.At(7, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.At(8, 1), RGB(255, 255, 255));
    POINT pos{};
    GetCurrentPositionEx(m.dc, &pos);
    EXPECT_EQ(pos.x, 8);
    // R2_NOT inverts whatever is there, twice restores.
    SetROP2(m.dc, R2_NOT);
    // R2_NOT ignores the pen's colour. Pixel 0 was white and turns black, while pixel 4 was black
    // from the first line and turns white.
    MoveToEx(m.dc, 0, 1, nullptr);
    LineTo(m.dc, 10, 1);
    EXPECT_EQ(m.At(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(m.At(4, 1), RGB(255, 255, 255));
    // A dotted pen in transparent mode leaves its gaps alone.
    SetROP2(m.dc, R2_COPYPEN);
    m.Fill(RGB(0, 255, 0));
    HPEN dot = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    SelectObject(m.dc, dot);
    // In opaque mode the gaps would be painted in the background colour instead of staying green.
    SetBkMode(m.dc, TRANSPARENT);
    MoveToEx(m.dc, 0, 0, nullptr);
    LineTo(m.dc, 10, 0);
    // Dots and gaps are three pixels long here: 0 to 2 black, 3 to 5 green, black again from 6.
    EXPECT_EQ(m.At(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(m.At(3, 0), RGB(0, 255, 0));
    EXPECT_EQ(m.At(6, 0), RGB(0, 0, 0));
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(dot);
}

TEST_F(GdiTest, WidePenLineIsAsThickAsThePen)
{
    MemoryDc m(20, 20);
    m.Fill(RGB(255, 255, 255));
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    SelectObject(m.dc, pen);
    MoveToEx(m.dc, 5, 10, nullptr);
    LineTo(m.dc, 15, 10);
    // Column 10 is midway between the end points, so the round ends of the pen don't affect the
    // count. The five rows lie around row 10, from 8 to 12.
    int column = 0;
    for (int y = 0; y < 20; ++y)
        column += m.At(10, y) == RGB(0, 0, 0);
    EXPECT_EQ(column, 5);
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiTest, EllipseAndPolygonStayInsideTheirBounds)
{
    MemoryDc m(30, 30);
    m.Fill(RGB(255, 255, 255));
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    // The box covers columns 5 to 24 and rows 5 to 14, so (15, 5) is on the top of the curve and
    // (15, 15) is already below it.
    ASSERT_TRUE(Ellipse(m.dc, 5, 5, 25, 15));
    EXPECT_EQ(m.At(15, 10), RGB(0, 0, 0));
    EXPECT_EQ(m.At(5, 5), RGB(255, 255, 255)) << "corners of the box are outside the ellipse";
    EXPECT_EQ(m.At(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(m.At(15, 5), RGB(0, 0, 0));
    // Polygon interiors: a square with a hole in ALTERNATE, filled through in WINDING.
    m.Fill(RGB(255, 255, 255));
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    // One closed list holds two squares of the same direction, joined by a bridge from (2, 2) to
    // (8, 8) that is walked both ways. A ray from (11, 11) outwards crosses two edges: an even
    // number, so ALTERNATE leaves it out, but a winding count of two, so WINDING fills it.
    // Reversing the inner square would bring the count to zero and break the second half. The null
    // pen keeps the bridge itself invisible.
    POINT star[] = {{2, 2}, {20, 2}, {20, 20}, {2, 20}, {2, 2}, {8, 8}, {14, 8}, {14, 14}, {8, 14}, {8, 8}};
    SetPolyFillMode(m.dc, ALTERNATE);
    Polygon(m.dc, star, 10);
    EXPECT_EQ(m.At(4, 4), RGB(0, 0, 0));
    EXPECT_EQ(m.At(11, 11), RGB(255, 255, 255));
    SetPolyFillMode(m.dc, WINDING);
    Polygon(m.dc, star, 10);
    EXPECT_EQ(m.At(11, 11), RGB(0, 0, 0));
    EXPECT_EQ(m.At(20, 20), RGB(255, 255, 255)) << "right and bottom edges are not filled";
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
}

// The fill of a polygon meets its outline: drawn in one colour, every row of a convex figure
// is one unbroken run, whichever way its slanted sides lean.
TEST_F(GdiTest, PolygonFillMeetsItsOutlineWithoutHoles)
{
    // Any figure added here has to be convex, because a concave one has real gaps in its rows.
    struct Case {
        const char* name;
        std::vector<POINT> points;
    } cases[] = {
        {"down", {{2, 3}, {16, 3}, {9, 10}}},
        {"up", {{9, 3}, {16, 10}, {2, 10}}},
        {"right", {{3, 2}, {10, 9}, {3, 16}}},
        {"left", {{10, 2}, {10, 16}, {3, 9}}},
        {"steep", {{4, 1}, {7, 17}, {2, 17}}},
        {"shallow", {{1, 4}, {17, 7}, {1, 9}}},
    };
    MemoryDc m(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    // The outline has the same colour as the fill, so a pixel missed by both is the one thing that
    // can interrupt a row.
    SelectObject(m.dc, pen);
    SelectObject(m.dc, GetStockObject(BLACK_BRUSH));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.Fill(RGB(255, 255, 255));
        ASSERT_TRUE(Polygon(m.dc, c.points.data(), int(c.points.size())));
        for (int y = 0; y < 20; ++y) {
            int first = -1, last = -1, count = 0;
            for (int x = 0; x < 20; ++x)
                if (m.At(x, y) == RGB(0, 0, 0)) {
                    // The -1 marks that no black pixel has been met in this row yet; last simply
                    // moves along with each one.
                    first = first < 0 ? x : first;
                    last = x;
                    ++count;
                }
            if (count) {
                // A run without gaps has as many pixels as its ends span. In row 3 of "down" the
                // ends are 2 and 16, so 15 pixels are expected. Rows the figure doesn't touch are
                // skipped.
                EXPECT_EQ(count, last - first + 1) << "a hole in row " << y;
            }
        }
        // The vertices themselves are on the outline.
        for (const POINT& p : c.points)
            EXPECT_EQ(m.At(p.x, p.y), RGB(0, 0, 0)) << p.x << "," << p.y;
    }
    SelectObject(m.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST_F(GdiTest, ClipRegionsLimitDrawingAndSaveDcRestoresThem)
{
    MemoryDc m(20, 20);
    m.Fill(RGB(255, 255, 255));
    HRGN rgn = CreateRectRgn(5, 5, 15, 15);
    // The DC takes a copy of the region, so rgn stays the test's own and is deleted at the end.
    EXPECT_EQ(SelectClipRgn(m.dc, rgn), SIMPLEREGION);
    int saved = SaveDC(m.dc);
    ASSERT_GT(saved, 0);
    // Cutting the middle out leaves a ring, which takes more than one rectangle to describe. Its
    // bounding box is still 5 to 15, as the checks on box show.
    EXPECT_EQ(ExcludeClipRect(m.dc, 8, 8, 12, 12), COMPLEXREGION);
    RECT box{};
    EXPECT_EQ(GetClipBox(m.dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.bottom, 15);
    RECT all{0, 0, 20, 20};
    FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Three places tell the parts apart: (4, 4) is outside the clip region, (6, 6) is on the ring
    // and (10, 10) is in the hole.
    EXPECT_EQ(m.At(4, 4), RGB(255, 255, 255));
    EXPECT_EQ(m.At(6, 6), RGB(0, 0, 0));
    EXPECT_EQ(m.At(10, 10), RGB(255, 255, 255));
    // -1 means the most recently saved state. The hole made after SaveDC disappears, so the grey
    // fill now reaches (10, 10), while the outer limit from before SaveDC still protects (4, 4).
    ASSERT_TRUE(RestoreDC(m.dc, -1));
    FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    EXPECT_EQ(m.At(10, 10), RGB(128, 128, 128));
    EXPECT_EQ(m.At(4, 4), RGB(255, 255, 255));
    // What remains of 5 to 15 and 0 to 6 is the single pixel at (5, 5), so the right edge becomes
    // 6.
    EXPECT_EQ(IntersectClipRect(m.dc, 0, 0, 6, 6), SIMPLEREGION);
    GetClipBox(m.dc, &box);
    EXPECT_EQ(box.right, 6);
    // Removes the clip region; GetPixel reports CLR_INVALID for a point outside it, so (0, 0)
    // couldn't be read before.
    SelectClipRgn(m.dc, nullptr);
    EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(255, 255, 255));
    // The one saved state was used up above, so there is no level 5 to go back to.
    EXPECT_FALSE(RestoreDC(m.dc, 5));
    DeleteObject(rgn);
}

TEST_F(GdiTest, RegionsCombineAndAnswerHits)
{
    // CombineRgn writes into a region that already exists, so c starts out as an empty one.
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), c = CreateRectRgn(0, 0, 0, 0);
    struct Case {
        int mode;
        int result;
        POINT in;
        POINT out;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_XOR, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_DIFF, COMPLEXREGION, {2, 7}, {7, 7}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CombineRgn(c, a, b, k.mode), k.result) << k.mode;
        EXPECT_TRUE(PtInRegion(c, k.in.x, k.in.y)) << k.mode;
        EXPECT_FALSE(PtInRegion(c, k.out.x, k.out.y)) << k.mode;
    }
    RECT r{};
    // The loop left the RGN_DIFF result in c, so the union is built again.
    CombineRgn(c, a, b, RGN_OR);
    EXPECT_EQ(GetRgnBox(c, &r), COMPLEXREGION);
    EXPECT_EQ(r.right, 15);
    // This rectangle also lies inside the bounding box of the union but right of a and above b, so
    // a test against the box alone would wrongly report a hit.
    RECT probe{11, 0, 14, 4};
    EXPECT_FALSE(RectInRegion(c, &probe));
    // RGN_AND needs both sources; without the second one the call fails.
    EXPECT_EQ(CombineRgn(c, a, nullptr, RGN_AND), ERROR);
    DeleteObject(a);
    DeleteObject(b);
    DeleteObject(c);
}

TEST_F(GdiTest, MappingModesConvertBothWays)
{
    MemoryDc m(100, 100);
    struct Case {
        int mode;
        POINT windowOrg;
        SIZE windowExt;
        POINT viewportOrg;
        SIZE viewportExt;
        POINT logical;
        POINT device;
    } cases[] = {
        {MM_TEXT, {10, 20}, {1, 1}, {0, 0}, {1, 1}, {15, 25}, {5, 5}},
        {MM_ANISOTROPIC, {0, 0}, {100, 100}, {0, 0}, {50, 200}, {10, 10}, {5, 20}},
        {MM_ANISOTROPIC, {0, 0}, {10, -10}, {50, 50}, {10, 10}, {3, 4}, {53, 46}},
        {MM_LOMETRIC, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {254, -254}, {96, 96}},
        {MM_TWIPS, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1440, 0}, {96, 0}},
    };
    for (const Case& c : cases) {
        // Going through MM_TEXT drops the extents of the case before, which MM_ANISOTROPIC would
        // otherwise keep.
        SetMapMode(m.dc, MM_TEXT);
        SetMapMode(m.dc, c.mode);
        SetWindowOrgEx(m.dc, c.windowOrg.x, c.windowOrg.y, nullptr);
        SetViewportOrgEx(m.dc, c.viewportOrg.x, c.viewportOrg.y, nullptr);
        // A zero extent marks the modes whose scale is fixed by the mode itself.
        if (c.windowExt.cx) {
            SetWindowExtEx(m.dc, c.windowExt.cx, c.windowExt.cy, nullptr);
            SetViewportExtEx(m.dc, c.viewportExt.cx, c.viewportExt.cy, nullptr);
        }
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(m.dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.mode;
        EXPECT_EQ(p.y, c.device.y) << c.mode;
        // p still holds the device point, so this checks the way back to the starting value.
        ASSERT_TRUE(DPtoLP(m.dc, &p, 1));
        EXPECT_EQ(p.x, c.logical.x) << c.mode;
        EXPECT_EQ(p.y, c.logical.y) << c.mode;
    }
    // Isotropic keeps units square: the viewport extent shrinks on the larger scale.
    SetMapMode(m.dc, MM_ISOTROPIC);
    // In isotropic mode the window extent has to come first, because the viewport extent is
    // adjusted to it as it is set. The scales asked for are 0.5 and 2, so the height shrinks from
    // 200 to 50 to match.
    SetWindowExtEx(m.dc, 100, 100, nullptr);
    SetViewportExtEx(m.dc, 50, 200, nullptr);
    SIZE v{};
    GetViewportExtEx(m.dc, &v);
    EXPECT_EQ(v.cx, 50);
    EXPECT_EQ(v.cy, 50);
    // Drawing goes through the mapping.
    SetMapMode(m.dc, MM_ANISOTROPIC);
    SetWindowOrgEx(m.dc, 0, 0, nullptr);
    SetViewportOrgEx(m.dc, 0, 0, nullptr);
    SetWindowExtEx(m.dc, 10, 10, nullptr);
    SetViewportExtEx(m.dc, 20, 20, nullptr);
    // Fill goes through the mapping too. Its 100 x 100 rectangle becomes 200 x 200 pixels and
    // still covers the bitmap, but a scale below one would leave part of it unpainted.
    m.Fill(RGB(255, 255, 255));
    // Doubled by the mapping, this covers device pixels 2 to 5 in both directions.
    RECT r{1, 1, 3, 3};
    FillRect(m.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetMapMode(m.dc, MM_TEXT);
    EXPECT_EQ(m.At(2, 2), RGB(0, 0, 0));
    EXPECT_EQ(m.At(5, 5), RGB(0, 0, 0));
    EXPECT_EQ(m.At(6, 6), RGB(255, 255, 255));
    EXPECT_EQ(m.At(1, 1), RGB(255, 255, 255));
}

TEST_F(GdiTest, RecordsHaveWin32Widths)
{
    // The sizes hold if LONG has 32 bits and this header is packed without padding: 2 + 4 + 2 + 2
    // + 4 = 14.
    EXPECT_EQ(sizeof(BITMAPFILEHEADER), 14u);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), 40u);
    EXPECT_EQ(sizeof(RGBQUAD), 4u);
    EXPECT_EQ(sizeof(PALETTEENTRY), 4u);
    EXPECT_EQ(sizeof(LOGPEN), 16u);
    EXPECT_EQ(sizeof(LOGFONTA), 60u);
    EXPECT_EQ(sizeof(TEXTMETRICA), 56u);
    EXPECT_EQ(SRCCOPY, 0xCC0020);
    EXPECT_EQ(PATINVERT, 0x5A0049);
    EXPECT_EQ(DT_CALCRECT, 0x400);
}

TEST_F(GdiTest, ObjectsDescribeThemselves)
{
    HPEN pen = CreatePen(PS_DASH, 3, RGB(1, 2, 3));
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), int(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, UINT(PS_DASH));
    EXPECT_EQ(lp.lopnWidth.x, 3);
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    HFONT font = CreateFontA(-12, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0x22, "Arial");
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    EXPECT_EQ(lf.lfWeight, 700);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_MEMDC));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    // SelectObject returns the object it replaces, here the default pen of a new DC.
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), pen);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), Win32TestGetScreenSize().cx);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    PALETTEENTRY sys[256];
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, sys), 256u);
    EXPECT_EQ(sys[255].peRed, 255);
    EXPECT_EQ(GetNearestColor(dc, RGB(12, 34, 56)), RGB(0, 0, 0)) << "the default 1x1 bitmap is monochrome";
    // The pen is still selected, so the DC goes first.
    DeleteDC(dc);
    DeleteObject(pen);
    DeleteObject(font);
}

TEST_F(GdiTest, BrushKindsFillAsWin32Does)
{
    MemoryDc m(16, 16);
    // A hatched brush: lines in the brush colour, the background colour between them when opaque,
    // untouched pixels when transparent.
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(255, 0, 0));
    RECT all{0, 0, 16, 16};
    SetBkColor(m.dc, RGB(0, 0, 255));
    FillRect(m.dc, &all, hatch);
    EXPECT_EQ(CountColour(m, 16, 16, RGB(255, 0, 0)) + CountColour(m, 16, 16, RGB(0, 0, 255)), 256);
    // Each 8 x 8 tile of the cross hatch has one full row and one full column that share a pixel:
    // 8 + 8 - 1 = 15. Four tiles fill the bitmap.
    EXPECT_EQ(CountColour(m, 16, 16, RGB(255, 0, 0)), 4 * 15);
    m.Fill(RGB(0, 255, 0));
    SetBkMode(m.dc, TRANSPARENT);
    FillRect(m.dc, &all, hatch);
    EXPECT_EQ(CountColour(m, 16, 16, RGB(0, 255, 0)), 256 - 4 * 15);
    DeleteObject(hatch);

    // A pattern from a monochrome bitmap takes the DC's text colour for 0 and background for 1.
    MemoryDc tile(8, 8, true);
    // White stores ones in a monochrome bitmap, so only the corner pixel set next is a zero and
    // takes the text colour.
    tile.Fill(RGB(255, 255, 255));
    SetPixel(tile.dc, 0, 0, RGB(0, 0, 0));
    HBRUSH pattern = CreatePatternBrush(tile.bitmap);
    SetTextColor(m.dc, RGB(200, 0, 0));
    SetBkColor(m.dc, RGB(0, 0, 200));
    FillRect(m.dc, &all, pattern);
    EXPECT_EQ(m.At(0, 0), RGB(200, 0, 0));
    // The 8-pixel tile starts again here, so this is its corner once more.
    EXPECT_EQ(m.At(8, 8), RGB(200, 0, 0));
    // The DC is still in transparent mode from the hatch, yet a pattern brush paints its
    // background pixels all the same.
    EXPECT_EQ(m.At(1, 0), RGB(0, 0, 200));
    DeleteObject(pattern);

    // A system colour index + 1 stands for that colour's brush.
    FillRect(m.dc, &all, reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1)));
    EXPECT_EQ(m.At(3, 3), GetSysColor(COLOR_WINDOW));
    // Null brushes fill nothing; deleted brushes fail.
    m.Fill(RGB(1, 1, 1));
    FillRect(m.dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(m.At(3, 3), RGB(1, 1, 1));
    HBRUSH gone = CreateSolidBrush(RGB(9, 9, 9));
    DeleteObject(gone);
    EXPECT_EQ(FillRect(m.dc, &all, gone), 0);
    EXPECT_EQ(m.At(3, 3), RGB(1, 1, 1));
}
