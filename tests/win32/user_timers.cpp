/*
 * Checks when timers fire, how late ticks merge and what stops them, all on the manual clock, so
 * no real time passes. The test class starts the clock at 5000, makes one small window and empties
 * queue and log, so a test begins with nothing pending. A test then sets a timer, advances the
 * clock and pumps with Fired or Drain, or peeks without removing. Timers with a procedure report
 * through two globals instead of the window's log.
 */
#include "user_fixture.h"

namespace {

class Timers : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        // The clock is fixed before the window exists, so nothing in the test is measured against
        // real time.
        Win32TestUseManualClock(5000);
        h = Top(0, 0, 10, 10);
        Drain();
        log.clear();
    }
    // Pumps the whole queue and counts the ticks of one timer. Other messages are taken out and
    // lost to the caller, and taking a tick starts that timer's next period.
    int Fired(UINT_PTR id)
    {
        int n = 0;
        for (const MSG& m : Drain())
            if (m.message == WM_TIMER && m.wParam == id)
                ++n;
        return n;
    }
    HWND h = nullptr;
};

TEST_F(Timers, FireWhenDueAndCoalesce)
{
    EXPECT_EQ(SetTimer(h, 7, 100, nullptr), 7u);
    EXPECT_EQ(Fired(7), 0);
    // Set at 5000 and due at 5100: nothing at 5099, one tick at 5100.
    Win32TestAdvanceClock(99);
    EXPECT_EQ(Fired(7), 0);
    Win32TestAdvanceClock(1);
    EXPECT_EQ(Fired(7), 1);
    EXPECT_EQ(Fired(7), 0);
    // However late the pump, one WM_TIMER; the next period starts when it is taken.
    Win32TestAdvanceClock(1000);
    // Ten periods have gone by, yet one tick comes. It is taken at 6100, so the next is due at
    // 6200, not on the old 100 ms grid by chance alone but counted from the taking.
    EXPECT_EQ(Fired(7), 1);
    Win32TestAdvanceClock(99);
    EXPECT_EQ(Fired(7), 0);
    Win32TestAdvanceClock(1);
    EXPECT_EQ(Fired(7), 1);
    // Each tick taken also reached the window procedure: three in all.
    EXPECT_EQ(Of(WM_TIMER, h).size(), 3u);
}

TEST_F(Timers, NoRemoveDoesNotRestartAndSetTimerAgainResets)
{
    SetTimer(h, 1, 50, nullptr);
    Win32TestAdvanceClock(50);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    // Looking without removing leaves the timer due, so the second look finds it again.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    SetTimer(h, 1, 50, nullptr); // replaced: due 50 ms from now
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    Win32TestAdvanceClock(50);
    EXPECT_EQ(Fired(1), 1);
}

TEST_F(Timers, IdZeroIsValidAndKillTimerStopsIt)
{
    // The result only has to be nonzero to mean success; the timer itself keeps ID 0, as the
    // wParam below shows.
    EXPECT_NE(SetTimer(h, 0, 10, nullptr), 0u);
    SetTimer(h, 1, 10, nullptr);
    Win32TestAdvanceClock(10);
    std::vector<WPARAM> ids;
    for (const MSG& m : Drain())
        if (m.message == WM_TIMER)
            ids.push_back(m.wParam);
    // Both fall due at the same moment and come out in the order they were set.
    EXPECT_EQ(ids, (std::vector<WPARAM>{0, 1}));
    EXPECT_TRUE(KillTimer(h, 0));
    EXPECT_FALSE(KillTimer(h, 0));
    Win32TestAdvanceClock(10);
    ids.clear();
    for (const MSG& m : Drain())
        if (m.message == WM_TIMER)
            ids.push_back(m.wParam);
    EXPECT_EQ(ids, (std::vector<WPARAM>{1}));
}

// A timer procedure is a plain function with no room for a context pointer, so it records its
// calls in globals. A test that uses them must clear the list first.
std::vector<std::pair<HWND, UINT_PTR>> g_procCalls;
DWORD g_procTime;
void CALLBACK TimerProc(HWND hwnd, UINT msg, UINT_PTR id, DWORD time)
{
    EXPECT_EQ(msg, static_cast<UINT>(WM_TIMER));
    g_procCalls.emplace_back(hwnd, id);
    g_procTime = time;
}

TEST_F(Timers, TimerProcsAndThreadTimers)
{
    g_procCalls.clear();
    // Without a window the ID passed in is not used: each call makes a new timer and returns its
    // ID, which is needed to kill it.
    UINT_PTR t1 = SetTimer(nullptr, 0, 30, TimerProc);
    UINT_PTR t2 = SetTimer(nullptr, 0, 30, TimerProc);
    EXPECT_NE(t1, 0u);
    EXPECT_NE(t2, 0u);
    EXPECT_NE(t1, t2);
    SetTimer(h, 4, 30, TimerProc);
    Win32TestAdvanceClock(30);
    Drain();
    ASSERT_EQ(g_procCalls.size(), 3u);
    EXPECT_EQ(g_procCalls[0], std::make_pair(HWND(nullptr), t1));
    EXPECT_EQ(g_procCalls[2], std::make_pair(h, UINT_PTR(4)));
    // The procedure's time argument is the tick count at the call, and the manual clock has not
    // moved since.
    EXPECT_EQ(g_procTime, GetTickCount());
    EXPECT_EQ(Of(WM_TIMER, h).size(), 0u); // the procedure takes it, not the window
    EXPECT_TRUE(KillTimer(nullptr, t1));
    // A forged WM_TIMER does not call an arbitrary address.
    MSG forged{h, WM_TIMER, 99, reinterpret_cast<LPARAM>(&TimerProc), 0, {}};
    // No timer 99 was ever set, so the address in lParam must not be trusted and the count stays
    // at 3.
    DispatchMessageA(&forged);
    EXPECT_EQ(g_procCalls.size(), 3u);
}

TEST_F(Timers, TimersDieWithTheirWindowAndBadWindowsFail)
{
    SetTimer(h, 1, 10, nullptr);
    DestroyWindow(h);
    Win32TestAdvanceClock(10);
    MSG m;
    // The timer would be due now, but it went away with its window.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
    SetLastError(0);
    EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Timers, TickCountFollowsTheManualClock)
{
    DWORD t = GetTickCount();
    EXPECT_EQ(t, 5000u);
    Win32TestAdvanceClock(250);
    EXPECT_EQ(GetTickCount(), 5250u);
    PostMessageA(h, WM_USER, 0, 0);
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE);
    // The clock stands at 5250 from posting to retrieval, and GetMessageTime gives the stamp of
    // the message last taken.
    EXPECT_EQ(m.time, 5250u);
    EXPECT_EQ(GetMessageTime(), 5250);
}

}  // namespace
