/*
 * The tests ask the session's font manager for fonts by number and check what comes back in two
 * ways: by reading the attributes from GDI, and by counting live GDI objects. A number picks a
 * preset, and the first request for it creates the font that later requests share. Row heights and
 * character widths are stored under the same number, and font 0 also drives the icon cell sizes in
 * the resources. Fonts made elsewhere can join the table, and the manager then owns them.
 */
#include <cstring>

#include "SessionFixture.h"

namespace {

using FontMgr = KitSessionTest;

LOGFONTA Describe(void* font)
{
    LOGFONTA description{};
    GetObjectA(font, sizeof description, &description);
    return description;
}

TEST_F(FontMgr, PresetsGiveTheirFixedFaces)
{
    struct Case {
        char number;
        const char* face;
        // Negative heights give GDI the character height rather than the cell height, and
        // escapement counts tenths of a degree, so 900 is text turned by 90 degrees and 2700 by
        // 270.
        LONG height;
        LONG weight;
        LONG escapement;
        BYTE underline;
    } cases[] = {
        {0, "System", -10, 400, 0, 0},        {1, "MS Sans Serif", -8, 400, 0, 0},
        {4, "Arial", -12, 400, 0, 0},         {12, "Times New Roman", -20, 400, 0, 0},
        {20, "Arial", -12, 400, 900, 0},      {21, "Arial", -12, 400, 2700, 0},
        {22, "Arial", -12, 700, 900, 0},      {23, "Arial", -12, 700, 2700, 0},
        {24, "System", -10, 400, 0, 1},       {32, "Arial", -28, 400, 0, 0},
        {38, "Arial", -16, 400, 0, 0},
    };
    for (const Case& c : cases) {
        // 99, 900 and 450 occur in no row as height, weight or escapement, so a preset that let
        // the caller's values through would fail.
        void* font = fonts->MakeQuelmFont(nullptr, c.number, 99, 900, 1, 0, 450);
        // The cast prints the number; a char would be streamed as a character.
        ASSERT_NE(font, nullptr) << int(c.number);
        const LOGFONTA d = Describe(font);
        EXPECT_STREQ(d.lfFaceName, c.face) << int(c.number);
        EXPECT_EQ(d.lfHeight, c.height) << int(c.number);
        EXPECT_EQ(d.lfWeight, c.weight) << int(c.number);
        EXPECT_EQ(d.lfEscapement, c.escapement) << int(c.number);
        EXPECT_EQ(d.lfOrientation, 0);
        EXPECT_EQ(d.lfItalic, 0);
        EXPECT_EQ(d.lfUnderline, c.underline) << int(c.number);
        EXPECT_EQ(d.lfCharSet, ANSI_CHARSET);
        EXPECT_EQ(d.lfPitchAndFamily, 0x22);
        EXPECT_EQ(fonts->IsFontInCache(font), 1);
    }
}

TEST_F(FontMgr, TheSmallFontFollowsTheCaptionHeight)
{
    const LOGFONTA d = Describe(fonts->MakeQuelmFont(nullptr, 25, 0, 0, 0, 0, 0));
    EXPECT_STREQ(d.lfFaceName, "Small Fonts");
    // The division drops the remainder before the sign is applied: a caption of 19 gives -9.
    EXPECT_EQ(d.lfHeight, -(GetSystemMetrics(SM_CYCAPTION) / 2));
}

TEST_F(FontMgr, AFontIsMadeOnceAndMeasured)
{
    const int objects = Win32TestGdiObjectCount();
    void* first = fonts->MakeQuelmFont(nullptr, 4, 0, 0, 0, 0, 0);
    // Every argument but the number differs from the first call, yet the same handle must come
    // back, because the number alone is the key.
    void* second = fonts->MakeQuelmFont((char*)"Courier New", 4, -30, 700, 1, 1, 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Win32TestGdiObjectCount(), objects + 1);

    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, first);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The old font goes back into the device context before its release, so the cached font is not
    // left selected there.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(fonts->nGetCharWidth(4), metrics.tmAveCharWidth);
    EXPECT_EQ(fonts->nGetRowHeight(4), metrics.tmHeight + metrics.tmExternalLeading + 2);
    EXPECT_GT(fonts->nGetRowHeight(4), 2);
}

TEST_F(FontMgr, FontZeroSetsTheIconCellMetrics)
{
    void* font = fonts->MakeQuelmFont((char*)"System", 0, -10, 400, 0, 0, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(resources->nGetIconCellWidth(), 13 * fonts->nGetCharWidth(0));
    EXPECT_EQ(resources->nGetIconTitleHeight(), 2 * fonts->nGetRowHeight(0));
    // Together with the product above, this requires the average width of font 0 to differ from
    // 10, since 13 * 10 is 130.
    EXPECT_NE(resources->nGetIconCellWidth(), 130);

    // Other numbers leave the metrics alone.
    const int width = resources->nGetIconCellWidth();
    fonts->MakeQuelmFont(nullptr, 5, 0, 0, 0, 0, 0);
    EXPECT_EQ(resources->nGetIconCellWidth(), width);
}

TEST_F(FontMgr, NumbersOutsideTheTableUseTheDefaultFont)
{
    void* standard = fonts->MakeQuelmFont(nullptr, 0, 0, 0, 0, 0, 0);
    // The reserve entries end at 49, so 50 is the first number past the table.
    EXPECT_EQ(fonts->MakeQuelmFont(nullptr, 50, 0, 0, 0, 0, 0), standard);
    EXPECT_EQ(fonts->MakeQuelmFont(nullptr, static_cast<char>(-3), 0, 0, 0, 0, 0), standard);
    EXPECT_EQ(fonts->MakeQuelmFont(nullptr, 127, 0, 0, 0, 0, 0), standard);
}

TEST_F(FontMgr, AddFontUsesTheFiveReserveEntries)
{
    // Five fonts fill entries 45 to 49 and the sixth finds no room.
    HFONT added[6];
    for (HFONT& font : added)
        font = CreateFontA(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fonts->AddFont(added[i]), 45 + i);
    EXPECT_EQ(fonts->AddFont(added[1]), 46);  // already there
    EXPECT_EQ(fonts->AddFont(added[5]), 0);   // a sixth one does not fit
    EXPECT_EQ(fonts->AddFont(nullptr), 0);
    EXPECT_EQ(fonts->IsFontInCache(added[3]), 1);
    EXPECT_EQ(fonts->IsFontInCache(added[5]), 0);
    EXPECT_GT(fonts->nGetRowHeight(45), 0);
    // A refused font still belongs to the caller, while the five accepted ones are left to the
    // manager.
    DeleteObject(added[5]);
}

TEST_F(FontMgr, DestroyingTheManagerDeletesItsFonts)
{
    const int objects = Win32TestGdiObjectCount();
    auto* other = new QuelmFontMgr(manager);
    other->MakeQuelmFont(nullptr, 2, 0, 0, 0, 0, 0);
    other->MakeQuelmFont(nullptr, 21, 0, 0, 0, 0, 0);
    other->AddFont(CreateFontA(-11, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"));
    // Two presets and one added font make three, so constructing the manager creates no counted
    // object itself.
    EXPECT_EQ(Win32TestGdiObjectCount(), objects + 3);
    delete other;
    EXPECT_EQ(Win32TestGdiObjectCount(), objects);
}

}  // namespace
