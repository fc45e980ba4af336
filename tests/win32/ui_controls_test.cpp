// The standard child controls: BUTTON, EDIT and STATIC.
#include "user_fixture.h"

#include <win32/testing_gdi.h>

#include <string>

namespace {

class ControlTest : public UserTest {
protected:
    HWND parent = nullptr;

    void SetUp() override
    {
        UserTest::SetUp();
        parent = Top(100, 100, 400, 300);
    }

    HWND Make(const char* cls, const char* text, DWORD style, int id, int x = 10, int y = 10, int cx = 120,
        int cy = 24)
    {
        return CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, cx, cy, parent,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    // Notifications a control sent its parent: WM_COMMAND with the given code.
    std::vector<LoggedMessage> Notes(HWND ctl, WORD code) const
    {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : Of(WM_COMMAND, parent))
            if (HIWORD(m.wParam) == code && m.lParam == reinterpret_cast<LPARAM>(ctl))
                out.push_back(m);
        return out;
    }

    std::string Text(HWND hwnd)
    {
        char buf[256];
        GetWindowTextA(hwnd, buf, sizeof buf);
        return buf;
    }
};

TEST_F(ControlTest, InjectedClickOnAButtonSendsBnClicked)
{
    HWND button = Make("BUTTON", "&Go", BS_PUSHBUTTON, 42, 10, 10, 80, 24);
    ASSERT_NE(button, nullptr);
    Drain();
    log.clear();
    Win32TestClick(100 + 50, 100 + 22, VK_LBUTTON);
    Drain();
    auto clicked = Notes(button, BN_CLICKED);
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(LOWORD(clicked[0].wParam), 42);
    EXPECT_EQ(GetFocus(), button);
    EXPECT_EQ(GetCapture(), nullptr);

    // Pressed inside and released outside: no click.
    log.clear();
    Win32TestMouseDown(100 + 50, 100 + 22, VK_LBUTTON);
    Drain();
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    Win32TestMouseMove(100 + 300, 100 + 200);
    Win32TestMouseUp(100 + 300, 100 + 200, VK_LBUTTON);
    Drain();
    EXPECT_TRUE(Notes(button, BN_CLICKED).empty());
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);

    // BM_CLICK and the space key click too; a disabled button does not.
    log.clear();
    SendMessageA(button, BM_CLICK, 0, 0);
    Win32TestKeyPress(VK_SPACE);
    Drain();
    EXPECT_EQ(Notes(button, BN_CLICKED).size(), 2u);
    EnableWindow(button, FALSE);
    log.clear();
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_TRUE(Notes(button, BN_CLICKED).empty());
}

