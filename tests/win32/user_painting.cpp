/*
 * Checks which parts of a window become invalid when windows are shown, moved, resized or
 * uncovered, which paint messages follow and what ends up on the screen. Tests usually read
 * GetUpdateRect right after the change, because Drain delivers the waiting WM_PAINT and leaves the
 * area valid. Pixel checks come after Drain for the same reason. The SystemTables tests use no
 * windows of their own and check the system colours, metrics and rectangle functions that the
 * layout arithmetic elsewhere relies on.
 */
#include "user_fixture.h"

namespace {

using Painting = UserTest;

TEST_F(Painting, ShowingAWindowInvalidatesItWithFrameBeforeClient)
{
    // Created without WS_VISIBLE, so ShowWindow is what makes it invalid.
    HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_CAPTION);
    Drain();
    log.clear();
    ShowWindow(h, SW_SHOW);
    RECT r;
    // The update rectangle is in client coordinates, so for a fully invalid window it equals the
    // client rectangle. FALSE means that asking does not erase the background.
    EXPECT_TRUE(GetUpdateRect(h, &r, FALSE));
    RECT c;
    GetClientRect(h, &c);
    EXPECT_TRUE(EqualRect(&r, &c));
    // Validates the client area first and then returns false, so default processing still runs but
    // finds nothing left to paint.
    handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_PAINT)
            ValidateRect(hwnd, nullptr);
        return false;
    };
    Drain();
    EXPECT_EQ(Sequence(h, {WM_NCPAINT, WM_PAINT}), (std::vector<UINT>{WM_NCPAINT, WM_PAINT}));
    // A frameless window has no non-client area to paint.
    HWND plain = Top(200, 0, 50, 50, WS_POPUP);
    Drain();
    log.clear();
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(plain, SW_SHOWNA);
    Drain();
    EXPECT_EQ(Sequence(plain, {WM_NCPAINT, WM_PAINT}), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(Painting, HidingAndMovingExposeWhatWasBelow)
{
    HWND below = Top(0, 0, 200, 200);
    HWND above = Top(50, 50, 50, 50);
    handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_PAINT)
            ValidateRect(hwnd, nullptr);
        return false;
    };
    Drain();
    RECT r;
    ShowWindow(above, SW_HIDE);
    // `below` starts at (0, 0) without a frame, so screen and client coordinates agree and the
    // hole is exactly where `above` was.
    ASSERT_TRUE(GetUpdateRect(below, &r, FALSE));
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 100);
    EXPECT_EQ(r.bottom, 100);
    Drain();
    ShowWindow(above, SW_SHOWNA);
    Drain();
    // Moving right by 10 takes `above` from x 50 to 100 over to 60 to 110, which frees x 50 to 60.
    MoveWindow(above, 60, 50, 50, 50, TRUE);
    ASSERT_TRUE(GetUpdateRect(below, &r, FALSE));
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 60); // only the strip the window left
    EXPECT_TRUE(GetUpdateRect(above, &r, FALSE));
    Drain();
    // Raising the lower window repaints only what the other one covered. (Activating `below`
    // when `above` was hidden put it on top; bring `above` back up first.)
    BringWindowToTop(above);
    Drain();
    BringWindowToTop(below);
    // `above` now sits at (60, 50) to (110, 100), wholly inside `below`, so the part to repaint is
    // its full rectangle.
    ASSERT_TRUE(GetUpdateRect(below, &r, FALSE));
    EXPECT_EQ(r.left, 60);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right, 110);
    EXPECT_EQ(r.bottom, 100);
    // `above` has been covered, not uncovered, and has nothing to repaint.
    EXPECT_FALSE(GetUpdateRect(above, &r, FALSE));
}

// Each window paints its client area in the colour kept in its user data.
static bool PaintSolid(HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* r)
{
    if (msg != WM_PAINT)
        return false;
    PAINTSTRUCT ps;
    // BeginPaint marks the area valid and clips the DC to what was invalid, so filling the whole
    // client area below changes just that part. A region that was wrongly left valid therefore
    // keeps its old colour and shows up in the pixel checks.
    HDC dc = BeginPaint(hwnd, &ps);
    HBRUSH b = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA)));
    RECT all;
    GetClientRect(hwnd, &all);
    FillRect(dc, &all, b);
    // The brush was passed to FillRect and not selected into the DC, so it can be deleted before
    // EndPaint.
    DeleteObject(b);
    EndPaint(hwnd, &ps);
    *r = 0;
    // Returning true keeps WM_PAINT away from DefWindowProcA; the painting is complete.
    return true;
}

