// Push buttons: their size and title place from the container's cells, and the face,
// frame and bitmap that they draw in each state.
#include <cstring>
#include <ostream>

#include "shell/QuelmPushButton.h"
#include "SessionFixture.h"

// Rectangles compared and shown by the tests.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// RECT is a global type, so GoogleTest's templates find this operator and the one above by
// argument-dependent lookup in the global namespace. Inside the unnamed namespace below they would
// not be found.
inline std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// The face differs from the white that Draw clears to, so a drawn pixel can be told from an
// untouched one.
constexpr COLORREF kFaceColour = RGB(192, 192, 192);

// Gives each test one button in a panel with cells of 50 x 40, and a 100 x 60 bitmap selected into
// a memory DC. Draw renders into that bitmap, and At and Find read it back.
class PushButtons : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        panel = NewPanel();
        panel->nSetCellWidth(50);
        panel->nSetCellHeight(40);
        button = new QuelmPushButton(QK_CLASSID_PUSH_BUTTON, panel, nullptr, manager);
        memory = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        // Made compatible with the screen's DC: a new memory DC holds a monochrome bitmap, and one
        // compatible with it would lose the colours.
        surface = CreateCompatibleBitmap(screen, 100, 60);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(memory, surface);
    }
    void TearDown() override
    {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, previous);
        DeleteObject(surface);
        DeleteDC(memory);
        for (HBITMAP b : made)
            DeleteObject(b);
        ShellSessionTest::TearDown();
    }
    // A solid bitmap of one colour.
    HBITMAP Solid(int width, int height, COLORREF colour)
    {
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        // A bitmap can be selected into one DC at a time, so it is released here before anything
        // else draws with it.
        SelectObject(dc, old);
        DeleteDC(dc);
        made.push_back(bitmap);
        return bitmap;
    }
    // Draws the button's image into the white surface.
    void Draw()
    {
        // Clearing first keeps the pixels of an earlier draw from being found by the next check.
        RECT all{0, 0, 100, 60};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        button->RenderImage(0, memory, nullptr);
    }
    COLORREF At(int x, int y) { return Win32TestGetBitmapPixel(surface, x, y); }
    // The top left pixel of the colour in the surface; (-1, -1) when it is not there.
    POINT Find(COLORREF colour)
    {
        // Scans row by row, so for a solid upright rectangle the first match is its top left
        // corner. The colour must match exactly.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 100; ++x)
                if (At(x, y) == colour)
                    return POINT{x, y};
        return POINT{-1, -1};
    }
    // Copies the rectangle, so that comparisons are of values and not of addresses, and a later
    // Position cannot change what was read. The pointer must not be null.
    static RECT Rect(const RECT* r) { return *r; }
    QuelmContainer* panel = nullptr;
    QuelmPushButton* button = nullptr;
    HDC memory = nullptr;
    HBITMAP surface = nullptr;
    HGDIOBJ previous = nullptr;
    std::vector<HBITMAP> made;
};

TEST_F(PushButtons, LayoutFromTheDesiredAreasOrTheCells)
{
    // Expected areas are for Position(5, 7). With hint 0x40 the image is the cell, 5 + 50 = 55 by
    // 7 + 40 = 47, and small icons with a bitmap take one row less. The title lies 2 in from each
    // side, 7 to 53; without a picture its 13 rows are centred, 7 + (40 - 13) / 2 = 20.
    const struct {
        const char* what;
        unsigned char hint;
        int icons, text;
        bool normalBitmap;
        RECT image, title;
    } cases[] = {
        {"desired areas", 0x00, 2, 1, false, {5, 7, 35, 27}, {5, 7, 35, 27}},
        {"cells, no bitmap", 0x40, 2, 1, false, {5, 7, 55, 47}, {7, 20, 53, 33}},
        {"cells, bitmap, large icons", 0x40, 2, 1, true, {5, 7, 55, 47}, {7, 42, 53, 55}},
        {"cells, bitmap, small icons", 0x40, 1, 1, true, {5, 7, 55, 46}, {7, 32, 53, 45}},
        {"cells, bitmap, no icons", 0x40, 0, 1, true, {5, 7, 55, 47}, {7, 20, 53, 33}},
        {"cells, no text", 0x40, 2, 0, true, {5, 7, 55, 47}, {5, 7, 55, 47}},
        // Text shown another way than 1 gives an empty title, still placed.
        {"cells, text 2", 0x40, 2, 2, true, {5, 7, 55, 47}, {30, 42, 30, 42}},
    };
    RECT desiredImage{0, 0, 30, 20};
    // Wider than a cell on purpose: no expected title is 70 wide, neither with the cells nor with
    // the desired areas.
    RECT desiredTitle{0, 0, 70, 13};
    button->rcSetDesiredImageArea(&desiredImage);
    button->rcSetDesiredTitleArea(&desiredTitle);
    for (const auto& c : cases) {
        // Each case sets the hint, both panel settings and the bitmap anew, so the cases do not
        // depend on their order.
        button->cSetGeometryHint(static_cast<char>(c.hint));
        panel->nSetShowIcons(c.icons);
        panel->nSetShowText(c.text);
        button->hSetNormalBitmap(c.normalBitmap ? Solid(16, 16, RGB(255, 0, 0)) : nullptr);
        button->Position(5, 7);
        EXPECT_EQ(Rect(button->rcGetImageArea()), c.image) << c.what;
        EXPECT_EQ(Rect(button->rcGetTitleArea()), c.title) << c.what;
    }
    button->hSetNormalBitmap(nullptr);
}

