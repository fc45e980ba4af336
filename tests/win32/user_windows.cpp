/*
 * Checks window management: creation and destruction sequences, dead handles, text and frame
 * sizes, z-order and hit testing, parents and owners, classes, moving, and windows of other
 * processes. A test makes windows, acts on them through the API and then judges by the returned
 * values and by the log of what the window procedure received, read through Of and Sequence. A
 * lambda in handler sees messages first; returning true answers with the value stored through its
 * result pointer, returning false lets normal processing go on. The log is cleared just before the
 * act where creation messages would spoil a count or an order.
 */
#include "user_fixture.h"

#include <cstring>

namespace {

using Windows = UserTest;

TEST_F(Windows, CreationSendsWin32SequenceWithoutVisibleDuringCreate)
{
    DWORD styleInCreate = 0;
    void* params = nullptr;
    // Set before the window is made, because these messages are sent from inside CreateWindowExA.
    handler = [&](HWND h, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
        if (msg == WM_CREATE) {
            // The style is read at this moment because WS_VISIBLE, though asked for, must not be
            // set until creation is over and the window is shown.
            styleInCreate = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
            params = reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams;
        }
        return false;
    };
    int marker = 0;
    HWND h = CreateWindowExA(0, "LogWindow", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, nullptr,
        nullptr, nullptr, &marker);
    ASSERT_TRUE(h);
    // Showing and then activating each ask WM_WINDOWPOSCHANGING; one WM_WINDOWPOSCHANGED ends it.
    std::vector<UINT> want{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
        WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED};
    // The list given to Sequence only says which messages to keep, so WM_WINDOWPOSCHANGING stands
    // there once, while the expected sequence has it twice.
    EXPECT_EQ(Sequence(h, {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                  WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}),
        want);
    EXPECT_EQ(styleInCreate & WS_VISIBLE, 0u);
    // The last argument of CreateWindowExA must reach WM_CREATE as the same pointer.
    EXPECT_EQ(params, &marker);
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetActiveWindow(), h);
    EXPECT_EQ(GetFocus(), h);
    char text[16];
    EXPECT_EQ(GetWindowTextA(h, text, sizeof text), 4);
    EXPECT_STREQ(text, "Main");
    // WM_SIZE carries the client size, WM_MOVE the client origin.
    RECT c;
    GetClientRect(h, &c);
    // Takes the first WM_SIZE, the one sent during creation, and compares it with the client area
    // as it is now; the two agree as nothing has resized the window since.
    auto size = Of(WM_SIZE, h).front();
    EXPECT_EQ(LOWORD(size.lParam), c.right);
    EXPECT_EQ(HIWORD(size.lParam), c.bottom);
    // Client point 0, 0 turned into screen coordinates is the client origin, which for a framed
    // window differs from the window's corner at 10, 20.
    POINT o{0, 0};
    ClientToScreen(h, &o);
    auto move = Of(WM_MOVE, h).front();
    EXPECT_EQ(GET_X_LPARAM(move.lParam), o.x);
    EXPECT_EQ(GET_Y_LPARAM(move.lParam), o.y);
}

TEST_F(Windows, CreateFailingInWmCreateGivesNullAndDestroys)
{
    // Answering WM_CREATE with -1 refuses the window. The caller gets null, but the procedure
    // still gets its destruction messages once each, so it can free what it set up earlier.
    handler = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg == WM_CREATE) {
            *r = -1;
            return true;
        }
        return false;
    };
    EXPECT_EQ(Top(0, 0, 10, 10), nullptr);
    EXPECT_EQ(Of(WM_DESTROY).size(), 1u);
    EXPECT_EQ(Of(WM_NCDESTROY).size(), 1u);
}

