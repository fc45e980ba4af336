/*
 * Feeds made-up mouse and keyboard events into the queue and checks which window hears of them, in
 * what order and with what parameters. Most tests create windows, call Drain to get the start-up
 * messages out of the way, clear the log, inject input and call Drain again. Injected input waits
 * in the queue, so Proc logs it once Drain has taken and dispatched it, whereas calls such as
 * SetFocus send their messages at once and need no Drain. A test can set `handler` to answer or
 * react to a message before DefWindowProcA sees it.
 */
#include "user_fixture.h"

namespace {

class Input : public UserTest {
protected:
    void SetUp() override
    {
        // The base version runs first because it calls Win32TestReset, makes this object the one
        // Proc logs to and registers the window classes.
        UserTest::SetUp();
        // With a manual clock the time between two clicks is what a test passes to
        // Win32TestAdvanceClock, not how fast the machine runs.
        Win32TestUseManualClock(1000);
    }
    std::vector<LoggedMessage> Mouse(HWND hwnd = nullptr)
    {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : log)
            if ((m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST) || (m.msg >= WM_NCMOUSEMOVE && m.msg <= WM_NCMBUTTONDBLCLK))
                if (!hwnd || m.hwnd == hwnd)
                    out.push_back(m);
        return out;
    }
};