TEST_F(ControlTest, CheckBoxesAndRadioButtons)
{
    HWND autoBox = Make("BUTTON", "Auto", BS_AUTOCHECKBOX, 1, 10, 10);
    HWND plainBox = Make("BUTTON", "Plain", BS_CHECKBOX, 2, 10, 40);
    HWND tri = Make("BUTTON", "Three", BS_AUTO3STATE, 3, 10, 70);
    EXPECT_EQ(SendMessageA(autoBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(autoBox, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(autoBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageA(autoBox, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(autoBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // A plain check box leaves its state to the parent, but still notifies.
    log.clear();
    SendMessageA(plainBox, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(plainBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(Notes(plainBox, BN_CLICKED).size(), 1u);
    SendMessageA(plainBox, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(plainBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Only three-state boxes keep the indeterminate state.
    SendMessageA(plainBox, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessageA(plainBox, BM_GETCHECK, 0, 0), BST_CHECKED);
    for (LRESULT expected : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
        SendMessageA(tri, BM_CLICK, 0, 0);
        EXPECT_EQ(SendMessageA(tri, BM_GETCHECK, 0, 0), expected);
    }

    // Auto radio buttons: a click checks one and unchecks the rest of its group only.
    HWND r1 = Make("BUTTON", "R1", BS_AUTORADIOBUTTON | WS_GROUP, 11, 200, 10);
    HWND r2 = Make("BUTTON", "R2", BS_AUTORADIOBUTTON, 12, 200, 40);
    HWND r3 = Make("BUTTON", "R3", BS_AUTORADIOBUTTON, 13, 200, 70);
    HWND other = Make("BUTTON", "Other", BS_AUTORADIOBUTTON | WS_GROUP, 14, 200, 100);
    SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(r1, BM_CLICK, 0, 0);
    SendMessageA(r3, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(r2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(r3, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);

    // Push buttons have no check state.
    HWND push = Make("BUTTON", "P", BS_PUSHBUTTON, 20, 10, 200);
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageA(push, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
}

TEST_F(ControlTest, ButtonsPaintWithTheParentsColours)
{
    HWND push = Make("BUTTON", "OK", BS_PUSHBUTTON, 1, 10, 10, 80, 24);
    HWND box = Make("BUTTON", "Box", BS_AUTOCHECKBOX, 2, 10, 50, 80, 24);
    HWND group = Make("BUTTON", "Group", BS_GROUPBOX, 3, 150, 10, 100, 100);
    log.clear();
    UpdateWindow(parent);
    Drain();
    // Push buttons ask for WM_CTLCOLORBTN; check boxes and group boxes for WM_CTLCOLORSTATIC.
    auto btn = Of(WM_CTLCOLORBTN, parent);
    ASSERT_EQ(btn.size(), 1u);
    EXPECT_EQ(btn[0].lParam, reinterpret_cast<LPARAM>(push));
    auto stat = Of(WM_CTLCOLORSTATIC, parent);
    ASSERT_EQ(stat.size(), 2u);
    EXPECT_TRUE(stat[0].lParam == reinterpret_cast<LPARAM>(box) || stat[1].lParam == reinterpret_cast<LPARAM>(box));
    (void)group;
    // The face of the push button is button face.
    EXPECT_EQ(Win32TestGetScreenPixel(100 + 14, 100 + 30), GetSysColor(COLOR_BTNFACE));
    // A group box lets clicks through to its parent.
    log.clear();
    Win32TestClick(100 + 200, 100 + 60, VK_LBUTTON);
    Drain();
    EXPECT_EQ(Of(WM_LBUTTONDOWN, parent).size(), 1u);
}

TEST_F(ControlTest, EditTextAndEnChange)
{
    HWND edit = Make("EDIT", "start", WS_BORDER | ES_AUTOHSCROLL, 5, 10, 10, 200, 24);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(Text(edit), "start");
    EXPECT_EQ(GetWindowTextLengthA(edit), 5);
    log.clear();
    EXPECT_TRUE(SetWindowTextA(edit, "hello world"));
    EXPECT_EQ(Notes(edit, EN_CHANGE).size(), 1u);
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 11);
    char small[6];
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 5);
    EXPECT_STREQ(small, "hello");

    // Typed characters go in at the caret, each with EN_UPDATE and EN_CHANGE.
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 5, 11); // " world"
    DWORD a = 0, b = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 5u);
    EXPECT_EQ(b, 11u);
    log.clear();
    Win32TestTypeText(", you");
    Drain();
    EXPECT_EQ(Text(edit), "hello, you");
    EXPECT_EQ(Notes(edit, EN_CHANGE).size(), 5u);
    EXPECT_EQ(Notes(edit, EN_UPDATE).size(), 5u);
    EXPECT_EQ(SendMessageA(edit, EM_GETMODIFY, 0, 0), TRUE);

    Win32TestKeyPress(VK_BACK);
    Win32TestKeyPress(VK_HOME);
    Win32TestKeyPress(VK_DELETE);
    Drain();
    EXPECT_EQ(Text(edit), "ello, yo");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("all new"));
    EXPECT_EQ(Text(edit), "all new");
    EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), "ello, yo");
}

TEST_F(ControlTest, EditStylesFilterInput)
{
    struct Case {
        DWORD style;
        const char* typed;
        const char* result;
    } cases[] = {
        {ES_NUMBER | ES_AUTOHSCROLL, "a1b2", "12"},
        {ES_UPPERCASE | ES_AUTOHSCROLL, "MiXed", "MIXED"},
        {ES_LOWERCASE | ES_AUTOHSCROLL, "MiXed", "mixed"},
        {ES_READONLY | ES_AUTOHSCROLL, "nothing", ""},
        {ES_AUTOHSCROLL, "one\rtwo", "onetwo"}, // Enter is not text in a single-line field
    };
    int id = 100;
    for (const Case& c : cases) {
        HWND edit = Make("EDIT", "", c.style, id++, 10, 10, 200, 24);
        SetFocus(edit);
        Win32TestTypeText(c.typed);
        Drain();
        EXPECT_EQ(Text(edit), c.result) << c.typed;
        DestroyWindow(edit);
    }

    // A limit cuts what is typed and says so.
    HWND edit = Make("EDIT", "", ES_AUTOHSCROLL, 200, 10, 10, 200, 24);
    SendMessageA(edit, EM_LIMITTEXT, 3, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 3);
    SetFocus(edit);
    log.clear();
    Win32TestTypeText("abcd");
    Drain();
    EXPECT_EQ(Text(edit), "abc");
    EXPECT_EQ(Notes(edit, EN_MAXTEXT).size(), 1u);
    // The limit is the user's: the program may set longer text.
    SetWindowTextA(edit, "longer than three");
    EXPECT_EQ(Text(edit), "longer than three");
    HWND fresh = Make("EDIT", "", ES_AUTOHSCROLL, 202, 10, 90, 200, 24);
    EXPECT_EQ(SendMessageA(fresh, EM_GETLIMITTEXT, 0, 0), 32767);

    // Without ES_AUTOHSCROLL a single-line field takes only what fits.
    HWND narrow = Make("EDIT", "", 0, 201, 10, 50, 30, 24);
    SetFocus(narrow);
    Win32TestTypeText("a long line that cannot fit");
    Drain();
    EXPECT_LT(Text(narrow).size(), 10u);
    EXPECT_FALSE(Text(narrow).empty());
}

TEST_F(ControlTest, MultiLineEdit)
{
    HWND edit = Make("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL, 7, 10, 10, 200, 60);
    SetFocus(edit);
    log.clear();
    Win32TestTypeText("one\rtwo\rthree");
    Drain();
    EXPECT_EQ(Text(edit), "one\r\ntwo\r\nthree");
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), 10);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 10, 0), 5);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 6, 0), 1);
    char line[16] = {};
    *reinterpret_cast<WORD*>(line) = sizeof line;
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(std::string(line, 3), "two");
    // Up moves to the line above at the same column.
    Win32TestKeyPress(VK_UP);
    Drain();
    DWORD a = 0, b = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 8u); // end of "two"
    // WM_SETTEXT on a multi-line field sends no EN_CHANGE (as Win32).
    log.clear();
    SetWindowTextA(edit, "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh");
    EXPECT_TRUE(Notes(edit, EN_CHANGE).empty());
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 8);
    // Its own scroll bar scrolls the lines.
    SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
    int lo = 0, hi = 0;
    GetScrollRange(edit, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 7);
    EXPECT_EQ(GetScrollPos(edit, SB_VERT), 1);

    // Without ES_AUTOHSCROLL long lines wrap.
    HWND wrap = Make("EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL, 8, 10, 100, 80, 100);
    SetWindowTextA(wrap, "many short words that wrap");
    EXPECT_GT(SendMessageA(wrap, EM_GETLINECOUNT, 0, 0), 1);
}