TEST_F(Windows, DestroyGoesParentFirstThenNcDestroyChildrenFirst)
{
    HWND p = Top(0, 0, 100, 100);
    HWND c = Child(p, 1, 0, 0, 50, 50);
    HWND g = Child(c, 2, 0, 0, 10, 10);
    // Creation is over; from here the log holds only what destruction sends.
    log.clear();
    EXPECT_TRUE(DestroyWindow(p));
    std::vector<std::pair<HWND, UINT>> seq;
    // Keeps window and message together, since the order across the three windows is what counts.
    for (auto& m : log)
        if (m.msg == WM_DESTROY || m.msg == WM_NCDESTROY)
            seq.emplace_back(m.hwnd, m.msg);
    // WM_DESTROY runs down the tree, p, c, g, and WM_NCDESTROY runs back up, g, c, p. A parent
    // thus hears WM_DESTROY while its children still exist, and WM_NCDESTROY when they are done.
    std::vector<std::pair<HWND, UINT>> want{{p, WM_DESTROY}, {c, WM_DESTROY}, {g, WM_DESTROY}, {g, WM_NCDESTROY},
        {c, WM_NCDESTROY}, {p, WM_NCDESTROY}};
    EXPECT_EQ(seq, want);
    EXPECT_FALSE(IsWindow(p));
    EXPECT_FALSE(IsWindow(c));
    EXPECT_FALSE(IsWindow(g));
}

TEST_F(Windows, DestroyInsideOwnProcedureIsSafeAndHandleDies)
{
    HWND h = Top(0, 0, 100, 100);
    bool afterwards = false;
    // The window destroys itself while its own procedure is still running, called from the message
    // pump, so dispatching must cope with a window that is gone when the procedure returns.
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r) {
        if (msg == WM_USER) {
            EXPECT_TRUE(DestroyWindow(hwnd));
            // The procedure goes on with a dead handle: every call fails cleanly.
            EXPECT_FALSE(IsWindow(hwnd));
            EXPECT_EQ(GetWindowLongPtrA(hwnd, GWLP_USERDATA), 0);
            EXPECT_EQ(DefWindowProcA(hwnd, WM_GETTEXTLENGTH, 0, 0), 0);
            // Sending to the dead handle returns 0 without calling the procedure; the log is
            // checked for this message further down.
            EXPECT_EQ(SendMessageA(hwnd, WM_USER + 1, 0, 0), 0);
            // Set only at the end of the branch, so the check after the pump proves that the
            // procedure ran on past the destruction.
            afterwards = true;
            *r = 7;
            return true;
        }
        return false;
    };
    PostMessageA(h, WM_USER, 0, 0);
    Drain();
    EXPECT_TRUE(afterwards);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Of(WM_USER + 1).size(), 0u);
    // A message posted before the destruction never reaches the dead window.
    HWND h2 = Top(0, 0, 10, 10);
    // The message is already queued when its window dies, so it has to be dropped and not
    // delivered.
    PostMessageA(h2, WM_USER + 2, 0, 0);
    DestroyWindow(h2);
    log.clear();
    Drain();
    EXPECT_EQ(Of(WM_USER + 2).size(), 0u);
}

