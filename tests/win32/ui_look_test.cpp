// How windows and controls look: the classic non-client area (frames, caption, edges) and the
// 3D faces of the standard controls, compared pixel for pixel with the pictures in
// tests/data/expected/win32_*.png.
#include "TestPicture.h"
#include "user_fixture.h"

#include <cstdio>
#include <string>

namespace {

// Builds windows and controls in chosen styles and checks what they paint in two ways: single
// screen pixels against system colours, and the whole window against a stored picture. SetUp
// registers two window classes that differ only in background and makes the font that child
// windows get. A test creates its windows through Make, puts them into the state to show, and
// calls Drain before it reads pixels or compares. Positions are fixed numbers, so moving or
// resizing a window also shifts the points that are read and the picture it is held against.
class Look : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        // A class background may be a system colour index plus one instead of a real brush; the
        // one is added so that index 0 is not taken for "no brush".
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = "LookFace";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // The same structure is registered again with only brush and name changed. The window
        // colour sets a child's client area off from a parent in the face colour.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = "LookWindow";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // A negative height asks for 11 pixels of character height rather than cell height.
        font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                           "MS Sans Serif");
    }
    void TearDown() override
    {
        DeleteObject(font);
        UserTest::TearDown();
    }

    // The window as it shows on the screen, against tests/data/expected/<name>.png
    // (tests/TestPicture.h).
    void ExpectLooksLike(HWND hwnd, const std::string& name) { ExpectWindowPicture(hwnd, name); }

    // Returns null if creation fails, so a test that depends on the window has to check the
    // handle. Without a parent the coordinates are screen coordinates, with WS_CHILD they count
    // from the parent's client area.
    HWND Make(const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int cx, int cy,
              HWND parent = nullptr)
    {
        HWND h = CreateWindowExA(exStyle, cls, text, style, x, y, cx, cy, parent, nullptr, nullptr, nullptr);
        // Only windows with a parent are sent the font; FALSE asks for no immediate redraw.
        if (h && parent)
            SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return h;
    }

    // Stays null if a registration fails, since the assertion leaves SetUp before the font is made
    // while TearDown still runs.
    HFONT font = nullptr;
};

TEST_F(Look, TheComparisonCountsDifferingPixelsAndWritesWhatShows)
{
    HWND w = Make("LookWindow", "", WS_POPUP | WS_VISIBLE, 0, 10, 10, 20, 10);
    Drain();
    const std::string dir = testing::TempDir();
    const std::string expected = dir + "/vok_look_expected.png", actual = dir + "/vok_look_actual.png";
    // A picture left by an earlier run would make the check below, that a match writes no file,
    // fail.
    std::remove(actual.c_str());
    ASSERT_TRUE(Win32TestSaveWindowPng(w, expected.c_str()));
    EXPECT_EQ(Win32TestCompareWindowPng(w, expected.c_str(), actual.c_str()), 0);
    EXPECT_EQ(std::fopen(actual.c_str(), "rb"), nullptr);
    HDC dc = GetDC(w);
    SetPixel(dc, 3, 4, RGB(1, 2, 3));
    // (19, 9) is the last pixel of the 20 by 10 window, so a comparison that stopped one column or
    // row short would count 1 instead of 2.
    SetPixel(dc, 19, 9, RGB(1, 2, 3));
    ReleaseDC(w, dc);
    EXPECT_EQ(Win32TestCompareWindowPng(w, expected.c_str(), actual.c_str()), 2);
    FILE* written = std::fopen(actual.c_str(), "rb");
    EXPECT_NE(written, nullptr);
    if (written)
        std::fclose(written);
    // One pixel wider, 21 against the 20 in the saved picture: a size mismatch gives -1, not a
    // count of pixels.
    MoveWindow(w, 10, 10, 21, 10, TRUE);
    EXPECT_EQ(Win32TestCompareWindowPng(w, expected.c_str(), nullptr), -1); // another size
    EXPECT_EQ(Win32TestCompareWindowPng(w, (dir + "/vok_no_such.png").c_str(), nullptr), -1);
    std::remove(expected.c_str());
    std::remove(actual.c_str());
}