TEST_F(Input, MouseGoesToTheWindowUnderThePointInClientCoordinates)
{
    // The popup has no frame, so its client area starts at (100, 100) and the child at screen
    // (120, 130). The press at (125, 135) is therefore (5, 5) in the child.
    HWND p = Top(100, 100, 200, 200);
    HWND c = Child(p, 1, 20, 30, 50, 50);
    Drain();
    log.clear();
    Win32TestMouseDown(125, 135, VK_LBUTTON);
    EXPECT_TRUE(GetAsyncKeyState(VK_LBUTTON) & 0x8000); // at once
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);     // once the message is taken
    Drain();
    EXPECT_TRUE(GetKeyState(VK_LBUTTON) & 0x8000);
    auto down = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].hwnd, c);
    EXPECT_EQ(GET_X_LPARAM(down[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(down[0].lParam), 5);
    EXPECT_EQ(down[0].wParam, static_cast<WPARAM>(MK_LBUTTON));
    // WM_NCHITTEST and WM_SETCURSOR come before the mouse message.
    auto seq = Sequence(c, {WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN});
    // More hit tests may come earlier, so the order is checked from the end of the list backwards.
    ASSERT_GE(seq.size(), 3u);
    EXPECT_EQ(seq[seq.size() - 3], static_cast<UINT>(WM_NCHITTEST));
    EXPECT_EQ(seq[seq.size() - 2], static_cast<UINT>(WM_SETCURSOR));
    // WM_SETCURSOR carries the window under the cursor in wParam, and in lParam the hit code (low
    // word) and the mouse message that caused it (high word).
    auto sc = Of(WM_SETCURSOR, c).back();
    EXPECT_EQ(reinterpret_cast<HWND>(sc.wParam), c);
    EXPECT_EQ(LOWORD(sc.lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(sc.lParam), WM_LBUTTONDOWN);
    Win32TestMouseUp(125, 135, VK_LBUTTON);
    Drain();
    // The button flags in wParam describe the state after the event, so a release of the sole
    // pressed button carries 0.
    EXPECT_EQ(Of(WM_LBUTTONUP, c).back().wParam, 0u);
    EXPECT_FALSE(GetKeyState(VK_LBUTTON) & 0x8000);
}

TEST_F(Input, PressesInAChildAreToldToEachAncestorInItsClientCoordinates)
{
    // A press is reported upwards one parent at a time, and a window with WS_EX_NOPARENTNOTIFY
    // stops the walk at itself. On the pressed window that silences both ancestors; on the middle
    // one, the middle window is still told but the top is not.
    struct Case {
        const char* name;
        DWORD childEx, grandEx; // extended styles of the middle window and of the pressed one
        bool toChild, toTop;
    };
    const Case cases[] = {
        {"both told", 0, 0, true, true},
        {"pressed window says no", 0, WS_EX_NOPARENTNOTIFY, false, false},
        {"middle window says no", WS_EX_NOPARENTNOTIFY, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start over for each case, so windows and input state of the previous one cannot receive
        // or alter this click.
        Win32TestReset();
        SetUp();
        HWND top = Top(100, 100, 200, 200);
        HWND child = Child(top, 1, 20, 30, 100, 100);
        HWND grand = Child(child, 2, 10, 10, 50, 50);
        SetWindowLongA(child, GWL_EXSTYLE, static_cast<LONG>(c.childEx));
        SetWindowLongA(grand, GWL_EXSTYLE, static_cast<LONG>(c.grandEx));
        Drain();
        for (UINT button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON}) {
            const UINT down = button == VK_LBUTTON ? WM_LBUTTONDOWN : button == VK_RBUTTON ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
            // Creating a child sends WM_PARENTNOTIFY too, so the log has to be empty before the
            // click.
            log.clear();
            Win32TestClick(135, 145, static_cast<int>(button));
            Drain();
            std::vector<LoggedMessage> told;
            for (const LoggedMessage& m : log)
                if (m.msg == WM_PARENTNOTIFY || m.msg == down)
                    told.push_back(m);
            // Compare the receivers as one list: the nearest ancestor is told first, then the next
            // one up.
            std::vector<HWND> order;
            for (const LoggedMessage& m : told)
                order.push_back(m.hwnd);
            std::vector<HWND> expected;
            if (c.toChild)
                expected.push_back(child);
            if (c.toTop)
                expected.push_back(top);
            expected.push_back(grand); // the press itself comes last
            EXPECT_EQ(order, expected) << button;
            for (const LoggedMessage& m : told) {
                if (m.msg != WM_PARENTNOTIFY)
                    continue;
                // The point is given in the coordinates of the window being told: (135, 145) is
                // (15, 15) for the middle window and (35, 45) for the top one.
                EXPECT_EQ(LOWORD(m.wParam), down);
                POINT p{135, 145};
                ScreenToClient(m.hwnd, &p);
                EXPECT_EQ(GET_X_LPARAM(m.lParam), p.x);
                EXPECT_EQ(GET_Y_LPARAM(m.lParam), p.y);
            }
        }
        // A press on the top-level window itself tells nobody.
        log.clear();
        // (290, 290) lies inside the top window, which ends at 300, but outside the middle one,
        // which ends at (220, 230).
        Win32TestClick(290, 290, VK_LBUTTON);
        Drain();
        EXPECT_TRUE(Of(WM_PARENTNOTIFY).empty());
    }
}

TEST_F(Input, MouseActivateDecidesActivationAndEating)
{
    HWND a = Top(0, 0, 100, 100);
    HWND b = Top(200, 0, 100, 100);
    Drain();
    ASSERT_EQ(GetActiveWindow(), b);
    // The handler captures this by reference, so assigning a new value below changes the reply to
    // the next click.
    LRESULT answer = MA_NOACTIVATE;
    handler = [&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg == WM_MOUSEACTIVATE) {
            *r = answer;
            return true;
        }
        return false;
    };
    log.clear();
    Win32TestClick(50, 50, VK_LBUTTON);
    Drain();
    auto ma = Of(WM_MOUSEACTIVATE, a);
    ASSERT_EQ(ma.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(ma[0].wParam), a);
    EXPECT_EQ(LOWORD(ma[0].lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(ma[0].lParam), WM_LBUTTONDOWN);
    // MA_NOACTIVATE leaves b active, yet the press itself still reaches a.
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(Of(WM_LBUTTONDOWN, a).size(), 1u);
    answer = MA_ACTIVATEANDEAT;
    log.clear();
    Win32TestClick(50, 50, VK_LBUTTON);
    Drain();
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(Of(WM_LBUTTONDOWN, a).size(), 0u); // eaten
    // Eating drops the press alone; the release that follows is delivered as usual.
    EXPECT_EQ(Of(WM_LBUTTONUP, a).size(), 1u);
    auto act = Of(WM_ACTIVATE, a);
    ASSERT_FALSE(act.empty());
    // WA_CLICKACTIVE marks activation by mouse; SetActiveWindow gives WA_ACTIVE instead.
    EXPECT_EQ(LOWORD(act.back().wParam), WA_CLICKACTIVE);
    // The active window is not asked again.
    log.clear();
    Win32TestClick(50, 50, VK_LBUTTON);
    Drain();
    EXPECT_EQ(Of(WM_MOUSEACTIVATE).size(), 0u);
}

TEST_F(Input, CaptureTakesAllMouseInputWithSignedCoordinates)
{
    HWND a = Top(100, 100, 100, 100);
    HWND b = Top(300, 100, 100, 100);
    Drain();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    log.clear();
    // Drain after each move, because Windows can merge moves that wait in the queue and the test
    // needs to see both.
    Win32TestMouseMove(50, 350); // outside a, over nothing
    Drain();
    Win32TestMouseMove(310, 110); // over b
    Drain();
    auto moves = Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].hwnd, a);
    // Coordinates are relative to a even outside it: 50 - 100 = -50 and 350 - 100 = 250. They must
    // be read as signed words; LOWORD would give 65486 for -50.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -50);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 250);
    EXPECT_EQ(moves[1].hwnd, a);
    EXPECT_EQ(GET_X_LPARAM(moves[1].lParam), 210);
    EXPECT_EQ(Of(WM_SETCURSOR).size(), 0u); // not while captured
    EXPECT_EQ(SetCapture(b), a);
    // The window losing the capture is told, with the window gaining it in lParam.
    auto cc = Of(WM_CAPTURECHANGED, a);
    ASSERT_EQ(cc.size(), 1u);
    EXPECT_EQ(reinterpret_cast<HWND>(cc[0].lParam), b);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    // The log still holds the change from a to b, but b has lost the capture just once, through
    // ReleaseCapture.
    EXPECT_EQ(Of(WM_CAPTURECHANGED, b).size(), 1u);
    log.clear();
    // With no capture the position decides again, and (150, 150) is inside a.
    Win32TestMouseMove(150, 150);
    Drain();
    EXPECT_EQ(Of(WM_MOUSEMOVE).back().hwnd, a);
    // Destroying the capture window releases the capture.
    SetCapture(a);
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, CaptureTakenOnPressGetsTheRestOfTheDrag)
{
    HWND a = Top(0, 0, 100, 100);
    HWND b = Top(200, 0, 100, 100);
    Drain();
    // Returning false lets default processing follow; the handler just takes the capture on the
    // press and gives it up on the release.
    handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_LBUTTONDOWN)
            SetCapture(hwnd);
        if (msg == WM_LBUTTONUP)
            ReleaseCapture();
        return false;
    };
    // All the input is queued before the press is taken, so the capture does not exist yet when
    // the later events are injected.
    Win32TestMouseDown(50, 50, VK_LBUTTON);
    Win32TestMouseMove(250, 50);
    Win32TestMouseUp(260, 50, VK_LBUTTON);
    // Looking ahead (as a drag loop does) must not fix the targets before the capture.
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_RBUTTONDOWN, WM_RBUTTONDOWN, PM_NOREMOVE));
    // The look-ahead may itself have sent messages to the windows, and those must not count.
    log.clear();
    Drain();
    // Only after the release does the window under the cursor hear of it.
    EXPECT_EQ(Sequence(nullptr, {WM_MOUSEMOVE, WM_LBUTTONUP}),
        (std::vector<UINT>{WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONUP, WM_MOUSEMOVE}));
    ASSERT_EQ(Of(WM_MOUSEMOVE, a).size(), 2u);
    // The second move that a receives is already at the release point. x = 260 lies over b and
    // beyond a's width of 100, so a got it through the capture.
    EXPECT_EQ(GET_X_LPARAM(Of(WM_MOUSEMOVE, a)[1].lParam), 260);
    EXPECT_EQ(Of(WM_MOUSEMOVE, b).size(), 1u);
    ASSERT_EQ(Of(WM_LBUTTONUP, a).size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(Of(WM_LBUTTONUP, a)[0].lParam), 260);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Input, DoubleClicksNeedTheClassStyleTimeAndPlace)
{
    HWND plain = Top(0, 0, 100, 100);
    HWND dbl = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE, "LogWindowDbl");
    Drain();
    struct Case {
        HWND hwnd;
        int x2;
        DWORD wait;
        bool wantDouble;
    };
    const Case cases[] = {
        {dbl, 250, 0, true},
        {dbl, 252, 0, true},  // within the double-click rectangle
        {dbl, 255, 0, false}, // too far
        {dbl, 250, 501, false}, // too late
        {plain, 50, 0, false},
    };
    for (const Case& c : cases) {
        // Move well past the double-click time, or the first click here could pair with the last
        // click of the previous case, which may be at the same place.
        Win32TestAdvanceClock(2000);
        log.clear();
        int x1 = c.hwnd == dbl ? 250 : 50;
        Win32TestClick(x1, 50, VK_LBUTTON);
        // Both clicks are queued before either is taken, so the gap that counts is the one between
        // their injections. 501 ms is just over the Windows default of 500.
        Win32TestAdvanceClock(c.wait);
        Win32TestClick(c.x2, 50, VK_LBUTTON);
        Drain();
        EXPECT_EQ(Of(WM_LBUTTONDBLCLK, c.hwnd).size(), c.wantDouble ? 1u : 0u) << c.x2 << " " << c.wait;
        // A double click replaces the second press: one WM_LBUTTONDOWN and one WM_LBUTTONDBLCLK,
        // against two WM_LBUTTONDOWN otherwise.
        EXPECT_EQ(Of(WM_LBUTTONDOWN, c.hwnd).size(), c.wantDouble ? 1u : 2u);
    }
    // A third click starts again.
    Win32TestAdvanceClock(2000);
    log.clear();
    Win32TestClick(250, 50, VK_RBUTTON);
    Win32TestClick(250, 50, VK_RBUTTON);
    Win32TestClick(250, 50, VK_RBUTTON);
    Drain();
    EXPECT_EQ(Sequence(dbl, {WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}),
        (std::vector<UINT>{WM_RBUTTONDOWN, WM_RBUTTONDBLCLK, WM_RBUTTONDOWN}));
}

