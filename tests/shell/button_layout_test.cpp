// A button's place and the parts of it drawn in its container: placing by position or
// below its siblings, the focus frame, and titles only where the container shows text.
#include "SessionFixture.h"

namespace {

// The parts are drawn into a bitmap in memory and not on a window, so the pixels can be counted
// without anything on the screen covering them.
class ButtonLayout : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        panel = NewPanel();
        memory = CreateCompatibleDC(nullptr);
        HDC screen = GetDC(nullptr);
        // The bitmap is made from the screen's DC because a new memory DC holds a monochrome
        // bitmap, and one compatible with it would have no colours to tell grey from black.
        surface = CreateCompatibleBitmap(screen, 120, 60);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(memory, surface);
        fonts->MakeQuelmFont(nullptr, static_cast<char>(panel->nGetFont()), 0, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(memory, previous);
        DeleteObject(surface);
        DeleteDC(memory);
        ShellSessionTest::TearDown();
    }
    void Clear()
    {
        RECT all{0, 0, 120, 60};
        FillRect(memory, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Counts the pixels that are not pure white. Right and bottom are left out, so a rectangle of
    // the same numbers as a drawn frame covers just that frame.
    int Inked(RECT r)
    {
        int count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                count += Win32TestGetBitmapPixel(surface, x, y) != RGB(255, 255, 255);
        return count;
    }
    QuelmContainer* panel = nullptr;
    HDC memory = nullptr;
    HBITMAP surface = nullptr;
    HGDIOBJ previous = nullptr;
};

TEST_F(ButtonLayout, PositionMovesBothAreasToTheSameCornerKeepingTheirSizes)
{
    QuelmButton* b = NewControl(panel, 16, "OK", RECT{0, 0, 13, 13}, RECT{18, 0, 80, 15});
    // The sizes are kept: the image is 13 by 13 and ends at (43, 53), the title is 62 by 15 and
    // ends at (92, 55). The title's offset of 18 from the image is lost, since both take the same
    // left and top.
    b->Position(30, 40);
    EXPECT_EQ(b->rcGetImageArea()->left, 30);
    EXPECT_EQ(b->rcGetImageArea()->top, 40);
    EXPECT_EQ(b->rcGetImageArea()->right, 43);
    EXPECT_EQ(b->rcGetImageArea()->bottom, 53);
    // The title lies over the image.
    EXPECT_EQ(b->rcGetTitleArea()->left, 30);
    EXPECT_EQ(b->rcGetTitleArea()->top, 40);
    EXPECT_EQ(b->rcGetTitleArea()->right, 92);
    EXPECT_EQ(b->rcGetTitleArea()->bottom, 55);
}

TEST_F(ButtonLayout, MinusOnePlacesTheButtonBelowItsSiblingsAtTheLeft)
{
    NewControl(panel, 16, "First", RECT{5, 5, 40, 20}, RECT{5, 5, 40, 24});
    NewControl(panel, 16, "Second", RECT{50, 30, 90, 45}, RECT{50, 30, 90, 48});
    // A sibling placed far above the running y is passed by.
    NewControl(panel, 16, "High", RECT{100, 0, 110, 10}, RECT{100, 0, 110, 12});
    QuelmButton* b = NewControl(panel, 16, "New", RECT{200, 200, 230, 215}, RECT{200, 200, 230, 218});
    // The lowest edge among the siblings is the title of "Second" at 48, and the new top is 10
    // below it, at 58. The title is 18 high and so ends at 76; the image is 30 wide and runs from
    // 5 to 35.
    b->Position(-1, 10);
    EXPECT_EQ(b->rcGetImageArea()->left, 5);
    EXPECT_EQ(b->rcGetImageArea()->top, 58);
    EXPECT_EQ(b->rcGetImageArea()->right, 35);
    EXPECT_EQ(b->rcGetTitleArea()->bottom, 76);
    // Alone in its container it goes to (5, 5).
    QuelmButton loose(16, nullptr, nullptr, manager);
    RECT area{0, 0, 10, 10};
    loose.rcSetImageArea(&area);
    loose.rcSetTitleArea(&area);
    // Only y is -1 here, yet the given x of 4 is dropped too: one -1 is enough to have both
    // coordinates chosen.
    loose.Position(4, -1);
    EXPECT_EQ(loose.rcGetImageArea()->left, 5);
    EXPECT_EQ(loose.rcGetImageArea()->top, 5);
}

TEST_F(ButtonLayout, TheFocusFrameIsDrawnAroundTheTitleOfAFocusedButton)
{
    QuelmButton* b = NewControl(panel, 16, "", RECT{10, 10, 20, 20}, RECT{30, 10, 90, 30});
    const RECT frame{30, 10, 90, 30};
    Clear();
    b->RenderTitleBackground(0, memory, nullptr);
    EXPECT_EQ(Inked(frame), 0);
    b->SetStateFlagOn(QUELM_STATE_FOCUS);
    b->RenderTitleBackground(0, memory, nullptr);
    EXPECT_GT(Inked(frame), 0);
    EXPECT_EQ(Inked(RECT{31, 11, 89, 29}), 0);  // a frame, not a fill
    // The parent's current object with the parent focused has it too.
    b->SetStateFlagOff(QUELM_STATE_FOCUS);
    Clear();
    panel->SetStateFlagOn(QUELM_STATE_FOCUS);
    b->RenderTitleBackground(0, memory, nullptr);
    // A focused parent alone is not enough, since this button has not been made the parent's
    // current object.
    EXPECT_EQ(Inked(frame), 0) << "not the current object";
}

TEST_F(ButtonLayout, TheTitleIsDrawnOnlyWhereTheContainerShowsText)
{
    QuelmButton* b = NewControl(panel, 16, "Title", RECT{2, 2, 12, 12}, RECT{4, 4, 110, 40});
    Clear();
    b->RenderTitle(0, memory, nullptr);
    EXPECT_GT(Inked(RECT{0, 0, 120, 60}), 0);
    Clear();
    // The same call with the same title now draws nothing, so the setting is read from the
    // container at the time of drawing.
    panel->nSetShowText(0);
    b->RenderTitle(0, memory, nullptr);
    EXPECT_EQ(Inked(RECT{0, 0, 120, 60}), 0);
    // A disabled title is grey, not black.
    panel->nSetShowText(1);
    b->SetStateFlagOn(QUELM_STATE_GRAYED);
    Clear();
    b->RenderTitle(0, memory, nullptr);
    // Pure black pixels are counted over the whole surface. The check after it makes sure that
    // something was drawn at all, since an empty surface has no black either.
    int black = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            black += Win32TestGetBitmapPixel(surface, x, y) == RGB(0, 0, 0);
    EXPECT_EQ(black, 0);
    EXPECT_GT(Inked(RECT{0, 0, 120, 60}), 0);
}

}  // namespace
