// Scroll bars of windows and the SCROLLBAR control: ranges, positions, hiding, painting, clicks.
#include "user_fixture.h"

#include <vector>

#include <win32/testing_gdi.h>

namespace {

class ScrollTest : public UserTest {
protected:
    // A borderless window with a vertical bar: its client area is the window minus the bar.
    HWND WithBar(DWORD bars = WS_VSCROLL) { return Top(100, 100, 200, 150, WS_POPUP | WS_VISIBLE | bars); }

    std::vector<LoggedMessage> Scrolls(HWND hwnd, UINT msg = WM_VSCROLL) const { return Of(msg, hwnd); }
};

TEST_F(ScrollTest, EmptyRangeHidesTheBarAndGivesItsRoomBack)
{
    HWND hwnd = WithBar();
    RECT r;
    GetClientRect(hwnd, &r);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(r.right, 200 - bar);
    int lo = -1, hi = -1;
    ASSERT_TRUE(GetScrollRange(hwnd, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100); // a window made with the style starts with 0..100

    log.clear();
    EXPECT_TRUE(SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE));
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    ASSERT_FALSE(Of(WM_SIZE, hwnd).empty());
    EXPECT_EQ(LOWORD(Of(WM_SIZE, hwnd).back().lParam), 200);

    // A real range brings it back.
    EXPECT_TRUE(SetScrollRange(hwnd, SB_VERT, 10, 60, TRUE));
    GetClientRect(hwnd, &r);
    EXPECT_EQ(r.right, 200 - bar);
    ASSERT_TRUE(GetScrollRange(hwnd, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 60);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 10); // the position follows the range

    // A window without bars gets one from a range, and ShowScrollBar hides it again.
    HWND plain = Top(0, 0, 100, 100);
    ASSERT_TRUE(GetScrollRange(plain, SB_HORZ, &lo, &hi));
    EXPECT_EQ(hi, 0);
    SetScrollRange(plain, SB_HORZ, 0, 5, FALSE);
    GetClientRect(plain, &r);
    EXPECT_EQ(r.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_TRUE(ShowScrollBar(plain, SB_HORZ, FALSE));
    GetClientRect(plain, &r);
    EXPECT_EQ(r.bottom, 100);
}

// A bar disabled by SIF_DISABLENOSCROLL while there was nothing to scroll is usable again once
// there is, whether it was on show at the time or is shown by the new range.
TEST_F(ScrollTest, DisabledForWantOfRangeComesBackEnabled)
{
    struct Case {
        const char* name;
        DWORD style;
    };
    for (const Case& c : {Case{"shown", WS_VSCROLL}, Case{"hidden", 0}}) {
        SCOPED_TRACE(c.name);
        HWND hwnd = WithBar(c.style);
        SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_DISABLENOSCROLL, 0, 0, 0, 0, 0};
        SetScrollInfo(hwnd, SB_VERT, &si, FALSE);
        SetScrollRange(hwnd, SB_VERT, 0, 100, FALSE);
        RECT r;
        GetClientRect(hwnd, &r);
        EXPECT_EQ(r.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
        // Already enabled: nothing to change.
        EXPECT_FALSE(EnableScrollBar(hwnd, SB_VERT, ESB_ENABLE_BOTH));
        // A press on the lower arrow scrolls.
        log.clear();
        RECT wr;
        GetWindowRect(hwnd, &wr);
        POINT p{wr.right - GetSystemMetrics(SM_CXVSCROLL) / 2, wr.bottom - 2};
        SendMessageA(hwnd, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(p.x, p.y));
        auto scrolls = Scrolls(hwnd);
        ASSERT_FALSE(scrolls.empty());
        EXPECT_EQ(LOWORD(scrolls.front().wParam), SB_LINEDOWN);
        DestroyWindow(hwnd);
    }
}

TEST_F(ScrollTest, PositionsAreClampedToTheRangeAndPage)
{
    HWND hwnd = WithBar(WS_VSCROLL | WS_HSCROLL);
    SetScrollRange(hwnd, SB_HORZ, 0, 50, FALSE);
    EXPECT_EQ(SetScrollPos(hwnd, SB_HORZ, 20, TRUE), 0);
    EXPECT_EQ(SetScrollPos(hwnd, SB_HORZ, 80, TRUE), 20);
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 50);
    EXPECT_EQ(SetScrollPos(hwnd, SB_HORZ, -5, TRUE), 50);
    EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 0);

    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 95, 0};
    EXPECT_EQ(SetScrollInfo(hwnd, SB_VERT, &si, TRUE), 90); // max - page + 1
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(hwnd, SB_VERT, &got));
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 99);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 90);
    EXPECT_EQ(got.nTrackPos, 90);

    // A page as large as the range leaves nothing to scroll: the bar goes.
    SCROLLINFO all{sizeof all, SIF_PAGE, 0, 0, 100, 0, 0};
    SetScrollInfo(hwnd, SB_VERT, &all, TRUE);
    EXPECT_EQ(GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL, 0);
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
}

