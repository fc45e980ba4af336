// Fonts and text on pixels: metrics, extents, DrawTextA layout, rotation, prefixes, modes.
#include "gdi_fixture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The bounding box and number of pixels that differ from a background. Right and bottom are
// exclusive. The sides start out inverted so that the first pixel sets them all, and they mean
// nothing while count is 0.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    bool Any() const { return count > 0; }
};

Ink InkOf(const MemoryDc& m, int w, int h, COLORREF background)
{
    Ink k;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (m.At(x, y) != background) {
                k.left = std::min(k.left, x);
                k.top = std::min(k.top, y);
                // Adding 1 makes the edge exclusive: a single pixel at x = 5 gives left 5 and
                // right 6, so right - left is its width, 1.
                k.right = std::max(k.right, x + 1);
                k.bottom = std::max(k.bottom, y + 1);
                ++k.count;
            }
    return k;
}

// Measures with the font and mapping mode the DC has at that moment, so the result is in logical
// units. The size starts at zero, so a call that fails without writing to it counts as no width.
int Width(HDC dc, const std::string& s)
{
    SIZE size{};
    GetTextExtentPoint32A(dc, s.c_str(), int(s.size()), &size);
    return size.cx;
}

// The greedy word wrap, restated from extents: words join a line while the line still fits.
std::vector<std::string> WrapByExtents(HDC dc, const std::string& text, int width)
{
    std::vector<std::string> words, lines;
    size_t i = 0;
    while (i < text.size()) {
        // Only single spaces separate words here; two in a row would give an empty word. At the
        // end of the text j is its size, so i goes past it and the loop ends.
        size_t j = text.find(' ', i);
        if (j == std::string::npos)
            j = text.size();
        words.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    std::string line;
    for (const std::string& w : words) {
        std::string trial = line.empty() ? w : line + " " + w;
        // The whole trial line is measured, including the joining space. An empty line accepts any
        // word, so a word wider than the limit gets a line of its own and is not split.
        if (!line.empty() && Width(dc, trial) > width) {
            lines.push_back(line);
            line = w;
        } else {
            line = trial;
        }
    }
    // The last line is still open when the words run out. For an empty text this gives one empty
    // line.
    lines.push_back(line);
    return lines;
}

// Gives each text test a 13-pixel Arial. A fatal failure in SetUp skips the test body, but
// TearDown still runs.
class TextTest : public GdiTest {
protected:
    void SetUp() override
    {
        // The base setup comes first, before the fonts are checked and the font is created.
        GdiTest::SetUp();
        // Every text test needs the fonts; without them this says which file and package.
        if (const char* problem = Win32TestFontProblem())
            FAIL() << problem;
        font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x22, "Arial");
    }
    // The MemoryDc objects are locals of the test bodies, so they are gone by now and no longer
    // hold the font.
    void TearDown() override { DeleteObject(font); }
    // Null until SetUp gets past the font check. If the check fails, TearDown passes null to
    // DeleteObject, which just returns FALSE.
    HFONT font = nullptr;
};

}  // namespace

TEST_F(TextTest, MetricsFollowTheRequestedHeight)
{
    MemoryDc m(10, 10);
    SelectObject(m.dc, font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(m.dc, &tm));
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A negative height is the character height: the cell adds the internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 13);
    EXPECT_GT(tm.tmAveCharWidth, 3);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
    // This one is positive and so asks for the cell height, ascent plus descent, where the
    // fixture's -13 asks for the character height without internal leading.
    HFONT cell = CreateFontA(20, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    SelectObject(m.dc, cell);
    GetTextMetricsA(m.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 20) << "a positive height is the cell height";
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // The default font of a DC is the system font.
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    GetTextMetricsA(m.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 16);
    // By now the system font has taken its place in the DC, so the font can be deleted.
    DeleteObject(cell);
}

TEST_F(TextTest, FacesMapToLiberationFamilies)
{
    MemoryDc m(10, 10);
    // Measures one text in one face at a fixed size. The previous font goes back before the new
    // one is deleted, so the lambda can be called repeatedly on the same DC.
    auto widthOf = [&](const char* face, const char* text) {
        HFONT f = CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(m.dc, f);
        int w = Width(m.dc, text);
        SelectObject(m.dc, old);
        DeleteObject(f);
        return w;
    };
    // Monospaced: "iiii" and "WWWW" are as wide; proportional faces differ.
    EXPECT_EQ(widthOf("Courier New", "iiii"), widthOf("Courier New", "WWWW"));
    EXPECT_LT(widthOf("Arial", "iiii"), widthOf("Arial", "WWWW"));
    // Equal widths at the same height are taken as the sign of the same underlying face, here for
    // an alias and below for an unknown name.
    EXPECT_EQ(widthOf("MS Sans Serif", "Hello"), widthOf("Arial", "Hello"));
    EXPECT_EQ(widthOf("No Such Face", "Hello"), widthOf("Arial", "Hello"));
    EXPECT_NE(widthOf("Times New Roman", "Hello"), widthOf("Arial", "Hello"));
}

