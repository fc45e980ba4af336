/*
 * Checks how QuelmBalloon lays out, stores and draws its text, and how the two matrix types start
 * out. The balloon tests open a popup window, set an anchor point and then either call
 * LayoutBalloon and read back the rectangles, or call DrawBalloon and read pixels from the window.
 * Expected widths are measured at run time with the session's font 0, so the layout numbers do not
 * depend on which font that is. The picture test saves the window as a PNG and compares it byte
 * for byte with a stored one.
 */
#include <cstring>
#include <fstream>
#include <iterator>

#include "kit/QuelmFontMgr.h"
#include "world3d/Quelm4x4Matrix.h"
#include "world3d/QuelmBalloon.h"
#include "world3d/QuelmUVMatrix.h"
#include "world3d_fixture.h"

class Balloon : public World3DTest {
protected:
    // WS_POPUP gives a window without a frame, so its client area is exactly width by height and
    // the tests can use those numbers as coordinates. The class is registered on each call; once
    // the name exists, a later RegisterClassA fails and CreateWindowExA uses the first
    // registration.
    HWND Window(int width, int height)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProcA(w, m, wp, lp); };
        wc.lpszClassName = "BalloonTestWindow";
        RegisterClassA(&wc);
        HWND window = CreateWindowExA(0, "BalloonTestWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                      nullptr, nullptr, nullptr);
        return window;
    }

    // Measures on the screen's device context with the session's font 0. The former font is
    // selected back before the context is released.
    int TextWidth(const char* text)
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, session->pGetQuelmFontMgr()->hGetFont(0));
        SIZE size{};
        GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return size.cx;
    }
};

TEST_F(Balloon, AShortTextMakesABoxSixteenWiderThanItsTextAndAtLeastNinetySix)
{
    HWND window = Window(600, 400);
    QuelmBalloon balloon(session, window);
    struct Case {
        const char* text;
    } cases[] = {{"a"}, {"A fairly long tip text"}};
    for (const Case& c : cases) {
        balloon.SetAnchor(300, 200);
        balloon.LayoutBalloon(nullptr, c.text);
        RECT box = balloon.rcGetBox();
        // A text 101 pixels wide gives 127 + 16 = 143, checked as 142. One 20 wide gives 46, is
        // raised to 80 and ends as the least box of 96.
        const int expected = std::max(TextWidth(c.text) + 26, 80) + 16;
        // Centred on the anchor, half the width each side: an odd width loses a pixel.
        EXPECT_EQ(box.right - box.left, expected / 2 * 2) << c.text;
        EXPECT_EQ(box.bottom - box.top, 10 + 22);
        // Room above the anchor: the box sits above it.
        EXPECT_EQ(box.bottom, 200 - 25);
        // One less than box.bottom, so the tail starts on the last row that belongs to the box.
        EXPECT_EQ(balloon.ptGetTail().y, 200 - 26);
        RECT text = balloon.rcGetTextRect();
        EXPECT_EQ(text.left, box.left + 8);
        EXPECT_EQ(text.bottom, box.bottom - 8);
    }
}

TEST_F(Balloon, TheBoxKeepsInsideTheWindowNearItsEdges)
{
    HWND window = Window(600, 400);
    QuelmBalloon balloon(session, window);
    balloon.SetAnchor(5, 30);
    balloon.LayoutBalloon(nullptr, "tip");
    RECT box = balloon.rcGetBox();
    // The least box is 96 wide, so centred on x = 5 it would start at -43; it is held 10 inside
    // the window. Above y = 30 there is no room for 32 plus the gap of 25, so the box goes below.
    // The tail stays 20 inside the box: 10 + 20 = 30.
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 30 + 25);
    EXPECT_EQ(balloon.ptGetTail().x, 30);
    balloon.SetAnchor(595, 300);
    balloon.LayoutBalloon(nullptr, "tip");
    box = balloon.rcGetBox();
    EXPECT_EQ(box.right, 590);
    EXPECT_EQ(balloon.ptGetTail().x, 570);
}

TEST_F(Balloon, NarrowWindowsGiveTheLeastBox)
{
    // The widths go down to 0 so that a wrapping width of nothing or less is met too; the box must
    // still be 96 wide with a bounded height.
    for (int width : {100, 20, 5, 0}) {
        HWND window = Window(width, 300);
        QuelmBalloon balloon(session, window);
        balloon.SetAnchor(50, 200);
        balloon.LayoutBalloon(nullptr, "A text much too long for any narrow window");
        RECT box = balloon.rcGetBox();
        EXPECT_EQ(box.right - box.left, 96) << width;
        EXPECT_GT(box.bottom - box.top, 0) << width;
        EXPECT_LT(box.bottom - box.top, 400) << width;
        DestroyWindow(window);
    }
}

TEST_F(Balloon, TheTextIsCopiedAtMostIntoTheCallersBuffer)
{
    QuelmBalloon balloon(session, nullptr);
    char buffer[8];
    // Filled with x so that the terminating zero can only come from the call itself.
    std::memset(buffer, 'x', sizeof buffer);
    balloon.GetBalloonText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "");
    balloon.SetBalloonText("a long balloon text");
    char small[6];
    std::memset(small, 'x', sizeof small);
    balloon.GetBalloonText(small, sizeof small);
    // Six bytes hold five characters and the terminating zero.
    EXPECT_STREQ(small, "a lon");
    balloon.SetBalloonText("");
    EXPECT_EQ(balloon.nGetTextStrIndex(), 0);
}