TEST_F(Windows, DestroyFromNestedSendKeepsOuterProcedureSafe)
{
    HWND h = Top(0, 0, 100, 100);
    int depth = 0;
    // The outer call handles WM_USER and sends WM_USER + 1, which destroys the window one level
    // deeper. Back in the outer call the handle is dead, and returning false then sends the rest
    // of the procedure on with it as well.
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_USER) {
            ++depth;
            SendMessageA(hwnd, WM_USER + 1, 0, 0);
            EXPECT_FALSE(IsWindow(hwnd));
            EXPECT_FALSE(SetWindowTextA(hwnd, "x"));
        } else if (msg == WM_USER + 1) {
            DestroyWindow(hwnd);
        }
        return false;
    };
    SendMessageA(h, WM_USER, 0, 0);
    // The outer branch was entered exactly once.
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(Windows, BadHandlesFailWithInvalidWindowHandle)
{
    HWND dead = Top(0, 0, 10, 10);
    DestroyWindow(dead);
    // Made after the destruction to see whether the old value is handed out again. If it were, the
    // calls below on the dead handle would act on this live window.
    HWND fresh = Top(0, 0, 10, 10);
    EXPECT_NE(fresh, dead); // not reused soon
    HWND bogus = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x12345678));
    RECT r;
    POINT p{};
    char buf[8] = "x";
    // Runs all checks on two kinds of bad handle: one that was valid once and one that never was.
    for (HWND bad : {dead, bogus}) {
        SetLastError(0);
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        // Functions report failure as FALSE, 0 or null; the lambda turns each into one yes or no,
        // and the name tells in the output which call went wrong.
        struct Case {
            const char* name;
            std::function<bool()> failed;
        };
        // The list is built anew in each round because the lambdas refer to the loop's current
        // handle.
        std::vector<Case> cases = {
            {"ShowWindow", [&] { return !ShowWindow(bad, SW_SHOW); }},
            {"GetClientRect", [&] { return !GetClientRect(bad, &r); }},
            {"GetWindowRect", [&] { return !GetWindowRect(bad, &r); }},
            {"SetWindowPos", [&] { return !SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0); }},
            {"MoveWindow", [&] { return !MoveWindow(bad, 0, 0, 1, 1, TRUE); }},
            {"GetParent", [&] { return GetParent(bad) == nullptr; }},
            {"SetWindowLongPtrA", [&] { return SetWindowLongPtrA(bad, GWLP_USERDATA, 5) == 0; }},
            {"GetWindowLongA", [&] { return GetWindowLongA(bad, GWL_STYLE) == 0; }},
            {"SendMessageA", [&] { return SendMessageA(bad, WM_USER, 0, 0) == 0; }},
            {"PostMessageA", [&] { return !PostMessageA(bad, WM_USER, 0, 0); }},
            {"InvalidateRect", [&] { return !InvalidateRect(bad, nullptr, TRUE); }},
            {"UpdateWindow", [&] { return !UpdateWindow(bad); }},
            {"SetTimer", [&] { return SetTimer(bad, 1, 10, nullptr) == 0; }},
            {"ClientToScreen", [&] { return !ClientToScreen(bad, &p); }},
            {"SetFocus", [&] { return SetFocus(bad) == nullptr; }},
            {"SetCapture", [&] { return SetCapture(bad) == nullptr; }},
            {"EnableWindow", [&] { return !EnableWindow(bad, FALSE); }},
            {"GetClassNameA", [&] { return GetClassNameA(bad, buf, sizeof buf) == 0; }},
            {"GetWindowTextA", [&] {
                 // Old text is put in first, so the check can tell that a failed call empties the
                 // buffer.
                 std::strcpy(buf, "stale");
                 return GetWindowTextA(bad, buf, sizeof buf) == 0 && buf[0] == '\0';
             }},
            {"GetDlgCtrlID", [&] { return GetDlgCtrlID(bad) == 0; }},
            {"SetParent", [&] { return SetParent(bad, nullptr) == nullptr; }},
        };
        for (auto& c : cases) {
            // Without the reset, an error left by the previous call would let a function pass that
            // sets none itself.
            SetLastError(0);
            EXPECT_TRUE(c.failed()) << c.name;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << c.name;
        }
        EXPECT_FALSE(IsWindow(bad));
    }
    // The live window came through, so none of the failing calls reached it by mistake.
    EXPECT_TRUE(IsWindow(fresh));
}