TEST_F(TextTest, ExtentsAddUpAndTextIsDrawnWithoutAntialiasing)
{
    MemoryDc m(200, 30);
    m.Fill(RGB(255, 255, 255));
    SelectObject(m.dc, font);
    // The cut falls between e and l. The sum only matches if the width of a text is the sum of its
    // letters, with no kerning or rounding across the cut.
    EXPECT_EQ(Width(m.dc, "Hello"), Width(m.dc, "He") + Width(m.dc, "llo"));
    // Without a painted cell, each pixel that is not white must come from a glyph.
    SetBkMode(m.dc, TRANSPARENT);
    ASSERT_TRUE(TextOutA(m.dc, 5, 5, "Hello", 5));
    Ink k = InkOf(m, 200, 30, RGB(255, 255, 255));
    ASSERT_TRUE(k.Any());
    EXPECT_GE(k.left, 5);
    // The 1 allows the last glyph to put ink one pixel beyond its advance.
    EXPECT_LE(k.right, 5 + Width(m.dc, "Hello") + 1);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 200; ++x) {
            // Smoothed edges would leave colours between black and white, so a single such pixel
            // fails the test.
            COLORREF c = m.At(x, y);
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255)) << "grey at " << x << "," << y;
        }
}

TEST_F(TextTest, OpaqueModeFillsTheCellWithTheBackgroundColour)
{
    MemoryDc m(100, 30);
    m.Fill(RGB(0, 0, 0));
    SelectObject(m.dc, font);
    SetBkColor(m.dc, RGB(0, 0, 255));
    SetTextColor(m.dc, RGB(255, 255, 0));
    TextOutA(m.dc, 10, 5, "Ab", 2);
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    int w = Width(m.dc, "Ab");
    int background = 0, ink = 0;
    // The loop covers the cell: the measured width by tmHeight, starting at the point given to
    // TextOutA.
    for (int y = 5; y < 5 + tm.tmHeight; ++y)
        for (int x = 10; x < 10 + w; ++x) {
            background += m.At(x, y) == RGB(0, 0, 255);
            ink += m.At(x, y) == RGB(255, 255, 0);
        }
    // Each pixel is counted at most once, so the sum reaches the area only if the cell has no gap
    // and no third colour.
    EXPECT_EQ(background + ink, w * tm.tmHeight);
    EXPECT_GT(ink, 10);
    // One pixel to the left and one row below are still black, so the fill ends exactly at the
    // cell.
    EXPECT_EQ(m.At(9, 5), RGB(0, 0, 0));
    EXPECT_EQ(m.At(10, 5 + tm.tmHeight), RGB(0, 0, 0));
}