TEST_F(PushButtons, AWideTitleWidensTheButtonByItsMeasure)
{
    // The 0x40 of the cell cases together with 0x80.
    button->cSetGeometryHint(static_cast<char>(0xC0));
    char wide[] = "A rather long title";
    button->SetTitle(wide);
    // The title has to be measured in the panel's own font, or the widths expected below would not
    // match.
    fonts->MakeQuelmFont(nullptr, static_cast<char>(panel->nGetFont()), 0, 0, 0, 0, 0);
    HFONT font = fonts->hGetFont(panel->nGetFont());
    ASSERT_NE(font, nullptr);
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32A(screen, wide, static_cast<int>(std::strlen(wide)), &extent);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
    // Guards the premise: a title that fitted the 50 wide cell would leave the widening untested.
    ASSERT_GT(extent.cx + 7, 50);
    button->Position(0, 0);
    const RECT image = Rect(button->rcGetImageArea());
    const RECT title = Rect(button->rcGetTitleArea());
    // The title gets 3 more than the text and the image 2 more on either side of that. A text 100
    // wide gives a title from 2 to 105 and an image 107 wide.
    EXPECT_EQ(image.right - image.left, extent.cx + 7);
    EXPECT_EQ(title.right - title.left, extent.cx + 3);
    EXPECT_EQ(title.bottom - title.top, 13);
    EXPECT_EQ(title.left, 2);
    // A short title keeps the cell's width.
    char shortTitle[] = "Go";
    button->SetTitle(shortTitle);
    // The width is worked out afresh, so nothing of the long title's width may remain.
    button->Position(0, 0);
    EXPECT_EQ(Rect(button->rcGetImageArea()), (RECT{0, 0, 50, 40}));
    EXPECT_EQ(Rect(button->rcGetTitleArea()), (RECT{2, 13, 48, 26}));
}

TEST_F(PushButtons, TheBitmapIsCentredAndMovesWhenPressed)
{
    const COLORREF red = RGB(255, 0, 0);
    button->hSetNormalBitmap(Solid(16, 8, red));
    RECT image{10, 10, 50, 40};
    button->rcSetImageArea(&image);
    button->rcSetTitleArea(&image);
    // The image area is 40 wide and the bitmap 16, so the centre puts it at 10 + (40 - 16) / 2 =
    // 22; small icons place it one further right. Down, it starts 4 below the top and is not
    // centred. Pressing adds 1 both ways.
    const struct {
        int icons;
        bool pressed;
        int x, y;
    } cases[] = {{1, false, 23, 14}, {1, true, 24, 15}, {2, false, 22, 14}, {2, true, 23, 15}};
    for (const auto& c : cases) {
        panel->nSetShowIcons(c.icons);
        panel->nSetShowText(0);
        if (c.pressed)
            button->SetStateFlagOn(QUELM_STATE_PRESSED);
        else
            button->SetStateFlagOff(QUELM_STATE_PRESSED);
        Draw();
        const POINT at = Find(red);
        EXPECT_EQ(at.x, c.x) << c.icons << " " << c.pressed;
        EXPECT_EQ(at.y, c.y) << c.icons << " " << c.pressed;
        // The face fills the image area; with large icons its frame ends a pixel in.
        EXPECT_EQ(At(12, 30), kFaceColour);
        // The area's right edge, 50, is exclusive: with small icons the frame stands in the column
        // just outside it, with large icons in the last column inside.
        const int frameRight = c.icons == 1 ? 50 : 49;
        if (!c.pressed) {
            EXPECT_EQ(At(frameRight, 25), RGB(0, 0, 0)) << c.icons;
        }
        EXPECT_EQ(At(frameRight + 1, 25), RGB(255, 255, 255)) << c.icons;
    }
}