TEST_F(Windows, StringsAreCutToTheBufferAndTerminated)
{
    HWND h = CreateWindowExA(0, "LogWindow", "A long window title", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
        nullptr);
    char buf[6];
    // Filled with a letter that occurs in neither expected text, so a missing terminator would
    // show in the comparison.
    std::memset(buf, 'z', sizeof buf);
    // Six bytes take 5 characters and the terminator.
    EXPECT_EQ(GetWindowTextA(h, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "A lon");
    // The length is that of the whole title, not of what fitted into the last buffer.
    EXPECT_EQ(GetWindowTextLengthA(h), 19);
    std::memset(buf, 'z', sizeof buf);
    // The size passed counts, not the real one: with 4, three characters and the terminator are
    // written.
    EXPECT_EQ(GetClassNameA(h, buf, 4), 3);
    EXPECT_STREQ(buf, "Log");
    EXPECT_EQ(GetWindowTextA(h, buf, 0), 0);
    EXPECT_EQ(buf[0], 'L'); // a zero-sized buffer is left alone
    EXPECT_TRUE(SetWindowTextA(h, "new"));
    EXPECT_EQ(GetWindowTextA(h, buf, sizeof buf), 3);
    EXPECT_STREQ(buf, "new");
}

TEST_F(Windows, NonClientAreaComesFromStylesAndScrollBars)
{
    // The last four numbers are the widths of the non-client area expected on each side.
    struct Case {
        DWORD style;
        DWORD exStyle;
        int left, top, right, bottom;
    };
    // Frame and bar sizes are asked from the system, so the table follows the metrics in use.
    int cap = GetSystemMetrics(SM_CYCAPTION), dlg = GetSystemMetrics(SM_CXDLGFRAME), frame = GetSystemMetrics(SM_CXFRAME);
    int vs = GetSystemMetrics(SM_CXVSCROLL), hs = GetSystemMetrics(SM_CYHSCROLL);
    // With a caption, the top edge is frame plus caption and the other sides are the frame alone.
    // Scroll bars take space only at the right and the bottom.
    const Case cases[] = {
        {WS_POPUP, 0, 0, 0, 0, 0},
        {WS_POPUP | WS_BORDER, 0, 1, 1, 1, 1},
        {WS_POPUP | WS_CAPTION, 0, dlg, dlg + cap, dlg, dlg},
        {WS_OVERLAPPEDWINDOW, 0, frame, frame + cap, frame, frame},
        {WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, vs, hs},
        {WS_POPUP, WS_EX_CLIENTEDGE, 2, 2, 2, 2},
    };
    for (const Case& c : cases) {
        HWND h = CreateWindowExA(c.exStyle, "LogWindow", "", c.style, 10, 10, 200, 150, nullptr, nullptr, nullptr, nullptr);
        RECT cr;
        GetClientRect(h, &cr);
        POINT o{0, 0};
        ClientToScreen(h, &o);
        // The window stands at 10, 10, so the client origin less 10 is the width of the left edge,
        // and likewise for the top. The style is printed in hexadecimal if a row fails.
        EXPECT_EQ(o.x - 10, c.left) << std::hex << c.style;
        EXPECT_EQ(o.y - 10, c.top) << std::hex << c.style;
        // What is left of 200 after both side edges must be the client width; the next check does
        // the same with 150 for the height.
        EXPECT_EQ(200 - c.left - c.right, cr.right) << std::hex << c.style;
        EXPECT_EQ(150 - c.top - c.bottom, cr.bottom) << std::hex << c.style;
        // AdjustWindowRectEx leaves scroll bars out, as Win32 does.
        RECT adj{0, 0, cr.right, cr.bottom};
        // Goes the other way, from client size back to window size. Without scroll bars this gives
        // 200 by 150 again; with them the result is smaller by exactly the bars.
        AdjustWindowRectEx(&adj, c.style, FALSE, c.exStyle);
        bool scroll = c.style & (WS_VSCROLL | WS_HSCROLL);
        EXPECT_EQ(adj.right - adj.left, scroll ? 200 - vs : 200);
        EXPECT_EQ(adj.bottom - adj.top, scroll ? 150 - hs : 150);
    }
}

TEST_F(Windows, ZOrderDecidesWindowFromPoint)
{
    HWND a = Top(0, 0, 100, 100);
    HWND b = Top(50, 50, 100, 100);
    // The windows cover 0 to 100 and 50 to 150 both ways, so this point lies in each and z-order
    // has to decide.
    POINT both{75, 75};
    EXPECT_EQ(WindowFromPoint(both), b); // the later window is on top
    EXPECT_EQ(GetTopWindow(nullptr), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    // The flags make the zero position and size count for nothing and leave activation alone, so
    // only the order changes.
    SetWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(both), a);
    // A topmost window stays above one brought to the top.
    SetWindowPos(b, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_NE(GetWindowLongA(b, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    BringWindowToTop(a);
    // Raising a puts it at the top of the ordinary windows only, so b still covers the point.
    EXPECT_EQ(WindowFromPoint(both), b);
    SetWindowPos(b, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    BringWindowToTop(a);
    // With b no longer topmost, the same call does bring a above it.
    EXPECT_EQ(WindowFromPoint(both), a);
    ShowWindow(a, SW_HIDE);
    // Hidden windows are passed over, though a is still higher in the order.
    EXPECT_EQ(WindowFromPoint(both), b);
    // Where no window lies, the answer is the desktop window and not null.
    EXPECT_EQ(WindowFromPoint(POINT{500, 500}), GetDesktopWindow());
}

TEST_F(Windows, NewChildrenGoUnderTheirSiblingsAndNewTopLevelWindowsOnTop)
{
    HWND p = Top(0, 0, 200, 200);
    std::vector<HWND> made;
    for (int i = 0; i < 4; ++i)
        made.push_back(Child(p, i + 1, 10 * i, 10 * i, 50, 50));
    std::vector<HWND> walk;
    // GW_CHILD gives the top child, and each GW_HWNDNEXT goes one down.
    for (HWND h = GetWindow(p, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        walk.push_back(h);
    EXPECT_EQ(walk, made); // top first: the order of creation
    EXPECT_EQ(GetTopWindow(p), made[0]);
    EXPECT_EQ(GetWindow(made[0], GW_HWNDLAST), made[3]);
    // Top-level windows: the newest is on top.
    HWND q = Top(0, 0, 10, 10);
    EXPECT_EQ(GetTopWindow(nullptr), q);
    EXPECT_EQ(GetWindow(q, GW_HWNDNEXT), p);
    // A window given a new parent goes on top of its new siblings.
    HWND r = Child(q, 9, 0, 0, 5, 5);
    SetParent(r, p);
    EXPECT_EQ(GetWindow(p, GW_CHILD), r);
    // The former top child is now second, so the others kept their order below r.
    EXPECT_EQ(GetWindow(r, GW_HWNDNEXT), made[0]);
}

TEST_F(Windows, WindowFromPointAndChildWindowFromPointFollowWin32Rules)
{
    // The one-pixel border moves the client origin away from the window's corner, so points below
    // are given in client coordinates and converted.
    HWND p = Top(100, 100, 200, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
    // In the parent's client coordinates c1 covers 10 to 60 and c2 30 to 80 both ways, so they
    // overlap from 30 to 60. The child of c2 covers 65 to 75.
    HWND c1 = Child(p, 1, 10, 10, 50, 50);
    HWND c2 = Child(p, 2, 30, 30, 50, 50); // under c1 where they overlap: the first created is on top
    HWND hidden = Child(p, 3, 100, 100, 50, 50, WS_CHILD);
    HWND disabled = Child(p, 4, 100, 10, 50, 50, WS_CHILD | WS_VISIBLE | WS_DISABLED);
    HWND grand = Child(c2, 5, 35, 35, 10, 10);
    EXPECT_EQ(GetWindow(p, GW_CHILD), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDNEXT), c2);
    EXPECT_EQ(GetWindow(p, GW_CHILD) ? GetWindow(c1, GW_HWNDLAST) : nullptr, disabled);
    POINT o{0, 0};
    ClientToScreen(p, &o);
    // Takes a point in p's client coordinates, since WindowFromPoint wants screen coordinates.
    auto at = [&](int x, int y) { return WindowFromPoint(POINT{o.x + x, o.y + y}); };
    EXPECT_EQ(at(15, 15), c1);
    EXPECT_EQ(at(40, 40), c1);    // the overlap belongs to the oldest
    EXPECT_EQ(at(70, 70), grand); // deepest, through c2
    // x 62 is past the right edge of c1 at 60 and inside c2, but in c2's coordinates it is 32, 10,
    // which misses its child at 35, 35.
    EXPECT_EQ(at(62, 40), c2);
    EXPECT_EQ(at(120, 120), p);   // hidden child skipped
    EXPECT_EQ(at(120, 20), p);    // disabled child gives the parent
    EXPECT_EQ(at(190, 190), p);
    // ChildWindowFromPoint: immediate children only, hidden and disabled included.
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{40, 40}), c1);
    // The same point gave the grandchild above; this function stops at the first level.
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{70, 70}), c2);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{120, 120}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{120, 20}), disabled);
    EXPECT_EQ(ChildWindowFromPointEx(p, POINT{120, 120}, CWP_SKIPINVISIBLE), p);
    // A point in the client area with no child under it gives the parent itself, while a point
    // outside the client area gives null, as the next two checks show.
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{190, 190}), p);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{-5, 10}), nullptr);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{500, 10}), nullptr);
    // Raising c2 changes both; BringWindowToTop and HWND_BOTTOM move it as asked.
    SetWindowPos(c2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Both lookups and the sibling walk must follow the new order, as they all read the same
    // z-order.
    EXPECT_EQ(at(40, 40), c2);
    EXPECT_EQ(ChildWindowFromPoint(p, POINT{40, 40}), c2);
    EXPECT_EQ(GetWindow(p, GW_CHILD), c2);
    SetWindowPos(c2, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(at(40, 40), c1);
    EXPECT_EQ(GetWindow(c1, GW_HWNDLAST), c2);
    BringWindowToTop(c2);
    EXPECT_EQ(GetWindow(p, GW_CHILD), c2);
}

TEST_F(Windows, TreeParentsOwnersAndFinding)
{
    HWND owner = CreateWindowExA(0, "LogWindow", "Frame Window", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
        nullptr, nullptr);
    // For a window without WS_CHILD the parent argument names the owner: popup and owned become
    // top-level windows tied to owner, not its children.
    HWND popup = CreateWindowExA(0, "LogWindow", "popup", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    HWND owned = CreateWindowExA(0, "LogWindow", "owned", WS_OVERLAPPED, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
    HWND child = Child(owner, 77, 0, 0, 10, 10);
    EXPECT_EQ(GetParent(child), owner);
    EXPECT_EQ(GetParent(popup), owner);  // popups answer their owner
    EXPECT_EQ(GetParent(owned), nullptr); // overlapped windows do not
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetAncestor(child, GA_ROOT), owner);
    // A top-level window's parent in the tree is the desktop, even where GetParent would answer
    // null.
    EXPECT_EQ(GetAncestor(owner, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsChild(owner, child));
    EXPECT_EQ(GetDlgCtrlID(child), 77);
    EXPECT_EQ(GetDlgItem(owner, 77), child);
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 77);
    EXPECT_EQ(GetWindow(owner, GW_CHILD), child);
    EXPECT_EQ(FindWindowA("logwindow", "frame window"), owner); // case does not matter
    EXPECT_EQ(FindWindowA(nullptr, "popup"), popup);
    EXPECT_EQ(FindWindowA("NoSuchClass", nullptr), nullptr);
    std::vector<HWND> seen;
    // The callback cannot capture anything, so the vector travels through the LPARAM. Returning
    // TRUE asks for the next window.
    EnumWindows([](HWND h, LPARAM lp) { reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h); return TRUE; },
        reinterpret_cast<LPARAM>(&seen));
    // The three are owner, popup and owned; the child is not a top-level window and is not listed.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), child), 0);
    EXPECT_EQ(seen.front(), owned); // created last, on top
    // Children are enumerated depth first, each before its own children.
    HWND grand = Child(child, 78, 0, 0, 5, 5);
    HWND second = Child(owner, 79, 0, 0, 5, 5);
    std::vector<HWND> kids;
    EnumChildWindows(owner, [](HWND h, LPARAM lp) { reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h); return TRUE; },
        reinterpret_cast<LPARAM>(&kids));
    EXPECT_EQ(kids, (std::vector<HWND>{child, grand, second})); // first created, first in z-order
    // Owned windows stay above their owner, in their order.
    HWND other = CreateWindowExA(0, "LogWindow", "other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, nullptr, nullptr,
        nullptr, nullptr);
    // Shown without being activated, so that showing does not itself decide the order checked
    // below.
    ShowWindow(owned, SW_SHOWNA);
    ShowWindow(popup, SW_SHOWNA);
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // other is raised first and owner after it, so owner should end above other and bring its two
    // owned windows along. From the top down: popup, owned, owner, other.
    BringWindowToTop(other);
    BringWindowToTop(owner);
    EXPECT_EQ(GetTopWindow(nullptr), popup);
    EXPECT_EQ(GetWindow(popup, GW_HWNDNEXT), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDNEXT), other);
    // Destroying the owner takes its owned windows first.
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
    EXPECT_FALSE(IsWindow(owned));
}

