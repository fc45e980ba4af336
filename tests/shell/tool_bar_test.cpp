// Tool bars: the grid by icon mode and position method, the recommended window size, the
// mode commands and their menu checks, the grip's menu and double click, closing that only
// hides, buttons enabled by control ID, and the bar dropped to float.
#include <win32/testing_ui.h>

#include "kit/QuelmLibrary.h"
#include "shell/QuelmToolBar.h"
#include "SessionFixture.h"

namespace {

// Tests a tool bar from outside, through its getters, its window messages and the drag manager,
// inside the kit session that ShellSessionTest builds. Each test begins with NewBar, which gives a
// bar of a chosen position method a window of its own inside the frame; AddButton then fills the
// bar where single buttons matter. Expected sizes are written as sums of cell size, margins and
// Grip(), so they show how the number comes about and follow the system's caption height. The bars
// are reached mostly by calling MessageProc directly, so a test must empty the message queue
// itself when the bar posts something.
class ToolBars : public ShellSessionTest {
protected:
    // A bar of the position method with a window of its own inside the frame.
    QuelmToolBar* NewBar(int method, int icons = 2, int text = 1)
    {
        auto* bar = dynamic_cast<QuelmToolBar*>(factory->NewObject(QK_CLASSID_TOOL_BAR, "", host, nullptr));
        // dynamic_cast gives null when the class ID made some other kind of object. EXPECT is used
        // because gtest's ASSERT macros return without a value and so cannot stand in a function
        // that returns one.
        EXPECT_NE(bar, nullptr);
        bar->nSetWindowType(QK_WINDOW_CHILD);
        bar->nSetViewType(QK_VIEW_LIST);
        bar->nSetPositionMethod(method);
        bar->nSetShowIcons(icons);
        bar->nSetShowText(text);
        RECT area{10, 10, 210, 110};
        bar->rcSetImageArea(&area);
        // Mode, method and area are set first, so the window is created from their final values.
        bar->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
        return bar;
    }
    QuelmObject* AddButton(QuelmToolBar* bar, UINT id, int group = 0)
    {
        // The 20 by 20 area at the origin is only a starting value: the grid tests expect
        // ArrangeChildren to move the button to its cell.
        auto* button = NewControl(bar, 8211, "B", RECT{0, 0, 20, 20}, RECT{0, 0, 20, 20}, id);
        button->nSetGroupID(group);
        return button;
    }
    // Taken from the system metric rather than a fixed number, so the expected heights hold for
    // whatever caption height the platform layer reports.
    static int Grip() { return GetSystemMetrics(SM_CYCAPTION) / 2; }
    static SIZE WindowSize(HWND window)
    {
        RECT r{};
        GetWindowRect(window, &r);
        return SIZE{r.right - r.left, r.bottom - r.top};
    }
};

TEST_F(ToolBars, CellsAndGridsByIconModeAndPositionMethod)
{
    QuelmToolBar* bar = NewBar(2);
    // Each row gives a position method, the icon and text mode, then the cell and grid expected
    // for them. The cell follows the mode alone: 2 with text is 50 by 50 under methods 1, 4 and 6.
    // The grid follows the method alone: 7 by 2 for 0 to 3, 2 by 1 for 4 and 9, 50 by 1 for 6 and
    // 11.
    const struct {
        int method, icons, text;
        LONG width, height;
        int columns, rows;
    } cases[] = {
        {2, 1, 1, 50, 40, 7, 2}, {2, 1, 0, 25, 25, 7, 2}, {1, 2, 1, 50, 50, 7, 2}, {3, 2, 0, 40, 40, 7, 2},
        {0, 0, 1, 50, 18, 7, 2}, {4, 2, 1, 50, 50, 2, 1}, {9, 1, 0, 25, 25, 2, 1}, {6, 2, 1, 50, 50, 50, 1},
        {11, 0, 0, 50, 18, 50, 1},
    };
    for (const auto& c : cases) {
        // Starting at -1 proves that the call writes the zeros at left and top itself.
        RECT cell{-1, -1, -1, -1};
        int columns = 0, rows = 0;
        bar->GetRecommendedCellArea(&cell, columns, rows, c.method, 3, c.icons, c.text);
        EXPECT_EQ(cell.left, 0);
        EXPECT_EQ(cell.top, 0);
        EXPECT_EQ(cell.right, c.width) << c.method << " " << c.icons << " " << c.text;
        EXPECT_EQ(cell.bottom, c.height) << c.method << " " << c.icons << " " << c.text;
        EXPECT_EQ(columns, c.columns) << c.method;
        EXPECT_EQ(rows, c.rows) << c.method;
    }
    int l = 0, t = 0, r = 0, b = 0;
    bar->GetRecommendedMargins(l, t, r, b, 3);
    // Only the sum of the four margins is fixed here, not how it is shared among the sides.
    EXPECT_EQ(l + t + r + b, 16);
    EXPECT_EQ(bar->nGetObjectMenuID(), 109);
}

TEST_F(ToolBars, RecommendedAreasOfFloatingAndDockedBars)
{
    QuelmToolBar* bar = NewBar(2);
    RECT base{100, 100, 300, 200};
    // With -1 for the position the result is that of the bar's own method 2 and its 50 by 50
    // cells: 7 * 50 + 8 = 358 wide, and two rows plus the grip and 12 high. The rectangle is
    // copied at once, so later calls cannot change what is compared.
    RECT floating = *bar->rcGetRecommendedImageArea(-1, &base, -1, -1, -1);
    EXPECT_EQ(floating.left, 100);
    EXPECT_EQ(floating.right - floating.left, 7 * 50 + 4 + 4);
    EXPECT_EQ(floating.bottom - floating.top, 2 * 50 + Grip() + 8 + 4);
    // Asking for an area also sets the bar's top margin: the grip is counted in it for the
    // floating bar and dropped after the docked request below. The margin must therefore be read
    // straight after the call it belongs to.
    EXPECT_EQ(bar->nGetTopMargin(), 4 + Grip());

    // A docked bar keeps to its edge of the base, is one cell deep and reaches 4 past the base on
    // the edges checked. On the left it ends at 100 + 8 + 4 + 50 = 162, on the right it starts at
    // 300 - 8 - 50 = 242.
    RECT left = *bar->rcGetRecommendedImageArea(QK_POSITION_DOCK_LEFT, &base, -1, -1, -1);
    EXPECT_EQ(left.right, 100 + 8 + 4 + 50);
    EXPECT_EQ(left.bottom, 204);
    EXPECT_EQ(bar->nGetTopMargin(), 4);
    RECT right = *bar->rcGetRecommendedImageArea(QK_POSITION_DOCK_RIGHT, &base, -1, -1, -1);
    EXPECT_EQ(right.left, 300 - 8 - 50);
    EXPECT_EQ(right.right, 304);
    RECT top = *bar->rcGetRecommendedImageArea(QK_POSITION_DOCK_TOP, &base, -1, -1, -1);
    EXPECT_EQ(top.right, 304);
    EXPECT_EQ(top.bottom, 100 + 8 + 50);
    RECT bottom = *bar->rcGetRecommendedImageArea(QK_POSITION_DOCK_BOTTOM, &base, -1, -1, -1);
    EXPECT_EQ(bottom.top, 200 - 4 - 50);
    EXPECT_EQ(bottom.bottom, 204);
    // For this position the base comes back unchanged.
    RECT none = *bar->rcGetRecommendedImageArea(QK_POSITION_DOCKING_WINDOW, &base, -1, -1, -1);
    EXPECT_TRUE(EqualRect(&none, &base));
}

TEST_F(ToolBars, ModeCommandsResizeTheBarAndTheSameModeChangesNothing)
{
    QuelmToolBar* bar = NewBar(2, 2, 1);
    HWND window = bar->hwndGetObject();
    // The bar was made from an area 200 wide, not the 358 its mode would recommend, so a resize on
    // the repeated command would show in the comparison.
    const SIZE before = WindowSize(window);
    EXPECT_EQ(bar->MessageProc(window, WM_COMMAND, QK_CMD_TOOLBAR_LARGE_ICONS_TITLES, 0), 0);
    EXPECT_EQ(WindowSize(window).cx, before.cx);
    EXPECT_EQ(WindowSize(window).cy, before.cy);

    // Each mode differs from the one before it, and the first from the bar's starting mode, so
    // every command here has to cause a resize.
    const struct {
        WPARAM command;
        int icons, text;
    } modes[] = {{QK_CMD_TOOLBAR_SMALL_ICONS, 1, 0},
                 {QK_CMD_TOOLBAR_LARGE_ICONS, 2, 0},
                 {QK_CMD_TOOLBAR_LARGE_ICONS_TITLES, 2, 1},
                 {QK_CMD_TOOLBAR_SMALL_ICONS_TITLES, 1, 1},
                 {QK_CMD_TOOLBAR_TITLES_ONLY, 0, 1}};
    for (const auto& m : modes) {
        EXPECT_EQ(bar->MessageProc(window, WM_COMMAND, m.command, 0), 0);
        EXPECT_EQ(bar->nGetShowIcons(), m.icons) << m.command;
        EXPECT_EQ(bar->nGetShowText(), m.text) << m.command;
        RECT cell{};
        int columns = 0, rows = 0;
        bar->GetRecommendedCellArea(&cell, columns, rows, 2, 3, m.icons, m.text);
        // Seven columns and 8 of margins across; two rows, the grip and 12 down. Titles only, with
        // cells of 50 by 18, gives 358 by 48 + Grip().
        EXPECT_EQ(WindowSize(window).cx, 7 * cell.right + 8) << m.command;
        EXPECT_EQ(WindowSize(window).cy, 2 * cell.bottom + Grip() + 12) << m.command;
    }
}

TEST_F(ToolBars, TheMenuChecksTheModeInForce)
{
    QuelmToolBar* bar = NewBar(2);
    HMENU menu = LoadMenuA(QkGetKitModule(), MAKEINTRESOURCEA(109));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    const struct {
        int icons, text, position;
    } cases[] = {{2, 0, 0}, {2, 1, 1}, {1, 0, 2}, {1, 1, 3}, {0, 1, 4}};
    for (const auto& c : cases) {
        // Marks from the previous case would otherwise stay and hide a missing or extra check.
        for (int i = 0; i < 5; ++i)
            CheckMenuItem(popup, i, MF_BYPOSITION | MF_UNCHECKED);
        bar->nSetShowIcons(c.icons);
        bar->nSetShowText(c.text);
        // The bar gets the popup's handle in wParam and must mark exactly one of its first five
        // items.
        bar->MessageProc(bar->hwndGetObject(), WM_INITMENU, reinterpret_cast<WPARAM>(popup), 0);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ((GetMenuState(popup, i, MF_BYPOSITION) & MF_CHECKED) != 0, i == c.position)
                << c.icons << c.text << " item " << i;
    }
    // A loaded menu that belongs to no window has to be destroyed by its loader; its popup goes
    // with it.
    DestroyMenu(menu);
}

TEST_F(ToolBars, TheGripOfAFloatingBarOffersMoveAndClose)
{
    QuelmToolBar* floating = NewBar(2);
    QuelmToolBar* docked = NewBar(6);
    // Menus are counted from here, so the old count is also the index of the next menu shown.
    const int shown = Win32TestShownMenuCount();
    docked->MessageProc(docked->hwndGetObject(), WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
    docked->MessageProc(docked->hwndGetObject(), WM_LBUTTONUP, 0, At(2, 2));
    EXPECT_EQ(Win32TestShownMenuCount(), shown);

    floating->MessageProc(floating->hwndGetObject(), WM_LBUTTONDOWN, MK_LBUTTON, At(2, 2));
    floating->MessageProc(floating->hwndGetObject(), WM_LBUTTONUP, 0, At(2, 2));
    ASSERT_EQ(Win32TestShownMenuCount(), shown + 1);
    Win32ShownMenu menu{};
    ASSERT_TRUE(Win32TestGetShownMenu(shown, &menu));
    EXPECT_EQ(menu.owner, floating->hwndGetObject());
    // The menu opens just under the grip, one pixel to the left of the client area; the point is
    // turned into screen coordinates to match the recorded one.
    POINT expected{-1, Grip() - 1};
    ClientToScreen(floating->hwndGetObject(), &expected);
    EXPECT_EQ(menu.x, expected.x);
    EXPECT_EQ(menu.y, expected.y);
    ASSERT_EQ(menu.itemCount, 2);
    Win32ShownMenuItem item{};
    ASSERT_TRUE(Win32TestGetShownMenuItem(shown, 0, &item));
    EXPECT_STREQ(item.text, "&Move");
    EXPECT_EQ(item.id, 60058u);
    ASSERT_TRUE(Win32TestGetShownMenuItem(shown, 1, &item));
    EXPECT_STREQ(item.text, "&Close");
    EXPECT_EQ(item.id, 60059u);
}

TEST_F(ToolBars, ClosingOnlyHidesAndTheBarNeverActivates)
{
    QuelmToolBar* bar = NewBar(2);
    HWND window = bar->hwndGetObject();
    EXPECT_EQ(bar->MessageProc(window, WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
    ASSERT_TRUE(IsWindowVisible(window));
    bar->MessageProc(window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(2, 2));
    MSG msg{};
    bool posted = false;
    // The double click posts WM_CLOSE instead of closing at once, so the queue is emptied by hand.
    // Only the close is dispatched; other messages are dropped.
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_CLOSE) {
            posted = true;
            DispatchMessageA(&msg);
        }
    }
    EXPECT_TRUE(posted);
    // Default handling of WM_CLOSE destroys a window, so a window that still exists but is hidden
    // shows that the bar handled the message itself.
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));