TEST_F(ScrollTest, SizeHandlerThatFlipsTheBarEnds)
{
    // Each WM_SIZE asks for the opposite of what it finds: the flipping stops after a few rounds.
    int sizes = 0;
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg != WM_SIZE)
            return false;
        ++sizes;
        bool shown = (GetWindowLongA(hwnd, GWL_STYLE) & WS_VSCROLL) != 0;
        SetScrollRange(hwnd, SB_VERT, 0, shown ? 0 : 10, TRUE);
        *r = 0;
        return true;
    };
    HWND hwnd = WithBar();
    ASSERT_NE(hwnd, nullptr);
    sizes = 0;
    SetScrollRange(hwnd, SB_VERT, 0, 0, TRUE);
    EXPECT_GT(sizes, 0);
    EXPECT_LT(sizes, 20);
    handler = nullptr;
}

TEST_F(ScrollTest, BadWindowsAndBarsFail)
{
    HWND bogus = reinterpret_cast<HWND>(0x7000);
    SetLastError(0);
    EXPECT_EQ(GetScrollPos(bogus, SB_VERT), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(SetScrollRange(bogus, SB_VERT, 0, 10, FALSE));
    int lo, hi;
    EXPECT_FALSE(GetScrollRange(bogus, SB_VERT, &lo, &hi));
    EXPECT_FALSE(ShowScrollBar(bogus, SB_VERT, TRUE));
    HWND hwnd = WithBar();
    EXPECT_FALSE(GetScrollRange(hwnd, SB_CTL, &lo, &hi)); // not a scroll-bar control
    EXPECT_FALSE(GetScrollRange(hwnd, 7, &lo, &hi));
    EXPECT_FALSE(SetScrollInfo(hwnd, SB_VERT, nullptr, TRUE));
    EXPECT_FALSE(SetScrollRange(hwnd, SB_VERT, -0x7FFFFFFF, 0x7FFFFFFF, FALSE));
}

TEST_F(ScrollTest, ClicksSendScrollCodes)
{
    HWND hwnd = WithBar();
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    Drain();
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    int x = 100 + 200 - bar / 2;
    struct Case {
        int y;
        int code;
    } cases[] = {
        {100 + bar / 2, SB_LINEUP},
        {100 + 150 - bar / 2, SB_LINEDOWN},
        {100 + 150 - bar - 4, SB_PAGEDOWN},
    };
    for (const Case& c : cases) {
        log.clear();
        Win32TestClick(x, c.y, VK_LBUTTON);
        Drain();
        auto scrolls = Scrolls(hwnd);
        ASSERT_EQ(scrolls.size(), 2u) << c.code;
        EXPECT_EQ(LOWORD(scrolls[0].wParam), c.code);
        EXPECT_EQ(scrolls[0].lParam, 0);
        EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_ENDSCROLL);
        // The mouse was taken by the bar: the window saw no client click.
        EXPECT_TRUE(Of(WM_LBUTTONUP, hwnd).empty());
    }
    // With the thumb at the bottom, a press above it pages up.
    SetScrollPos(hwnd, SB_VERT, 80, TRUE);
    log.clear();
    Win32TestClick(x, 100 + bar + 3, VK_LBUTTON);
    Drain();
    ASSERT_FALSE(Scrolls(hwnd).empty());
    EXPECT_EQ(LOWORD(Scrolls(hwnd)[0].wParam), SB_PAGEUP);
}

TEST_F(ScrollTest, DraggingTheThumbTracksThenSetsThePosition)
{
    HWND hwnd = WithBar();
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 20, 0, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    int x = 100 + 200 - bar / 2;
    int thumbY = 100 + bar + 3;
    struct Case {
        int to;
        int low, high; // the position the thumb stands for
    } cases[] = {{thumbY + 40, 1, 79}, {100 + 150, 80, 80}}; // past the end: clamped to max - page + 1
    for (const Case& c : cases) {
        log.clear();
        Win32TestMouseDown(x, thumbY, VK_LBUTTON);
        Win32TestMouseMove(x, c.to);
        Win32TestMouseUp(x, c.to, VK_LBUTTON);
        Drain();
        auto scrolls = Scrolls(hwnd);
        ASSERT_EQ(scrolls.size(), 3u);
        EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_THUMBTRACK);
        int pos = HIWORD(scrolls[0].wParam);
        EXPECT_GE(pos, c.low);
        EXPECT_LE(pos, c.high);
        EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_THUMBPOSITION);
        EXPECT_EQ(HIWORD(scrolls[1].wParam), pos);
        EXPECT_EQ(LOWORD(scrolls[2].wParam), SB_ENDSCROLL);
    }
    // The window sets the position itself, as in Win32.
    EXPECT_EQ(GetScrollPos(hwnd, SB_VERT), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollTest, DisabledBarsIgnoreClicks)
{
    HWND hwnd = WithBar();
    SetScrollRange(hwnd, SB_VERT, 0, 10, TRUE);
    EXPECT_TRUE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_FALSE(EnableScrollBar(hwnd, SB_VERT, ESB_DISABLE_BOTH)); // no change
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    log.clear();
    Win32TestClick(100 + 200 - bar / 2, 100 + bar / 2, VK_LBUTTON);
    Drain();
    EXPECT_TRUE(Scrolls(hwnd).empty());
}

