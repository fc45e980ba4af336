// MDI: the client window, creation, activation, maximising and destruction of children,
// the window menu, and the default frame and child procedures.
#include "user_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class MdiTest : public UserTest {
protected:
    HWND frame = nullptr;
    HWND client = nullptr;
    HMENU windowMenu = nullptr;
    LPARAM createParam = 0;
    std::string createTitle;

    static LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* t = static_cast<MdiTest*>(current);
        t->log.push_back(LoggedMessage{hwnd, msg, wParam, lParam});
        if (msg == WM_CREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            auto* mcs = static_cast<const MDICREATESTRUCTA*>(cs->lpCreateParams);
            t->createParam = mcs ? mcs->lParam : -1;
            t->createTitle = mcs && mcs->szTitle ? mcs->szTitle : "";
        }
        return DefMDIChildProcA(hwnd, msg, wParam, lParam);
    }

    void SetUp() override
    {
        UserTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ChildProc;
        wc.lpszClassName = "MdiChild";
        ASSERT_NE(RegisterClassA(&wc), 0);
        frame = Top(0, 0, 640, 480, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        windowMenu = CreatePopupMenu();
        AppendMenuA(windowMenu, MF_STRING, 500, "&Tile");
        CLIENTCREATESTRUCT ccs{windowMenu, 100};
        client = CreateWindowExA(0, "MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 600, 400,
            frame, reinterpret_cast<HMENU>(1), nullptr, &ccs);
        ASSERT_NE(client, nullptr);
    }

    HWND Create(const char* title, DWORD style = 0, LPARAM param = 0)
    {
        MDICREATESTRUCTA mcs{"MdiChild", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
            style, param};
        return reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    }

    HWND Active(BOOL* maximized = nullptr)
    {
        return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }
};

TEST_F(MdiTest, CreationMakesAnActiveChildOfTheClient)
{
    log.clear();
    HWND a = Create("Alpha", WS_CLIPCHILDREN, 77);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetParent(a), client);
    EXPECT_EQ(GetDlgCtrlID(a), 100);
    EXPECT_TRUE(IsWindowVisible(a));
    EXPECT_NE(GetWindowLongA(a, GWL_EXSTYLE) & WS_EX_MDICHILD, 0);
    EXPECT_EQ(GetWindowLongA(a, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    // The child's creation data is the MDICREATESTRUCTA.
    EXPECT_EQ(createParam, 77);
    EXPECT_EQ(createTitle, "Alpha");
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), a);
    EXPECT_FALSE(maximized);
    EXPECT_EQ(Active(), a); // no flag asked for
    auto act = Of(WM_MDIACTIVATE, a);
    ASSERT_EQ(act.size(), 1u);
    EXPECT_EQ(act[0].wParam, 0u);
    EXPECT_EQ(act[0].lParam, reinterpret_cast<LPARAM>(a));

    // A second child takes the activation: both hear of it, the one losing it first.
    log.clear();
    HWND b = Create("Beta");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetDlgCtrlID(b), 101);
    EXPECT_EQ(Active(), b);
    std::vector<LoggedMessage> acts = Of(WM_MDIACTIVATE);
    ASSERT_EQ(acts.size(), 2u);
    EXPECT_EQ(acts[0].hwnd, a);
    EXPECT_EQ(acts[1].hwnd, b);
    for (const LoggedMessage& m : acts) {
        EXPECT_EQ(m.wParam, reinterpret_cast<WPARAM>(a));
        EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(b));
    }
    // Cascaded default places.
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_GT(rb.left, ra.left);
    EXPECT_GT(rb.top, ra.top);
}

TEST_F(MdiTest, ActivationAndCycling)
{
    HWND a = Create("A"), b = Create("B"), c = Create("C");
    ASSERT_EQ(Active(), c);
    log.clear();
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_EQ(Active(), a);
    auto lost = Of(WM_MDIACTIVATE, c);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].wParam, reinterpret_cast<WPARAM>(c));
    EXPECT_EQ(lost[0].lParam, reinterpret_cast<LPARAM>(a));
    // Activating the active child again says nothing.
    log.clear();
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(Of(WM_MDIACTIVATE).empty());
    // Z-order now a, c, b (each activation raised its child). Onward activates the child just
    // behind the active one and sends the active one to the back; back activates the bottom one.
    ASSERT_EQ(GetWindow(client, GW_CHILD), a);
    SendMessageA(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), c);
    EXPECT_EQ(GetWindow(client, GW_CHILD), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), a);
    SendMessageA(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), b);
    SendMessageA(client, WM_MDINEXT, 0, 1);
    EXPECT_EQ(Active(), c);
    EXPECT_EQ(GetWindow(client, GW_CHILD), c);
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    // Something that is not a child is refused.
    HWND stranger = Top(0, 0, 10, 10);
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(stranger), 0);
    EXPECT_EQ(Active(), a);
    // A press in a child activates it (c's lower part lies clear of the others).
    RECT rc;
    GetWindowRect(c, &rc);
    Win32TestClick(rc.left + 30, rc.bottom - 12, VK_LBUTTON);
    Drain();
    EXPECT_EQ(Active(), c);
}