TEST_F(Balloon, ADrawnBoxIsLightYellowWithABlackBorder)
{
    HWND window = Window(400, 300);
    QuelmBalloon balloon(session, window);
    balloon.SetBalloonText("tip");
    balloon.SetAnchor(200, 150);
    HDC dc = GetDC(window);
    RECT all{0, 0, 400, 300};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    balloon.DrawBalloon(dc);
    RECT box = balloon.rcGetBox();
    // Three pixels in is past the border and still left of the text, which starts 8 in.
    EXPECT_EQ(GetPixel(dc, box.left + 3, (box.top + box.bottom) / 2), RGB(255, 255, 128));
    EXPECT_EQ(GetPixel(dc, box.left, (box.top + box.bottom) / 2), RGB(0, 0, 0));
    // The tail reaches down to the anchor.
    EXPECT_EQ(GetPixel(dc, 200, 150), RGB(0, 0, 0));
    ReleaseDC(window, dc);
}

TEST_F(Balloon, APercentTextIsDrawnAloneAndWithoutItsSignFromThenOn)
{
    HWND window = Window(400, 300);
    QuelmBalloon balloon(session, window);
    balloon.SetBalloonText("%note&");
    balloon.SetAnchor(100, 150);
    HDC dc = GetDC(window);
    RECT all{0, 0, 400, 300};
    // The first pass leaves the text stored as "note", so in the second only the kept flags can
    // still choose the plain style.
    for (int draw = 0; draw < 2; ++draw) {
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        balloon.DrawBalloon(dc);
        EXPECT_EQ(balloon.nGetFlags(), QUELM_BALLOON_PERCENT | QUELM_BALLOON_AMPERSAND);
        char text[32];
        balloon.GetBalloonText(text, sizeof text);
        EXPECT_STREQ(text, "note");
        int green = 0, yellow = 0;
        for (int y = 100; y < 200; ++y) {
            for (int x = 50; x < 250; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                green += c == RGB(0, 255, 0);
                yellow += c == RGB(255, 255, 128);
            }
        }
        EXPECT_GT(green, 0) << draw;
        EXPECT_EQ(yellow, 0) << draw;
    }
    ReleaseDC(window, dc);
}

namespace {

// A file that cannot be opened gives an empty string, so a missing expected picture counts as a
// mismatch.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The balloon as the user sees it, against the expected picture; a mismatch leaves the
// picture drawn beside the expected one.
TEST_F(Balloon, PaintsAsExpected)
{
    // The three anchors cover a box above its anchor, one pushed below because 20 leaves no room
    // above, and a text without a box.
    struct Case {
        const char* name;
        const char* text;
        POINT anchor;
    } cases[] = {
        {"balloon_box", "A door to the garden", {120, 100}},
        {"balloon_below", "Top", {60, 20}},
        {"balloon_textonly", "%Plain text", {20, 60}},
    };
    for (const Case& c : cases) {
        HWND window = Window(240, 120);
        HDC dc = GetDC(window);
        RECT all{0, 0, 240, 120};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        QuelmBalloon balloon(session, window);
        balloon.SetBalloonText(c.text);
        balloon.SetAnchor(c.anchor.x, c.anchor.y);
        balloon.DrawBalloon(dc);
        ReleaseDC(window, dc);
        const std::string expected = std::string(VOK_TEST_DATA) + "/expected/world3d/" + c.name + ".png";
        const std::string actual = std::string(VOK_TEST_DATA) + "/expected/world3d/" + c.name + ".actual.png";
        const std::string drawn = (m_folder / "drawn.png").string();
        ASSERT_TRUE(Win32TestSaveWindowPng(window, drawn.c_str()));
        if (ReadBytes(drawn) != ReadBytes(expected)) {
            std::filesystem::copy_file(drawn, actual, std::filesystem::copy_options::overwrite_existing);
            ADD_FAILURE() << c.name << " differs from " << expected << "; drawn: " << actual;
        }
        DestroyWindow(window);
    }
}

TEST(Matrices, NewMatricesAreTheIdentityAndSetIdentityRestoresIt)
{
    Quelm4x4Matrix m;
    // Multiples of 5 are the diagonal of a 4 by 4 matrix stored in a row: 0, 5, 10 and 15.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i], i % 5 == 0 ? 1.0f : 0.0f);
    // Two elements off the diagonal are changed so that SetIdentity has something to undo.
    m.m[3] = 7;
    m.m[12] = 2;
    EXPECT_EQ(m.Translate(1, 2, 3), 1);
    EXPECT_EQ(m.m[12], 2);
    EXPECT_EQ(m.SetIdentity(), 1);
    EXPECT_EQ(m.m[3], 0);
    EXPECT_EQ(m.m[12], 0);
    QuelmUVMatrix uv;
    EXPECT_EQ(uv.m[0][0], 1);
    EXPECT_EQ(uv.m[2][2], 1);
    EXPECT_EQ(uv.m[2][0], 0);
}