TEST_F(ControlTest, SingleLineEditWithScrollBars)
{
    // The style the kit gives its EDIT controls: one line, both bars, ES_AUTOVSCROLL.
    HWND edit = Make("EDIT", "", WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL, 6, 10, 10, 200, 60);
    ASSERT_NE(edit, nullptr);
    RECT r;
    GetClientRect(edit, &r);
    EXPECT_EQ(r.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(r.bottom, 60 - GetSystemMetrics(SM_CYHSCROLL));
    SetFocus(edit);
    Win32TestTypeText("typed");
    Drain();
    EXPECT_EQ(Text(edit), "typed");
    // The bars stay, disabled, while there is nothing to scroll.
    GetClientRect(edit, &r);
    EXPECT_EQ(r.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
}

TEST_F(ControlTest, EditPaintsWithCtlColorEdit)
{
    HWND edit = Make("EDIT", "text", ES_AUTOHSCROLL, 3, 10, 10, 200, 24);
    HWND ro = Make("EDIT", "text", ES_AUTOHSCROLL | ES_READONLY, 4, 10, 50, 200, 24);
    log.clear();
    UpdateWindow(parent);
    Drain();
    auto edits = Of(WM_CTLCOLOREDIT, parent);
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].lParam, reinterpret_cast<LPARAM>(edit));
    auto statics = Of(WM_CTLCOLORSTATIC, parent);
    ASSERT_EQ(statics.size(), 1u);
    EXPECT_EQ(statics[0].lParam, reinterpret_cast<LPARAM>(ro));
    EXPECT_EQ(Win32TestGetScreenPixel(100 + 205, 100 + 30), GetSysColor(COLOR_WINDOW));
}