TEST_F(PushButtons, TheBitmapIsChosenByStateAndIconSize)
{
    // Six different colours, none of them the face, white or black, so the colour found tells
    // which bitmap was drawn.
    const COLORREF normal = RGB(255, 0, 0), pressed = RGB(0, 0, 255), small = RGB(0, 255, 0),
                   smallPressed = RGB(255, 255, 0), disabled = RGB(128, 0, 128), disabledPressed = RGB(0, 128, 128);
    RECT image{10, 10, 50, 40};
    button->rcSetImageArea(&image);
    button->rcSetTitleArea(&image);
    button->hSetNormalBitmap(Solid(8, 8, normal));
    button->hSetPressedBitmap(Solid(8, 8, pressed));
    button->hSetSmallBitmap(Solid(8, 8, small));
    button->hSetSmallPressedBitmap(Solid(8, 8, smallPressed));
    button->hSetDisabledBitmap(Solid(8, 8, disabled));
    button->hSetDisabledPressedBitmap(Solid(8, 8, disabledPressed));
    // Small icons have no disabled bitmap of their own, so a grayed button is expected to show the
    // small one there.
    const struct {
        int icons;
        UINT state;
        COLORREF shown;
    } cases[] = {
        {1, 0, small},
        {1, QUELM_STATE_PRESSED, smallPressed},
        {1, QUELM_STATE_GRAYED, small},
        {2, 0, normal},
        {2, QUELM_STATE_PRESSED, pressed},
        {2, QUELM_STATE_GRAYED, disabled},
        {2, QUELM_STATE_GRAYED | QUELM_STATE_PRESSED, disabledPressed},
    };
    for (const auto& c : cases) {
        panel->nSetShowIcons(c.icons);
        // Gives the state as a whole instead of switching single flags: the grayed case that
        // follows a pressed one expects no trace of pressing.
        button->nSetState(c.state);
        Draw();
        // Checks that the bitmap was drawn at all; its place is the previous test's matter.
        EXPECT_NE(Find(c.shown).x, -1) << c.icons << " " << c.state;
    }
    // Without a small bitmap a small-icons container shows the normal one.
    button->hSetSmallBitmap(nullptr);
    button->hSetSmallPressedBitmap(nullptr);
    panel->nSetShowIcons(1);
    button->nSetState(0);
    Draw();
    EXPECT_NE(Find(normal).x, -1);
    // The large pressed bitmap is still set, yet the normal one is expected here.
    button->nSetState(QUELM_STATE_PRESSED);
    Draw();
    EXPECT_NE(Find(normal).x, -1);
    // A titles-only container draws the face and frame alone.
    panel->nSetShowIcons(0);
    button->nSetState(0);
    Draw();
    EXPECT_EQ(Find(normal).x, -1);
    EXPECT_EQ(At(20, 20), kFaceColour);
    // Lets go of the four bitmaps still set, before TearDown deletes them; the two small ones were
    // cleared above.
    button->hSetNormalBitmap(nullptr);
    button->hSetPressedBitmap(nullptr);
    button->hSetDisabledBitmap(nullptr);
    button->hSetDisabledPressedBitmap(nullptr);
}

TEST_F(PushButtons, WithoutAnyBitmapOnlyTheFaceAndFrameAreDrawn)
{
    RECT image{10, 10, 50, 40};
    button->rcSetImageArea(&image);
    button->rcSetTitleArea(&image);
    panel->nSetShowIcons(1);
    Draw();
    // Stays 2 pixels inside the area's edges to leave out the frame. ASSERT ends the test at the
    // first wrong pixel instead of reporting up to 936.
    for (int y = 12; y < 38; ++y)
        for (int x = 12; x < 48; ++x)
            ASSERT_EQ(At(x, y), kFaceColour) << x << "," << y;
    EXPECT_EQ(At(9, 20), RGB(255, 255, 255));
    EXPECT_NE(At(10, 20), RGB(255, 255, 255));
}

TEST_F(PushButtons, AClonedPushButtonIsNotPressed)
{
    button->SetStateFlagOn(QUELM_STATE_PRESSED);
    button->cSetGeometryHint(0x40);
    QuelmObject* clone = button->Clone(panel, nullptr);
    // ASSERT, because the next lines use the clone. The cast also shows that Clone keeps the
    // derived type.
    ASSERT_NE(dynamic_cast<QuelmPushButton*>(clone), nullptr);
    EXPECT_EQ(clone->nGetState() & QUELM_STATE_PRESSED, 0u);
    EXPECT_EQ(clone->nGetClassID(), QK_CLASSID_PUSH_BUTTON);
    // With class number 0 the factory has to find the class by its name.
    EXPECT_NE(dynamic_cast<QuelmPushButton*>(factory->NewObject(0, "QuelmPushButton", panel, nullptr)), nullptr);
}

TEST_F(PushButtons, APushButtonWithAWindowIsMovedOntoItsImageArea)
{
    // Starts at 10 x 10, so the 50 x 40 measured below can only come from Position.
    HWND own = CreateWindowExA(0, "ShellTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                               panel->hwndGetObject(), nullptr, nullptr, nullptr);
    button->hwndSetObject(own);
    button->cSetGeometryHint(0x40);
    button->Position(20, 30);
    RECT r{};
    // The rectangle is in screen coordinates, so the checks compare its size and not its place.
    GetWindowRect(own, &r);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(r.bottom - r.top, 40);
    // Detached first, so the button does not keep the handle of a destroyed window into TearDown.
    button->hwndSetObject(nullptr);
    DestroyWindow(own);
}

}  // namespace
