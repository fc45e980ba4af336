/*
 * Checks in what order and under which filters messages leave the thread's queue, how paints, quit
 * and waiting behave, and how sent messages pass the queue by. The tests lean on the shared base
 * class: Top and Child make windows, Drain pumps until nothing is left, Of picks entries from the
 * log of what the window procedure received, and handler can step in before the rest of the
 * procedure. Drain usually follows creation, so that messages caused by making the windows do not
 * mix with those under test. Tests that need exact times switch to the manual clock before they
 * set a timer.
 */
#include "user_fixture.h"

namespace {

using Queue = UserTest;

// Reduces messages to their ids, in order, so that one comparison checks a whole sequence.
std::vector<UINT> Messages(const std::vector<MSG>& v)
{
    std::vector<UINT> out;
    for (const MSG& m : v)
        out.push_back(m.message);
    return out;
}

TEST_F(Queue, PostedComeBeforeInputThenPaintThenTimers)
{
    Win32TestUseManualClock(1000);
    HWND h = Top(0, 0, 100, 100);
    Drain();
    // Clears any paint still due from creation, so the WM_PAINT seen below comes from the
    // InvalidateRect call alone.
    ValidateRect(h, nullptr);
    SetTimer(h, 5, 50, nullptr);
    // The timer set at 1000 is due at 1050, so at 1060 it is ready before anything else here is
    // queued. That it still comes out last shows rank at work, not arrival.
    Win32TestAdvanceClock(60);
    InvalidateRect(h, nullptr, TRUE);
    Win32TestMouseMove(10, 10);
    PostMessageA(h, WM_USER, 1, 0);
    PostMessageA(h, WM_USER, 2, 0);
    // A window that stays invalid keeps producing WM_PAINT, which ranks ahead of timers, so
    // validating here lets Drain get as far as WM_TIMER. Returning false leaves the message to the
    // rest of the procedure.
    handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_PAINT)
            ValidateRect(hwnd, nullptr);
        return false;
    };
    std::vector<MSG> got = Drain();
    EXPECT_EQ(Messages(got), (std::vector<UINT>{WM_USER, WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
    // Among posted messages the order of posting holds: 1 before 2.
    EXPECT_EQ(got[0].wParam, 1u);
    EXPECT_EQ(got[1].wParam, 2u);
}

TEST_F(Queue, PaintRepeatsUntilValidatedAndNeedsAVisibleWindow)
{
    HWND h = Top(0, 0, 100, 100);
    Drain();
    InvalidateRect(h, nullptr, FALSE);
    MSG m;
    // Without validation WM_PAINT keeps coming, as in Win32.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    // Default processing validates.
    DispatchMessageA(&m);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ShowWindow(h, SW_HIDE);
    InvalidateRect(h, nullptr, FALSE);
    // The filter limits the check to WM_PAINT, whatever else hiding the window may have queued.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

TEST_F(Queue, UpdateRegionCollectsRectanglesAndEraseFlag)
{
    HWND h = Top(0, 0, 200, 100);
    HWND child = Child(h, 1, 150, 0, 50, 50);
    Drain();
    RECT r;
    EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
    // The two rectangles do not touch, so GetUpdateRect must answer with the box around both: 10,
    // 10, 60, 90.
    RECT a{10, 10, 20, 20}, b{50, 40, 60, 90};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    EXPECT_TRUE(GetUpdateRect(h, &r, FALSE));
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.bottom, 90);
    // Taking a away leaves b alone, so the left edge moves from 10 to 50. This works only if the
    // region remembers its rectangles and not just their bounding box.
    ValidateRect(h, &a);
    GetUpdateRect(h, &r, FALSE);
    EXPECT_EQ(r.left, 50);
    // Neither rectangle reaches x 150, where the child starts.
    EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
    // A NULL rectangle is the whole client area; children under it follow without WS_CLIPCHILDREN.
    RECT big{140, 0, 200, 30};
    InvalidateRect(h, &big, TRUE);
    // big covers x 140 to 200 and the child x 150 to 200, so in the child's own coordinates the
    // overlap is 0 to 50 across and 0 to 30 down.
    EXPECT_TRUE(GetUpdateRect(child, &r, FALSE));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 50);
    EXPECT_EQ(r.bottom, 30);
    ValidateRect(h, nullptr);
    ValidateRect(child, nullptr);
    SetWindowLongA(h, GWL_STYLE, GetWindowLongA(h, GWL_STYLE) | WS_CLIPCHILDREN);
    InvalidateRect(h, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
    GetUpdateRect(h, &r, FALSE);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    // Rectangles outside the client area are clipped away.
    ValidateRect(h, nullptr);
    RECT outside{300, 300, 400, 400};
    InvalidateRect(h, &outside, TRUE);
    EXPECT_FALSE(GetUpdateRect(h, &r, FALSE));
}

TEST_F(Queue, UpdateWindowPaintsAtOnceAndOnlyWhenInvalid)
{
    HWND h = Top(0, 0, 100, 100);
    Drain();
    // Drops entries from creation, so the counts below see only the paints UpdateWindow causes.
    log.clear();
    UpdateWindow(h);
    EXPECT_EQ(Of(WM_PAINT).size(), 0u);
    InvalidateRect(h, nullptr, FALSE);
    UpdateWindow(h);
    EXPECT_EQ(Of(WM_PAINT).size(), 1u);
    MSG m;
    // UpdateWindow delivered the paint straight to the procedure and the window was validated
    // there, so no second WM_PAINT is left to fetch.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(Queue, FiltersSelectWindowAndRangeAndNoRemoveLeavesMessages)
{
    HWND a = Top(0, 0, 10, 10);
    HWND b = Top(20, 0, 10, 10);
    Drain();
    PostMessageA(a, WM_USER + 1, 0, 0);
    PostMessageA(b, WM_USER + 2, 0, 0);
    PostMessageA(a, WM_COMMAND, 0, 0);
    PostMessageA(nullptr, WM_USER + 3, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_NOREMOVE)); // still there
    EXPECT_EQ(m.hwnd, b);
    // A range with equal ends selects one message, here the third one posted, and leaves the
    // earlier ones waiting in place.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE)); // thread messages only
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
    EXPECT_EQ(m.hwnd, nullptr);
    // A message without a window has no procedure to go to, so dispatching it gives 0.
    EXPECT_EQ(DispatchMessageA(&m), 0);
    // The id fits the range, but that message belongs to b; window and range must both match.
    EXPECT_FALSE(PeekMessageA(&m, a, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 2));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // Waiting moves merge into one, as the system does.
    Win32TestMouseMove(1, 1);
    Win32TestMouseMove(2, 2);
    Win32TestMouseMove(3, 3);
    std::vector<MSG> moves = Drain();
    ASSERT_EQ(moves.size(), 1u);
    // The merged message carries the last position, not the first.
    EXPECT_EQ(moves[0].pt.x, 3);
    // Input is filtered by its target too.
    Win32TestMouseMove(25, 5);
    // x 25 lies in b, which spans 20 to 30, so asking for a finds nothing.
    EXPECT_FALSE(PeekMessageA(&m, a, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE));
    EXPECT_TRUE(PeekMessageA(&m, b, WM_MOUSEMOVE, WM_LBUTTONUP, PM_NOREMOVE));
}

TEST_F(Queue, SentMessagesAreDirectAndReentrant)
{
    HWND a = Top(0, 0, 10, 10);
    HWND b = Top(20, 0, 10, 10);
    // Each window sends on to the other until wParam reaches 3, and each of the three outer calls
    // adds 10 on the way back: 100 + 10 + 10 + 10 = 130. This needs every send to return the inner
    // result before the outer call ends.
    handler = [&](HWND hwnd, UINT msg, WPARAM wp, LPARAM, LRESULT* r) {
        if (msg == WM_USER) {
            if (wp < 3)
                *r = SendMessageA(hwnd == a ? b : a, WM_USER, wp + 1, 0) + 10;
            else
                *r = 100;
            return true;
        }
        return false;
    };
    EXPECT_EQ(SendMessageA(a, WM_USER, 0, 0), 130);
    auto calls = Of(WM_USER);
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].hwnd, a);
    EXPECT_EQ(calls[1].hwnd, b);
    EXPECT_EQ(calls[2].hwnd, a);
    // The innermost call is logged last, so entries are written on the way in, before the handler
    // runs.
    EXPECT_EQ(calls[3].wParam, 3u);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE)); // nothing went through the queue
}

TEST_F(Queue, QuitEndsGetMessageAfterPostedMessages)
{
    Win32TestUseManualClock(0);
    HWND h = Top(0, 0, 10, 10);
    Drain();
    PostMessageA(h, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    // The quit was asked for while WM_USER still waited, so the posted message comes first and
    // only then does GetMessageA return FALSE, with the exit code in wParam.
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 3u);
    // Nothing waits and nothing can come: -1 at once rather than waiting forever.
    SetLastError(0);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    SetTimer(h, 1, 100, nullptr);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), -1); // the manual clock does not move by itself
    Win32TestAdvanceClock(100);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
}

TEST_F(Queue, GetMessageWaitsForATimerOnTheRealClock)
{
    HWND h = Top(0, 0, 10, 10);
    Drain();
    SetTimer(h, 9, 20, nullptr);
    MSG m;
    // No manual clock here: GetMessageA has to wait about 20 ms until the timer is due, not give
    // up with -1 because the queue is empty.
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(m.wParam, 9u);
}

}  // namespace
