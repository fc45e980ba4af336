// Container commands, keyboard and mouse input, driven by direct calls and by input
// injected through the platform layer.
#include <win32/testing.h>

#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmWindowProc.h"

namespace {

// One log shared by all the logging classes below, so a test can check the order of calls across
// objects. SetUp empties it, and tests clear it again where their own preparation may have written
// to it.
std::vector<std::string> g_log;

// A windowless child that logs what reaches it.
class Child : public QuelmObject {
public:
    Child(QuelmContainer* parent, QuelmSessionMgr* manager, const char* name)
        : QuelmObject(267, parent, nullptr, manager), name(name)
    {
        // Here name is the constructor's parameter, a plain C string, and not the std::string
        // member of the same name.
        SetTitle(const_cast<char*>(name));
    }
    // Neither this nor Open calls the base class, so a test sees the request without a title
    // editor or an object really opening.
    void EditTitle() override { g_log.push_back("edit " + name); }
    void Open(int method, int, int, int, RECT*) override { g_log.push_back("open " + name + " " + std::to_string(method)); }
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Just these four messages are logged, before the base class handles them, so the normal
        // behaviour still follows.
        if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
            g_log.push_back(name + " got " + std::to_string(message));
        return QuelmObject::MessageProc(window, message, wParam, lParam);
    }
    std::string name;
};

// A container that logs the commands, scroll messages and opens reaching it.
class Box : public QuelmContainer {
public:
    // The destructor writes through deleted, so the flag must outlive the box. It lets a test
    // learn that a menu has deleted itself without touching the dead object. Null means nobody is
    // told.
    Box(QuelmSessionMgr* manager, bool* deleted = nullptr) : QuelmContainer(32, nullptr, nullptr, manager), deleted(deleted) {}
    ~Box() override
    {
        if (deleted)
            *deleted = true;
    }
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The id is recorded before the base class acts on it. Commands sent as
        // QUELM_WM_COMMAND_CARRIER are not recorded here.
        if (message == WM_COMMAND)
            commands.push_back(static_cast<UINT>(LOWORD(wParam)));
        // Horizontal codes get 100 added so that both directions fit in one list in the order they
        // came: SB_LEFT is stored as 100 + SB_LEFT.
        if (message == WM_VSCROLL || message == WM_HSCROLL)
            scrolls.push_back(message == WM_VSCROLL ? static_cast<int>(wParam) : 100 + static_cast<int>(wParam));
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    void Open(int, int, int, int, RECT*) override { g_log.push_back("open container"); }
    bool* deleted;
    std::vector<UINT> commands;
    std::vector<int> scrolls;
};

class ContainerInput : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        g_log.clear();
        // Registered before NewBox creates the first window. CS_DBLCLKS is what makes Windows send
        // double click messages to windows of this class.
        RegisterObjectClass("QuelmContainer", CS_DBLCLKS);
        box = NewBox();
    }
    void TearDown() override
    {
        // The box was built on the session's manager, so it has to go before the base class takes
        // the session down. Its children are not deleted separately.
        delete box;
        KitSessionTest::TearDown();
    }
    unsigned ExtraManagers() const override { return kPreferences; }
    // The fixture deletes only the one kept in box. A test that makes another must delete it,
    // unless it is a menu that has closed itself.
    Box* NewBox(bool* deleted = nullptr)
    {
        Box* made = new Box(manager, deleted);
        made->nSetWindowType(5);
        RECT area{0, 0, 300, 200};
        made->rcSetImageArea(&area);
        made->CreateObjectWindow(nullptr, WS_POPUP | WS_VISIBLE, nullptr);
        return made;
    }
    // Children in a column, 20 pixels apart, with an image at the left and a title beside it.
    std::vector<Child*> Kids(std::initializer_list<const char*> names, Box* into = nullptr)
    {
        std::vector<Child*> made;
        Box* parent = into ? into : box;
        int row = 0;
        for (const char* name : names) {
            Child* child = new Child(parent, manager, name);
            // Row 1 covers y = 20 to 36, so a point at row * 20 + 8 is in the middle of a row,
            // with x = 8 on the image and x = 40 on the title. Rows count from 0 in each call, so
            // a second call for the same parent would lay its children over the first ones.
            RECT image{0, row * 20, 16, row * 20 + 16};
            RECT title{20, row * 20, 100, row * 20 + 16};
            child->rcSetImageArea(&image);
            child->rcSetTitleArea(&title);
            made.push_back(child);
            ++row;
        }
        return made;
    }
    LRESULT Command(UINT id, LPARAM argument = 0, UINT message = WM_COMMAND)
    {
        // Calls the handler directly, not through the message queue, so its effects can be checked
        // on return. The id fills wParam alone, leaving the high word 0.
        return box->MessageProc(box->hwndGetObject(), message, id, argument);
    }
    QuelmObject* Focused() { return containers->GetFocusedObject(); }
    static bool Selected(QuelmObject* o) { return (o->nGetState() & QUELM_STATE_SELECTED) != 0; }
    int Count()
    {
        // Walks the sibling links instead of asking for a stored count, so a child lost while the
        // list is relinked shows up.
        int n = 0;
        for (QuelmObject* c = box->pGetFirstChild(); c; c = c->pGetNextSibling())
            ++n;
        return n;
    }
    // Injected mouse input takes screen coordinates. This converts from the window of box, so
    // points in another container need their own conversion.
    POINT Screen(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(box->hwndGetObject(), &p);
        return p;
    }
    void Key(int vk)
    {
        // Injected keys go to the window with the focus, and nothing reaches the box until the
        // queue is pumped. A modifier pressed earlier by the test stays down meanwhile.
        SetFocus(box->hwndGetObject());
        Win32TestKeyPress(vk);
        Win32TestPump(1000);
    }
    Box* box = nullptr;
};