    QuelmToolBar* docked = NewBar(7);
    docked->MessageProc(docked->hwndGetObject(), WM_LBUTTONDBLCLK, MK_LBUTTON, At(2, 2));
    EXPECT_FALSE(PeekMessageA(&msg, docked->hwndGetObject(), WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
}

TEST_F(ToolBars, ButtonsAreEnabledAndDisabledByControlID)
{
    QuelmToolBar* bar = NewBar(6);
    // A second button with another ID shows that only the matching one is grayed.
    QuelmObject* other = AddButton(bar, 6);
    QuelmObject* seven = AddButton(bar, 7);
    bar->EnableToolbarButton(7, 0);
    EXPECT_NE(seven->nGetState() & QUELM_STATE_GRAYED, 0u);
    EXPECT_EQ(other->nGetState() & QUELM_STATE_GRAYED, 0u);
    bar->EnableToolbarButton(7, 1);
    EXPECT_EQ(seven->nGetState() & QUELM_STATE_GRAYED, 0u);
}

TEST_F(ToolBars, ButtonsTakeGridCellsWithHalfACellBetweenGroups)
{
    QuelmToolBar* top = NewBar(6);
    QuelmObject* a = AddButton(top, 1, 1);
    QuelmObject* b = AddButton(top, 2, 2);
    top->ArrangeChildren(0, 0, 0, 0);
    EXPECT_EQ(top->nGetGridWidth(), 50);
    EXPECT_EQ(a->rcGetImageArea()->left, 4);
    EXPECT_EQ(a->rcGetImageArea()->top, 3);
    // The second cell starts at 50 + 4, and the change of group from 1 to 2 adds half a cell: 79
    // in all.
    EXPECT_EQ(b->rcGetImageArea()->left, 50 + 4 + 25);
    EXPECT_EQ(b->rcGetImageArea()->top, 3);

    QuelmToolBar* left = NewBar(4);
    std::vector<QuelmObject*> buttons;
    for (UINT id = 1; id <= 3; ++id)
        buttons.push_back(AddButton(left, id));
    left->ArrangeChildren(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(buttons[i]->rcGetImageArea()->left, 4) << i;
        EXPECT_EQ(buttons[i]->rcGetImageArea()->top, i * 50 + 3) << i;
    }

    QuelmToolBar* floating = NewBar(2);
    std::vector<QuelmObject*> cells;
    for (UINT id = 1; id <= 8; ++id)
        cells.push_back(AddButton(floating, id));
    floating->ArrangeChildren(0, 0, 0, 0);
    // The seventh button is the last of its row, at 6 * 50 + 4 = 304. The eighth wraps to the left
    // edge of the second row, below the grip.
    EXPECT_EQ(cells[6]->rcGetImageArea()->left, 6 * 50 + 4);
    EXPECT_EQ(cells[7]->rcGetImageArea()->left, 4);
    EXPECT_EQ(cells[7]->rcGetImageArea()->top, 50 + 4 + 4 + Grip() - 1);
}

TEST_F(ToolBars, ADroppedBarMovesFloatsOrDocks)
{
    QuelmToolBar* bar = NewBar(2);
    // The drop takes its size and target from the drag manager, so outline and kind must be set
    // before DropThisObject. This outline is 100 by 50, the window size expected afterwards.
    RECT outline{30, 40, 130, 90};
    *drags->rcGetOutline() = outline;
    drags->nSetOutlineKind(2);
    EXPECT_EQ(bar->DropThisObject(bar->hwndGetObject(), 0, nullptr), 1);
    EXPECT_EQ(bar->nGetPositionMethod(), QK_POSITION_CHILD);
    EXPECT_EQ(WindowSize(bar->hwndGetObject()).cx, 100);
    EXPECT_EQ(WindowSize(bar->hwndGetObject()).cy, 50);

    // Kind 6 docks the bar at the top of the window under the pointer, which becomes its parent.
    // The handle is asked for anew after each drop instead of being kept.
    drags->nSetOutlineKind(6);
    drags->hwndSetWindowUnderPointer(frame);
    EXPECT_EQ(bar->DropThisObject(bar->hwndGetObject(), 0, nullptr), 1);
    EXPECT_EQ(bar->nGetPositionMethod(), QK_POSITION_DOCK_TOP);
    EXPECT_TRUE(IsWindow(bar->hwndGetObject()));
    EXPECT_EQ(GetParent(bar->hwndGetObject()), frame);
}

}  // namespace
