// Window DCs on the screen: clipping by z-order and children, painting with the erase, scrolling.
#include "gdi_fixture.h"

#include <climits>
#include <vector>

namespace {

// Drives the Win32 window and GDI calls, then reads pixels back through the Win32Test helpers, so
// the tests judge what reaches the screen as well as what the calls return. Windows come from two
// classes registered in SetUp: GdiPlain hands its messages to DefWindowProcA, while GdiPainting
// goes through PaintingProc. PaintingProc records what it saw in these globals, which outlive a
// single test. A test therefore clears the counters just before the call it measures and reads
// them once UpdateWindow has returned.
int g_erases = 0;
int g_paints = 0;
BOOL g_fErase = FALSE;
RECT g_clipBox{};
RECT g_paintRect{};

// BeginPaint sends WM_ERASEBKGND back into this procedure when an erase is due, so g_erases rises
// before g_fErase is copied. The erase message is counted but still falls through to
// DefWindowProcA, which fills with the class brush.
LRESULT CALLBACK PaintingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_ERASEBKGND)
        ++g_erases;
    if (msg == WM_PAINT) {
        ++g_paints;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        g_fErase = ps.fErase;
        // Must be read before EndPaint, which gives up the DC; the box is in client coordinates.
        GetClipBox(dc, &g_clipBox);
        g_paintRect = ps.rcPaint;
        // Paint everything: only the update region may change.
        RECT all{0, 0, 1000, 1000};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowDcTest : public GdiTest {
protected:
    void SetUp() override
    {
        GdiTest::SetUp();
        // Only the counters start from zero here; g_fErase and the two rectangles keep the values
        // of the last paint until the next one.
        g_erases = g_paints = 0;
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "GdiPlain";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        ASSERT_TRUE(RegisterClassA(&wc));
        wc.lpfnWndProc = PaintingProc;
        wc.lpszClassName = "GdiPainting";
        // Once registered, the brush belongs to the class and is freed with it, so no test may
        // delete it.
        wc.hbrBackground = CreateSolidBrush(RGB(0, 128, 0));
        ASSERT_TRUE(RegisterClassA(&wc));
    }
    // WS_POPUP alone has no frame, so the client corner is at (x, y): client (10, 10) of a popup
    // at (100, 100) is screen (110, 110). The caller destroys the window.
    HWND Popup(const char* cls, int x, int y, int w, int h, DWORD style = 0)
    {
        return CreateWindowExA(0, cls, "", WS_POPUP | WS_VISIBLE | style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    }
    // The rectangle reaches far beyond the windows on each side, negative coordinates included, so
    // the DC's clipping alone decides which pixels change.
    static void Fill(HDC dc, COLORREF c)
    {
        HBRUSH b = CreateSolidBrush(c);
        RECT all{-2000, -2000, 4000, 4000};
        FillRect(dc, &all, b);
        DeleteObject(b);
    }
};

}  // namespace

TEST_F(WindowDcTest, ScreenDcCoversTheWholeScreen)
{
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    Fill(screen, RGB(9, 8, 7));
    SIZE size = Win32TestGetScreenSize();
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), size.cx);
    EXPECT_EQ(Win32TestGetScreenPixel(0, 0), RGB(9, 8, 7));
    EXPECT_EQ(Win32TestGetScreenPixel(size.cx - 1, size.cy - 1), RGB(9, 8, 7));
    // Valid columns run from 0 to size.cx - 1, so this is the first one off the screen.
    EXPECT_EQ(Win32TestGetScreenPixel(size.cx, 0), CLR_INVALID);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(Win32TestDcCount(), 0);
    ASSERT_TRUE(Win32TestSetScreenSize(640, 480));
    screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    ReleaseDC(nullptr, screen);
}

