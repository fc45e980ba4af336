// Modeless dialogs from the resource table: creation of the controls, the messages of the
// dialog procedure, keyboard navigation and the dialog item helpers.
#include "user_fixture.h"

#include <string>

namespace {

struct DialogLog {
    std::vector<LoggedMessage> messages;
    LRESULT customResult = 0;
};

DialogLog* g_dialog = nullptr;

INT_PTR CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!g_dialog)
        return FALSE;
    g_dialog->messages.push_back(LoggedMessage{hwnd, msg, wParam, lParam});
    if (msg == WM_INITDIALOG)
        return TRUE;
    if (msg == WM_USER + 5) {
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, g_dialog->customResult);
        return TRUE;
    }
    return FALSE;
}

class DialogTest : public UserTest {
protected:
    DialogLog dlog;

    void SetUp() override
    {
        UserTest::SetUp();
        g_dialog = &dlog;
        // The template names a control class of the kit.
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "QuelmButton";
        ASSERT_NE(RegisterClassA(&wc), 0);
    }
    void TearDown() override
    {
        g_dialog = nullptr;
        UserTest::TearDown();
    }

    std::vector<UINT> DialogSequence() const
    {
        std::vector<UINT> out;
        for (const LoggedMessage& m : dlog.messages)
            out.push_back(m.msg);
        return out;
    }

    std::string ClassOf(HWND h)
    {
        char buf[64] = {};
        GetClassNameA(h, buf, sizeof buf);
        return buf;
    }

    std::vector<LoggedMessage> Commands(HWND dlg) const
    {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : dlog.messages)
            if (m.msg == WM_COMMAND && m.hwnd == dlg)
                out.push_back(m);
        return out;
    }
};