// A child window needs a parent: the desktop window is one (the window then stands among
// the top-level windows, placed in screen coordinates), no window at all is not.
TEST_F(Windows, TheDesktopWindowCanParentAChildWindow)
{
    SetLastError(0);
    // WS_CHILD with no parent at all is refused, and the last error tells it apart from other
    // failures.
    EXPECT_EQ(CreateWindowExA(0, "LogWindow", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    // For a child window the menu argument carries the control ID, here 5.
    HWND child = CreateWindowExA(WS_EX_TRANSPARENT, "LogWindow", "", WS_CHILD | WS_VISIBLE, 30, 40, 50, 60,
        GetDesktopWindow(), reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(child, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetDlgCtrlID(child), 5);
    // The style stays as asked: standing among top-level windows does not earn it a caption.
    EXPECT_EQ(GetWindowLongA(child, GWL_STYLE) & WS_CAPTION, 0);
    RECT r{};
    GetWindowRect(child, &r);
    // The desktop's origin is the screen's, so the rectangle is the position plus the size: 30 +
    // 50 = 80 and 40 + 60 = 100.
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 80);
    EXPECT_EQ(r.bottom, 100);
    // The centre of the window; WS_EX_TRANSPARENT does not hide it from the lookup.
    EXPECT_EQ(WindowFromPoint(POINT{55, 70}), child);
    std::vector<HWND> seen;
    EnumWindows([](HWND h, LPARAM lp) { reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h); return TRUE; },
        reinterpret_cast<LPARAM>(&seen));
    // It is enumerated with the top-level windows, and once only.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), child), 1);
    EXPECT_TRUE(DestroyWindow(child));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Windows, WindowLongsAndExtraBytesArePointerSized)
{
    HWND h = Top(0, 0, 10, 10);
    int object = 0;
    // The call returns the previous value; 0 shows that the extra bytes start out cleared. The
    // full pointer must survive the round trip.
    EXPECT_EQ(SetWindowLongPtrA(h, 0, reinterpret_cast<LONG_PTR>(&object)), 0);
    EXPECT_EQ(GetWindowLongPtrA(h, 0), reinterpret_cast<LONG_PTR>(&object));
    EXPECT_EQ(SetWindowLongPtrA(h, GWLP_USERDATA, 42), 0);
    EXPECT_EQ(GetWindowLongPtrA(h, GWLP_USERDATA), 42);
    // Bytes 12 to 15 are the last four of the 16 extra bytes, so a 32-bit value just fits.
    SetWindowLongA(h, 12, 0x11223344);
    EXPECT_EQ(GetWindowLongA(h, 12), 0x11223344);
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrA(h, 9), 0); // 9 + 8 > 16
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    // Offset 16 is already past the end, even for four bytes.
    EXPECT_EQ(GetWindowLongA(h, 16), 0);
    // Subclassing: the old procedure comes back and the new one gets the messages.
    static int calls = 0;
    // The counter is static so that a lambda without captures can reach it, and it is reset
    // because it keeps its value if the test runs again in the same process.
    calls = 0;
    auto sub = [](HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        ++calls;
        // Passing the message on keeps the old procedure working, which is why the log still gets
        // WM_USER.
        return CallWindowProcA(UserTest::Proc, hwnd, msg, wp, lp);
    };
    // The plus sign turns the lambda into a plain function pointer, which can then be stored as a
    // number.
    LONG_PTR old = SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+sub));
    EXPECT_EQ(old, reinterpret_cast<LONG_PTR>(&UserTest::Proc));
    SendMessageA(h, WM_USER, 0, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Of(WM_USER).size(), 1u);
    EXPECT_EQ(GetClassLongPtrA(h, GCL_CBWNDEXTRA), 16u);
    SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    // A style change is announced before and confirmed after, in that order.
    EXPECT_EQ(Sequence(h, {WM_STYLECHANGING, WM_STYLECHANGED}), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
}