TEST_F(Painting, ChildrenUncoveredInAClipChildrenParentRepaintTheirPart)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> uncover;
    };
    const Case cases[] = {
        {"hidden", [](HWND h) { ShowWindow(h, SW_HIDE); }},
        {"moved", [](HWND h) { MoveWindow(h, 150, 150, 60, 60, TRUE); }},
        {"shrunk", [](HWND h) { MoveWindow(h, 20, 20, 10, 10, TRUE); }},
        {"destroyed", [](HWND h) { DestroyWindow(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Win32TestReset();
        // Each case needs the same four windows in the same places, so it starts from a fresh
        // set-up.
        SetUp();
        handler = PaintSolid;
        HWND parent = Top(0, 0, 300, 300, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
        const DWORD sibling = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
        HWND over = Child(parent, 1, 20, 20, 60, 60, sibling); // first created: on top
        HWND under = Child(parent, 2, 40, 40, 100, 100, sibling | WS_CLIPCHILDREN);
        HWND grand = Child(under, 3, 0, 0, 30, 30);    // under's child, also below `over`
        // WM_PAINT waits until Drain, so colours set after creation are in time for the first
        // paint.
        SetWindowLongPtrA(parent, GWLP_USERDATA, RGB(128, 128, 128));
        SetWindowLongPtrA(over, GWLP_USERDATA, RGB(255, 0, 0));
        SetWindowLongPtrA(under, GWLP_USERDATA, RGB(0, 0, 255));
        SetWindowLongPtrA(grand, GWLP_USERDATA, RGB(0, 255, 0));
        Drain();
        // `over` covers 20 to 80 in both directions, `under` 40 to 140 and `grand` 40 to 70. So
        // (60, 60) lies over `grand` and (75, 75) over `under` alone, but `over` hides both at
        // first.
        ASSERT_EQ(Win32TestGetScreenPixel(60, 60), RGB(255, 0, 0));
        ASSERT_EQ(Win32TestGetScreenPixel(75, 75), RGB(255, 0, 0));
        c.uncover(over);
        RECT r;
        // `under` clips its children, so its own painting cannot fill the area of `grand`; both
        // must be invalidated separately.
        EXPECT_TRUE(GetUpdateRect(under, &r, FALSE));
        EXPECT_TRUE(GetUpdateRect(grand, &r, FALSE));
        Drain();
        EXPECT_EQ(Win32TestGetScreenPixel(60, 60), RGB(0, 255, 0));
        EXPECT_EQ(Win32TestGetScreenPixel(75, 75), RGB(0, 0, 255));
        // (35, 35) was covered by `over` but lies outside `under`, so the parent has to repaint
        // it. Even shrunk, `over` ends at 30 and leaves it free.
        EXPECT_EQ(Win32TestGetScreenPixel(35, 35), RGB(128, 128, 128));
    }
}

TEST_F(Painting, GrowingInvalidatesTheNewPartsUnlessTheClassRedrawsAll)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = UserTest::Proc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpszClassName = "Redraw";
    RegisterClassA(&wc);
    handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_PAINT)
            ValidateRect(hwnd, nullptr);
        return false;
    };
    HWND plain = Top(0, 0, 100, 100);
    HWND redraw = Top(200, 0, 100, 100, WS_POPUP | WS_VISIBLE, "Redraw");
    Drain();
    RECT r;
    // The left 100 columns stay valid and the 50 new ones do not.
    MoveWindow(plain, 0, 0, 150, 100, TRUE);
    ASSERT_TRUE(GetUpdateRect(plain, &r, FALSE));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right, 150);
    // Grown by 20, but CS_HREDRAW makes any change of width invalidate the full client area, from
    // 0 to 120.
    SetWindowPos(redraw, nullptr, 0, 0, 120, 100, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_TRUE(GetUpdateRect(redraw, &r, FALSE));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.right, 120);
}

TEST_F(Painting, ScrollBarsAndMenusTakeTheirRoomFromTheClientArea)
{
    HWND h = Top(0, 0, 200, 100, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    // With a bar 16 wide the client area ends at 184, so x = 195 hits the bar and x = 150 the
    // client area.
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(195, 50)), HTVSCROLL);
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(150, 50)), HTCLIENT);
    // Asking for the space back is how the scroll bar code hides the bar.
    HWND desk = GetDesktopWindow();
    (void)desk;
    SetWindowLongA(h, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE));
    // Changing the style does not by itself move the client area; SWP_FRAMECHANGED has it
    // calculated again while size and position stay.
    SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 200);
    auto sizes = Of(WM_SIZE, h);
    ASSERT_FALSE(sizes.empty());
    // WM_SIZE reports the client size, so it is sent although the outer size did not change.
    EXPECT_EQ(LOWORD(sizes.back().lParam), 200);
}