TEST_F(ControlTest, StaticTextAndClicks)
{
    HWND label = Make("STATIC", "Name:", SS_LEFT, 9, 10, 10, 100, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Text(label), "Name:");
    SetWindowTextA(label, "Other");
    EXPECT_EQ(Text(label), "Other");
    log.clear();
    UpdateWindow(parent);
    Drain();
    EXPECT_EQ(Of(WM_CTLCOLORSTATIC, parent).size(), 1u);
    // Clicks pass through a plain static; SS_NOTIFY makes it answer with STN_CLICKED.
    log.clear();
    Win32TestClick(100 + 20, 100 + 15, VK_LBUTTON);
    Drain();
    EXPECT_EQ(Of(WM_LBUTTONDOWN, parent).size(), 1u);
    HWND notify = Make("STATIC", "Click", SS_NOTIFY, 10, 10, 50, 100, 20);
    log.clear();
    Win32TestClick(100 + 20, 100 + 55, VK_LBUTTON);
    Drain();
    EXPECT_TRUE(Of(WM_LBUTTONDOWN, parent).empty());
    EXPECT_EQ(Notes(notify, STN_CLICKED).size(), 1u);
}

// A control that its parent destroys while answering one of its notifications finishes the
// message it was in without touching its freed state, and sends nothing more.
TEST_F(ControlTest, ControlsDestroyedFromTheirOwnNotificationsStaySafe)
{
    struct Case {
        const char* name;
        const char* cls;
        DWORD style;
        WORD code;  // the notification whose answer destroys the control
        WORD never; // what the message would have sent next, had the control lived
        enum { Click, Key, PressThenLeave } input; // Key: the space key, or typing in a field
    } cases[] = {
        {"push button clicked", "BUTTON", BS_PUSHBUTTON, BN_CLICKED, 0, Case::Click},
        {"check box by the space key", "BUTTON", BS_AUTOCHECKBOX, BN_CLICKED, 0, Case::Key},
        {"notifying button pressed", "BUTTON", BS_PUSHBUTTON | BS_NOTIFY, BN_HILITE, BN_CLICKED, Case::Click},
        {"pressed button losing the focus", "BUTTON", BS_PUSHBUTTON | BS_NOTIFY, BN_UNHILITE, BN_KILLFOCUS,
            Case::PressThenLeave},
        {"edit about to change", "EDIT", ES_AUTOHSCROLL, EN_UPDATE, EN_CHANGE, Case::Key},
        {"edit changed", "EDIT", ES_AUTOHSCROLL, EN_CHANGE, 0, Case::Key},
        {"static clicked", "STATIC", SS_NOTIFY, STN_CLICKED, STN_DBLCLK, Case::Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND ctl = Make(c.cls, "x", c.style, 7, 10, 10, 80, 24);
        ASSERT_NE(ctl, nullptr);
        Drain();
        handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT*) {
            if (msg == WM_COMMAND && HIWORD(wParam) == c.code && reinterpret_cast<HWND>(lParam) == ctl)
                DestroyWindow(ctl);
            return false;
        };
        log.clear();
        if (c.input == Case::Key) {
            SetFocus(ctl);
            if (std::string(c.cls) == "EDIT")
                Win32TestTypeText("a");
            else
                Win32TestKeyPress(VK_SPACE);
        } else if (c.input == Case::PressThenLeave) {
            Win32TestMouseDown(100 + 30, 100 + 20, VK_LBUTTON);
            Drain();
            SetFocus(parent);
            Win32TestMouseUp(100 + 30, 100 + 20, VK_LBUTTON);
        } else {
            Win32TestClick(100 + 30, 100 + 20, VK_LBUTTON);
        }
        Drain();
        handler = nullptr;
        EXPECT_FALSE(IsWindow(ctl));
        // The notification went out once, and what the message had still to send did not.
        int sent = 0, after = 0;
        for (const LoggedMessage& m : Of(WM_COMMAND, parent))
            if (m.lParam == reinterpret_cast<LPARAM>(ctl)) {
                sent += HIWORD(m.wParam) == c.code;
                after += c.never && HIWORD(m.wParam) == c.never;
            }
        EXPECT_EQ(sent, 1);
        EXPECT_EQ(after, 0);
    }
}