TEST_F(ScrollTest, BarIsPaintedInTheNonClientArea)
{
    HWND hwnd = WithBar();
    UpdateWindow(hwnd);
    Drain();
    int bar = GetSystemMetrics(SM_CXVSCROLL);
    // The middle of the up arrow is button face; the track below the thumb is the classic
    // checker of face and highlight, laid from the screen's corner.
    COLORREF face = Win32TestGetScreenPixel(100 + 200 - bar + 2, 100 + 2);
    EXPECT_EQ(face, GetSysColor(COLOR_BTNFACE));
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            int x = 100 + 200 - bar / 2 + dx, y = 100 + 150 - bar - 4 + dy;
            COLORREF track = Win32TestGetScreenPixel(x, y);
            EXPECT_EQ(track, GetSysColor((x + y) % 2 ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE)) << x << "," << y;
        }
}

// Each arrow of both bars is the classic one: rows of 1, 3, 5 and 7 pixels from its tip,
// about one middle line, without holes.
TEST_F(ScrollTest, ArrowsAreSevenAcrossAndFourDeep)
{
    HWND hwnd = WithBar(WS_VSCROLL | WS_HSCROLL);
    SetScrollRange(hwnd, SB_VERT, 0, 10, FALSE);
    SetScrollRange(hwnd, SB_HORZ, 0, 10, FALSE);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    UpdateWindow(hwnd);
    Drain();
    const int vbar = GetSystemMetrics(SM_CXVSCROLL), hbar = GetSystemMetrics(SM_CYHSCROLL);
    const int arrowW = GetSystemMetrics(SM_CXHSCROLL), arrowH = GetSystemMetrics(SM_CYVSCROLL);
    struct Case {
        const char* name;
        RECT button;
        bool vertical;
        bool tipFirst; // the tip at the top or left
    } cases[] = {
        {"up", {300 - vbar, 100, 300, 100 + arrowH}, true, true},
        {"down", {300 - vbar, 250 - hbar - arrowH, 300, 250 - hbar}, true, false},
        {"left", {100, 250 - hbar, 100 + arrowW, 250}, false, true},
        {"right", {300 - vbar - arrowW, 250 - hbar, 300 - vbar, 250}, false, false},
    };
    const COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Inside the button's two-pixel edges (its dark shadow is black too), the lengths and
        // middles of the inked lines across the arrow, from top or left.
        RECT inside{c.button.left + 2, c.button.top + 2, c.button.right - 2, c.button.bottom - 2};
        std::vector<int> lengths, middles;
        const int lines = c.vertical ? inside.bottom - inside.top : inside.right - inside.left;
        const int across = c.vertical ? inside.right - inside.left : inside.bottom - inside.top;
        for (int i = 0; i < lines; ++i) {
            int first = -1, last = -1, count = 0;
            for (int j = 0; j < across; ++j) {
                int x = c.vertical ? inside.left + j : inside.left + i;
                int y = c.vertical ? inside.top + i : inside.top + j;
                if (Win32TestGetScreenPixel(x, y) == ink) {
                    if (first < 0)
                        first = j;
                    last = j;
                    ++count;
                }
            }
            if (count == 0)
                continue;
            EXPECT_EQ(count, last - first + 1) << "a hole in line " << i;
            lengths.push_back(count);
            middles.push_back(first + last);
        }
        std::vector<int> expected = c.tipFirst ? std::vector<int>{1, 3, 5, 7} : std::vector<int>{7, 5, 3, 1};
        EXPECT_EQ(lengths, expected);
        for (int m : middles)
            EXPECT_EQ(m, middles.front()) << "every line about the same middle";
    }
}

TEST_F(ScrollTest, ScrollBarControlNotifiesItsParent)
{
    HWND parent = Top(0, 0, 300, 200);
    HWND sb = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 120, parent,
        reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(sb, nullptr);
    EXPECT_TRUE(SetScrollRange(sb, SB_CTL, 0, 20, TRUE));
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 5, TRUE), 0);
    EXPECT_EQ(SendMessageA(sb, SBM_GETPOS, 0, 0), 5);
    int lo = 0, hi = 0;
    SendMessageA(sb, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(hi, 20);
    log.clear();
    Win32TestClick(10 + 8, 10 + 120 - 8, VK_LBUTTON);
    Drain();
    auto scrolls = Of(WM_VSCROLL, parent);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINEDOWN);
    EXPECT_EQ(scrolls[0].lParam, reinterpret_cast<LPARAM>(sb));
}

}  // namespace