TEST_F(Input, NonClientClicksCarryTheHitAndScreenPoint)
{
    HWND h = Top(100, 100, 200, 150, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL);
    Drain();
    log.clear();
    int frame = GetSystemMetrics(SM_CXFRAME);
    // Five pixels below the top frame is inside the caption.
    Win32TestClick(200, 100 + frame + 5, VK_LBUTTON);
    RECT cr;
    GetClientRect(h, &cr);
    // Two pixels right of the client area is inside the vertical scroll bar. It is also far from
    // the first click, so the two do not make a double click.
    POINT o{cr.right + 2, 20};
    ClientToScreen(h, &o);
    Win32TestClick(o.x, o.y, VK_LBUTTON);
    Drain();
    auto nc = Of(WM_NCLBUTTONDOWN, h);
    ASSERT_EQ(nc.size(), 2u);
    EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTCAPTION));
    // Non-client messages keep screen coordinates; relative to the window this would be 100.
    EXPECT_EQ(GET_X_LPARAM(nc[0].lParam), 200);
    EXPECT_EQ(nc[1].wParam, static_cast<WPARAM>(HTVSCROLL));
    EXPECT_EQ(Of(WM_LBUTTONDOWN, h).size(), 0u);
    struct Hit {
        int x, y, want;
    };
    // The window covers x 100 to 299 and y 100 to 249, so (101, 101) and (298, 248) are one pixel
    // in from opposite corners. The corner codes win over the plain edges there.
    const Hit hits[] = {{101, 200, HTLEFT}, {150, 101, HTTOP}, {101, 101, HTTOPLEFT}, {298, 248, HTBOTTOMRIGHT},
        {200, 200, HTCLIENT}, {500, 500, HTNOWHERE}};
    for (const Hit& t : hits)
        EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(t.x, t.y)), t.want) << t.x << "," << t.y;
}