// View commands: the settings they write, the first child selected and current, and
// every child kept, also one added after the layout was read.
TEST_F(ContainerInput, ViewCommandsSetTheViewAndKeepEveryChild)
{
    struct Row {
        UINT id;
        int view, icons, text;
        bool selectsFirst;
    };
    // All rows run in order on the same box, so a setting that a command leaves alone carries over
    // from the row before. Moving a row may change the numbers expected after it.
    const Row rows[] = {
        {60036, 2, 2, 1, true}, {60015, 2, 1, 1, true}, {60037, 3, 1, 1, true}, {60017, 3, 1, 2, true},
        {60018, 14, 1, 2, true}, {60019, 16, 1, 2, false}, {60013, 5, 1, 2, false}, {60002, 5, 1, 1, false},
        {60003, 5, 1, 2, false}, {60006, 5, 2, 2, false}, {60007, 5, 1, 2, false}, {60024, 5, 0, 2, false},
    };
    auto kids = Kids({"one", "two"});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        new Child(box, manager, "added");
        // Counted after the new child is in, so the first round expects 3 and each later one a
        // child more.
        const int before = Count();
        // Without this the selection left by the previous row could make the check below pass.
        box->SetStateForAllChildren(0, QUELM_STATE_SELECTED);
        EXPECT_EQ(Command(row.id), 0);
        EXPECT_EQ(box->nGetViewType(), row.view);
        EXPECT_EQ(box->nGetShowIcons(), row.icons);
        EXPECT_EQ(box->nGetShowText(), row.text);
        EXPECT_EQ(Count(), before);
        if (row.selectsFirst) {
            EXPECT_TRUE(Selected(box->pGetFirstChild()));
            EXPECT_EQ(box->pGetCurrentObject(), box->pGetFirstChild());
        }
    }
}

TEST_F(ContainerInput, SortCommandsSetTheSortType)
{
    // Each type differs from the one before it, so a command that did nothing would be noticed.
    const std::pair<UINT, int> rows[] = {{60009, 1}, {60010, 5}, {60011, 4}, {60012, 3}, {60028, 2}};
    Kids({"b", "a"});
    for (auto [id, type] : rows) {
        EXPECT_EQ(Command(id), 0);
        EXPECT_EQ(box->nGetSortType(), type) << id;
    }
}