TEST_F(ControlTest, FontsAreKept)
{
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Liberation Sans");
    for (const char* cls : {"BUTTON", "EDIT", "STATIC"}) {
        HWND h = Make(cls, "x", 0, 1);
        EXPECT_EQ(SendMessageA(h, WM_GETFONT, 0, 0), 0) << cls;
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        EXPECT_EQ(SendMessageA(h, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font)) << cls;
        DestroyWindow(h);
    }
    DeleteObject(font);
}

} // namespace

// Disabled button text is grey embossed over a white copy one pixel down and right.
TEST_F(ControlTest, DisabledButtonTextIsEmbossed)
{
    struct Case {
        const char* name;
        DWORD style;
    } cases[] = {{"push", BS_PUSHBUTTON}, {"check box", BS_AUTOCHECKBOX}, {"radio", BS_AUTORADIOBUTTON}};
    int y = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND button = Make("BUTTON", "Disabled", c.style | WS_DISABLED, 1, 10, y, 120, 24);
        UpdateWindow(parent);
        Drain();
        const COLORREF grey = GetSysColor(COLOR_GRAYTEXT), white = GetSysColor(COLOR_BTNHIGHLIGHT);
        int greys = 0, shadows = 0;
        // The text, past the box of a check box or radio button and inside the edges.
        for (int py = 100 + y + 2; py < 100 + y + 22; ++py)
            for (int px = 100 + 10 + 18; px < 100 + 10 + 118; ++px) {
                if (Win32TestGetScreenPixel(px, py) != grey)
                    continue;
                ++greys;
                COLORREF below = Win32TestGetScreenPixel(px + 1, py + 1);
                if (below != grey) {
                    EXPECT_EQ(below, white) << px << "," << py;
                    ++shadows;
                }
            }
        EXPECT_GT(greys, 20);
        EXPECT_GT(shadows, 10);
        DestroyWindow(button);
        y += 30;
    }
}