TEST_F(MdiTest, MaximisedChildrenFillTheClientAndPassTheStateOn)
{
    HWND a = Create("A"), b = Create("B");
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_TRUE(IsZoomed(b));
    BOOL maximized = FALSE;
    EXPECT_EQ(Active(&maximized), b);
    EXPECT_TRUE(maximized);
    // The child's client area is exactly the MDI client's; its frame lies outside.
    RECT cc, bc;
    GetClientRect(client, &cc);
    GetClientRect(b, &bc);
    EXPECT_EQ(bc.right, cc.right);
    EXPECT_EQ(bc.bottom, cc.bottom);
    POINT o{0, 0};
    MapWindowPoints(b, client, &o, 1);
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 0);
    EXPECT_EQ(Of(WM_SIZE, b).back().wParam, static_cast<WPARAM>(SIZE_MAXIMIZED));

    // Another child activated takes the maximised state over.
    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
    EXPECT_TRUE(IsZoomed(a));
    EXPECT_FALSE(IsZoomed(b));
    // New children are born maximised while one is.
    HWND c = Create("C");
    EXPECT_TRUE(IsZoomed(c));
    EXPECT_FALSE(IsZoomed(a));

    SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(c), 0);
    EXPECT_FALSE(IsZoomed(c));
    Active(&maximized);
    EXPECT_FALSE(maximized);
    // The frame's WM_SIZE through DefFrameProc resizes the client, and a maximised child with it.
    SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(c), 0);
    DefFrameProcA(frame, client, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 300));
    GetClientRect(client, &cc);
    EXPECT_EQ(cc.right, 500);
    EXPECT_EQ(cc.bottom, 300);
    GetClientRect(c, &bc);
    EXPECT_EQ(bc.right, 500);
    EXPECT_EQ(bc.bottom, 300);
}

TEST_F(MdiTest, DestroyingChildren)
{
    HWND a = Create("A"), b = Create("B");
    log.clear();
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(Active(), a);
    auto gained = Of(WM_MDIACTIVATE, a);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].lParam, reinterpret_cast<LPARAM>(a));
    // WM_CLOSE through DefMDIChildProc destroys through the client.
    SendMessageA(a, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(a));
    BOOL maximized = TRUE;
    EXPECT_EQ(Active(&maximized), nullptr);
    EXPECT_FALSE(maximized);
    // A child destroyed directly is forgotten too.
    HWND c = Create("C");
    HWND d = Create("D");
    DestroyWindow(d);
    EXPECT_EQ(Active(), c);
    SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(d), 0); // stale: nothing happens
    EXPECT_TRUE(IsWindow(c));
}

// Child IDs stay contiguous from the first one as children go, however they go, so a new child
// never shares an ID with a live one and each window-menu command names its own child.
TEST_F(MdiTest, ChildIdsCloseUpWhenAChildGoes)
{
    struct Case {
        const char* name;
        int victim;
        bool direct; // DestroyWindow instead of WM_MDIDESTROY
    };
    const Case cases[] = {{"first, WM_MDIDESTROY", 0, false}, {"middle, WM_MDIDESTROY", 1, false},
        {"first, DestroyWindow", 0, true}, {"last, DestroyWindow", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const char* titles[] = {"A", "B", "C"};
        std::vector<HWND> kids;
        for (const char* t : titles)
            kids.push_back(Create(t));
        HWND victim = kids[c.victim];
        if (c.direct)
            DestroyWindow(victim);
        else
            SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(victim), 0);
        kids.erase(kids.begin() + c.victim);
        kids.push_back(Create("D"));
        std::vector<int> ids;
        for (HWND k : kids)
            ids.push_back(GetDlgCtrlID(k));
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, (std::vector<int>{100, 101, 102}));
        for (HWND k : kids) {
            char title[8], item[16];
            GetWindowTextA(k, title, sizeof title);
            ASSERT_GT(GetMenuStringA(windowMenu, static_cast<UINT>(GetDlgCtrlID(k)), item, sizeof item, MF_BYCOMMAND), 0);
            EXPECT_EQ(std::string(item).substr(3), title);
            DefFrameProcA(frame, client, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(k)), 0);
            EXPECT_EQ(Active(), k);
        }
        for (HWND k : kids)
            SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(k), 0);
    }
}