TEST_F(Input, TransparentAndDisabledWindowsPassTheMouseOn)
{
    HWND p = Top(0, 0, 200, 200);
    HWND below = Child(p, 1, 0, 0, 100, 100);
    HWND glass = Child(p, 2, 0, 0, 100, 100); // on top of `below`
    Drain();
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg == WM_NCHITTEST && hwnd == glass) {
            *r = HTTRANSPARENT;
            return true;
        }
        return false;
    };
    log.clear();
    Win32TestClick(50, 50, VK_LBUTTON);
    Drain();
    // One press in total and one for `below` means that no other window got a copy.
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Of(WM_LBUTTONDOWN, below).size(), 1u);
    // A disabled top-level window takes nothing.
    EnableWindow(p, FALSE);
    log.clear();
    // (150, 150) is outside both children, so the disabled parent itself is under the cursor.
    Win32TestClick(150, 150, VK_LBUTTON);
    Drain();
    EXPECT_EQ(Of(WM_LBUTTONDOWN).size(), 0u);
    auto sc = Of(WM_SETCURSOR, p);
    ASSERT_FALSE(sc.empty());
    // HTERROR is -2, while LOWORD yields 65534, hence the cast to a signed word before comparing.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(sc.back().lParam)), HTERROR);
}

TEST_F(Input, KeysGoToTheFocusAndTranslateToCharacters)
{
    HWND top = Top(0, 0, 100, 100);
    HWND edit = Child(top, 1, 0, 0, 50, 20);
    Drain();
    // Activation had already given the focus to top, which is why SetFocus returns it.
    EXPECT_EQ(SetFocus(edit), top);
    log.clear();
    // The characters arise in Drain, where TranslateMessage turns key presses into WM_CHAR
    // messages.
    Win32TestTypeText("aB!");
    Win32TestKeyPress(VK_RETURN);
    Drain();
    std::string chars;
    for (auto& m : Of(WM_CHAR, edit))
        chars += static_cast<char>(m.wParam);
    EXPECT_EQ(chars, "aB!\r");
    auto downs = Of(WM_KEYDOWN, edit);
    ASSERT_FALSE(downs.empty());
    // WM_KEYDOWN carries the virtual key, which is 'A' for either case; the lower-case letter
    // shows up in WM_CHAR alone.
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
    // The low word is the repeat count and bit 30 the previous state, 0 because the key was up
    // before.
    EXPECT_EQ(downs[0].lParam & 0xFFFF, 1);
    EXPECT_EQ((downs[0].lParam >> 30) & 1, 0);
    auto ups = Of(WM_KEYUP, edit);
    ASSERT_FALSE(ups.empty());
    // On a release the top two bits are both set: the key was down and is now going up. The cast
    // to DWORD keeps the shift from dragging in the sign, so the result is 3.
    EXPECT_EQ((static_cast<DWORD>(ups[0].lParam) >> 30), 3u);
    EXPECT_EQ(Of(WM_KEYDOWN, top).size(), 0u);
    // Key state follows what was taken; the async state is now.
    Win32TestKeyDown(VK_CONTROL);
    EXPECT_TRUE(GetAsyncKeyState(VK_CONTROL) & 0x8000);
    EXPECT_FALSE(GetKeyState(VK_CONTROL) < 0);
    Drain();
    EXPECT_TRUE(GetKeyState(VK_CONTROL) < 0);
    Win32TestClick(10, 10, VK_LBUTTON);
    Drain();
    // The control key is still held from above and is added to the button flags of the click.
    EXPECT_EQ(Of(WM_LBUTTONDOWN, edit).back().wParam, static_cast<WPARAM>(MK_LBUTTON | MK_CONTROL));
    // This release stays queued when the log is cleared. The next Drain takes it before the Alt
    // key, so Control is up by then.
    Win32TestKeyUp(VK_CONTROL);
    // Alt makes system keys.
    log.clear();
    Win32TestKeyDown(VK_MENU);
    Win32TestKeyPress('X');
    Win32TestKeyUp(VK_MENU);
    Drain();
    // Two system key presses, Alt itself and X, but one character, since Alt produces none.
    EXPECT_EQ(Of(WM_SYSKEYDOWN, edit).size(), 2u);
    EXPECT_EQ(Of(WM_SYSCHAR, edit).size(), 1u);
    EXPECT_EQ(Of(WM_KEYDOWN, edit).size(), 0u);
    // Caps lock toggles.
    Win32TestKeyPress(VK_CAPITAL);
    Drain();
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
}