// Rename of the object menu shows the children without titles, header bar gone, and keeps
// every child, one added after the layout was read too.
TEST_F(ContainerInput, RenameHidesTheTitlesAndKeepsEveryChild)
{
    auto* plain = new QuelmContainer(32, nullptr, nullptr, manager);
    plain->nSetWindowType(5);
    RECT area{0, 0, 300, 200};
    plain->rcSetImageArea(&area);
    plain->CreateObjectWindow(nullptr, WS_POPUP | WS_VISIBLE, nullptr);
    plain->nSetViewType(3);
    plain->nSetShowText(2);
    auto* header = new QuelmContainer(32, nullptr, nullptr, manager);
    header->nSetViewType(19);
    plain->pSetConnectedContainer(header);
    for (const char* title : {"one", "two", "added"}) {
        // A plain QuelmObject keeps the library's own EditTitle, which Child replaces with a log
        // entry.
        auto* child = new QuelmObject(267, plain, nullptr, manager);
        child->SetTitle(const_cast<char*>(title));
    }
    plain->SelectSingleObject(plain->pGetFirstChild()->pGetNextSibling(), 0, 0);
    EXPECT_EQ(plain->MessageProc(plain->hwndGetObject(), WM_COMMAND, 60004, 0), 0);
    EXPECT_EQ(plain->nGetShowText(), 0);
    int children = 0;
    for (QuelmObject* c = plain->pGetFirstChild(); c; c = c->pGetNextSibling())
        ++children;
    EXPECT_EQ(children, 3);
    EXPECT_NE(header->nGetState() & QUELM_STATE_WINDOWHIDDEN, 0u) << "the header bar is hidden";
    // Unlinked before the header is deleted, so plain is not left pointing at a dead object.
    plain->pSetConnectedContainer(nullptr);
    delete header;
    delete plain;
}

TEST_F(ContainerInput, DeleteRemovesNothingAndLeavesNoMarks)
{
    auto kids = Kids({"one", "two", "three"});
    // Multiple selection has to be on first, or the second SelectAnObject could not be relied on
    // to keep the first child selected.
    box->bSetMultipleSelection(1);
    box->SelectAnObject(kids[0]);
    box->SelectAnObject(kids[2]);
    containers->SetFocusedObject(kids[2], 0);
    EXPECT_EQ(Command(60001), 0);
    EXPECT_EQ(Count(), 3);
    // The marks go with the command: none is left to count as dragged later.
    for (Child* kid : kids)
        EXPECT_FALSE(kid->nGetState() & QUELM_STATE_DRAGGED);
    // The selection shrinks to the child that had the focus.
    EXPECT_TRUE(Selected(kids[2]));
    EXPECT_FALSE(Selected(kids[0]));
}

TEST_F(ContainerInput, GrayAndUngrayByControlID)
{
    auto kids = Kids({"one"});
    kids[0]->nSetControlID(7);
    // The argument is the control ID to look for. No child has 8, so nothing changes and the
    // command still returns 0.
    EXPECT_EQ(Command(60044, 8, QUELM_WM_COMMAND_CARRIER), 0);
    EXPECT_FALSE(kids[0]->nGetState() & QUELM_STATE_GRAYED);
    Command(60044, 7, QUELM_WM_COMMAND_CARRIER);
    // Sent twice to show that the command sets the flag and does not toggle it.
    Command(60044, 7, QUELM_WM_COMMAND_CARRIER);
    EXPECT_TRUE(kids[0]->nGetState() & QUELM_STATE_GRAYED);
    Command(60045, 7);
    EXPECT_FALSE(kids[0]->nGetState() & QUELM_STATE_GRAYED);
    EXPECT_EQ(Command(62001, 1234), 0);
    EXPECT_EQ(Command(62002, 0, QUELM_WM_COMMAND_CARRIER), 0);
}

// Two containers that answer for each other: the command stops instead of going round.
TEST_F(ContainerInput, ResponderChainsEnd)
{
    Box* other = NewBox();
    box->pSetResponderObject(other);
    other->pSetResponderObject(box);
    EXPECT_EQ(Command(60026, 0, QUELM_WM_COMMAND_CARRIER), 0);
    // Both links are cut before either box is deleted, so neither keeps a pointer to the other.
    box->pSetResponderObject(nullptr);
    other->pSetResponderObject(nullptr);
    delete other;
}