TEST_F(Painting, CloseDestroysByDefaultAndHidingTheActiveWindowActivatesAnother)
{
    HWND a = Top(0, 0, 10, 10);
    HWND b = Top(20, 0, 10, 10);
    EXPECT_EQ(GetActiveWindow(), b);
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), a);
    SendMessageA(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(a));
    // b still exists but is hidden, so it cannot take over.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(Painting, DefaultPaintErasesWithTheClassBrushAndValidates)
{
    struct Case {
        const char* name;
        HBRUSH brush;
        COLORREF expected; // at the window's centre after the paint
    };
    const Case cases[] = {
        {"White", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), RGB(255, 255, 255)},
        {"ButtonFace", reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), GetSysColor(COLOR_BTNFACE)},
        {"NoBrush", nullptr, RGB(0, 0, 0)}, // nothing erases: the screen keeps what it had
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hbrBackground = c.brush;
        // A class name can be registered just once, so each case gets its own.
        std::string cls = std::string("Brush") + c.name;
        wc.lpszClassName = cls.c_str();
        ASSERT_NE(RegisterClassA(&wc), 0);
        // The windows stay open from case to case. At x = 10, 130 and 250 with a width of 100 they
        // do not overlap, so the last one shows untouched screen.
        int x = 10 + 120 * n++;
        HWND h = Top(x, 10, 100, 100, WS_POPUP | WS_VISIBLE, cls.c_str());
        // The paint is still waiting in the queue here, so clearing the log does not lose it.
        log.clear();
        Drain();
        // The window leaves WM_PAINT to DefWindowProcA, which erases through WM_ERASEBKGND.
        EXPECT_EQ(Sequence(h, {WM_PAINT, WM_ERASEBKGND}), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
        // The default paint has also validated the window; otherwise WM_PAINT would come again.
        EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
        EXPECT_EQ(Win32TestGetScreenPixel(x + 50, 60), c.expected);
    }
}

TEST_F(Painting, AFrameAloneIsPaintedWithoutWmPaint)
{
    HWND h = Top(0, 0, 100, 100, WS_POPUP | WS_VISIBLE | WS_CAPTION);
    handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_PAINT)
            ValidateRect(hwnd, nullptr);
        return false;
    };
    Drain();
    log.clear();
    SetWindowTextA(h, "New caption");
    // Drain returns messages taken from the queue, while the log has sent ones too. WM_NCPAINT is
    // sent, so it appears in the log alone.
    EXPECT_TRUE(Drain().empty());
    EXPECT_EQ(Sequence(h, {WM_NCPAINT, WM_PAINT}), (std::vector<UINT>{WM_NCPAINT}));
}

TEST_F(Painting, CaptionButtonsAndDoubleClicksGiveSystemCommands)
{
    HWND h = Top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    Drain();
    int frame = GetSystemMetrics(SM_CXFRAME);
    int y = 100 + frame + 5;
    // The point is 5 pixels below the top frame, in the caption and away from its buttons.
    Win32TestDoubleClick(250, y, VK_LBUTTON);
    Drain();
    EXPECT_TRUE(IsZoomed(h));
    // Zoomed, the maximize box restores.
    RECT r;
    GetWindowRect(h, &r);
    int top = r.top + frame + 5;
    // Counting from the right: the frame, the close button, a gap of 2 and half a button, which
    // gives the middle of the maximize box.
    int maxBox = r.right - frame - GetSystemMetrics(SM_CXSIZE) - 2 - GetSystemMetrics(SM_CXSIZE) / 2;
    EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(maxBox, top)), HTMAXBUTTON);
    Win32TestClick(maxBox, top, VK_LBUTTON);
    Drain();
    EXPECT_FALSE(IsZoomed(h));
    // Restored, the window ends at x = 400 again; 3 pixels inside the frame is the close button.
    Win32TestClick(400 - frame - 3, y, VK_LBUTTON);
    Drain();
    EXPECT_FALSE(IsWindow(h));
    // The log outlives the window, so the commands can still be read after it is destroyed.
    auto sc = Of(WM_SYSCOMMAND);
    ASSERT_EQ(sc.size(), 3u);
    EXPECT_EQ(sc[0].wParam, static_cast<WPARAM>(SC_MAXIMIZE));
    EXPECT_EQ(sc[1].wParam, static_cast<WPARAM>(SC_RESTORE));
    EXPECT_EQ(sc[2].wParam, static_cast<WPARAM>(SC_CLOSE));
}