TEST_F(Input, FocusChangesSendKillAndSetFocusInOrder)
{
    HWND top = Top(0, 0, 100, 100);
    HWND c1 = Child(top, 1, 0, 0, 10, 10);
    HWND c2 = Child(top, 2, 20, 0, 10, 10);
    Drain();
    SetFocus(c1);
    log.clear();
    // SetFocus sends both messages before it returns, so the log holds exactly these two without a
    // Drain. Each names the other window in wParam.
    EXPECT_EQ(SetFocus(c2), c1);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].hwnd, c1);
    EXPECT_EQ(log[0].msg, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(log[0].wParam), c2);
    EXPECT_EQ(log[1].hwnd, c2);
    EXPECT_EQ(log[1].msg, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(reinterpret_cast<HWND>(log[1].wParam), c1);
    EXPECT_EQ(GetFocus(), c2);
    // Keys now reach c2; a focused window going away leaves no focus behind.
    DestroyWindow(c2);
    EXPECT_EQ(GetFocus(), nullptr);
    // Null here means that no window had the focus before, not that the call failed.
    EXPECT_EQ(SetFocus(c1), nullptr);
    EXPECT_EQ(SetFocus(nullptr), c1);
    // With no window gaining the focus, WM_KILLFOCUS carries 0.
    EXPECT_EQ(Of(WM_KILLFOCUS, c1).back().wParam, 0u);
}