// A URL posted on to the host keeps its text after the sender's buffer is gone.
TEST_F(ContainerInput, PostedUrlTextOutlivesTheSender)
{
    HWND host = CreateWindowExA(0, "KitContTestWindow", "host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    resources->hwndSetAppWindow(host);
    {
        std::string url = "http://example.org/world.wrl";
        Command(60061, reinterpret_cast<LPARAM>(url.data()), QUELM_WM_COMMAND_CARRIER);
        // Same length, so the bytes are overwritten in place: a message that merely kept the
        // sender's pointer would show a row of x.
        url.assign(url.size(), 'x');
    }
    MSG posted{};
    ASSERT_TRUE(PeekMessageA(&posted, host, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(posted.wParam), 60061);
    EXPECT_STREQ(reinterpret_cast<const char*>(posted.lParam), "http://example.org/world.wrl");
    resources->hwndSetAppWindow(nullptr);
    DestroyWindow(host);
}

// Ctrl with c, x and v, typed on the keyboard, arrive as control characters.
TEST_F(ContainerInput, CtrlLettersSendClipboardCommands)
{
    Kids({"one", "two"});
    const std::pair<int, UINT> rows[] = {{'C', 60039}, {'X', 60038}, {'V', 60027}};
    for (auto [vk, id] : rows) {
        box->commands.clear();
        SetFocus(box->hwndGetObject());
        // The letter is queued between Ctrl down and Ctrl up, so it is translated with Ctrl held:
        // C arrives as character 3, not 99.
        Win32TestKeyDown(VK_CONTROL);
        Win32TestKeyPress(vk);
        Win32TestKeyUp(VK_CONTROL);
        Win32TestPump(1000);
        EXPECT_EQ(box->commands, (std::vector<UINT>{id})) << vk;
    }
    // The letters themselves with Ctrl held, as a host may translate them.
    for (auto [vk, id] : rows) {
        box->commands.clear();
        Win32TestKeyDown(VK_CONTROL);
        // Pumped before the direct call so that the key state already shows Ctrl as down when the
        // handler runs.
        Win32TestPump(1000);
        // Adding 32 turns the key code into the small letter: C is 67 and c is 99.
        box->MessageProc(box->hwndGetObject(), WM_CHAR, static_cast<WPARAM>(vk + 32), 0);
        Win32TestKeyUp(VK_CONTROL);
        Win32TestPump(1000);
        EXPECT_EQ(box->commands, (std::vector<UINT>{id})) << vk;
    }
    box->commands.clear();
    // Without Ctrl the same letter is ordinary typing and must send no command.
    box->MessageProc(box->hwndGetObject(), WM_CHAR, 'c', 0);
    EXPECT_TRUE(box->commands.empty());
}

TEST_F(ContainerInput, TreeArrowsMoveBySibling)
{
    auto kids = Kids({"one", "two", "three"});
    box->nSetViewType(14);
    containers->SetFocusedObject(kids[0], 0);
    // Each step starts where the last one ended. Up on the first child and Down on the last leave
    // the focus where it is; Left and Right move like Up and Down.
    const std::pair<int, int> steps[] = {{VK_UP, 0}, {VK_RIGHT, 1}, {VK_DOWN, 2}, {VK_DOWN, 2}, {VK_LEFT, 1}};
    for (auto [vk, expected] : steps) {
        Key(vk);
        EXPECT_EQ(Focused(), kids[expected]) << vk;
        EXPECT_TRUE(Selected(kids[expected]));
        EXPECT_EQ(box->pGetCurrentObject(), kids[expected]);
    }
    // The system key form moves as the plain one.
    box->MessageProc(box->hwndGetObject(), WM_SYSKEYDOWN, VK_UP, 0);
    EXPECT_EQ(Focused(), kids[0]);
}

TEST_F(ContainerInput, IconViewArrowsAndTab)
{
    // Two columns of icons 60 pixels apart, with groups for Tab.
    auto kids = Kids({"a", "b", "c", "d"});
    // Here b is below a, c is to the right of a, and d lies far off, starting at the right edge of
    // the 300 pixel window.
    RECT places[] = {{0, 0, 32, 32}, {0, 60, 32, 92}, {60, 0, 92, 32}, {300, 60, 332, 92}};
    const int groups[] = {3, 4, 4, 5};
    for (int i = 0; i < 4; ++i) {
        kids[i]->rcSetImageArea(&places[i]);
        kids[i]->nSetGroupID(groups[i]);
    }
    box->nSetViewType(2);
    struct Step {
        int from, vk, to;
    };
    // Down from b finds nothing below it and stays. Tab goes by group: from a in group 3 to c in
    // group 4, while d in group 5, the highest, has nowhere to go.
    const Step steps[] = {{0, VK_DOWN, 1}, {1, VK_UP, 0}, {0, VK_RIGHT, 2}, {2, VK_LEFT, 0},
                          {1, VK_DOWN, 1}, {0, VK_TAB, 2}, {3, VK_TAB, 3}};
    for (const Step& step : steps) {
        // The focus is set afresh for each step, so the steps do not depend on one another.
        containers->SetFocusedObject(kids[step.from], 0);
        Key(step.vk);
        EXPECT_EQ(Focused(), kids[step.to]) << step.from << " " << step.vk;
        EXPECT_TRUE(Selected(kids[step.to]));
    }
}

TEST_F(ContainerInput, TypeAheadFindsByInitial)
{
    auto kids = Kids({"apple", "Banana", "berry"});
    box->SelectSingleObject(kids[0], 0, 0);
    struct Step {
        int from;
        char ch;
        int to;
    };
    // The search begins after the focused child and wraps round, so b from Banana finds berry and
    // a from berry finds apple. A small letter matches either case, a capital only a capital: B
    // from Banana passes berry by and comes back to Banana.
    const Step steps[] = {{0, 'b', 1}, {1, 'b', 2}, {0, 'B', 1}, {1, 'B', 1}, {2, 'a', 0}};
    for (const Step& step : steps) {
        containers->SetFocusedObject(kids[step.from], 0);
        EXPECT_EQ(box->MessageProc(box->hwndGetObject(), WM_CHAR, static_cast<WPARAM>(step.ch), 0), 0);
        EXPECT_EQ(Focused(), kids[step.to]) << step.from << " " << step.ch;
        EXPECT_TRUE(Selected(kids[step.to]));
    }
}

TEST_F(ContainerInput, TypeAheadWithOneChildSelectsNothing)
{
    auto kids = Kids({"apple"});
    EXPECT_EQ(box->MessageProc(box->hwndGetObject(), WM_CHAR, 'a', 0), 0);
    // The title does match the letter, but a lone child is left unselected.
    EXPECT_FALSE(Selected(kids[0]));
}

TEST_F(ContainerInput, ExtendedSelectionModeMovesWithoutSelecting)
{
    auto kids = Kids({"one", "two", "three"});
    box->nSetViewType(3);
    box->bSetMultipleSelection(1);
    box->SelectSingleObject(kids[0], 0, 0);
    containers->SetFocusedObject(kids[0], 0);
    Win32TestKeyDown(VK_SHIFT);
    Key(VK_F8);
    Win32TestKeyUp(VK_SHIFT);
    Win32TestPump(1000);
    // The mode is kept by the container manager, not by the box, so it is switched off again at
    // the end with the same keys.
    EXPECT_EQ(containers->nGetKeyboardExtendedSelectionMode(), 1);
    Key(VK_DOWN);
    EXPECT_EQ(Focused(), kids[1]);
    // In this mode an arrow moves the focus alone; Space then adds the focused child and keeps the
    // others selected.
    EXPECT_FALSE(Selected(kids[1]));
    EXPECT_TRUE(Selected(kids[0]));
    Key(VK_SPACE);
    EXPECT_TRUE(Selected(kids[1]));
    EXPECT_TRUE(Selected(kids[0]));
    Win32TestKeyDown(VK_SHIFT);
    Key(VK_F8);
    Win32TestKeyUp(VK_SHIFT);
    Win32TestPump(1000);
    EXPECT_EQ(containers->nGetKeyboardExtendedSelectionMode(), 0);
}

TEST_F(ContainerInput, HomeAndEndSelectTheEnds)
{
    auto kids = Kids({"one", "two", "three"});
    box->nSetViewType(2);
    // Starting in the middle means both keys have to move the focus.
    containers->SetFocusedObject(kids[1], 0);
    Key(VK_END);
    EXPECT_EQ(Focused(), kids[2]);
    EXPECT_TRUE(Selected(kids[2]));
    Key(VK_HOME);
    EXPECT_EQ(Focused(), kids[0]);
    // End scrolls down only, while Home scrolls to the top and then to the left.
    EXPECT_EQ(box->scrolls, (std::vector<int>{SB_BOTTOM, SB_TOP, 100 + SB_LEFT}));
}

TEST_F(ContainerInput, FocusedControlWithoutWindowGetsTheKeys)
{
    auto kids = Kids({"field"});
    // An edit field without a window of its own.
    Child* field = new Child(box, manager, "edit");
    // The object was built with class 267; this ID makes the container treat it as an edit field.
    field->nSetClassID(0x2001);
    containers->SetFocusedObject(field, 0);
    g_log.clear();
    box->MessageProc(box->hwndGetObject(), WM_KEYDOWN, VK_DOWN, 0);
    box->MessageProc(box->hwndGetObject(), WM_CHAR, 'q', 0);
    // 256 is WM_KEYDOWN and 258 is WM_CHAR. The keys go to the field, so Down does not move the
    // focus and q starts no search by initial.
    EXPECT_EQ(g_log, (std::vector<std::string>{"edit got 256", "edit got 258"}));
    EXPECT_EQ(Focused(), field);
    EXPECT_FALSE(Selected(kids[0]));
}

TEST_F(ContainerInput, EscClosesAMenuUnlessTheButtonIsHeld)
{
    bool deleted = false;
    Box* menu = NewBox(&deleted);
    menu->nSetViewType(9);
    POINT held = Screen(150, 150);
    // The press is injected but not pumped, so the menu sees the button as held without handling a
    // click.
    Win32TestMouseDown(held.x, held.y, VK_LBUTTON);
    menu->MessageProc(menu->hwndGetObject(), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(deleted);
    Win32TestMouseUp(held.x, held.y, VK_LBUTTON);
    // The click itself is dropped: it would close the menu on its own.
    MSG dropped{};
    while (PeekMessageA(&dropped, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    }
    menu->MessageProc(menu->hwndGetObject(), WM_KEYDOWN, VK_ESCAPE, 0);
    // Once this is true menu is a dangling pointer, so only the flag may be read.
    EXPECT_TRUE(deleted);
}

// A click in a menu-like view opens the child under it and closes the menu; a click on
// empty space opens nothing.
TEST_F(ContainerInput, MenuClicksOpenOnlyAChild)
{
    for (bool onChild : {true, false}) {
        bool deleted = false;
        Box* menu = NewBox(&deleted);
        menu->nSetViewType(9);
        Kids({"item"}, menu);
        g_log.clear();
        // (8, 8) is on the item's image, which covers 0 to 16 both ways; (200, 150) is clear of
        // every child.
        POINT p{8, 8};
        if (!onChild)
            p = POINT{200, 150};
        ClientToScreen(menu->hwndGetObject(), &p);
        Win32TestClick(p.x, p.y, VK_LBUTTON);
        Win32TestPump(1000);
        EXPECT_TRUE(deleted) << onChild;
        if (onChild) {
            ASSERT_FALSE(g_log.empty());
            // The child also logs the mouse messages it gets, so only the last entry is compared.
            EXPECT_EQ(g_log.back(), "open item 1");
        }
        for (const std::string& line : g_log)
            EXPECT_NE(line, "open container");
        // A menu that closed has deleted itself, and a second delete would be an error.
        if (!deleted)
            delete menu;
    }
}

// Clicks with Shift and Ctrl in a list view with multiple selection.
TEST_F(ContainerInput, ClicksSelectWithShiftAndCtrl)
{
    auto kids = Kids({"one", "two", "three", "four"});
    box->nSetViewType(3);
    box->bSetMultipleSelection(1);
    // The modifier is released only after the pump, so it is still down when the click is handled.
    // Row 2, for example, is clicked at (40, 48), on its title.
    auto click = [&](int row, int key) {
        if (key)
            Win32TestKeyDown(key);
        const POINT p = Screen(40, row * 20 + 8);
        Win32TestClick(p.x, p.y, VK_LBUTTON);
        Win32TestPump(1000);
        if (key)
            Win32TestKeyUp(key);
        Win32TestPump(1000);
    };
    auto selection = [&] {
        std::string s;
        for (Child* k : kids)
            s += Selected(k) ? '1' : '0';
        return s;
    };
    click(0, 0);
    EXPECT_EQ(selection(), "1000");
    // Shift selects the range from the last plain click, rows 0 to 2. The steps build on each
    // other: Ctrl then adds row 3 and takes row 1 away.
    click(2, VK_SHIFT);
    EXPECT_EQ(selection(), "1110");
    click(3, VK_CONTROL);
    EXPECT_EQ(selection(), "1111");
    click(1, VK_CONTROL);
    EXPECT_EQ(selection(), "1011");
    // A plain click on the background clears the selection.
    click(8, 0);
    // Row 8 means y = 168, below the last child, which ends at 76, but still inside the 200 pixel
    // window.
    EXPECT_EQ(selection(), "0000");
}

// A press on an image and a move of 5 pixels prepares a drag; 6 pixels starts it.
TEST_F(ContainerInput, DragStartsPastFivePixels)
{
    auto kids = Kids({"one"});
    QuelmDragDropMgr* drags = new QuelmDragDropMgr(manager);
    // The session has to know the manager before the press. It is taken out again before being
    // deleted, so that teardown does not meet a dead pointer.
    manager->pSetQuelmDragDropMgr(drags);
    const POINT p = Screen(8, 8);
    Win32TestMouseDown(p.x, p.y, VK_LBUTTON);
    Win32TestPump(1000);
    EXPECT_EQ(drags->pGetDragCandidate(), kids[0]);
    Win32TestMouseMove(p.x + 5, p.y);
    Win32TestPump(1000);
    EXPECT_EQ(drags->pGetDragCandidate(), kids[0]);
    // Distance is measured from the press, not from the last move: this is only 1 pixel further
    // on, but 6 in all. The candidate is cleared once the drag starts.
    Win32TestMouseMove(p.x + 6, p.y);
    Win32TestPump(1000);
    EXPECT_EQ(drags->pGetDragCandidate(), nullptr);
    Win32TestMouseUp(p.x + 6, p.y, VK_LBUTTON);
    Win32TestPump(1000);
    manager->pSetQuelmDragDropMgr(nullptr);
    delete drags;
}

TEST_F(ContainerInput, RightClickSelectsOnPress)
{
    auto kids = Kids({"one", "two"});
    // y = 28 is in row 1, which covers 20 to 36.
    const POINT p = Screen(40, 28);
    Win32TestMouseDown(p.x, p.y, VK_RBUTTON);
    Win32TestPump(1000);
    // Checked while the button is still down, so the release cannot be what selected the child.
    EXPECT_TRUE(Selected(kids[1]));
    EXPECT_FALSE(Selected(kids[0]));
    Win32TestMouseUp(p.x, p.y, VK_RBUTTON);
    Win32TestPump(1000);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace

namespace {

// A container that logs the URLs it is asked to open or retrieve.
class UrlBox : public Box {
public:
    using Box::Box;
    // Neither override calls the base class, so no address is really fetched.
    void OpenURL(char* url) override { g_log.push_back(std::string("open url ") + url); }
    void RetrieveURL(char* url) override { g_log.push_back(std::string("retrieve url ") + url); }
};

TEST_F(ContainerInput, UrlCommandsActOnlyAsWindowCommands)
{
    UrlBox* urls = new UrlBox(manager);
    char url[] = "http://example.org/a.wrl";
    urls->MessageProc(nullptr, WM_COMMAND, 60061, reinterpret_cast<LPARAM>(url));
    urls->MessageProc(nullptr, WM_COMMAND, 60062, reinterpret_cast<LPARAM>(url));
    // Sent as a carrier message the same command adds no third entry, so neither method is called
    // for it.
    urls->MessageProc(nullptr, QUELM_WM_COMMAND_CARRIER, 60062, reinterpret_cast<LPARAM>(url));
    EXPECT_EQ(g_log, (std::vector<std::string>{"retrieve url http://example.org/a.wrl", "open url http://example.org/a.wrl"}));
    delete urls;
}

TEST_F(ContainerInput, NewWorldIsChosenAndItsPropertiesAsked)
{
    HWND host = CreateWindowExA(0, "KitContTestWindow", "host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    resources->hwndSetAppWindow(host);
    EXPECT_EQ(Command(60023), 0);
    QuelmObject* world = box->pGetFirstChild();
    // GTEST_SKIP returns from the test, so the host window has to be cleaned up first.
    if (!world) {
        resources->hwndSetAppWindow(nullptr);
        DestroyWindow(host);
        GTEST_SKIP() << "the URL class is not registered in this session";
    }
    EXPECT_EQ(world->nGetClassID(), 268);
    EXPECT_EQ(containers->GetChosenObject(), world);
    MSG posted{};
    ASSERT_TRUE(PeekMessageA(&posted, host, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(posted.wParam, 60008u);
    // The message carries the object's own address, so the world must still exist when the host
    // handles it. Here it stays with the box until teardown.
    EXPECT_EQ(posted.lParam, reinterpret_cast<LPARAM>(world));
    resources->hwndSetAppWindow(nullptr);
    DestroyWindow(host);
}

}  // namespace