TEST_F(TextTest, AlignmentMovesTheTextAroundTheReferencePoint)
{
    MemoryDc m(200, 60);
    SelectObject(m.dc, font);
    SetBkMode(m.dc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    m.Fill(RGB(255, 255, 255));
    // The reference point (100, 40) is now the bottom right corner of the cell, so the ink must
    // lie to the left of it and above it.
    SetTextAlign(m.dc, TA_RIGHT | TA_BOTTOM);
    TextOutA(m.dc, 100, 40, "Wide", 4);
    Ink k = InkOf(m, 200, 60, RGB(255, 255, 255));
    EXPECT_LE(k.right, 100);
    EXPECT_LE(k.bottom, 40);
    EXPECT_GT(k.top, 40 - tm.tmHeight - 1);
    m.Fill(RGB(255, 255, 255));
    SetTextAlign(m.dc, TA_LEFT | TA_BASELINE | TA_UPDATECP);
    // With TA_UPDATECP the text starts at the current position, and the 0, 0 passed to TextOutA is
    // ignored.
    MoveToEx(m.dc, 10, 30, nullptr);
    TextOutA(m.dc, 0, 0, "Ex", 2);
    k = InkOf(m, 200, 60, RGB(255, 255, 255));
    // The bottom is exclusive, so the last inked row is 29, directly above the baseline at 30.
    EXPECT_EQ(k.bottom, 30) << "E and x sit on the baseline";
    POINT pos{};
    GetCurrentPositionEx(m.dc, &pos);
    // Drawing moves the current position on by the width of the text, ready for the next piece.
    EXPECT_EQ(pos.x, 10 + Width(m.dc, "Ex"));
}

TEST_F(TextTest, RotatedTextRunsUpwardsDownwardsAndBackwards)
{
    // Escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn. The flag
    // tall says whether the ink should then be higher than it is wide.
    struct Case {
        int escapement;
        bool tall;
    } cases[] = {{900, true}, {1800, false}, {2700, true}};
    // The unrotated font supplies the length and cell height that the rotated ink is measured
    // against.
    MemoryDc flat(300, 300);
    SelectObject(flat.dc, font);
    int w = Width(flat.dc, "Rotated");
    TEXTMETRICA tm{};
    GetTextMetricsA(flat.dc, &tm);
    for (const Case& c : cases) {
        // Escapement turns the line and orientation the letters. Both get the same angle, so that
        // the text turns as one piece.
        HFONT turned = CreateFontA(-13, 0, c.escapement, c.escapement, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x22, "Arial");
        MemoryDc m(300, 300);
        m.Fill(RGB(255, 255, 255));
        SelectObject(m.dc, turned);
        SetBkMode(m.dc, TRANSPARENT);
        TextOutA(m.dc, 150, 150, "Rotated", 7);
        Ink k = InkOf(m, 300, 300, RGB(255, 255, 255));
        ASSERT_TRUE(k.Any()) << c.escapement;
        int iw = k.right - k.left, ih = k.bottom - k.top;
        EXPECT_EQ(c.tall, ih > iw) << c.escapement;
        switch (c.escapement) {
        case 900: // up the page, the tops of the letters to the left
            // The point (150, 150) is the top left corner of the unturned cell. After a quarter
            // turn the text runs up from it and the cell's height extends to the right, so the ink
            // lies above and to the right.
            EXPECT_LE(k.bottom, 150);
            EXPECT_GE(k.top, 150 - w - 1);
            EXPECT_GE(k.left, 150);
            EXPECT_LE(k.right, 150 + tm.tmHeight);
            break;
        case 1800: // upside down, to the left
            // After a half turn both directions are reversed, and the ink lies to the left of the
            // point and above it.
            EXPECT_LE(k.right, 150);
            EXPECT_LE(k.bottom, 150);
            break;
        case 2700: // down the page
            // Here the text runs downwards and the height of the cell extends to the left.
            EXPECT_GE(k.top, 150);
            EXPECT_LE(k.right, 150);
            break;
        }
        SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(turned);
    }
}

TEST_F(TextTest, DrawTextWordBreaksAgreeWithCalcRectAndExtents)
{
    MemoryDc m(300, 200);
    SelectObject(m.dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    const std::string text = "The quick brown fox jumps over the lazy dog while a heron waits";
    for (int width : {60, 90, 140, 400}) {
        // The expected lines come from measured widths alone, so the layout of DrawTextA is
        // checked against an independent wrap.
        std::vector<std::string> lines = WrapByExtents(m.dc, text, width);
        int widest = 0;
        for (const std::string& l : lines)
            widest = std::max(widest, Width(m.dc, l));
        // The bottom of 6 is no limit: DT_CALCRECT replaces the right and bottom edges with the
        // measured ones and leaves the left and top as they are.
        RECT r{10, 5, 10 + width, 6};
        int h = DrawTextA(m.dc, text.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        EXPECT_EQ(h, int(lines.size()) * tm.tmHeight) << width;
        EXPECT_EQ(r.bottom - r.top, h) << width;
        // The rectangle does not keep the width it was given but closes up to the widest line.
        EXPECT_EQ(r.right - r.left, widest) << width;
        EXPECT_EQ(r.left, 10);

        // Drawing puts ink on exactly those lines.
        m.Fill(RGB(255, 255, 255));
        SetBkMode(m.dc, TRANSPARENT);
        RECT box{10, 5, 10 + width, 200};
        // Drawing must return the same height that measuring gave, since callers size their boxes
        // from the first call.
        EXPECT_EQ(DrawTextA(m.dc, text.c_str(), -1, &box, DT_WORDBREAK | DT_NOPREFIX), h);
        Ink k = InkOf(m, 300, 200, RGB(255, 255, 255));
        EXPECT_LE(k.bottom, 5 + h);
        // The ink has to reach into the last line, so a missing final line is noticed as well as
        // an extra one.
        EXPECT_GT(k.bottom, 5 + h - tm.tmHeight);
        EXPECT_LE(k.right, 10 + std::max(width, widest));
    }
    // A word longer than the line keeps its own line and is not split.
    RECT r{0, 0, 20, 1};
    DrawTextA(m.dc, "Incomprehensibilities", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_EQ(r.bottom, tm.tmHeight);
    // The rectangle was 20 wide and grew to fit the word, as nothing in it can be broken.
    EXPECT_EQ(r.right, Width(m.dc, "Incomprehensibilities"));
}

TEST_F(TextTest, DrawTextPlacesSingleLinesAndClips)
{
    MemoryDc m(200, 60);
    SelectObject(m.dc, font);
    SetBkMode(m.dc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    int w = Width(m.dc, "Tab");
    // The positions follow from the rectangle 20 to 180 by 10 to 50, which is 160 wide and 40
    // high. With a 16-pixel cell, for example, vertical centring would start at 10 + (40 - 16) / 2
    // = 22.
    struct Case {
        UINT format;
        int left, top;
    } cases[] = {
        {DT_SINGLELINE, 20, 10},
        {DT_SINGLELINE | DT_RIGHT, 180 - w, 10},
        {DT_SINGLELINE | DT_CENTER, 20 + (160 - w) / 2, 10},
        {DT_SINGLELINE | DT_VCENTER, 20, 10 + (40 - tm.tmHeight) / 2},
        {DT_SINGLELINE | DT_BOTTOM, 20, 50 - tm.tmHeight},
    };
    for (const Case& c : cases) {
        m.Fill(RGB(255, 255, 255));
        // The green cell makes the box independent of the letter shapes, so its edges can be
        // compared exactly and not just within side bearings.
        SetBkMode(m.dc, OPAQUE);
        SetBkColor(m.dc, RGB(0, 255, 0));
        RECT r{20, 10, 180, 50};
        DrawTextA(m.dc, "Tab", 3, &r, c.format);
        // The opaque cell shows exactly where the line went.
        Ink k = InkOf(m, 200, 60, RGB(255, 255, 255));
        EXPECT_EQ(k.left, c.left) << c.format;
        EXPECT_EQ(k.top, c.top) << c.format;
        EXPECT_EQ(k.right - k.left, w) << c.format;
    }
    // Clipped to the rectangle unless DT_NOCLIP.
    m.Fill(RGB(255, 255, 255));
    // Only 5 pixels wide, which cuts the text and its green cell at x = 25.
    RECT small{20, 10, 25, 50};
    DrawTextA(m.dc, "Tab", 3, &small, DT_SINGLELINE);
    EXPECT_LE(InkOf(m, 200, 60, RGB(255, 255, 255)).right, 25);
    // No clearing is needed in between: the unclipped cell covers all that the clipped one drew,
    // so the right edge now measured is its own.
    DrawTextA(m.dc, "Tab", 3, &small, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_EQ(InkOf(m, 200, 60, RGB(255, 255, 255)).right, 20 + w);
    // Tabs expand to eight average characters.
    RECT calc{0, 0, 0, 0};
    // The letter a ends before the first tab stop, so b starts at the stop itself and the width is
    // the stop plus b.
    DrawTextA(m.dc, "a\tb", 3, &calc, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    EXPECT_EQ(calc.right, 8 * tm.tmAveCharWidth + Width(m.dc, "b"));
    // DT_TABSTOP puts the tab size in the high byte of the low word (so no DT_CALCRECT with it).
    m.Fill(RGB(255, 255, 255));
    // The painted cell has to go, as it would otherwise count as ink and hide where the b begins.
    SetBkMode(m.dc, TRANSPARENT);
    RECT wide{0, 0, 200, 60};
    // 4 << 8 is 0x400, the same bit as DT_CALCRECT. Together with DT_TABSTOP it is read as a tab
    // size of 4 characters, and the text is really drawn.
    DrawTextA(m.dc, "\tb", 2, &wide, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
    Ink tabbed = InkOf(m, 200, 60, RGB(255, 255, 255));
    EXPECT_GE(tabbed.left, 4 * tm.tmAveCharWidth);
    // The lower bound alone would also accept the default stop at 8 characters; this one ties the
    // b to the stop at 4.
    EXPECT_LT(tabbed.left, 4 * tm.tmAveCharWidth + Width(m.dc, "b"));
}

TEST_F(TextTest, PrefixesUnderlineAndDoubleAmpersandsShowOne)
{
    MemoryDc m(200, 40);
    SelectObject(m.dc, font);
    SetBkMode(m.dc, TRANSPARENT);
    // Each call starts on a white surface, so the ink of two variants can be compared without
    // traces of the one before.
    auto inkOf = [&](const char* text, UINT format) {
        m.Fill(RGB(255, 255, 255));
        RECT r{0, 0, 200, 40};
        DrawTextA(m.dc, text, -1, &r, format | DT_SINGLELINE);
        return InkOf(m, 200, 40, RGB(255, 255, 255));
    };
    Ink plain = inkOf("File", 0);
    Ink marked = inkOf("&File", 0);
    EXPECT_GT(marked.count, plain.count) << "the F is underlined";
    EXPECT_GT(marked.bottom, plain.bottom);
    // The same right edge shows that the ampersand takes no room and that the underline stays
    // within the word.
    EXPECT_EQ(marked.right, plain.right);
    RECT r{0, 0, 0, 0};
    DrawTextA(m.dc, "A&&B", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    // A doubled ampersand measures as one. With DT_NOPREFIX, below, both are ordinary characters
    // and both are measured.
    EXPECT_EQ(r.right, Width(m.dc, "A&B"));
    r = RECT{0, 0, 0, 0};
    DrawTextA(m.dc, "A&&B", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, Width(m.dc, "A&&B"));
}

TEST_F(TextTest, UnderlinedAndStruckOutFontsMarkTheWholeRun)
{
    HFONT ul = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 1, 0, 0, 0, 0, 0, 0x22, "Arial");
    MemoryDc m(100, 30);
    m.Fill(RGB(255, 255, 255));
    SelectObject(m.dc, ul);
    SetBkMode(m.dc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    EXPECT_EQ(tm.tmUnderlined, 1);
    TextOutA(m.dc, 0, 0, "a b", 3);
    int w = Width(m.dc, "a b");
    bool fullRow = false;
    // Looks for a fully black row from the baseline down to the end of the cell. The space in "a
    // b" keeps the letters from filling a row by themselves, so only a line drawn across the gap
    // passes.
    for (int y = tm.tmAscent; y < tm.tmHeight && !fullRow; ++y) {
        bool all = true;
        for (int x = 0; x < w; ++x)
            all &= m.At(x, y) == RGB(0, 0, 0);
        fullRow |= all;
    }
    EXPECT_TRUE(fullRow);
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(ul);

    // Strike-out: a full row above the baseline.
    HFONT so = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 1, 0, 0, 0, 0, 0x22, "Arial");
    // The underlined text is wiped first, otherwise its line would still be on the surface.
    m.Fill(RGB(255, 255, 255));
    SelectObject(m.dc, so);
    TextOutA(m.dc, 0, 0, "a b", 3);
    fullRow = false;
    // The search now covers the rows above the baseline, where a strike-out line runs.
    for (int y = 0; y < tm.tmAscent && !fullRow; ++y) {
        bool all = true;
        for (int x = 0; x < w; ++x)
            all &= m.At(x, y) == RGB(0, 0, 0);
        fullRow |= all;
    }
    EXPECT_TRUE(fullRow);
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(so);
}

TEST_F(TextTest, HugeRunsFarOffTheSurfaceDrawOnlyWhatShows)
{
    HFONT big = CreateFontA(-2000, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x22, "Arial");
    MemoryDc m(50, 50);
    m.Fill(RGB(255, 255, 255));
    SelectObject(m.dc, big);
    // 20000 letters at a character height of 2000 make a run over ten million pixels wide. An
    // image of the whole run would have more than 20 billion pixels, so only the visible part can
    // be drawn.
    std::string text(20000, 'W');
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(m.dc, text.c_str(), int(text.size()), &size));
    EXPECT_GT(size.cx, 10000000);
    SetBkMode(m.dc, OPAQUE);
    SetBkColor(m.dc, RGB(0, 0, 255));
    // The run starts half its width to the left and 1000 rows up, so the 50x50 bitmap lies well
    // inside the cell.
    ASSERT_TRUE(TextOutA(m.dc, -size.cx / 2, -1000, text.c_str(), int(text.size())));
    // The opaque cell covers the whole bitmap.
    EXPECT_NE(m.At(25, 25), RGB(255, 255, 255));
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(big);
}

TEST_F(TextTest, MetricsAndExtentsAreInLogicalUnitsUnderAMappingMode)
{
    // Two logical units per pixel: a 26-unit font is the 13-pixel one, and every length doubles.
    MemoryDc plain(8, 8);
    HFONT pixels = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x22, "Arial");
    SelectObject(plain.dc, pixels);
    MemoryDc mapped(8, 8);
    // The mode is set before the extents, because they are ignored under the default MM_TEXT mode.
    SetMapMode(mapped.dc, MM_ANISOTROPIC);
    // A window of 2 over a viewport of 1 maps two logical units to one pixel.
    SetWindowExtEx(mapped.dc, 2, 2, nullptr);
    SetViewportExtEx(mapped.dc, 1, 1, nullptr);
    HFONT units = CreateFontA(-26, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x22, "Arial");
    SelectObject(mapped.dc, units);
    TEXTMETRICA p{}, m{};
    ASSERT_TRUE(GetTextMetricsA(plain.dc, &p));
    ASSERT_TRUE(GetTextMetricsA(mapped.dc, &m));
    // Each pair holds the same measure from the pixel DC and from the mapped one.
    const std::pair<LONG, LONG> lengths[] = {{p.tmHeight, m.tmHeight},
                                             {p.tmAscent, m.tmAscent},
                                             {p.tmDescent, m.tmDescent},
                                             {p.tmInternalLeading, m.tmInternalLeading},
                                             {p.tmExternalLeading, m.tmExternalLeading},
                                             {p.tmAveCharWidth, m.tmAveCharWidth},
                                             {p.tmMaxCharWidth, m.tmMaxCharWidth}};
    // The doubling must be exact. Metrics taken from a real 26-pixel font would round differently
    // and fail for some of these.
    for (auto [device, logical] : lengths)
        EXPECT_EQ(logical, 2 * device);
    SIZE sp{}, sm{};
    GetTextExtentPoint32A(plain.dc, "Mapped", 6, &sp);
    GetTextExtentPoint32A(mapped.dc, "Mapped", 6, &sm);
    EXPECT_EQ(sm.cx, 2 * sp.cx);
    EXPECT_EQ(sm.cy, m.tmHeight);
    // Measuring through DrawTextA must give the same logical units as the extents, for the
    // returned height as well as the right edge.
    RECT r{0, 0, 1000, 0};
    EXPECT_EQ(DrawTextA(mapped.dc, "Mapped", 6, &r, DT_CALCRECT | DT_SINGLELINE), m.tmHeight);
    EXPECT_EQ(r.right, sm.cx);
    SelectObject(plain.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(mapped.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(pixels);
    DeleteObject(units);
}

TEST_F(TextTest, CalcRectNearTheEndOfTheCoordinatesStopsThere)
{
    MemoryDc m(8, 8);
    SelectObject(m.dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(m.dc, &tm);
    // Only 3 units are left before INT_MAX, so adding the width or height of the text would
    // overflow. The edges have to stop at INT_MAX and not wrap round to negative values.
    RECT r{INT_MAX - 3, INT_MAX - 3, INT_MAX, INT_MAX};
    EXPECT_GT(DrawTextA(m.dc, "Far away", -1, &r, DT_CALCRECT | DT_SINGLELINE), 0);
    EXPECT_EQ(r.right, INT_MAX);
    EXPECT_EQ(r.bottom, INT_MAX);
    // Drawing into the clamped rectangle must also cope with these coordinates. Nothing lands on
    // the 8x8 bitmap, but the height is still returned.
    EXPECT_GT(DrawTextA(m.dc, "Far away", -1, &r, DT_SINGLELINE), 0);
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
}

TEST_F(TextTest, ExtTextOutAdvancesAreLogicalUnits)
{
    // The same text at 13 pixels, once with pixel advances and once two logical units per pixel.
    const INT pixelAdvances[] = {20, 20, 20};
    const INT logicalAdvances[] = {40, 40, 40};
    MemoryDc plain(80, 20), mapped(80, 20);
    plain.Fill(RGB(255, 255, 255));
    mapped.Fill(RGB(255, 255, 255));
    SelectObject(plain.dc, font);
    SetMapMode(mapped.dc, MM_ANISOTROPIC);
    SetWindowExtEx(mapped.dc, 2, 2, nullptr);
    SetViewportExtEx(mapped.dc, 1, 1, nullptr);
    HFONT units = CreateFontA(-26, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x22, "Arial");
    SelectObject(mapped.dc, units);
    ASSERT_TRUE(ExtTextOutA(plain.dc, 2, 2, 0, nullptr, "HHH", 3, pixelAdvances));
    // The start 4, 4 and the advances of 40 are halved by the mapping to 2, 2 and 20 pixels, so
    // both bitmaps should show the same picture.
    ASSERT_TRUE(ExtTextOutA(mapped.dc, 4, 4, 0, nullptr, "HHH", 3, logicalAdvances));
    Ink a = InkOf(plain, 80, 20, RGB(255, 255, 255)), b = InkOf(mapped, 80, 20, RGB(255, 255, 255));
    ASSERT_TRUE(a.Any());
    // The third H starts 2 * 20 = 40 pixels after the first, so the ink must be wider than that.
    EXPECT_GT(a.right - a.left, 40) << "the advances spread the letters";
    EXPECT_EQ(b.left, a.left);
    EXPECT_EQ(b.right, a.right);
    // Equal edges could still hide different glyphs; an equal pixel count makes it very likely
    // that the letters match too.
    EXPECT_EQ(b.count, a.count);
    SelectObject(plain.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(mapped.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(units);
}

TEST(Fonts, EveryLiberationFaceOpens)
{
    // This is a plain TEST without the fixture, so it resets the state itself.
    Win32TestReset();
    const char* problem = Win32TestFontProblem();
    // The message is only streamed if the comparison fails, and then the pointer is not null.
    EXPECT_EQ(problem, nullptr) << problem;
}

// A folder without the fonts, or with a file that is not a font: text measures nothing, and
// stderr names the file and the package once, however many texts ask.
TEST(Fonts, AFontFileThatCannotBeOpenedIsReportedOnceWithItsPackage)
{
    struct Case {
        const char* name;
        const char* contents; // nullptr: no file at all
        const char* says;
    };
    const Case cases[] = {
        {"missing", nullptr, "LiberationSans-Regular.ttf is missing: install the Debian package fonts-liberation"},
        {"not-a-font", "not a TrueType file",
         "LiberationSans-Regular.ttf cannot be read as a font (FreeType error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts afresh, without the fonts, folder or report of the one before.
        Win32TestReset();
        // This must be a writable array, since mkdtemp replaces the X characters in place with the
        // name it chose.
        char pattern[] = "/tmp/vok-fonts-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const std::filesystem::path folder = pattern;
        if (c.contents)
            std::ofstream(folder / "LiberationSans-Regular.ttf") << c.contents;
        Win32TestSetFontFolder(folder.c_str());

        // Capturing starts before any font is asked for, so the report is caught no matter which
        // call triggers it.
        testing::internal::CaptureStderr();
        HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x22, "Arial");
        MemoryDc m(40, 20);
        HGDIOBJ old = SelectObject(m.dc, font);
        const int first = Width(m.dc, "Text");
        // SelectObject returns the font it replaces, which is then out of the DC and can be
        // deleted at once. The second size asks for the same file again, which gives a repeated
        // report its chance to appear.
        DeleteObject(SelectObject(m.dc, CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x22,
                                                    "Arial")));
        const int second = Width(m.dc, "More text");
        // A std::string must not be built from a null pointer, so having no problem becomes an
        // empty text and fails the searches below.
        const std::string problem = Win32TestFontProblem() ? Win32TestFontProblem() : "";
        const std::string err = testing::internal::GetCapturedStderr();
        DeleteObject(SelectObject(m.dc, old));

        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, 0);
        // The search is for the full path with the temporary folder, so a message about some other
        // copy of the font would not count.
        const std::string file = (folder / "LiberationSans-Regular.ttf").string();
        EXPECT_NE(problem.find(file), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        size_t reports = 0;
        // Counts how often the path occurs in the output, moving on one character after each hit;
        // one report names it once.
        for (size_t at = err.find(file); at != std::string::npos; at = err.find(file, at + 1))
            ++reports;
        EXPECT_EQ(reports, 1u) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;

        // The checks above are EXPECTs, which do not leave the test, so the folder is removed even
        // when one of them fails.
        std::filesystem::remove_all(folder);
    }
    // The installed folder is back after a reset, and text measures again.
    Win32TestReset();
    HFONT font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0x22, "Arial");
    MemoryDc m(40, 20);
    HGDIOBJ old = SelectObject(m.dc, font);
    EXPECT_GT(Width(m.dc, "Text"), 0);
    SelectObject(m.dc, old);
    DeleteObject(font);
}

// The raster faces come in their few sizes and weights, the nearest one for any request;
// TrueType faces take any size.
TEST_F(TextTest, RasterFacesGiveTheirNearestSizeAndTrueTypeFacesAnySize)
{
    // One requested font and what it should resolve to. A cell of 0 marks a TrueType face, whose
    // cell height is not checked.
    struct Case {
        const char* face;
        // Negative asks for a character height, positive for a cell height and 0 for the default
        // size. System gives its one 16-pixel cell for -10 and for 30 alike, while MS Sans Serif
        // at 100 stops at 37.
        int height;
        int weight;
        LONG cell;       // tmHeight
        LONG character;  // tmHeight - tmInternalLeading
        // This is the weight that results, not the one requested: System reports bold even when
        // normal was asked for.
        LONG tmWeight;
        LONG aveWidth;   // 0: not checked
    } cases[] = {
        {"System", -10, FW_NORMAL, 16, 13, FW_BOLD, 7},
        {"System", 30, FW_NORMAL, 16, 13, FW_BOLD, 7},
        {"MS Sans Serif", -8, FW_NORMAL, 13, 11, FW_NORMAL, 5},
        {"MS Sans Serif", 0, FW_NORMAL, 13, 11, FW_NORMAL, 5},
        {"MS Sans Serif", -13, FW_NORMAL, 16, 13, FW_NORMAL, 7},
        {"MS Sans Serif", -15, FW_BOLD, 16, 13, FW_BOLD, 7},
        {"MS Sans Serif", 20, FW_NORMAL, 20, 16, FW_NORMAL, 8},
        {"ms sans serif", 100, FW_NORMAL, 37, 29, FW_NORMAL, 16},
        {"Small Fonts", -9, FW_NORMAL, 11, 9, FW_NORMAL, 4},
        {"Small Fonts", -7, FW_NORMAL, 8, 7, FW_NORMAL, 3},
        {"Courier", -10, FW_NORMAL, 13, 11, FW_NORMAL, 8},
        {"MS Serif", -10, FW_NORMAL, 13, 11, FW_NORMAL, 5},
        {"Arial", -8, FW_NORMAL, 0, 8, FW_NORMAL, 0},
        {"Arial", -9, FW_NORMAL, 0, 9, FW_NORMAL, 0},
        {"Times New Roman", -17, FW_NORMAL, 0, 17, FW_NORMAL, 0},
    };
    MemoryDc m(10, 10);
    for (const Case& c : cases) {
        HFONT f = CreateFontA(c.height, 0, 0, 0, c.weight, 0, 0, 0, 0, 0, 0, 0, 0x22, c.face);
        HGDIOBJ old = SelectObject(m.dc, f);
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(m.dc, &tm));
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
        if (c.cell) {
            EXPECT_EQ(tm.tmHeight, c.cell);
        }
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, c.character);
        EXPECT_EQ(tm.tmWeight, c.tmWeight);
        if (c.aveWidth) {
            EXPECT_EQ(tm.tmAveCharWidth, c.aveWidth);
        }
        // The table's 0 cell serves as the TrueType flag here, so raster faces must lack the bit
        // and the others must have it.
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0, c.cell == 0) << "only TrueType faces say so";
        SelectObject(m.dc, old);
        DeleteObject(f);
    }
    // Courier's cells are all of its average width.
    HFONT courier = CreateFontA(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x31, "Courier");
    HGDIOBJ old = SelectObject(m.dc, courier);
    // Narrow and wide letters both come to 4 * 8 = 32, which a proportional face could not do.
    EXPECT_EQ(Width(m.dc, "iiii"), 4 * 8);
    EXPECT_EQ(Width(m.dc, "WWWW"), 4 * 8);
    SelectObject(m.dc, old);
    DeleteObject(courier);
}

// A raster face's glyphs stand a column apart, and its ink, descenders too, stays in the cell.
TEST_F(TextTest, RasterFaceGlyphsStandApartInsideTheirCell)
{
    struct Case {
        const char* face;
        int height;
    } cases[] = {{"MS Sans Serif", -8}, {"System", -10}, {"Small Fonts", -9}, {"MS Serif", -8}, {"Courier", -10}};
    // The text mixes narrow letters, a full stop and spaces with g, j, p, q and y, which reach
    // below the baseline.
    const std::string text = "Report.txt Left gjpqy";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        MemoryDc m(300, 60);
        m.Fill(RGB(255, 255, 255));
        HFONT f = CreateFontA(c.height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0x22, c.face);
        HGDIOBJ old = SelectObject(m.dc, f);
        TEXTMETRICA tm{};
        GetTextMetricsA(m.dc, &tm);
        TextOutA(m.dc, 10, 20, text.c_str(), int(text.size()));
        // Every glyph but the spaces is a run of inked columns of its own.
        int x = 10, separate = 0;
        for (char ch : text) {
            SIZE s{};
            // Each letter is measured alone and x moves on by its width, so x is where the next
            // cell begins. This holds as long as the text was drawn with the same advances.
            GetTextExtentPoint32A(m.dc, &ch, 1, &s);
            if (ch != ' ') {
                // The last column of each cell must be blank over the full height of the bitmap,
                // which keeps neighbouring letters from touching.
                bool lastBlank = true;
                for (int y = 0; y < 60; ++y)
                    lastBlank = lastBlank && m.At(x + s.cx - 1, y) == RGB(255, 255, 255);
                if (lastBlank)
                    ++separate;
                else
                    ADD_FAILURE() << "'" << ch << "' inks its last column and touches the next glyph";
            }
            x += s.cx;
        }
        // Spaces are left out on both sides, so the numbers match only if every visible letter
        // passed.
        EXPECT_EQ(separate, int(std::count_if(text.begin(), text.end(), [](char ch) { return ch != ' '; })));
        Ink ink = InkOf(m, 300, 60, RGB(255, 255, 255));
        EXPECT_GE(ink.top, 20);
        EXPECT_LE(ink.bottom, 20 + tm.tmHeight) << "descenders stay in the cell";
        // Without this check, descenders cut off at the baseline would also count as staying in
        // the cell.
        EXPECT_GT(ink.bottom, 20 + tm.tmAscent) << "descenders reach below the baseline";
        SelectObject(m.dc, old);
        DeleteObject(f);
    }
}