TEST_F(MdiTest, WindowMenuListsChildrenAndTheFrameActivatesThem)
{
    HWND a = Create("Alpha");
    Create("Beta");
    ASSERT_EQ(GetMenuItemCount(windowMenu), 4); // "&Tile", separator, two children
    char text[32];
    GetMenuStringA(windowMenu, 100, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 Alpha");
    GetMenuStringA(windowMenu, 101, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&2 Beta");
    EXPECT_EQ(GetMenuState(windowMenu, 101, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(DefFrameProcA(frame, client, WM_COMMAND, 100, 0), 0);
    EXPECT_EQ(Active(), a);
    EXPECT_EQ(GetMenuState(windowMenu, 100, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    SetWindowTextA(a, "Renamed");
    GetMenuStringA(windowMenu, 100, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&1 Renamed");
    // Other commands fall through to default processing.
    EXPECT_EQ(DefFrameProcA(frame, client, WM_COMMAND, 500, 0), 0);
    EXPECT_EQ(DefFrameProcA(frame, nullptr, WM_GETTEXTLENGTH, 0, 0), 3); // "top"
}

TEST_F(MdiTest, TheWindowMenuCanBeSwappedAndTheFrameMenuSet)
{
    Create("Alpha");
    Create("Beta");
    ASSERT_EQ(GetMenuItemCount(windowMenu), 4);
    HMENU bar = CreateMenu();
    HMENU other = CreatePopupMenu();
    AppendMenuA(other, MF_STRING, 600, "&Arrange");
    // The frame gets the bar; the new window menu lists the children, the old one keeps its entries.
    EXPECT_EQ(SendMessageA(client, WM_MDISETMENU, reinterpret_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(other)), 0);
    EXPECT_EQ(GetMenu(frame), bar);
    EXPECT_EQ(GetMenuItemCount(other), 4);
    EXPECT_EQ(GetMenuItemCount(windowMenu), 4);
    char text[32];
    GetMenuStringA(other, 101, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&2 Beta");
    // Neither menu given: the bar stays, the window menu is refreshed in place.
    EXPECT_EQ(SendMessageA(client, WM_MDISETMENU, 0, 0), reinterpret_cast<LRESULT>(bar));
    EXPECT_EQ(GetMenuItemCount(other), 4);
    EXPECT_EQ(SendMessageA(client, WM_MDIREFRESHMENU, 0, 0), reinterpret_cast<LRESULT>(bar));
    EXPECT_EQ(GetMenuItemCount(other), 4);
    SetMenu(frame, nullptr);
    DestroyMenu(bar);
    DestroyMenu(other);
}

TEST_F(MdiTest, MinimisedChildrenLineUpAlongTheBottomAndTheFocusGoesToTheActiveChild)
{
    HWND a = Create("A"), b = Create("B"), c = Create("C");
    ShowWindow(a, SW_MINIMIZE);
    ShowWindow(b, SW_MINIMIZE);
    SendMessageA(client, WM_MDIICONARRANGE, 0, 0);
    RECT cc;
    GetClientRect(client, &cc);
    const int h = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    POINT pa{ra.left, ra.top}, pb{rb.left, rb.top};
    MapWindowPoints(nullptr, client, &pa, 1);
    MapWindowPoints(nullptr, client, &pb, 1);
    EXPECT_EQ(pa.x, 0);
    EXPECT_EQ(pa.y, cc.bottom - h);
    EXPECT_EQ(pb.x, 160);
    EXPECT_EQ(pb.y, cc.bottom - h);

    SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(c), 0);
    SetFocus(frame);
    SetFocus(client);
    EXPECT_EQ(GetFocus(), c);
}

TEST_F(MdiTest, TileAndCascade)
{
    HWND a = Create("A"), b = Create("B");
    EXPECT_TRUE(SendMessageA(client, WM_MDITILE, MDITILE_VERTICAL, 0));
    RECT ra, rb, cc;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    GetClientRect(client, &cc);
    EXPECT_EQ(ra.right - ra.left, cc.right / 2);
    EXPECT_EQ(ra.top, rb.top);
    EXPECT_NE(ra.left, rb.left);
    EXPECT_TRUE(SendMessageA(client, WM_MDITILE, MDITILE_HORIZONTAL, 0));
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_EQ(ra.left, rb.left);
    EXPECT_EQ(ra.bottom - ra.top, cc.bottom / 2);
    EXPECT_TRUE(SendMessageA(client, WM_MDICASCADE, 0, 0));
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    EXPECT_LT(ra.left, rb.left); // the active one ends last, on top
    EXPECT_EQ(GetWindow(client, GW_CHILD), b);
}

TEST_F(MdiTest, DefaultProceduresWithoutAClient)
{
    // A child whose parent is no MDI client gets plain default processing.
    HWND plain = CreateWindowExA(0, "MdiChild", "x", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, nullptr, nullptr,
        nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(DefMDIChildProcA(plain, WM_GETTEXTLENGTH, 0, 0), 1);
    EXPECT_EQ(SendMessageA(client, WM_MDICREATE, 0, 0), 0);
    EXPECT_EQ(DefFrameProcA(frame, reinterpret_cast<HWND>(0x999), WM_SETFOCUS, 0, 0), 0);
}

}  // namespace