TEST(SystemTables, ClassicMetricsAndColours)
{
    // There is no fixture to do this for a plain TEST.
    Win32TestReset();
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC0C0C0u);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), RGB(0, 0, 128));
    // An index outside the table gives 0 rather than an error, as does an unknown metric below;
    // for brushes the answer is null.
    EXPECT_EQ(GetSysColor(99), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(GetSystemMetrics(-5), 0);
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    EXPECT_TRUE(face);
    EXPECT_EQ(GetSysColorBrush(COLOR_BTNFACE), face);
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    // System brushes are shared: deleting one leaves it whole, and no leak is counted for them.
    int objects = Win32TestGdiObjectCount();
    for (int index : {COLOR_BTNFACE, COLOR_WINDOW, COLOR_SCROLLBAR}) {
        SCOPED_TRACE(index);
        HBRUSH brush = GetSysColorBrush(index);
        DeleteObject(brush);
        EXPECT_EQ(GetSysColorBrush(index), brush);
        LOGBRUSH lb{};
        // GetObjectA returns the number of bytes written, so the full size shows that the handle
        // still refers to a live brush.
        EXPECT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbColor, GetSysColor(index));
    }
    EXPECT_EQ(Win32TestGdiObjectCount(), objects);
    RECT d;
    GetWindowRect(GetDesktopWindow(), &d);
    EXPECT_EQ(d.right, 1024);
}

TEST(SystemTables, RectangleHelpersFollowWin32)
{
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.right, 10);
    RECT far{50, 50, 60, 60};
    // Without an overlap the result is set to all zeros, not left at its previous value.
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_EQ(out.left, 0);
    RECT empty{3, 3, 3, 9};
    // A rectangle of zero width is empty whatever its height, and it adds nothing to the union.
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_TRUE(EqualRect(&out, &a));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})); // right and bottom are outside
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    // SubtractRect only cuts a side that b covers entirely.
    RECT side{5, -1, 12, 11};
    // `side` spans the full height of `a`, so what remains is still a rectangle and the right edge
    // moves from 10 to 5.
    EXPECT_TRUE(SubtractRect(&out, &a, &side));
    EXPECT_EQ(out.right, 5);
    // `b` covers just a corner; the rest would not be a rectangle, so `a` comes back whole.
    EXPECT_TRUE(SubtractRect(&out, &a, &b));
    EXPECT_TRUE(EqualRect(&out, &a));
    RECT all{-1, -1, 11, 11};
    // Nothing remains, and FALSE reports the empty result.
    EXPECT_FALSE(SubtractRect(&out, &a, &all));
    // Each side moves outwards by the given amount: 0 - 2 = -2 on the left and 10 + 3 = 13 at the
    // bottom. This changes `a`, so it comes last.
    InflateRect(&a, 2, 3);
    EXPECT_EQ(a.left, -2);
    EXPECT_EQ(a.bottom, 13);
}

}  // namespace

// A child reaching past its clip-children parent's client area shows only inside it: the
// parent still paints its frame under the child's overhang.
TEST_F(Painting, AChildWiderThanTheClientAreaLeavesTheParentsFrameToIt)
{
    struct Case {
        const char* name;
        DWORD style;
    } cases[] = {{"border", WS_BORDER}, {"thick frame", WS_THICKFRAME}, {"caption", WS_CAPTION}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND parent = Top(10, 10, 120, 100, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | c.style);
        Drain();
        RECT client{};
        GetClientRect(parent, &client);
        RECT inside = client;
        // A RECT is laid out as two points, so mapping 2 points converts both corners to screen
        // coordinates.
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&inside), 2);
        // The frame's column right of the client area and its row below, as painted alone.
        std::vector<COLORREF> alone;
        // The right edge is exclusive, so inside.right is already the first column of the frame.
        for (int y = inside.top; y < inside.bottom; ++y)
            alone.push_back(Win32TestGetScreenPixel(inside.right, y));
        for (int x = inside.left; x < inside.right; ++x)
            alone.push_back(Win32TestGetScreenPixel(x, inside.bottom));
        // Covered by a docked child one pixel too wide and too tall, and painted again.
        Child(parent, 1, 0, 0, client.right + 1, client.bottom + 1);
        RECT window{};
        GetWindowRect(parent, &window);
        HDC screen = GetDC(nullptr);
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        // Drawing straight on the screen invalidates no window, so the magenta stays until
        // something repaints it. A frame pixel left out of the repaint would keep it and differ
        // from `alone`.
        FillRect(screen, &window, magenta);
        DeleteObject(magenta);
        ReleaseDC(nullptr, screen);
        // Hiding and showing makes the whole window, frame included, paint again.
        ShowWindow(parent, SW_HIDE);
        ShowWindow(parent, SW_SHOWNA);
        Drain();
        std::vector<COLORREF> covered;
        for (int y = inside.top; y < inside.bottom; ++y)
            covered.push_back(Win32TestGetScreenPixel(inside.right, y));
        for (int x = inside.left; x < inside.right; ++x)
            covered.push_back(Win32TestGetScreenPixel(x, inside.bottom));
        EXPECT_EQ(covered, alone);
        DestroyWindow(parent);
        // Take what the destruction left in the queue before the next case creates its window in
        // the same place.
        Drain();
    }
}