TEST_F(Look, CaptionShowsActiveAndInactiveWithTitleIconAndButtons)
{
    HWND w = Make("LookFace", "Caption title", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 10, 10, 200, 80);
    Drain();
    ASSERT_EQ(GetActiveWindow(), w);
    RECT wr;
    GetWindowRect(w, &wr);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // The point has to show bare caption colour, so it lies right of the title text and left of
    // the buttons. With the window at x = 10 it is x = 130.
    const POINT inCaption{wr.left + 120, wr.top + frame + 3};
    EXPECT_EQ(Win32TestGetScreenPixel(inCaption.x, inCaption.y), GetSysColor(COLOR_ACTIVECAPTION));
    // The window edge: light outside, highlight inside, at the top left.
    EXPECT_EQ(Win32TestGetScreenPixel(wr.left + 5, wr.top), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Win32TestGetScreenPixel(wr.left + 5, wr.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The right of a window rectangle is exclusive: left 10 and width 200 give right 210, so the
    // last column is 209.
    EXPECT_EQ(Win32TestGetScreenPixel(wr.right - 1, wr.top + 30), GetSysColor(COLOR_3DDKSHADOW));
    ExpectLooksLike(w, "win32_caption_active");

    // Another window takes the activation: the caption turns inactive at once, without a pump.
    HWND other = Make("LookFace", "Other", WS_POPUP | WS_VISIBLE, 0, 300, 300, 20, 20);
    // The second window sits at 300, 300, clear of the first, which ends at 210, 90, so it covers
    // nothing in the next picture.
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_EQ(Win32TestGetScreenPixel(inCaption.x, inCaption.y), GetSysColor(COLOR_INACTIVECAPTION));
    ExpectLooksLike(w, "win32_caption_inactive");

    // And back, through WM_NCACTIVATE alone.
    SendMessageA(w, WM_NCACTIVATE, TRUE, 0);
    // The message changes how the caption is drawn; it does not make the window active again.
    EXPECT_EQ(Win32TestGetScreenPixel(inCaption.x, inCaption.y), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(Look, ACaptionButtonAnswersTheHitTestWhereItIsPainted)
{
    HWND w = Make("LookFace", "Buttons", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 10, 10, 200, 80);
    Drain();
    RECT wr;
    GetWindowRect(w, &wr);
    const int top = wr.top + GetSystemMetrics(SM_CYFRAME);
    // Right and top are the caption's inner corner, in the screen coordinates WM_NCHITTEST
    // expects. Counting back from right, close covers -18 to -3, a gap of two pixels follows,
    // maximize covers -36 to -21 and minimize -52 to -37. The cases probe both end columns of each
    // button and the pixels just beyond.
    const int right = wr.right - GetSystemMetrics(SM_CXFRAME);
    struct Case {
        int x, y;
        LRESULT hit;
    };
    // Buttons 16 by 14, two pixels inside the bar; minimize and maximize side by side.
    const Case cases[] = {
        {right - 3, top + 3, HTCLOSE},      {right - 18, top + 15, HTCLOSE},   {right - 1, top + 3, HTCAPTION},
        {right - 19, top + 8, HTCAPTION},   {right - 21, top + 8, HTMAXBUTTON}, {right - 36, top + 8, HTMAXBUTTON},
        {right - 37, top + 8, HTMINBUTTON}, {right - 52, top + 8, HTMINBUTTON}, {right - 53, top + 8, HTCAPTION},
        {right - 10, top + 1, HTCAPTION},   {wr.left + 8, top + 8, HTSYSMENU},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x - right << "," << c.y - top;
    // The close button's face is painted where it answers.
    EXPECT_EQ(Win32TestGetScreenPixel(right - 10, top + 14), GetSysColor(COLOR_BTNSHADOW));
    // The button's last column and row, -3 and top + 15; the next line reads its first, -18 and
    // top + 2.
    EXPECT_EQ(Win32TestGetScreenPixel(right - 3, top + 15), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Win32TestGetScreenPixel(right - 18, top + 2), GetSysColor(COLOR_BTNHIGHLIGHT));
}

TEST_F(Look, CaptionKindsShowTheirButtons)
{
    HWND parent = Make("LookFace", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 440, 150);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    // Minimize only: maximize shows disabled. A tool window: small caption, close alone. A
    // modal frame: no icon.
    HWND minOnly = Make("LookWindow", "Minimize only", child | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 8, 8, 200,
                        60, parent);
    Make("LookWindow", "Tool", child | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, 220, 8, 100, 60, parent);
    Make("LookWindow", "Modal", child | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, 330, 8, 100, 60, parent);
    // Maximized in a small area: the maximize box shows restore.
    HWND area = Make("LookFace", "", child | WS_BORDER, 0, 8, 76, 200, 66, parent);
    // A child of the bordered area, not of the outer parent, so that maximizing fills only that
    // area and leaves the row above visible.
    HWND maxed = Make("LookWindow", "Maximized", child | WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 40, area);
    ShowWindow(maxed, SW_SHOWMAXIMIZED);
    // Child windows do not become the active window, so these two are told to draw an active
    // caption. The tool and modal windows are not, and the picture holds both kinds.
    SendMessageA(minOnly, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(maxed, WM_NCACTIVATE, TRUE, 0);
    Drain();
    EXPECT_TRUE(IsZoomed(maxed));
    ExpectLooksLike(parent, "win32_caption_kinds");
}

TEST_F(Look, FramesAndEdgesOfEveryStyle)
{
    struct Case {
        DWORD style, exStyle;
    };
    const Case cases[] = {
        {WS_BORDER, 0},
        {WS_DLGFRAME, 0},
        {WS_THICKFRAME, 0},
        {0, WS_EX_DLGMODALFRAME},
        {WS_DLGFRAME, WS_EX_WINDOWEDGE},
        {0, WS_EX_CLIENTEDGE},
        {0, WS_EX_STATICEDGE},
        {WS_BORDER, WS_EX_CLIENTEDGE},
        {WS_THICKFRAME, WS_EX_CLIENTEDGE},
    };
    // Each case takes a 40 pixel cell, a 32 pixel window and a gap of 8. Nine cases make the
    // parent 8 + 40 * 9 = 368 wide, so adding one changes the size of the picture, and reordering
    // them changes its content.
    const int n = static_cast<int>(sizeof cases / sizeof cases[0]);
    HWND parent = Make("LookFace", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 8 + 40 * n, 46);
    for (int i = 0; i < n; ++i)
        ASSERT_NE(Make("LookWindow", "", WS_CHILD | WS_VISIBLE | cases[i].style, cases[i].exStyle, 8 + 40 * i, 8, 32,
                       30, parent),
                  nullptr);
    Drain();
    ExpectLooksLike(parent, "win32_edges");
}

TEST_F(Look, ControlsHaveTheirRaisedAndSunkenFaces)
{
    // A popup without a border at 0, 0, so client and screen coordinates agree and the pixel
    // checks below can use the controls' own positions.
    HWND parent = Make("LookFace", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 260, 118);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    Make("BUTTON", "Push", child | BS_PUSHBUTTON, 0, 8, 8, 56, 23, parent);
    Make("BUTTON", "Default", child | BS_DEFPUSHBUTTON, 0, 70, 8, 56, 23, parent);
    HWND pushed = Make("BUTTON", "Pushed", child | BS_PUSHBUTTON, 0, 132, 8, 56, 23, parent);
    Make("BUTTON", "Off", child | WS_DISABLED | BS_PUSHBUTTON, 0, 194, 8, 56, 23, parent);
    Make("BUTTON", "Check", child | BS_AUTOCHECKBOX, 0, 8, 40, 70, 16, parent);
    HWND checked = Make("BUTTON", "Checked", child | BS_AUTOCHECKBOX, 0, 84, 40, 80, 16, parent);
    HWND third = Make("BUTTON", "Third", child | BS_AUTO3STATE, 0, 170, 40, 80, 16, parent);
    Make("BUTTON", "Radio", child | BS_RADIOBUTTON, 0, 8, 62, 70, 16, parent);
    HWND chosen = Make("BUTTON", "Chosen", child | BS_RADIOBUTTON, 0, 84, 62, 80, 16, parent);
    Make("EDIT", "Sunken edit", child, WS_EX_CLIENTEDGE, 8, 86, 116, 22, parent);
    Make("EDIT", "Thin edit", child | WS_BORDER, 0, 132, 86, 116, 22, parent);
    // Gives the pressed look without a click, so neither the mouse nor the focus plays a part.
    SendMessageA(pushed, BM_SETSTATE, TRUE, 0);
    SendMessageA(checked, BM_SETCHECK, BST_CHECKED, 0);
    // The indeterminate state needs a three-state button, hence BS_AUTO3STATE for this one.
    SendMessageA(third, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageA(chosen, BM_SETCHECK, BST_CHECKED, 0);
    Drain();
    // A raised push button: highlight then light at the top left, dark shadow then shadow at
    // the bottom right; pushed, the other way round.
    EXPECT_EQ(Win32TestGetScreenPixel(20, 8), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The button starts at row 8 and is 23 high, so row 30 is its last and row 29 the one inside
    // it.
    EXPECT_EQ(Win32TestGetScreenPixel(20, 30), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Win32TestGetScreenPixel(20, 29), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Win32TestGetScreenPixel(150, 8), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Win32TestGetScreenPixel(150, 30), GetSysColor(COLOR_BTNHIGHLIGHT));
    // The edit's client edge is sunken: shadow, then dark shadow.
    EXPECT_EQ(Win32TestGetScreenPixel(20, 86), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Win32TestGetScreenPixel(20, 87), GetSysColor(COLOR_3DDKSHADOW));
    ExpectLooksLike(parent, "win32_controls");
}

}  // namespace