TEST_F(WindowDcTest, AWindowBelowNeverPaintsOverOneAbove)
{
    // Created first, so the next popup lies on top. This one covers 100 to 299 on both axes and
    // the other 150 to 349; they overlap from 150 to 299.
    HWND below = Popup("GdiPlain", 100, 100, 200, 200);
    HWND above = Popup("GdiPlain", 150, 150, 200, 200);
    ASSERT_TRUE(below && above);
    HDC screen = GetDC(nullptr);
    Fill(screen, RGB(0, 0, 0));
    ReleaseDC(nullptr, screen);
    HDC top = GetDC(above);
    Fill(top, RGB(0, 0, 255));
    ReleaseDC(above, top);
    HDC dc = GetDC(below);
    Fill(dc, RGB(255, 0, 0));
    // Client coordinates: (0, 0) is the window's client corner.
    SetPixel(dc, 10, 10, RGB(1, 1, 1));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(1, 1, 1));
    // Client (120, 120) is screen (220, 220), inside the overlap.
    EXPECT_EQ(GetPixel(dc, 120, 120), CLR_INVALID) << "hidden pixels are outside the DC";
    ReleaseDC(below, dc);
    EXPECT_EQ(Win32TestGetScreenPixel(110, 110), RGB(1, 1, 1));
    EXPECT_EQ(Win32TestGetScreenPixel(120, 120), RGB(255, 0, 0));
    EXPECT_EQ(Win32TestGetScreenPixel(200, 200), RGB(0, 0, 255));
    // The last column of the lower window, still within the upper one.
    EXPECT_EQ(Win32TestGetScreenPixel(299, 160), RGB(0, 0, 255));
    EXPECT_EQ(Win32TestGetScreenPixel(90, 90), RGB(0, 0, 0)) << "nothing outside the window";
    // Bring the lower one up: now it paints over the other.
    SetWindowPos(below, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW);
    // The DC is fetched anew after the z-order change, so that its clipping reflects the new
    // order. SWP_NOREDRAW above leaves the pixel change to this fill.
    dc = GetDC(below);
    Fill(dc, RGB(255, 0, 0));
    ReleaseDC(below, dc);
    EXPECT_EQ(Win32TestGetScreenPixel(200, 200), RGB(255, 0, 0));
    DestroyWindow(above);
    DestroyWindow(below);
}

TEST_F(WindowDcTest, ClipChildrenKeepsTheParentOffItsChildren)
{
    for (bool clip : {true, false}) {
        HWND parent = Popup("GdiPlain", 0, 0, 300, 300, clip ? WS_CLIPCHILDREN : 0);
        HWND child = CreateWindowExA(0, "GdiPlain", "", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, parent, nullptr,
                                     nullptr, nullptr);
        ASSERT_TRUE(parent && child);
        HDC c = GetDC(child);
        // The child is painted first, so green survives at the probe point only if the parent's
        // later fill is clipped.
        Fill(c, RGB(0, 255, 0));
        ReleaseDC(child, c);
        HDC p = GetDC(parent);
        Fill(p, RGB(255, 0, 0));
        ReleaseDC(parent, p);
        POINT inChild{100, 100};
        ClientToScreen(parent, &inChild);
        EXPECT_EQ(Win32TestGetScreenPixel(inChild.x, inChild.y), clip ? RGB(0, 255, 0) : RGB(255, 0, 0)) << clip;
        // The child's own DC stays inside the child.
        c = GetDC(child);
        Fill(c, RGB(0, 0, 255));
        ReleaseDC(child, c);
        POINT outside{20, 20};
        ClientToScreen(parent, &outside);
        EXPECT_EQ(Win32TestGetScreenPixel(outside.x, outside.y), RGB(255, 0, 0));
        // Destroying the parent destroys the child too.
        DestroyWindow(parent);
    }
}

TEST_F(WindowDcTest, ClipSiblingsKeepsAChildOffTheSiblingsAboveIt)
{
    for (bool clip : {true, false}) {
        HWND parent = Popup("GdiPlain", 0, 0, 300, 300);
        // Children are created under each other: the earlier one lies above.
        HWND upper = CreateWindowExA(0, "GdiPlain", "", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, parent, nullptr,
                                     nullptr, nullptr);
        // This child covers 10 to 109 and the upper one 50 to 149, so (70, 70) lies in both. Only
        // the style of the lower child varies, since it is the one painted last.
        HWND lower = CreateWindowExA(0, "GdiPlain", "", WS_CHILD | WS_VISIBLE | (clip ? WS_CLIPSIBLINGS : 0), 10, 10,
                                     100, 100, parent, nullptr, nullptr, nullptr);
        ASSERT_TRUE(lower && upper);
        HDC u = GetDC(upper);
        Fill(u, RGB(0, 0, 255));
        ReleaseDC(upper, u);
        HDC l = GetDC(lower);
        Fill(l, RGB(255, 0, 0));
        ReleaseDC(lower, l);
        POINT overlap{70, 70};
        ClientToScreen(parent, &overlap);
        EXPECT_EQ(Win32TestGetScreenPixel(overlap.x, overlap.y), clip ? RGB(0, 0, 255) : RGB(255, 0, 0)) << clip;
        DestroyWindow(parent);
    }
}