TEST_F(DialogTest, TemplateCreatesTheDialogAndItsControls)
{
    HWND owner = Top(50, 60, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND dlg = CreateDialogParamA(nullptr, "FINDDLG", owner, RecordingProc, 1234);
    ASSERT_NE(dlg, nullptr);
    char caption[32];
    GetWindowTextA(dlg, caption, sizeof caption);
    EXPECT_STREQ(caption, "Find");
    EXPECT_TRUE(IsWindowVisible(dlg));
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), owner);
    EXPECT_EQ(ClassOf(dlg), "#32770");

    HWND label = GetDlgItem(dlg, -1);
    HWND edit = GetDlgItem(dlg, 1001);
    HWND ok = GetDlgItem(dlg, IDOK);
    HWND custom = GetDlgItem(dlg, 1002);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(ClassOf(label), "STATIC");
    EXPECT_EQ(ClassOf(edit), "EDIT");
    EXPECT_EQ(ClassOf(ok), "BUTTON");
    EXPECT_EQ(ClassOf(custom), "QuelmButton");
    EXPECT_EQ(GetParent(edit), dlg);
    EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_NE(GetWindowLongA(edit, GWL_STYLE) & ES_AUTOHSCROLL, 0);
    // The dialog's three-dimensional look: the edit's thin border became a sunken client edge.
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & WS_BORDER, 0);
    EXPECT_NE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    RECT editClient;
    GetClientRect(edit, &editClient);
    RECT editWindow;
    GetWindowRect(edit, &editWindow);
    EXPECT_EQ(editWindow.right - editWindow.left - editClient.right, 2 * GetSystemMetrics(SM_CXEDGE));
    EXPECT_NE(GetWindowLongA(custom, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
    char text[32];
    GetWindowTextA(label, text, sizeof text);
    EXPECT_STREQ(text, "&Name:");

    // Dialog units follow the dialog's font: the edit is 150 units wide, the button 50.
    RECT re, rb;
    GetWindowRect(edit, &re);
    GetWindowRect(ok, &rb);
    EXPECT_EQ((re.right - re.left) * 50, (rb.right - rb.left) * 150);
    RECT base{0, 0, 4, 8};
    ASSERT_TRUE(MapDialogRect(dlg, &base));
    EXPECT_EQ(re.right - re.left, base.right * 150 / 4);
    // The template places the dialog relative to its owner's client area.
    RECT rd;
    GetWindowRect(dlg, &rd);
    POINT origin{0, 0};
    ClientToScreen(owner, &origin);
    EXPECT_EQ(rd.left, origin.x + base.right * 10 / 4);
    EXPECT_EQ(rd.top, origin.y + base.bottom * 20 / 8);
    RECT client;
    GetClientRect(dlg, &client);
    EXPECT_EQ(client.right, base.right * 200 / 4);
    EXPECT_EQ(client.bottom, base.bottom * 100 / 8);

    // The procedure got the font, then WM_INITDIALOG with the first tab stop and the parameter.
    std::vector<UINT> seq = DialogSequence();
    auto font = std::find(seq.begin(), seq.end(), static_cast<UINT>(WM_SETFONT));
    auto init = std::find(seq.begin(), seq.end(), static_cast<UINT>(WM_INITDIALOG));
    ASSERT_NE(font, seq.end());
    ASSERT_NE(init, seq.end());
    EXPECT_LT(font, init);
    EXPECT_EQ(std::find(seq.begin(), seq.end(), static_cast<UINT>(WM_CREATE)), seq.end());
    const LoggedMessage& initMsg = dlog.messages[static_cast<size_t>(init - seq.begin())];
    EXPECT_EQ(initMsg.wParam, reinterpret_cast<WPARAM>(edit));
    EXPECT_EQ(initMsg.lParam, 1234);
    // The controls share the dialog's font; TRUE from WM_INITDIALOG focused the first control.
    LRESULT dlgFont = SendMessageA(dlg, WM_GETFONT, 0, 0);
    EXPECT_NE(dlgFont, 0);
    EXPECT_EQ(SendMessageA(edit, WM_GETFONT, 0, 0), dlgFont);
    EXPECT_EQ(SendMessageA(ok, WM_GETFONT, 0, 0), dlgFont);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    EXPECT_TRUE(DestroyWindow(dlg));
}

TEST_F(DialogTest, WorksWithoutADialogProcedure)
{
    HWND dlg = CreateDialogA(nullptr, "FINDDLG", nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    EXPECT_NE(GetDlgItem(dlg, 1001), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(dlg, DWLP_DLGPROC), 0);
    // DefDlgProc turns WM_CLOSE into IDCANCEL; the dialog stays until destroyed.
    SendMessageA(dlg, WM_CLOSE, 0, 0);
    Drain();
    EXPECT_TRUE(IsWindow(dlg));
    EXPECT_TRUE(EndDialog(dlg, 7));
    EXPECT_FALSE(IsWindowVisible(dlg));
    EXPECT_TRUE(DestroyWindow(dlg));
    EXPECT_FALSE(EndDialog(dlg, 7));
}

TEST_F(DialogTest, FailuresLeaveNoWindow)
{
    SetLastError(0);
    EXPECT_EQ(CreateDialogParamA(nullptr, "NOSUCHDIALOG", nullptr, RecordingProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(CreateDialogParamA(nullptr, "FINDDLG", reinterpret_cast<HWND>(0x1230), RecordingProc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // A control of a class nobody registered fails the whole dialog.
    ASSERT_TRUE(UnregisterClassA("QuelmButton", nullptr));
    EXPECT_EQ(CreateDialogParamA(nullptr, "FINDDLG", nullptr, RecordingProc, 0), nullptr);
    EXPECT_EQ(FindWindowA("#32770", nullptr), nullptr);
    std::vector<UINT> seq = DialogSequence();
    EXPECT_EQ(std::find(seq.begin(), seq.end(), static_cast<UINT>(WM_INITDIALOG)), seq.end());
}

TEST_F(DialogTest, MessageResultComesFromTheWindowLong)
{
    HWND dlg = CreateDialogParamA(nullptr, "FINDDLG", nullptr, RecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    dlog.customResult = 0x5150;
    EXPECT_EQ(SendMessageA(dlg, WM_USER + 5, 0, 0), 0x5150);
    EXPECT_EQ(SendMessageA(dlg, WM_USER + 6, 0, 0), 0); // unhandled: default processing
    // DM_REPOSITION brings a dialog back onto the screen.
    SetWindowPos(dlg, nullptr, -300, 5000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SendMessageA(dlg, DM_REPOSITION, 0, 0);
    RECT r;
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, GetSystemMetrics(SM_CYSCREEN));
}

// What the default dialog procedure keeps with a dialog: the control that had the focus when it
// went inactive, the default button, the font and the dialog units that follow it.
TEST_F(DialogTest, DefaultProcedureKeepsFocusDefaultButtonAndFont)
{
    HWND dlg = CreateDialogParamA(nullptr, "FINDDLG", nullptr, RecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND edit = GetDlgItem(dlg, 1001);
    HWND ok = GetDlgItem(dlg, IDOK);
    SetFocus(ok);
    SendMessageA(dlg, WM_ACTIVATE, WA_INACTIVE, 0);
    SetFocus(edit);
    SendMessageA(dlg, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(GetFocus(), ok);
    SetFocus(nullptr);
    SendMessageA(dlg, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(GetFocus(), ok);

    // WM_NEXTDLGCTL: a control named, the next tab stop, the previous one; a field's text is selected.
    SetDlgItemTextA(dlg, 1001, "abc");
    SendMessageA(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    EXPECT_EQ(GetFocus(), edit);
    DWORD a = 1, b = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);
    SendMessageA(dlg, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), ok);
    SendMessageA(dlg, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), edit);

    // DM_SETDEFID moves the default look from the old default button to the new one.
    HWND other = CreateWindowExA(0, "BUTTON", "Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 50, 20, dlg,
                                 reinterpret_cast<HMENU>(60), nullptr, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(SendMessageA(dlg, DM_SETDEFID, 60, 0), TRUE);
    EXPECT_EQ(SendMessageA(dlg, DM_GETDEFID, 0, 0), MAKELRESULT(60, DC_HASDEFID));
    EXPECT_EQ(GetWindowLongA(ok, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    EXPECT_EQ(GetWindowLongA(other, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);

    // A font given replaces (and frees) the one the dialog made; the dialog units follow it.
    HFONT made = reinterpret_cast<HFONT>(SendMessageA(dlg, WM_GETFONT, 0, 0));
    ASSERT_NE(made, nullptr);
    RECT before{0, 0, 4, 8};
    MapDialogRect(dlg, &before);
    HFONT big = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(big, nullptr);
    SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(big), FALSE);
    EXPECT_EQ(SendMessageA(dlg, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
    EXPECT_EQ(GetObjectType(made), 0u);
    RECT after{0, 0, 4, 8};
    MapDialogRect(dlg, &after);
    EXPECT_GT(after.right, before.right);
    EXPECT_GT(after.bottom, before.bottom);
    EXPECT_TRUE(DestroyWindow(dlg));
    // The font given stays its giver's.
    EXPECT_NE(GetObjectType(big), 0u);
    DeleteObject(big);
}

// A window of a class of its own that passes its messages to DefDlgProcA, not made from a
// template, has no dialog state: what needs none still works, the rest answers nothing.
TEST_F(DialogTest, DefaultProcedureOfAWindowNotMadeAsADialog)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefDlgProcA;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "OwnDialog";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND own = CreateWindowExA(0, "OwnDialog", "own", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr,
                               nullptr);
    ASSERT_NE(own, nullptr);
    HWND button = CreateWindowExA(0, "BUTTON", "B", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 50, 20,
                                  own, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(SendMessageA(own, WM_GETFONT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(own, DM_GETDEFID, 0, 0), 0);
    EXPECT_EQ(SendMessageA(own, DM_SETDEFID, 7, 0), FALSE);
    EXPECT_EQ(GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    RECT r{0, 0, 4, 8};
    EXPECT_FALSE(MapDialogRect(own, &r));
    SetFocus(nullptr);
    SendMessageA(own, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(GetFocus(), button);
    SetFocus(nullptr);
    EXPECT_EQ(SendMessageA(own, WM_ACTIVATE, WA_ACTIVE, 0), 0);
    // The default activation focuses the window, which hands the focus on to its first tab stop.
    EXPECT_EQ(GetFocus(), button);
    HDC dc = GetDC(own);
    EXPECT_EQ(SendMessageA(own, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(own, dc);
    EXPECT_EQ(Win32TestGetScreenPixel(60, 40), GetSysColor(COLOR_BTNFACE));
    EXPECT_TRUE(DestroyWindow(own));
}

TEST_F(DialogTest, KeyboardNavigation)
{
    HWND dlg = CreateDialogParamA(nullptr, "FINDDLG", nullptr, RecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND edit = GetDlgItem(dlg, 1001);
    HWND ok = GetDlgItem(dlg, IDOK);
    SetActiveWindow(dlg);
    SetFocus(edit);
    auto pump = [&] {
        MSG m;
        int n = 0;
        while (n++ < 100 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            if (!IsDialogMessageA(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
    };
    // Enter in a single-line field is the default button's.
    dlog.messages.clear();
    Win32TestKeyPress(VK_RETURN);
    pump();
    auto cmds = Commands(dlg);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(LOWORD(cmds[0].wParam), IDOK);
    EXPECT_EQ(HIWORD(cmds[0].wParam), BN_CLICKED);
    EXPECT_EQ(cmds[0].lParam, reinterpret_cast<LPARAM>(ok));
    EXPECT_EQ(GetWindowTextLengthA(edit), 0); // the Enter did not reach the field

    dlog.messages.clear();
    Win32TestKeyPress(VK_ESCAPE);
    pump();
    cmds = Commands(dlg);
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(LOWORD(cmds[0].wParam), IDCANCEL);

    // Tab goes round the tab stops in template order; shift-tab back.
    HWND custom = GetDlgItem(dlg, 1002);
    ShowWindow(custom, SW_SHOW);
    Win32TestKeyPress(VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), ok);
    Win32TestKeyPress(VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), custom);
    Win32TestKeyPress(VK_TAB);
    pump();
    EXPECT_EQ(GetFocus(), edit);
    Win32TestKeyDown(VK_SHIFT);
    Win32TestKeyPress(VK_TAB);
    Win32TestKeyUp(VK_SHIFT);
    pump();
    EXPECT_EQ(GetFocus(), custom);
    EXPECT_EQ(GetNextDlgTabItem(dlg, ok, FALSE), custom);
    EXPECT_EQ(GetNextDlgTabItem(dlg, ok, TRUE), edit);

    // Characters reach the field through the dialog; a message for another window is not the dialog's.
    SetFocus(edit);
    Win32TestTypeText("abc");
    pump();
    char text[16];
    GetDlgItemTextA(dlg, 1001, text, sizeof text);
    EXPECT_STREQ(text, "abc");
    // A mnemonic of a label focuses the control after it.
    SetFocus(ok);
    Win32TestTypeChar('n');
    pump();
    EXPECT_EQ(GetFocus(), edit);
    GetDlgItemTextA(dlg, 1001, text, sizeof text);
    EXPECT_STREQ(text, "abc"); // the whole text is selected, nothing typed
    DWORD a = 1, b = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 3u);

    HWND other = Top(0, 0, 10, 10);
    MSG foreign{other, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    EXPECT_FALSE(IsDialogMessageA(dlg, &foreign));
}

TEST_F(DialogTest, ItemHelpers)
{
    HWND dlg = CreateDialogParamA(nullptr, "FINDDLG", nullptr, RecordingProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(SetDlgItemTextA(dlg, 1001, "a fairly long text"));
    char small[7];
    EXPECT_EQ(GetDlgItemTextA(dlg, 1001, small, sizeof small), 6u);
    EXPECT_STREQ(small, "a fair");
    EXPECT_FALSE(SetDlgItemTextA(dlg, 4444, "x"));
    EXPECT_EQ(GetDlgItemTextA(dlg, 4444, small, sizeof small), 0u);
    EXPECT_STREQ(small, "");

    struct Case {
        std::string text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    } cases[] = {
        {"42", FALSE, 42, TRUE},
        {" -17 ", TRUE, static_cast<UINT>(-17), TRUE},
        {"-17", FALSE, 0, FALSE},
        {"12x", TRUE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        // The whole text counts, however long.
        {"1" + std::string(70, ' ') + "x", FALSE, 0, FALSE},
        {std::string(70, '0') + "7", FALSE, 7, TRUE},
        {"-" + std::string(70, '0') + "3", TRUE, static_cast<UINT>(-3), TRUE},
        {"5" + std::string(70, ' '), FALSE, 5, TRUE},
    };
    for (const Case& c : cases) {
        SetDlgItemTextA(dlg, 1001, c.text.c_str());
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(dlg, 1001, &ok, c.isSigned), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_TRUE(SetDlgItemInt(dlg, 1001, static_cast<UINT>(-5), TRUE));
    GetDlgItemTextA(dlg, 1001, small, sizeof small);
    EXPECT_STREQ(small, "-5");
    EXPECT_EQ(SendDlgItemMessageA(dlg, 1001, WM_GETTEXTLENGTH, 0, 0), 2);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 4444, WM_GETTEXTLENGTH, 0, 0), 0);

    // Check boxes and radio buttons through the dialog.
    HWND a = CreateWindowExA(0, "BUTTON", "A", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | WS_GROUP, 0, 0, 50, 20,
        dlg, reinterpret_cast<HMENU>(50), nullptr, nullptr);
    HWND b = CreateWindowExA(0, "BUTTON", "B", WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 20, 50, 20, dlg,
        reinterpret_cast<HMENU>(51), nullptr, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(CheckRadioButton(dlg, 50, 51, 51));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 51), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 50), static_cast<UINT>(BST_UNCHECKED));
    EXPECT_TRUE(CheckDlgButton(dlg, 50, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 50), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(CheckDlgButton(dlg, 4444, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dlg, 4444), 0u);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, a, FALSE), b);
    EXPECT_EQ(GetNextDlgGroupItem(dlg, b, FALSE), a);
}

}  // namespace