TEST_F(Input, HidingTheFocusOrAnAncestorGivesTheFocusToTheParent)
{
    struct Case {
        const char* name;
        int hide; // index into the windows below
        int focusAfter; // index, or -1 for none
    };
    // 0 top, 1 panel (child of top), 2 edit (child of panel), 3 sibling of panel
    const Case cases[] = {
        {"the focus itself", 2, 1},
        {"its parent", 1, 0},
        {"a sibling of an ancestor", 3, 2},
        {"the only top-level window", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w[4];
        w[0] = Top(0, 0, 200, 200);
        w[1] = Child(w[0], 1, 0, 0, 100, 100);
        w[2] = Child(w[1], 2, 0, 0, 50, 50);
        w[3] = Child(w[0], 3, 100, 0, 50, 50);
        Drain();
        SetFocus(w[2]);
        ASSERT_EQ(GetFocus(), w[2]);
        // The focus moves when the hidden window is the focus or one of its ancestors. It then
        // lands on the hidden window's parent, so hiding 1 gives 0 while hiding 3 leaves it at 2.
        ShowWindow(w[c.hide], SW_HIDE);
        EXPECT_EQ(GetFocus(), c.focusAfter < 0 ? nullptr : w[c.focusAfter]);
        // This takes the children along and leaves no other top-level window, which the last case
        // depends on: hiding an active window would otherwise activate a remaining one.
        DestroyWindow(w[0]);
    }
}

TEST_F(Input, ActivationMovesBetweenTopLevelWindows)
{
    HWND a = Top(0, 0, 100, 100);
    HWND b = Top(200, 0, 100, 100);
    Drain();
    EXPECT_EQ(GetActiveWindow(), b);
    log.clear();
    // b was created last and so was active; SetActiveWindow returns the window that was active
    // before.
    EXPECT_EQ(SetActiveWindow(a), b);
    auto deact = Of(WM_ACTIVATE, b);
    ASSERT_EQ(deact.size(), 1u);
    EXPECT_EQ(LOWORD(deact[0].wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(deact[0].lParam), a);
    auto act = Of(WM_ACTIVATE, a);
    ASSERT_EQ(act.size(), 1u);
    EXPECT_EQ(LOWORD(act[0].wParam), WA_ACTIVE);
    EXPECT_EQ(GetForegroundWindow(), a);
    EXPECT_EQ(GetFocus(), a); // default processing of WM_ACTIVATE
    EXPECT_EQ(WindowFromPoint(POINT{50, 50}), a);
    EXPECT_EQ(Of(WM_ACTIVATEAPP).size(), 0u); // still the same program
    // Another program coming forward deactivates this one.
    HWND f = Win32TestCreateForeignWindow("Other", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 0, 500, 500, nullptr, nullptr);
    log.clear();
    SetForegroundWindow(f);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetForegroundWindow(), f);
    EXPECT_EQ(GetFocus(), nullptr);
    // Unlike WM_ACTIVATE, WM_ACTIVATEAPP reports a change of program, with FALSE in wParam for the
    // one losing.
    EXPECT_EQ(Of(WM_ACTIVATEAPP, a).size(), 1u);
    EXPECT_EQ(Of(WM_ACTIVATEAPP, a)[0].wParam, static_cast<WPARAM>(FALSE));
    log.clear();
    SetActiveWindow(a);
    // b is told as well, although a is the one being activated: the message concerns all top-level
    // windows of the program.
    EXPECT_EQ(Of(WM_ACTIVATEAPP, b).size(), 1u);
    EXPECT_EQ(Of(WM_ACTIVATEAPP, b)[0].wParam, static_cast<WPARAM>(TRUE));
    // Destroying the active window activates another.
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), b);
}

TEST_F(Input, CursorFollowsClassCursorThroughSetCursor)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = UserTest::Proc;
    // The test compares this handle and draws nothing with it, so an arbitrary value will do.
    wc.hCursor = reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(0x1234));
    wc.lpszClassName = "CursorWindow";
    ASSERT_TRUE(RegisterClassA(&wc));
    Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE, "CursorWindow");
    Drain();
    Win32TestMouseMove(10, 10);
    Drain();
    // The move sends WM_SETCURSOR, which Proc passes on to DefWindowProcA, and that sets the
    // cursor of the window's class.
    EXPECT_EQ(GetCursor(), wc.hCursor);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 10);
}

}  // namespace