TEST_F(WindowDcTest, WindowDcReachesTheFrame)
{
    HWND w = CreateWindowExA(0, "GdiPlain", "", WS_POPUP | WS_VISIBLE | WS_BORDER, 20, 20, 60, 60, nullptr, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    RECT window{}, client{};
    GetWindowRect(w, &window);
    GetClientRect(w, &client);
    POINT corner{0, 0};
    ClientToScreen(w, &corner);
    ASSERT_GT(corner.x, window.left) << "a bordered window has a frame";
    HDC c = GetDC(w);
    Fill(c, RGB(0, 255, 0));
    ReleaseDC(w, c);
    // Fill starts at -2000, yet a client DC must not reach the frame.
    EXPECT_NE(Win32TestGetScreenPixel(window.left, window.top), RGB(0, 255, 0));
    HDC dc = GetWindowDC(w);
    EXPECT_EQ(WindowFromDC(dc), w);
    // In a window DC (0, 0) is the window's corner, not the client's.
    SetPixel(dc, 0, 0, RGB(1, 2, 3));
    ReleaseDC(w, dc);
    EXPECT_EQ(Win32TestGetScreenPixel(window.left, window.top), RGB(1, 2, 3));
    DestroyWindow(w);
}

TEST_F(WindowDcTest, BeginPaintErasesWithTheClassBrushAndPaintsOnlyTheUpdateRegion)
{
    HWND w = Popup("GdiPainting", 10, 10, 100, 100);
    ASSERT_NE(w, nullptr);
    // Gets the first paint out of the way, so it can't mix with the update region measured below.
    Win32TestPump(100);
    HDC dc = GetDC(w);
    Fill(dc, RGB(255, 255, 255));
    ReleaseDC(w, dc);
    g_erases = g_paints = 0;
    RECT part{20, 20, 40, 40};
    InvalidateRect(w, &part, TRUE);
    // Sends WM_PAINT straight to the procedure, so the globals are filled in when it returns.
    UpdateWindow(w);
    EXPECT_EQ(g_paints, 1);
    EXPECT_EQ(g_erases, 1);
    EXPECT_FALSE(g_fErase) << "DefWindowProc erased, so nothing is left to erase";
    EXPECT_EQ(g_paintRect.left, 20);
    EXPECT_EQ(g_paintRect.bottom, 40);
    EXPECT_EQ(g_clipBox.left, 20) << "the paint DC is clipped to the update region";
    EXPECT_EQ(g_clipBox.right, 40);
    POINT in{25, 25}, out{50, 50};
    ClientToScreen(w, &in);
    ClientToScreen(w, &out);
    // Black, not the green of the class brush: PaintingProc paints after the erase. Its 1000 by
    // 1000 fill must still leave (50, 50) white.
    EXPECT_EQ(Win32TestGetScreenPixel(in.x, in.y), RGB(0, 0, 0));
    EXPECT_EQ(Win32TestGetScreenPixel(out.x, out.y), RGB(255, 255, 255));
    RECT rest{};
    // BeginPaint has validated the region, so nothing is left to update.
    EXPECT_FALSE(GetUpdateRect(w, &rest, FALSE));

    // Without erase the background is not touched before painting.
    g_erases = 0;
    InvalidateRect(w, nullptr, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(g_erases, 0);
    DestroyWindow(w);
}

TEST_F(WindowDcTest, DefaultEraseFillsTheClientWithTheClassBrush)
{
    HWND w = Popup("GdiPainting", 10, 10, 50, 50);
    HDC dc = GetDC(w);
    Fill(dc, RGB(255, 255, 255));
    // The DC travels in wParam; a nonzero result says the background was erased.
    EXPECT_EQ(SendMessageA(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(w, dc);
    EXPECT_EQ(Win32TestGetScreenPixel(30, 30), RGB(0, 128, 0));
    DestroyWindow(w);
}

TEST_F(WindowDcTest, ScrollWindowMovesPixelsAndInvalidatesWhatItUncovers)
{
    HWND w = Popup("GdiPlain", 0, 0, 100, 100);
    ASSERT_NE(w, nullptr);
    Win32TestPump(100);
    // Empties the update region, so that GetUpdateRect later reports only what the scroll
    // uncovered.
    ValidateRect(w, nullptr);
    HDC dc = GetDC(w);
    for (int y = 0; y < 100; ++y) {
        // Row y gets red value y, so a pixel's colour tells which row it came from.
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(y, 0, 0));
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, 0, y, nullptr);
        // LineTo leaves out its end point, so 100 paints up to column 99.
        LineTo(dc, 100, y);
        // The pen has to be out of the DC before it is deleted.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    ReleaseDC(w, dc);
    // Ten rows up: row 10 lands on row 0 and row 99 on row 89, which uncovers rows 90 to 99.
    ASSERT_TRUE(ScrollWindow(w, 0, -10, nullptr, nullptr));
    EXPECT_EQ(Win32TestGetScreenPixel(5, 0), RGB(10, 0, 0));
    EXPECT_EQ(Win32TestGetScreenPixel(5, 89), RGB(99, 0, 0));
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.top, 90);
    EXPECT_EQ(update.bottom, 100);
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.right, 100);
    // Sideways, within a rectangle only.
    ValidateRect(w, nullptr);
    RECT band{0, 0, 50, 20};
    ScrollWindow(w, 5, 0, &band, &band);
    // Row 3 has held red 13 since the first scroll, and a sideways move keeps each pixel in its
    // row. Columns 0 to 4 of the band are uncovered.
    EXPECT_EQ(Win32TestGetScreenPixel(7, 3), RGB(13, 0, 0));
    ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
    EXPECT_EQ(update.right, 5);
    EXPECT_EQ(update.bottom, 20);
    DestroyWindow(w);
}

TEST_F(WindowDcTest, ScrollingFurtherThanAnyCoordinateUncoversTheWholeClient)
{
    HWND w = Popup("GdiPlain", 0, 0, 100, 100);
    ASSERT_NE(w, nullptr);
    Win32TestPump(100);
    // Added to a client coordinate, such shifts can leave the range of int: 100 + INT_MAX does not
    // fit. No pixel can stay in view.
    const POINT shifts[] = {{INT_MAX, 0}, {0, INT_MIN}, {INT_MIN, INT_MAX}};
    for (POINT d : shifts) {
        ValidateRect(w, nullptr);
        ASSERT_TRUE(ScrollWindow(w, d.x, d.y, nullptr, nullptr));
        RECT update{};
        ASSERT_TRUE(GetUpdateRect(w, &update, FALSE));
        EXPECT_EQ(update.left, 0);
        EXPECT_EQ(update.top, 0);
        EXPECT_EQ(update.right, 100);
        EXPECT_EQ(update.bottom, 100);
    }
    // A region moved past the end of the coordinates keeps nothing.
    HRGN r = CreateRectRgn(10, 10, 20, 20);
    EXPECT_EQ(OffsetRgn(r, INT_MAX, 0), NULLREGION);
    // The offset before left the region empty, so it needs its rectangle back.
    SetRectRgn(r, 10, 10, 20, 20);
    // The left edge becomes INT_MAX - 5; the right one would be INT_MAX + 5 and is cut to INT_MAX.
    // Vertically, INT_MIN + 15 to INT_MIN + 25 fits, so one rectangle remains.
    EXPECT_EQ(OffsetRgn(r, INT_MAX - 15, INT_MIN + 5), SIMPLEREGION);
    RECT box{};
    GetRgnBox(r, &box);
    EXPECT_EQ(box.left, INT_MAX - 5);
    EXPECT_EQ(box.right, INT_MAX);
    DeleteObject(r);
    DestroyWindow(w);
}

TEST_F(WindowDcTest, SavesAWindowAsPng)
{
    HWND w = Popup("GdiPlain", 5, 5, 30, 20);
    HDC dc = GetDC(w);
    Fill(dc, RGB(0, 0, 255));
    ReleaseDC(w, dc);
    std::string path = ::testing::TempDir() + "gdi_window.png";
    ASSERT_TRUE(Win32TestSaveWindowPng(w, path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // 24 bytes reach just to the end of the height. Width and height are four bytes each, high
    // byte first, so sizes below 256 show up in bytes 19 and 23 alone.
    unsigned char head[24] = {};
    ASSERT_EQ(std::fread(head, 1, 24, f), 24u);
    std::fclose(f);
    EXPECT_EQ(head[1], 'P');
    EXPECT_EQ(head[19], 30) << "width in the IHDR chunk";
    EXPECT_EQ(head[23], 20) << "height in the IHDR chunk";
    std::remove(path.c_str());
    DestroyWindow(w);
}