TEST_F(Windows, ClassesRegisterOnceAndUnregisterWhenUnused)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    // Differs from the registered class only in case, so being refused as a duplicate shows that
    // class names ignore case.
    wc.lpszClassName = "logwindow";
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "Missing", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    HWND h = Top(0, 0, 1, 1);
    EXPECT_FALSE(UnregisterClassA("LogWindow", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
    // The window has to go first; a class cannot be removed while a window of it exists.
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA("LOGWINDOW", nullptr));
    WNDCLASSA info;
    EXPECT_FALSE(GetClassInfoA(nullptr, "LogWindow", &info));
    // Removing one class leaves the other registered, with its style unchanged.
    EXPECT_TRUE(GetClassInfoA(nullptr, "LogWindowDbl", &info));
    EXPECT_EQ(info.style, static_cast<UINT>(CS_DBLCLKS));
}

TEST_F(Windows, MoveAndSizeSendPositionMessagesAndMapPoints)
{
    HWND p = Top(100, 50, 300, 300);
    HWND c = Child(p, 1, 10, 20, 100, 100);
    log.clear();
    // Changes position and size together, so WM_MOVE and WM_SIZE must both arrive.
    MoveWindow(c, 30, 40, 60, 70, TRUE);
    EXPECT_EQ(Sequence(c, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
        (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    auto size = Of(WM_SIZE, c).back();
    EXPECT_EQ(size.wParam, static_cast<WPARAM>(SIZE_RESTORED));
    // The child has no frame, so its client size is the full 60 by 70.
    EXPECT_EQ(size.lParam, MAKELPARAM(60, 70));
    RECT r;
    GetWindowRect(c, &r);
    // Parent origin plus the child's new position: 100 + 30 = 130 and 50 + 40 = 90.
    EXPECT_EQ(r.left, 130);
    EXPECT_EQ(r.top, 90);
    POINT pts[2] = {{0, 0}, {5, 5}};
    // Going from c to p adds c's position, 30 and 40, to each point, so 5, 5 becomes 35, 45. The
    // return value packs the same shift, x in the low word and y in the high word.
    int off = MapWindowPoints(c, p, pts, 2);
    EXPECT_EQ(pts[0].x, 30);
    EXPECT_EQ(pts[1].y, 45);
    EXPECT_EQ(LOWORD(off), 30);
    EXPECT_EQ(HIWORD(off), 40);
    POINT s{130, 90};
    // The child's own screen corner must map back to 0, 0.
    ScreenToClient(c, &s);
    EXPECT_EQ(s.x, 0);
    EXPECT_EQ(s.y, 0);
    log.clear();
    ShowWindow(p, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(p));
    EXPECT_EQ(Of(WM_SIZE, p).back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));
    // Maximized, the client area fills the screen below the caption.
    RECT pc;
    GetClientRect(p, &pc);
    POINT o{0, 0};
    ClientToScreen(p, &o);
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(pc.right, GetSystemMetrics(SM_CXSCREEN));
    ShowWindow(p, SW_RESTORE);
    GetWindowRect(p, &r);
    // Restoring brings back the place from before maximizing: 100, and 100 + 300 = 400.
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 400);
    // WM_GETMINMAXINFO may set the maximized place.
    handler = [](HWND, UINT msg, WPARAM, LPARAM lp, LRESULT*) {
        if (msg == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
            // Written straight into the structure the sender passed, so the caller reads the
            // changed values after the message returns.
            mmi->ptMaxPosition = POINT{10, 20};
            mmi->ptMaxSize = POINT{300, 200};
            return true;
        }
        return false;
    };
    ShowWindow(p, SW_MAXIMIZE);
    GetWindowRect(p, &r);
    // The window now takes the place the handler chose: left 10, and bottom 20 + 200 = 220.
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 220);
}

TEST_F(Windows, ForeignWindowsAreFoundButNotOurs)
{
    // Stands in for a window of another process, so that lookups across processes can be tested
    // inside one.
    HWND f = Win32TestCreateForeignWindow("Netscape", "Netscape - [page]", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
        0, 400, 300, nullptr, nullptr);
    ASSERT_TRUE(f);
    EXPECT_EQ(FindWindowA("NETSCAPE", nullptr), f);
    char title[64];
    // The title can be read although the window is not ours; it has 17 characters.
    EXPECT_EQ(GetWindowTextA(f, title, sizeof title), 17);
    DWORD pid = 0;
    GetWindowThreadProcessId(f, &pid);
    DWORD ours = 0;
    // A window made here gives our own process ID to compare with.
    GetWindowThreadProcessId(Top(0, 0, 1, 1), &ours);
    EXPECT_NE(pid, ours);
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(f));
    // The handle is valid, so the error is denied access and not an invalid handle.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The test hook has to remove the window, since DestroyWindow refuses it.
    EXPECT_TRUE(Win32TestDestroyForeignWindow(f));
    EXPECT_FALSE(IsWindow(f));
}

}  // namespace
