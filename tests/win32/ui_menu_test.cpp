// Menus: building and changing them, states, loading from the resource table, and pop-ups
// answered through the test interface.
#include "user_fixture.h"

#include <win32/testing_gdi.h>
#include <win32/testing_ui.h>

#include <string>
#include <vector>

namespace {

// Tests here read the recorded messages in log, both by content and by order, so a test that
// checks order empties log just before the call under test. Otherwise messages from creating the
// window would count too.
class MenuTest : public UserTest {
protected:
    // A pop-up: "&Open" 100, "&Save" 101 (grayed), a separator, "&Recent" with 110 and 111.
    HMENU MakePopup(HMENU* recent = nullptr)
    {
        // The submenu is built first because its handle is needed when the "&Recent" item is
        // appended to the outer menu.
        HMENU sub = CreatePopupMenu();
        AppendMenuA(sub, MF_STRING, 110, "First");
        AppendMenuA(sub, MF_STRING | MF_CHECKED, 111, "Second");
        HMENU m = CreatePopupMenu();
        AppendMenuA(m, MF_STRING, 100, "&Open");
        AppendMenuA(m, MF_STRING | MF_GRAYED, 101, "&Save");
        AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
        // With MF_POPUP the id argument carries the submenu handle, so this item has no command id
        // of its own. From here on the outer menu owns sub, and destroying the outer one destroys
        // both.
        AppendMenuA(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&Recent");
        if (recent)
            *recent = sub;
        return m;
    }

    // Gives log.size() when no message matches, so a caller must check the result against
    // log.size() before indexing with it.
    size_t IndexOf(UINT msg, size_t from = 0) const
    {
        for (size_t i = from; i < log.size(); ++i)
            if (log[i].msg == msg)
                return i;
        return log.size();
    }
};

TEST_F(MenuTest, ScriptedChoiceSendsCommandAfterInitMenu)
{
    HWND owner = Top(0, 0, 200, 100);
    HMENU menu = MakePopup();
    // The choice has to be queued before TrackPopupMenu, because the call takes its answer while
    // it runs and one queued choice serves one call.
    Win32TestQueueMenuChoice(100);
    log.clear();
    EXPECT_TRUE(TrackPopupMenu(menu, TPM_RIGHTBUTTON, 30, 40, 0, owner, nullptr));

    size_t init = IndexOf(WM_INITMENU);
    ASSERT_LT(init, log.size());
    EXPECT_EQ(log[init].wParam, reinterpret_cast<WPARAM>(menu));
    size_t popup = IndexOf(WM_INITMENUPOPUP);
    ASSERT_LT(popup, log.size());
    EXPECT_GT(popup, init);
    EXPECT_EQ(log[popup].wParam, reinterpret_cast<WPARAM>(menu));
    // The command is posted: it arrives through the queue, after the menu has closed.
    EXPECT_TRUE(Of(WM_COMMAND).empty());
    Drain();
    auto commands = Of(WM_COMMAND, owner);
    ASSERT_EQ(commands.size(), 1u);
    // A menu command has the item id in the low word, zero in the high word and a zero lParam; a
    // control's notification would carry its window handle in lParam.
    EXPECT_EQ(LOWORD(commands[0].wParam), 100);
    EXPECT_EQ(HIWORD(commands[0].wParam), 0);
    EXPECT_EQ(commands[0].lParam, 0);
    // Both searches start at the front of the log. If WM_EXITMENULOOP were absent, IndexOf would
    // give log.size() and this comparison would fail, so it also proves that the message came.
    EXPECT_GT(IndexOf(WM_COMMAND), IndexOf(WM_EXITMENULOOP));
}

TEST_F(MenuTest, ShownMenuIsLoggedWithTextsStatesAndIds)
{
    HWND owner = Top(0, 0, 200, 100);
    HMENU menu = MakePopup();
    // Nothing is queued, so the menu closes without a choice. The call still succeeds, since
    // without TPM_RETURNCMD its result does not tell whether an item was picked.
    ASSERT_TRUE(TrackPopupMenu(menu, 0, 5, 6, 0, owner, nullptr));
    ASSERT_EQ(Win32TestShownMenuCount(), 1);
    Win32ShownMenu shown{};
    ASSERT_TRUE(Win32TestGetShownMenu(0, &shown));
    EXPECT_EQ(shown.owner, owner);
    EXPECT_EQ(shown.menu, menu);
    EXPECT_EQ(shown.x, 5);
    EXPECT_EQ(shown.y, 6);
    EXPECT_EQ(shown.chosen, 0u); // nobody answered
    // Four items of the outer menu plus two of the submenu: the shown menu is logged as one flat
    // list, with depth telling the levels apart.
    ASSERT_EQ(shown.itemCount, 6);

    // States are compared whole, not masked. MF_STRING is 0, so a plain item must have no bits
    // set, and a pop-up is logged as bare MF_POPUP, without the item count that GetMenuState adds.
    struct Expected {
        const char* text;
        UINT id;
        UINT state;
        int depth;
    } expected[] = {
        {"&Open", 100, MF_STRING, 0},
        {"&Save", 101, MF_GRAYED, 0},
        {"", 0, MF_SEPARATOR, 0},
        {"&Recent", 0xFFFFFFFFu, MF_POPUP, 0},
        {"First", 110, MF_STRING, 1},
        {"Second", 111, MF_CHECKED, 1},
    };
    for (int i = 0; i < 6; ++i) {
        Win32ShownMenuItem item{};
        ASSERT_TRUE(Win32TestGetShownMenuItem(0, i, &item));
        EXPECT_STREQ(item.text, expected[i].text) << i;
        EXPECT_EQ(item.id, expected[i].id) << i;
        EXPECT_EQ(item.state, expected[i].state) << i;
        EXPECT_EQ(item.depth, expected[i].depth) << i;
    }
    Win32ShownMenuItem item{};
    // Indexes start at 0, so item 6 and menu 1 are the first ones past the end.
    EXPECT_FALSE(Win32TestGetShownMenuItem(0, 6, &item));
    EXPECT_FALSE(Win32TestGetShownMenu(1, &shown));
    Drain();
    EXPECT_TRUE(Of(WM_COMMAND).empty());
}

TEST_F(MenuTest, ChoicesThatAUserCouldNotMakeSendNothing)
{
    HWND owner = Top(0, 0, 200, 100);
    HMENU menu = MakePopup();
    // The refused choices must not disturb the call itself: it returns TRUE each time and only the
    // command is missing.
    for (UINT choice : {101u, 999u, 0u}) { // grayed, unknown, dismissed
        Win32TestQueueMenuChoice(choice);
        EXPECT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
    }
    Drain();
    EXPECT_TRUE(Of(WM_COMMAND).empty());
    // Each call adds its own entry in call order, so entry 0 belongs to choice 101, entry 1 to 999
    // and entry 2 to 0.
    for (int i = 0; i < 3; ++i) {
        Win32ShownMenu shown{};
        ASSERT_TRUE(Win32TestGetShownMenu(i, &shown));
        EXPECT_EQ(shown.chosen, 0u);
    }
}

TEST_F(MenuTest, SubmenuChoiceOpensThePopupOnTheWay)
{
    HWND owner = Top(0, 0, 200, 100);
    HMENU recent = nullptr;
    HMENU menu = MakePopup(&recent);
    Win32TestQueueMenuChoice(111);
    log.clear();
    ASSERT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
    auto popups = Of(WM_INITMENUPOPUP);
    // One message for the outer menu and then one for the submenu that holds 111, because a pop-up
    // is announced before an item inside it can be picked.
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[1].wParam, reinterpret_cast<WPARAM>(recent));
    // Separators count as positions: "&Open" is 0, "&Save" 1, the separator 2 and "&Recent" 3.
    EXPECT_EQ(LOWORD(popups[1].lParam), 3); // position of "&Recent"
    Drain();
    ASSERT_EQ(Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(LOWORD(Of(WM_COMMAND)[0].wParam), 111);
}

TEST_F(MenuTest, ReturnCommandAnswersTheIdInsteadOfPosting)
{
    HWND owner = Top(0, 0, 200, 100);
    HMENU menu = MakePopup();
    Win32TestQueueMenuChoice(110);
    // TPM_RETURNCMD turns the BOOL result into the chosen id, so 110 is expected here and not
    // merely TRUE.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 110);
    // The first call used up the queued choice. This one has no answer, and 0 stands for nothing
    // chosen.
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    Drain();
    EXPECT_TRUE(Of(WM_COMMAND).empty());
}

// Carries results out of the answerer, which is passed as a plain function pointer and so cannot
// capture locals; it gets this object through its void* argument.
struct AnswererContext {
    int calls = 0;
    UINT stateSeen = 0;
};

TEST_F(MenuTest, AnswererSeesTheMenuAsTheOwnerPreparedIt)
{
    HWND owner = Top(0, 0, 200, 100);
    HMENU menu = MakePopup();
    // The owner checks and enables items while the menu opens, as the kit does.
    handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
        if (msg != WM_INITMENU)
            return false;
        // For WM_INITMENU wParam is the handle of the menu about to open. Position 0 is "&Open",
        // and 101 below is "&Save", which MakePopup created grayed.
        CheckMenuItem(reinterpret_cast<HMENU>(wParam), 0, MF_BYPOSITION | MF_CHECKED);
        EnableMenuItem(reinterpret_cast<HMENU>(wParam), 101, MF_BYCOMMAND | MF_ENABLED);
        *r = 0;
        return true;
    };
    AnswererContext ctx;
    Win32TestSetMenuAnswerer(
        [](HMENU m, HWND, void* c) -> UINT {
            auto* a = static_cast<AnswererContext*>(c);
            ++a->calls;
            a->stateSeen = GetMenuState(m, 100, MF_BYCOMMAND);
            // This answer only counts because the handler has enabled 101 by now. If the answerer
            // were asked before WM_INITMENU, the choice would be dropped and no command would
            // follow.
            return 101;
        },
        &ctx);
    ASSERT_TRUE(TrackPopupMenu(menu, 0, 0, 0, 0, owner, nullptr));
    EXPECT_EQ(ctx.calls, 1);
    // Exactly MF_CHECKED: the check mark set by the handler is visible to the answerer, and no
    // other bit is set.
    EXPECT_EQ(ctx.stateSeen, static_cast<UINT>(MF_CHECKED));
    Win32ShownMenuItem item{};
    ASSERT_TRUE(Win32TestGetShownMenuItem(0, 1, &item));
    EXPECT_EQ(item.state, 0u); // "&Save" shown enabled
    Drain();
    ASSERT_EQ(Of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(LOWORD(Of(WM_COMMAND)[0].wParam), 101);
}

// CheckMenuItem and EnableMenuItem return the state from before the call. Each expectation
// therefore depends on the calls above it, and reordering them changes the expected values.
TEST_F(MenuTest, CheckAndGreyStates)
{
    HMENU recent = nullptr;
    HMENU menu = MakePopup(&recent);
    // By command the search reaches into pop-ups.
    EXPECT_EQ(CheckMenuItem(menu, 110, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 110, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // Position 1 of the submenu is "Second", the item that MakePopup appended already checked.
    EXPECT_EQ(CheckMenuItem(recent, 1, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(GetMenuState(recent, 111, MF_BYCOMMAND), 0u);
    EXPECT_EQ(CheckMenuItem(menu, 555, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);

    EXPECT_EQ(EnableMenuItem(menu, 101, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    // Position 0 and id 100 name the same item, so the calls below read and change by one route
    // what was set by the other.
    EXPECT_EQ(EnableMenuItem(menu, 0, MF_BYPOSITION | MF_DISABLED), MF_ENABLED);
    EXPECT_EQ(GetMenuState(menu, 100, MF_BYCOMMAND), static_cast<UINT>(MF_DISABLED));
    // Graying replaces MF_DISABLED instead of adding to it: the next line expects MF_GRAYED alone.
    EXPECT_EQ(EnableMenuItem(menu, 100, MF_BYCOMMAND | MF_GRAYED), MF_DISABLED);
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION), static_cast<UINT>(MF_GRAYED));
    // Positions run from 0 to 3 here, so 9 finds no item. The -1 is the same failure value that
    // CheckMenuItem reports as 0xFFFFFFFF.
    EXPECT_EQ(EnableMenuItem(menu, 9, MF_BYPOSITION | MF_GRAYED), -1);

    // A pop-up's state carries its item count in the high byte.
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYPOSITION), static_cast<UINT>((2 << 8) | MF_POPUP));
    EXPECT_EQ(GetMenuState(menu, 2, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(GetMenuState(menu, 77, MF_BYCOMMAND), 0xFFFFFFFFu);

    // Positions 0 to 1 form the group and 1 gets the mark, so 110 must lose any mark while 111
    // gains one. The checks below mask with MF_CHECKED so that other state bits do not matter.
    EXPECT_TRUE(CheckMenuRadioItem(recent, 0, 1, 1, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(recent, 110, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(recent, 111, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));

    // Grayed items cannot be chosen; enabled again they can.
    HWND owner = Top(0, 0, 100, 100);
    // Item 100 is still grayed from the calls above, so this choice is refused and the result is
    // 0.
    Win32TestQueueMenuChoice(100);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    EnableMenuItem(menu, 100, MF_BYCOMMAND | MF_ENABLED);
    Win32TestQueueMenuChoice(100);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 100);
}

TEST_F(MenuTest, InsertRemoveAndDeleteItems)
{
    HMENU recent = nullptr;
    HMENU menu = MakePopup(&recent);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    // Inserting at 0 moves every item down by one, so the separator is now at 3 and the pop-up at
    // 4.
    EXPECT_TRUE(InsertMenuA(menu, 0, MF_BYPOSITION | MF_STRING, 90, "&New"));
    // Item 111 lives in the submenu, so the new item goes there and not into the menu passed in.
    // That is why the count below is 4 + 2 = 6 after three successful inserts.
    EXPECT_TRUE(InsertMenuA(menu, 111, MF_BYCOMMAND | MF_STRING, 112, "Before second"));
    // A position past the end appends, whereas an unknown id, as in the next call, makes the
    // insert fail.
    EXPECT_TRUE(InsertMenuA(menu, 99, MF_BYPOSITION | MF_STRING, 120, "Past the end"));
    EXPECT_FALSE(InsertMenuA(menu, 4242, MF_BYCOMMAND | MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuItemCount(menu), 6);
    EXPECT_EQ(GetMenuItemID(menu, 0), 90u);
    EXPECT_EQ(GetMenuItemID(menu, 5), 120u);
    EXPECT_EQ(GetMenuItemID(menu, 4), 0xFFFFFFFFu); // the pop-up
    EXPECT_EQ(GetMenuItemID(menu, 3), 0u);          // the separator
    EXPECT_EQ(GetSubMenu(menu, 4), recent);
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    // The submenu now reads 110, 112, 111.
    EXPECT_EQ(GetMenuItemID(recent, 1), 112u);

    char buf[8];
    // Eight bytes hold seven characters and the terminator, so "Before second" is cut to "Before "
    // and the result is the number copied, not the full length.
    EXPECT_EQ(GetMenuStringA(menu, 112, buf, sizeof buf, MF_BYCOMMAND), 7);
    EXPECT_STREQ(buf, "Before ");
    EXPECT_EQ(GetMenuStringA(menu, 1, buf, sizeof buf, MF_BYPOSITION), 5);
    EXPECT_STREQ(buf, "&Open");
    EXPECT_EQ(GetMenuStringA(menu, 1, nullptr, 0, MF_BYPOSITION), 5); // the length alone
    EXPECT_EQ(GetMenuStringA(menu, 4242, buf, sizeof buf, MF_BYCOMMAND), 0);
    // A failed lookup still leaves an empty string in the buffer, not the text of the previous
    // call.
    EXPECT_STREQ(buf, "");

    EXPECT_TRUE(ModifyMenuA(menu, 90, MF_BYCOMMAND | MF_STRING, 91, "Re&named"));
    EXPECT_EQ(GetMenuItemID(menu, 0), 91u);

    // RemoveMenu leaves the pop-up alive; DeleteMenu destroys it.
    EXPECT_TRUE(RemoveMenu(menu, 4, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent));
    // The pop-up is attached again at the end, so the last position, count - 1, is the one that
    // DeleteMenu must take together with its submenu.
    EXPECT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(recent), "Again"));
    EXPECT_TRUE(DeleteMenu(menu, GetMenuItemCount(menu) - 1, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(recent));
    // Unlike InsertMenuA, deleting does not accept a position past the end.
    EXPECT_FALSE(DeleteMenu(menu, 40, MF_BYPOSITION));
}

TEST_F(MenuTest, BadHandlesAndCyclesAreRefused)
{
    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub"));
    // A menu cannot contain itself, directly or through a pop-up.
    SetLastError(0);
    // menu already holds sub, so this would close a ring, and a walk down the menus, such as the
    // one that destroys them, would have no end.
    EXPECT_FALSE(AppendMenuA(sub, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "Loop"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), "Self"));

    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(sub)); // destroyed with its owner
    SetLastError(0);
    EXPECT_FALSE(DestroyMenu(menu));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    // The handle is stale from here on, and each function has its own failure value: -1 for the
    // count, 0xFFFFFFFF for an id or a state, null for a submenu.
    EXPECT_EQ(GetMenuItemCount(menu), -1);
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);
    EXPECT_EQ(GetSubMenu(menu, 0), nullptr);
    EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, "x"));
    EXPECT_EQ(GetMenuState(reinterpret_cast<HMENU>(0x1234), 0, MF_BYPOSITION), 0xFFFFFFFFu);

    HMENU live = CreatePopupMenu();
    AppendMenuA(live, MF_STRING, 1, "One");
    SetLastError(0);
    // The menu is valid and only the owner is not, so the error must name the window handle and
    // not the menu handle.
    EXPECT_FALSE(TrackPopupMenu(live, 0, 0, 0, 0, reinterpret_cast<HWND>(0x40), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, Top(0, 0, 10, 10), nullptr));
    // Both calls failed before anything was shown, so neither may leave an entry in the log.
    EXPECT_EQ(Win32TestShownMenuCount(), 0);
}

// A pop-up put into a submenu by command lands there: it must not hold that submenu either.
TEST_F(MenuTest, CyclesThroughTheSubmenuReachedByCommandAreRefused)
{
    struct Case {
        const char* name;
        bool modify;
    };
    for (const Case& c : {Case{"insert", false}, Case{"modify", true}}) {
        SCOPED_TRACE(c.name);
        HMENU root = CreatePopupMenu();
        HMENU inner = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuA(inner, MF_STRING, 5, "Five"));
        ASSERT_TRUE(AppendMenuA(root, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Inner"));
        HMENU outer = CreatePopupMenu();
        // inner now hangs in both root and outer, so outer must not go anywhere inside inner.
        ASSERT_TRUE(AppendMenuA(outer, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), "Holds inner"));
        SetLastError(0);
        // Item 5 is found in inner, so that is the menu that would receive outer, although root is
        // passed. Testing outer against root alone would miss the ring, since outer does not
        // contain root.
        BOOL ok = c.modify ? ModifyMenuA(root, 5, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(outer), "Loop")
                           : InsertMenuA(root, 5, MF_BYCOMMAND | MF_POPUP, reinterpret_cast<UINT_PTR>(outer), "Loop");
        EXPECT_FALSE(ok);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
        // A refused change must leave the target as it was: still one item, still id 5.
        EXPECT_EQ(GetMenuItemCount(inner), 1);
        EXPECT_EQ(GetMenuItemID(inner, 0), 5u);
    }
}

// Destroying a menu takes every pop-up below it, however deeply nested.
TEST_F(MenuTest, DestroyingADeepChainDestroysEveryPopup)
{
    // The chain has depth + 1 menus counting the root, so these cases run from 2 menus to 101.
    for (int depth : {1, 31, 33, 40, 100}) {
        SCOPED_TRACE(depth);
        HMENU root = CreatePopupMenu();
        std::vector<HMENU> chain{root};
        for (int i = 0; i < depth; ++i) {
            HMENU sub = CreatePopupMenu();
            ASSERT_TRUE(AppendMenuA(chain.back(), MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Down"));
            chain.push_back(sub);
        }
        ASSERT_TRUE(DestroyMenu(root));
        // The handles were kept in chain because, once the root is gone, the submenus can no
        // longer be reached through it.
        for (size_t i = 0; i < chain.size(); ++i)
            EXPECT_FALSE(IsMenu(chain[i])) << "level " << i;
    }
}

TEST_F(MenuTest, LoadMenuBuildsTheResourceMenu)
{
    // The name is in lower case here and in upper case in the menu bar test, and both must load:
    // resource names ignore case.
    HMENU bar = LoadMenuA(nullptr, "containermenu");
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    char buf[64];
    GetMenuStringA(bar, 0, buf, sizeof buf, MF_BYPOSITION);
    EXPECT_STREQ(buf, "&File");
    ASSERT_EQ(GetMenuItemCount(file), 4);
    GetMenuStringA(file, 101, buf, sizeof buf, MF_BYCOMMAND);
    EXPECT_STREQ(buf, "&Open...\tCtrl+O");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), static_cast<UINT>(MF_SEPARATOR));
    // Item 102 sits in the "&File" pop-up, but asking the bar by command finds it there.
    EXPECT_EQ(GetMenuState(bar, 102, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
    HMENU recent = GetSubMenu(file, 3);
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(GetMenuItemID(recent, 0), 110u);
    EXPECT_EQ(GetMenuState(recent, 0, MF_BYPOSITION), static_cast<UINT>(MF_CHECKED));
    // The second entry of the bar is a plain command and not a pop-up, so it has a real id.
    EXPECT_EQ(GetMenuItemID(bar, 1), 200u);
    EXPECT_EQ(GetMenuState(bar, 200, MF_BYCOMMAND), static_cast<UINT>(MF_HELP));

    HMENU numbered = LoadMenuA(nullptr, MAKEINTRESOURCEA(300));
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(GetMenuItemID(numbered, 0), 301u);
    // The text "#300" names the same integer resource as MAKEINTRESOURCEA(300).
    EXPECT_NE(LoadMenuA(nullptr, "#300"), nullptr);

    SetLastError(0);
    EXPECT_EQ(LoadMenuA(nullptr, "NOSUCHMENU"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(MenuTest, MenuBarTakesRoomAndOpensOnAPress)
{
    HWND frame = Top(100, 100, 300, 200, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RECT before;
    GetClientRect(frame, &before);
    HMENU bar = LoadMenuA(nullptr, "CONTAINERMENU");
    ASSERT_TRUE(SetMenu(frame, bar));
    EXPECT_EQ(GetMenu(frame), bar);
    RECT after;
    GetClientRect(frame, &after);
    // The bar's row is taken from the client area, whose height shrinks by exactly SM_CYMENU while
    // its origin moves down.
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYMENU));
    EXPECT_TRUE(DrawMenuBar(frame));
    UpdateWindow(frame);
    Drain();
    // The bar is painted in the menu colour, past its items too.
    POINT barPoint{after.right - 4, -GetSystemMetrics(SM_CYMENU) / 2};
    // The bar lies above the client area, hence the negative y. The pixel is read in screen
    // coordinates, so the point must be converted first.
    ClientToScreen(frame, &barPoint);
    EXPECT_EQ(Win32TestGetScreenPixel(barPoint.x, barPoint.y), GetSysColor(COLOR_MENU));

    HWND child = Child(frame, 5, 0, 0, 10, 10);
    SetLastError(0);
    // A child window has a control id, here 5, where a top-level window has its menu, so it cannot
    // take a bar.
    EXPECT_FALSE(SetMenu(child, bar));
    EXPECT_EQ(GetMenu(child), nullptr);

    // A press on "&File" opens its pop-up; the choice comes back as a command.
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    Win32TestQueueMenuChoice(101);
    log.clear();
    // Six pixels in from the left edge and half a row above the client area, which falls on the
    // first item of the bar.
    Win32TestClick(origin.x + 6, origin.y - GetSystemMetrics(SM_CYMENU) / 2, VK_LBUTTON);
    Drain();
    auto init = Of(WM_INITMENU, frame);
    ASSERT_EQ(init.size(), 1u);
    // WM_INITMENU names the whole bar, while WM_INITMENUPOPUP below names the pop-up that opens.
    EXPECT_EQ(init[0].wParam, reinterpret_cast<WPARAM>(bar));
    auto popup = Of(WM_INITMENUPOPUP, frame);
    ASSERT_GE(popup.size(), 1u);
    EXPECT_EQ(popup[0].wParam, reinterpret_cast<WPARAM>(GetSubMenu(bar, 0)));
    auto commands = Of(WM_COMMAND, frame);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 101);

    // Passing null only detaches the bar and returns its row to the client area. The menu stays
    // valid, which lets the same handle be set again below.
    EXPECT_TRUE(SetMenu(frame, nullptr));
    GetClientRect(frame, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_TRUE(IsMenu(bar));

    // A window takes its menu bar with it.
    SetMenu(frame, bar);
    DestroyWindow(frame);
    EXPECT_FALSE(IsMenu(bar));
}

// ---------------------------------------------------------------------------------------

class MessageBoxTest : public UserTest {};

TEST_F(MessageBoxTest, DefaultAnswerIsOkAndTheBoxIsLogged)
{
    HWND owner = Top(0, 0, 100, 100);
    EXPECT_EQ(MessageBoxA(owner, "Disk full", "Saving", MB_OK | MB_ICONSTOP), IDOK);
    // With no queued answer and no answerer the result is IDOK for any box, even one of type
    // MB_YESNO.
    EXPECT_EQ(MessageBoxA(nullptr, "No caption", nullptr, MB_YESNO), IDOK);
    ASSERT_EQ(Win32TestMessageBoxCount(), 2);
    Win32ShownMessageBox box{};
    ASSERT_TRUE(Win32TestGetMessageBox(0, &box));
    EXPECT_EQ(box.owner, owner);
    EXPECT_STREQ(box.text, "Disk full");
    EXPECT_STREQ(box.caption, "Saving");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    EXPECT_EQ(box.result, IDOK);
    ASSERT_TRUE(Win32TestGetMessageBox(1, &box));
    // A null caption is logged as "Error", the title Win32 gives such a box.
    EXPECT_STREQ(box.caption, "Error");
    EXPECT_FALSE(Win32TestGetMessageBox(2, &box));
}

TEST_F(MessageBoxTest, ScriptedAnswersComeFirstThenTheAnswerer)
{
    Win32TestQueueMessageBoxAnswer(IDNO);
    std::string lastText;
    Win32TestSetMessageBoxAnswerer(
        [](HWND, LPCSTR text, LPCSTR, UINT type, void* c) -> int {
            *static_cast<std::string*>(c) = text;
            // MB_TYPEMASK keeps only the button set, so icon or default-button flags in type
            // cannot upset the comparison.
            return (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDCANCEL : IDRETRY;
        },
        &lastText);
    // The queued IDNO is used up here; from the next call on the answerer decides.
    EXPECT_EQ(MessageBoxA(nullptr, "one", "t", MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxA(nullptr, "two", "t", MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "three", "t", MB_RETRYCANCEL), IDRETRY);
    EXPECT_EQ(lastText, "three");
    // An answer the box does not offer fails the call.
    EXPECT_EQ(MessageBoxA(nullptr, "four", "t", MB_OK), 0);
    // The failed fourth call is logged all the same, at index 3, with the 0 that the caller got.
    Win32ShownMessageBox box{};
    ASSERT_TRUE(Win32TestGetMessageBox(3, &box));
    EXPECT_EQ(box.result, 0);
    // The answerer writes to lastText, a local of this test, so it has to be removed before that
    // string goes out of scope.
    Win32TestSetMessageBoxAnswerer(nullptr, nullptr);
}

TEST_F(MessageBoxTest, UnknownOwnerFails)
{
    SetLastError(0);
    EXPECT_EQ(MessageBoxA(reinterpret_cast<HWND>(0x444), "x", "y", MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // An unknown owner fails before the box is shown, so unlike an answer that is not on offer it
    // leaves no entry.
    EXPECT_EQ(Win32TestMessageBoxCount(), 0);
}

}  // namespace
