/*
 * Draws through the resource manager into a small bitmap and reads the pixels back, then checks
 * how the manager finds windows and handles the cursor. ResourceScreen adds a memory device
 * context with a white 20 by 20 bitmap to the session fixture, so a pixel that is not white was
 * drawn by the call under test. The window tests use the session fixture as it is and create
 * top-level windows with Foreign.
 */
#include "SessionFixture.h"

namespace {

class ResourceScreen : public KitSessionTest {
protected:
    void SetUp() override
    {
        // The base is set up first and torn down last, so the drawing objects live entirely within
        // the session.
        KitSessionTest::SetUp();
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen, not from dc: a new memory context holds a monochrome bitmap, and
        // one compatible with that could not store grey.
        bitmap = CreateCompatibleBitmap(screen, 20, 20);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 20, 20, WHITENESS);
    }
    void TearDown() override
    {
        // GDI does not delete a bitmap that is still selected into a context, so the old one goes
        // back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        KitSessionTest::TearDown();
    }
    COLORREF Pixel(int x, int y) const { return Win32TestGetBitmapPixel(bitmap, x, y) & 0xFFFFFF; }

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
};

constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST_F(ResourceScreen, SpecialLineSetsEveryOtherPointInsideTheClip)
{
    resources->SpecialLine(0, 5, 9, 5, dc);
    for (int x = 0; x <= 9; ++x)
        EXPECT_EQ(Pixel(x, 5), x % 2 == 0 ? kGrey : kWhite) << x;
    EXPECT_EQ(Pixel(10, 5), kWhite);

    // The right edge of the clip is exclusive, leaving columns 0 to 3. On the cut line point 2 is
    // therefore grey, while 4 and 6, which the every-other-point pattern would set, stay white.
    IntersectClipRect(dc, 0, 0, 4, 20);
    resources->SpecialLine(0, 8, 0, 15, dc);  // vertical, fully inside
    resources->SpecialLine(0, 2, 9, 2, dc);   // cut by the clip
    EXPECT_EQ(Pixel(0, 8), kGrey);
    EXPECT_EQ(Pixel(0, 9), kWhite);
    EXPECT_EQ(Pixel(0, 14), kGrey);
    EXPECT_EQ(Pixel(2, 2), kGrey);
    EXPECT_EQ(Pixel(4, 2), kWhite);
    EXPECT_EQ(Pixel(6, 2), kWhite);
}

TEST_F(ResourceScreen, SpecialFrameDrawsTheFourEdges)
{
    // Right and bottom count as part of the frame. The sides span 10 and 8 pixels, both even, so
    // the dotted edges hit all four corners.
    RECT r{2, 2, 12, 10};
    resources->SpecialFrame(&r, dc);
    EXPECT_EQ(Pixel(2, 2), kGrey);
    EXPECT_EQ(Pixel(12, 2), kGrey);
    EXPECT_EQ(Pixel(2, 10), kGrey);
    EXPECT_EQ(Pixel(12, 10), kGrey);
    EXPECT_EQ(Pixel(6, 10), kGrey);
    EXPECT_EQ(Pixel(6, 6), kWhite);
}

using ResourceWindows = KitSessionTest;

LRESULT CALLBACK ForeignProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

HWND Foreign(const char* className, const char* title, DWORD style = WS_VISIBLE | WS_OVERLAPPEDWINDOW)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ForeignProc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, title, style, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(ResourceWindows, TheBrowserWindowIsFoundByClassAndTitle)
{
    Foreign("Afx:b:14ae:6:other", "Netscape - [hidden]");
    Foreign("Afx:b:14ae:6:x", "Netscape' - x");  // an apostrophe as ninth character
    Foreign("SomethingElse", "Netscape - [page]");
    Foreign("Afx:b:14ae:6:y", "Netscape - [home]", WS_OVERLAPPEDWINDOW);  // not visible
    // Asked before the matching window exists: null here shows that none of the four windows above
    // qualifies, so the later answer can only come from the new one.
    EXPECT_EQ(resources->hwndFromExe("netscape.exe"), nullptr);
    HWND browser = Foreign("AFX:B:14AE:6:1234", "Netscape - [page]");
    EXPECT_EQ(resources->hwndFromExe("NETSCAPE.EXE"), browser);
}

TEST_F(ResourceWindows, InvalidatorLeavesNoWindowBehind)
{
    // The first child of the desktop is the topmost window, where a window left over from
    // Invalidator would be expected to show up.
    HWND top = GetWindow(GetDesktopWindow(), GW_CHILD);
    RECT r{10, 10, 60, 40};
    resources->Invalidator(&r);
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), top);
}

TEST_F(ResourceWindows, ObjectCursorFollowsTheSystemCursor)
{
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_EQ(resources->GetDefaultCursor(), arrow);
    // Clears the system cursor, so that GetCursor can return the arrow only if SetObjectCursor
    // really set it.
    SetCursor(nullptr);
    EXPECT_EQ(resources->SetObjectCursor(arrow), arrow);
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(resources->hGetObjectCursor(), arrow);
}

}  // namespace
