/*
 * Drives a container's selection, focus, scrolling, mnemonic and lookup code directly and reads
 * the outcome back from state flags, selection ends and two logs. One log sits in the children,
 * which note paint and open calls instead of carrying them out; the other sits in the container,
 * which swallows the messages it sends to its own window. The fixture gives every test a fresh
 * container with a real window, and most tests then choose a view type, because the selection
 * rules differ by view. Children made by the helper belong to that container, and their position
 * in the returned list is also their row.
 */
#include <win32/testing.h>

#include <string>
#include <utility>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmWindowProc.h"

namespace {

// A child that logs its paint requests and what opens it.
class Child : public QuelmObject {
public:
    Child(UINT classID, QuelmContainer* parent, QuelmSessionMgr* manager) : QuelmObject(classID, parent, nullptr, manager)
    {
    }
    // Nothing is drawn: only the request number is kept, so a test can compare the exact order,
    // such as 0x40 on selecting and 0x80 on clearing.
    void RequestPaint(UINT request, int, HDC, RECT*) override { requests.push_back(request); }
    void Open(int method, int p2, int, int, RECT*) override { opens.push_back({method, p2}); }
    // Shares the log with Open by putting a fixed 0 in the second place, so a logged {7, 0} says
    // nothing about the other arguments of the call. The result is whatever the test put in
    // openedTo, which stays null by default.
    QuelmContainer* OpenInContainer(int method, int, int, int, RECT*, QuelmContainer*) override
    {
        opens.push_back({method, 0});
        return openedTo;
    }
    QuelmContainer* openedTo = nullptr;
    std::vector<UINT> requests;
    std::vector<std::pair<int, int>> opens;
};

// A container that logs the messages its window is sent.
class Watched : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    // The four logged message kinds end here with 0 and never reach the base handler, so tests see
    // that a scroll or click was asked for but not its effect. Everything else has to pass
    // through, or the window would not work as a normal container window.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 201 || message == WM_VSCROLL || message == WM_LBUTTONDOWN ||
            message == WM_LBUTTONUP) {
            // Parameters are stored raw because their meaning depends on the message: lParam is a
            // child's address for WM_USER + 201 but packed coordinates for the mouse messages.
            sent.push_back({message, wParam, lParam});
            return 0;
        }
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    struct Sent {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    std::vector<Sent> sent;
};

class ContainerSelect : public KitSessionTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the manager that the container's
        // constructor takes.
        KitSessionTest::SetUp();
        // Windows makes windows only of registered classes, so this precedes CreateObjectWindow.
        RegisterObjectClass();
        // Built with new rather than through the factory, so that the logging override is in
        // place; 32 is the same class number NewContainer gives the factory.
        container = new Watched(32, nullptr, nullptr, manager);
        container->nSetWindowType(5);
        RECT area{0, 0, 300, 200};
        container->rcSetImageArea(&area);
        container->CreateObjectWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        window = container->hwndGetObject();
    }
    void TearDown() override
    {
        // The container goes before the base tear-down, which deletes the managers it was built
        // with.
        delete container;
        KitSessionTest::TearDown();
    }
    // Appends children to the container and gives each a title strip 80 wide and 16 high, 20
    // apart: child 3 covers y 60 to 76. Counting restarts with each call, so children from
    // separate calls have overlapping strips.
    std::vector<Child*> Children(int count, UINT classID = 267)
    {
        std::vector<Child*> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(new Child(classID, container, manager));
            RECT title{0, i * 20, 80, i * 20 + 16};
            made.back()->rcSetTitleArea(&title);
        }
        return made;
    }
    // The selection notifications sent so far, as (selected, child) pairs.
    std::vector<std::pair<WPARAM, QuelmObject*>> Notes()
    {
        std::vector<std::pair<WPARAM, QuelmObject*>> notes;
        // Scroll and click entries are passed over and the order of sending is kept, so a test can
        // compare the whole list at once.
        for (const Watched::Sent& s : container->sent) {
            if (s.message == WM_USER + 201)
                notes.push_back({s.wParam, reinterpret_cast<QuelmObject*>(s.lParam)});
        }
        return notes;
    }
    static bool Selected(QuelmObject* o) { return o->nGetState() & QUELM_STATE_SELECTED; }
    Watched* container = nullptr;
    HWND window = nullptr;
};

using NoteList = std::vector<std::pair<WPARAM, QuelmObject*>>;

// In view type 3 a second call on the same child undoes the first, giving the notes 1 then 0. In
// view type 2 the second call leaves the child selected, and no notification is sent at all.
TEST_F(ContainerSelect, SelectAnObjectTogglesInListViewsOnly)
{
    auto kids = Children(2);
    container->nSetViewType(3);
    container->SelectAnObject(kids[0]);
    container->SelectAnObject(kids[0]);
    // A null object must change nothing: a third paint request or note would break the exact lists
    // compared below.
    container->SelectAnObject(nullptr);
    EXPECT_FALSE(Selected(kids[0]));
    EXPECT_EQ(kids[0]->requests, (std::vector<UINT>{0x40, 0x80}));
    EXPECT_EQ(Notes(), (NoteList{{1, kids[0]}, {0, kids[0]}}));

    // Emptied so that the final check on Notes() speaks for view type 2 alone.
    container->sent.clear();
    container->nSetViewType(2);
    container->SelectAnObject(kids[1]);
    container->SelectAnObject(kids[1]);
    EXPECT_TRUE(Selected(kids[1]));
    EXPECT_TRUE(Notes().empty());
}

// The highest selected object is the one with the smallest row index, the lowest the one with the
// largest. An end moves only when the newly selected child lies outside the present range.
TEST_F(ContainerSelect, RowLayoutEndsMoveByRowIndex)
{
    auto kids = Children(10);
    container->nSetViewType(3);
    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    // The ends are planted by hand with group orders of index plus one, 3 for row 2 and 7 for row
    // 6, so a later change to either can be seen.
    container->pSetHighestObjectSelected(kids[2]);
    kids[2]->nSetGroupOrder(3);
    container->pSetLowestObjectSelected(kids[6]);
    kids[6]->nSetGroupOrder(7);

    // Row 4 lies between rows 2 and 6, so both ends stay.
    container->SelectAnObject(kids[4]);
    EXPECT_EQ(container->pGetHighestObjectSelected(), kids[2]);
    EXPECT_EQ(container->pGetLowestObjectSelected(), kids[6]);
    // Row 8 is past row 6 and becomes the lowest end. It receives order 8 + 1 = 9, while the end
    // it replaces falls back to 0; the other end keeps its 3.
    container->SelectAnObject(kids[8]);
    EXPECT_EQ(container->pGetLowestObjectSelected(), kids[8]);
    EXPECT_EQ(kids[8]->nGetGroupOrder(), 9);
    EXPECT_EQ(kids[6]->nGetGroupOrder(), 0);
    EXPECT_EQ(kids[2]->nGetGroupOrder(), 3);
    container->SelectAnObject(kids[0]);
    EXPECT_EQ(container->pGetHighestObjectSelected(), kids[0]);
    EXPECT_EQ(kids[2]->nGetGroupOrder(), 0);
}

// With rows in view type 3 the count walks from the highest to the lowest selected object; in view
// type 2 it takes in all children.
TEST_F(ContainerSelect, CountingSelectedChildrenOfTheRange)
{
    auto kids = Children(5);
    container->nSetViewType(3);
    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    // Child 0 is selected but lies outside the range 2 to 4 set next, which is why the first count
    // is 3 and not 4.
    for (int i : {0, 2, 3, 4})
        kids[i]->SetStateFlagOn(QUELM_STATE_SELECTED);
    container->pSetHighestObjectSelected(kids[2]);
    container->pSetLowestObjectSelected(kids[4]);
    EXPECT_EQ(container->GetTotalChildrenInState(QUELM_STATE_SELECTED), 3);
    // Without a highest end there is no range to walk, so the count is 0 even though four children
    // still carry the flag.
    container->pSetHighestObjectSelected(nullptr);
    EXPECT_EQ(container->GetTotalChildrenInState(QUELM_STATE_SELECTED), 0);
    container->nSetViewType(2);
    EXPECT_EQ(container->GetTotalChildrenInState(QUELM_STATE_SELECTED), 4);
    // One matching bit of the mask is enough: child 1 has only the focus flag, yet it raises the
    // count from 4 to 5.
    kids[1]->SetStateFlagOn(QUELM_STATE_FOCUS);
    EXPECT_EQ(container->GetTotalChildrenInState(QUELM_STATE_SELECTED | QUELM_STATE_FOCUS), 5);
}

// Starts from a selected child, a different focused child and a pending new selection, so that one
// call has to clean up all three.
TEST_F(ContainerSelect, SelectSingleObjectClearsTheOthersAndMovesTheFocus)
{
    auto kids = Children(3);
    container->nSetViewType(3);
    kids[0]->SetStateFlagOn(QUELM_STATE_SELECTED);
    kids[2]->SetStateFlagOn(QUELM_STATE_FOCUS);
    container->SetStateFlagOn(QUELM_STATE_NEWSELECTION);
    container->SelectSingleObject(kids[1], 0, 0);
    EXPECT_FALSE(kids[0]->nGetState() & (QUELM_STATE_SELECTED | QUELM_STATE_FOCUS));
    EXPECT_FALSE(kids[2]->nGetState() & (QUELM_STATE_SELECTED | QUELM_STATE_FOCUS));
    EXPECT_TRUE(Selected(kids[1]));
    EXPECT_EQ(kids[0]->requests, std::vector<UINT>{0x80});
    EXPECT_EQ(kids[2]->requests, std::vector<UINT>{0x80});
    // Clearing is reported before selecting. Child 2 was only focused, so it is repainted with
    // 0x80 but gets no note.
    EXPECT_EQ(Notes(), (NoteList{{0, kids[0]}, {1, kids[1]}}));
    EXPECT_EQ(containers->GetFocusedObject(), kids[1]);
    EXPECT_EQ(container->pGetCurrentObject(), kids[1]);
    for (QuelmObject* end : {container->pGetFirstObjectSelected(), container->pGetLastObjectSelected(),
                             container->pGetHighestObjectSelected(), container->pGetLowestObjectSelected()})
        EXPECT_EQ(end, kids[1]);
    EXPECT_FALSE(container->nGetState() & QUELM_STATE_NEWSELECTION);
    // Null leaves the earlier selection standing, even with both trailing arguments set.
    container->SelectSingleObject(nullptr, 1, 1);
    EXPECT_TRUE(Selected(kids[1]));
}

// The second argument of SelectSingleObject asks for the child to be acted on as well as selected.
// A child that is already selected is not opened again, so the log stays at one entry.
TEST_F(ContainerSelect, ActingOpensAFolderUnlessItWasSelected)
{
    container->nSetViewType(9);
    auto folders = Children(2, 261);
    container->SelectSingleObject(folders[0], 1, 0);
    EXPECT_EQ(folders[0]->opens, (std::vector<std::pair<int, int>>{{13, 9}}));
    container->SelectSingleObject(folders[0], 1, 0);
    EXPECT_EQ(folders[0]->opens.size(), 1u);
    container->SelectSingleObject(folders[1], 0, 0);
    EXPECT_TRUE(folders[1]->opens.empty());
}

// Acting on a child in view type 14 opens it into the connected container, and that container's
// stored scroll values must then reach its window.
TEST_F(ContainerSelect, ActingInATreeOpensIntoTheConnectedViewWithItsScrollBars)
{
    container->nSetViewType(14);
    QuelmContainer* view = NewContainer();
    view->nSetViewType(2);
    // The factory container is given a window by hand, with both scroll bar styles so that there
    // are bars to read back.
    HWND viewWindow = CreateWindowExA(0, "KitContTestWindow", "", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 0,
                                      0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    view->hwndSetObject(viewWindow);
    // These values are stored in the container only. Finding 300, 40, 120 and 12 on the window's
    // bars later shows that the selection call carried them over.
    view->nSetVscrollMax(300);
    view->nSetVscrollPos(40);
    view->nSetHscrollMax(120);
    view->nSetHscrollPos(12);
    container->pSetConnectedContainer(view);
    auto kids = Children(2);
    kids[1]->openedTo = view;
    // Capture is taken first so that its release during the call can be observed.
    SetCapture(window);

    container->SelectSingleObject(kids[1], 1, 0);
    EXPECT_EQ(kids[1]->opens, (std::vector<std::pair<int, int>>{{7, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
    int low = -1, high = -1;
    GetScrollRange(viewWindow, SB_VERT, &low, &high);
    EXPECT_EQ(high, 300);
    EXPECT_EQ(GetScrollPos(viewWindow, SB_VERT), 40);
    GetScrollRange(viewWindow, SB_HORZ, &low, &high);
    EXPECT_EQ(high, 120);
    EXPECT_EQ(GetScrollPos(viewWindow, SB_HORZ), 12);

    // A header bar is no view to open into.
    view->nSetViewType(19);
    container->SelectSingleObject(kids[0], 1, 0);
    EXPECT_TRUE(kids[0]->opens.empty());
    // Links are undone before their targets go: the container forgets the view, and the view drops
    // the handle before the test destroys the window.
    container->pSetConnectedContainer(nullptr);
    view->hwndSetObject(nullptr);
    DestroyWindow(viewWindow);
    delete view;
}

// In view type 18 selecting one object deletes the sibling containers but leaves ordinary children
// alone. After each call the deleted pointers may only be handed to QkIsLiveObject, not used.
TEST_F(ContainerSelect, SelectingInAFolderListNeverDeletesTheSelectedContainer)
{
    container->nSetViewType(18);
    QuelmContainer* shown = NewContainer(container);
    QuelmContainer* other = NewContainer(container);
    QuelmObject* plain = NewChild(container);
    container->SelectSingleObject(shown, 0, 0);
    EXPECT_TRUE(QkIsLiveObject(shown));
    EXPECT_FALSE(QkIsLiveObject(other));
    EXPECT_TRUE(QkIsLiveObject(plain));
    // Now the selected object is no container, so the previously shown one goes too and a single
    // child remains.
    container->SelectSingleObject(plain, 0, 0);
    EXPECT_FALSE(QkIsLiveObject(shown));
    EXPECT_EQ(container->nGetTotalObjects(), 1);
}

// The third argument asks for the selected child to be brought into view. The request goes out as
// a WM_VSCROLL with the target position in the high word.
TEST_F(ContainerSelect, ScrollingTheSelectionIntoView)
{
    auto kids = Children(12);
    // The area starts at 500, below a window only 200 high, so the position asked for is the
    // child's top, 500.
    RECT below{0, 500, 40, 540};
    kids[10]->rcSetImageArea(&below);
    container->SelectSingleObject(kids[10], 0, 1);
    ASSERT_FALSE(container->sent.empty());
    EXPECT_EQ(container->sent.back().message, static_cast<UINT>(WM_VSCROLL));
    EXPECT_EQ(LOWORD(container->sent.back().wParam), SB_THUMBTRACK);
    EXPECT_EQ(HIWORD(container->sent.back().wParam), 500);
    container->sent.clear();
    RECT inside{0, 10, 40, 50};
    kids[1]->rcSetImageArea(&inside);
    container->SelectSingleObject(kids[1], 0, 1);
    EXPECT_TRUE(container->sent.empty());

    // In rows, a child below the visible rows scrolls to the row that shows it last.
    container->SetStyleFlagOn(QUELM_STYLE_ROWS);
    container->nSetCellHeight(20);
    // Counts whole rows that fit. With a client height of 160, for example, 8 rows fit, and
    // showing child 11 last means scrolling to row 11 - 8 = 3.
    const int rows = container->nGetClientHeight() / 20;
    // Guards the set-up: were the window tall enough to show row 11, no scroll would be needed and
    // the next check would mean nothing.
    ASSERT_LT(rows + 1, 12);
    container->SelectSingleObject(kids[11], 0, 1);
    ASSERT_FALSE(container->sent.empty());
    EXPECT_EQ(HIWORD(container->sent.back().wParam), 11 - rows);
    container->sent.clear();
    // The logged scroll never reached the base handler, so the top row has not moved and child 0
    // is still in view.
    container->SelectSingleObject(kids[0], 0, 1);
    EXPECT_TRUE(container->sent.empty());
}

// Extending selects everything from anchor to target. The last argument decides whether selected
// children outside that span are cleared (1) or kept (0).
TEST_F(ContainerSelect, ExtendingARangeFromAnchorToTarget)
{
    container->nSetViewType(3);
    auto kids = Children(5);
    // Named by role: the span runs from a to t with y inside, while x and z lie just outside it.
    Child *x = kids[0], *a = kids[1], *y = kids[2], *t = kids[3], *z = kids[4];
    for (int unselect : {1, 0}) {
        // The first round leaves a, y and t selected, so the flags are wiped to make the second
        // round prove itself.
        for (Child* k : kids)
            k->SetStateFlagOff(QUELM_STATE_SELECTED);
        x->SetStateFlagOn(QUELM_STATE_SELECTED);
        z->SetStateFlagOn(QUELM_STATE_SELECTED);
        container->pSetHighestObjectSelected(x);
        container->pSetLowestObjectSelected(z);
        container->ExtendSelection(a, t, unselect);
        for (Child* k : {a, y, t})
            EXPECT_TRUE(Selected(k)) << "unselect " << unselect;
        EXPECT_EQ(Selected(x), unselect == 0);
        EXPECT_EQ(Selected(z), unselect == 0);
    }

    // The anchor itself is selected alone, and a new selection starts from the anchor.
    container->ExtendSelection(a, a, 1);
    EXPECT_EQ(container->GetTotalChildrenInState(QUELM_STATE_SELECTED), 1);
    // With this flag set the earlier anchor loses its selection, and the ends become exactly y and
    // z.
    container->SetStateFlagOn(QUELM_STATE_NEWSELECTION);
    container->ExtendSelection(y, z, 1);
    EXPECT_FALSE(Selected(a));
    EXPECT_EQ(container->pGetHighestObjectSelected(), y);
    EXPECT_EQ(container->pGetLowestObjectSelected(), z);
    EXPECT_TRUE(Selected(y) && Selected(z));

    // Other views only add the target.
    container->nSetViewType(2);
    // The last argument is 1 here too, yet y and z stay selected: clearing outside the span does
    // not happen in view type 2.
    container->ExtendSelection(y, x, 1);
    EXPECT_TRUE(Selected(x) && Selected(y) && Selected(z));
}

TEST_F(ContainerSelect, CurrentObjectAndSelectionStandIn)
{
    auto kids = Children(3);
    container->pSetCurrentObject(kids[1]);
    // Passing null clears a current object and returns null; passing it again when there is none
    // returns the first child.
    EXPECT_EQ(container->pSetCurrentObject(nullptr), nullptr);
    EXPECT_EQ(container->pSetCurrentObject(nullptr), kids[0]);
    // Unlinking clears the current object; one that has no parent gives way to the first child.
    container->pSetCurrentObject(kids[2]);
    delete kids[2];
    EXPECT_EQ(container->pGetCurrentObject(), nullptr);
    QuelmObject* orphan = NewChild(nullptr);
    container->pSetCurrentObject(orphan);
    EXPECT_EQ(container->pGetCurrentObject(), kids[0]);
    // Having no parent, this object is not freed with the container and has to be deleted here.
    delete orphan;

    container->lSetSelectionSize(9);
    container->pSetCurrentObject(nullptr);
    kids[1]->SetStateFlagOn(QUELM_STATE_SELECTED);
    // With no current object the selected child is not looked for while multiple selection is on,
    // and the stored size of 9 is reset to 0.
    EXPECT_EQ(container->GetSelection(), nullptr);
    EXPECT_EQ(container->lGetSelectionSize(), 0);
    // With multiple selection off the search falls back on the children's flags, and a focused
    // child is preferred to a selected one.
    container->bSetMultipleSelection(0);
    EXPECT_EQ(container->GetSelection(), kids[1]);
    kids[0]->SetStateFlagOn(QUELM_STATE_FOCUS);
    EXPECT_EQ(container->GetSelection(), kids[0]);
}

// Creation order matters: the three unsuitable children come before the button, so each must be
// stepped over. The hidden one has the button's class number 16, which leaves its state flag as
// the reason for skipping it.
TEST_F(ContainerSelect, FocusFirstChildSkipsWhatTakesNoFocus)
{
    auto hidden = Children(1, 16);
    hidden[0]->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    auto program = Children(1, 258);
    auto handler = Children(1, 262);
    auto button = Children(1, 16);
    container->FocusFirstChild();
    EXPECT_TRUE(Selected(button[0]));
    for (Child* skipped : {hidden[0], program[0], handler[0]})
        EXPECT_FALSE(Selected(skipped));
}

// A mnemonic is the character after an ampersand, matched without regard to case. The click is
// sent as button down then up, just inside the title.
TEST_F(ContainerSelect, AcceleratorsClickTheChildOfTheMnemonic)
{
    auto kids = Children(3);
    // The trailing ampersand has no character after it, so this title must match nothing, not even
    // '&' itself.
    kids[0]->SetTitle(const_cast<char*>("Save&"));
    kids[1]->SetTitle(const_cast<char*>("&File"));
    kids[2]->SetTitle(const_cast<char*>("E&xit"));
    container->nSetHscrollPos(3);
    POINT clicked{};
    EXPECT_EQ(container->CheckForAccelerators('f', &clicked), 1);
    const RECT* title = kids[1]->rcGetTitleArea();
    // Child 1's title starts at (0, 20), so the point is x = 0 + 2 - 3 = -1 and y = 20 + 2 = 22,
    // horizontal scrolling being subtracted.
    EXPECT_EQ(clicked.x, title->left + 2 - 3);
    EXPECT_EQ(clicked.y, title->top + 2);
    ASSERT_EQ(container->sent.size(), 2u);
    EXPECT_EQ(container->sent[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(container->sent[1].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(container->sent[0].lParam, MAKELPARAM(clicked.x, clicked.y));
    EXPECT_EQ(container->sent[0].wParam, 0u);
    EXPECT_EQ(container->CheckForAccelerators('X', &clicked), 1);
    EXPECT_EQ(container->CheckForAccelerators('&', &clicked), 0);
    EXPECT_EQ(container->CheckForAccelerators('q', &clicked), 0);

    QuelmContainer* nested = NewContainer(container);
    QuelmObject* deep = NewChild(nested, "&Quit");
    RECT area{5, 6, 50, 20};
    deep->rcSetTitleArea(&area);
    container->sent.clear();
    // The search goes down into nested containers. Here x is 5 + 2 = 7, without the outer
    // container's scroll of 3, and the outer window receives no click.
    EXPECT_EQ(container->CheckForAccelerators('q', &clicked), 1);
    EXPECT_EQ(clicked.x, 7);
    EXPECT_TRUE(container->sent.empty());
}

// File names are compared without regard to case. The plain search returns the first match, while
// the visible one passes over the container of window type 0 and finds the match nested in it.
TEST_F(ContainerSelect, OpenContainersFoundByFileAndObject)
{
    QuelmContainer* desk = NewContainer();
    desk->nSetWindowType(0);
    QuelmContainer* hidden = NewContainer(desk);
    hidden->nSetWindowType(0);
    hidden->SetFile(const_cast<char*>("c:\\docs\\a.flr"));
    QuelmContainer* nested = NewContainer(hidden);
    nested->SetFile(const_cast<char*>("C:\\DOCS\\A.FLR"));
    QuelmContainer* unnamed = NewContainer(desk);
    QuelmObject* opener = NewChild(desk, "opener");
    unnamed->pSetObjectOpenedFrom(opener);

    EXPECT_EQ(desk->ContainerFromOpenedFile(const_cast<char*>("C:\\Docs\\A.flr")), hidden);
    EXPECT_EQ(desk->VisibleContainerFromOpenedFile(const_cast<char*>("C:\\Docs\\A.flr")), nested);
    EXPECT_EQ(desk->ContainerFromOpenedFile(const_cast<char*>("")), nullptr);
    EXPECT_EQ(desk->ContainerFromOpenedFile(nullptr), nullptr);
    EXPECT_EQ(desk->ContainerFromOpenedObject(opener), unnamed);
    EXPECT_EQ(desk->ContainerFromOpenedObject(nullptr), nullptr);
    // The link is dropped before desk is deleted, since opener and the container pointing to it
    // are both its children.
    unnamed->pSetObjectOpenedFrom(nullptr);
    delete desk;
}

// The search descends into the group, and "D:" matches "d:\" despite the case and the trailing
// backslash. The object of class 264 comes first with the same path but is passed over for the one
// of class 266.
TEST_F(ContainerSelect, ObjectFromContainerFindsTheDirectoryOfADrive)
{
    QuelmContainer* drives = NewContainer();
    QuelmContainer* group = NewContainer(drives);
    QuelmObject* file = factory->NewObject(264, "", group, nullptr);
    file->SetFile(const_cast<char*>("d:\\"));
    QuelmObject* directory = factory->NewObject(266, "", group, nullptr);
    directory->SetFile(const_cast<char*>("d:\\"));
    QuelmObject* blank = factory->NewObject(266, "", drives, nullptr);

    QuelmContainer* opened = NewContainer();
    opened->SetFile(const_cast<char*>("D:"));
    EXPECT_EQ(drives->ObjectFromContainer(opened), directory);
    opened->SetFile(const_cast<char*>("e:"));
    EXPECT_EQ(drives->ObjectFromContainer(opened), nullptr);
    opened->SetFile(const_cast<char*>(""));
    EXPECT_EQ(drives->ObjectFromContainer(opened), nullptr);
    EXPECT_NE(blank, nullptr);
    delete opened;
    delete drives;
}

TEST_F(ContainerSelect, AlreadyOpenOnTheScreenCountsOnlyShownWindows)
{
    container->SetFile(const_cast<char*>("c:\\docs\\b.flr"));
    QuelmContainer* desk = NewContainer();
    desk->nSetWindowType(0);
    desk->SetFile(const_cast<char*>("c:\\docs\\b.flr"));
    QuelmObject* object = NewChild(desk);
    object->SetFile(const_cast<char*>("C:\\DOCS\\B.FLR"));

    // Two cases that do not count although the file matches: a container of window type 0, and a
    // container asked about itself.
    EXPECT_EQ(desk->IsObjectAlreadyOpenOnTheScreen(object, 0, 0), 0);
    EXPECT_EQ(container->IsObjectAlreadyOpenOnTheScreen(container, 0, 0), 0);
    ShowWindow(window, SW_MINIMIZE);
    // The last argument of 1 also brings the window forward: it is restored from its minimised
    // state and given the focus.
    EXPECT_EQ(container->IsObjectAlreadyOpenOnTheScreen(object, 0, 1), 1);
    EXPECT_FALSE(IsIconic(window));
    EXPECT_EQ(GetFocus(), window);
    container->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    EXPECT_EQ(container->IsObjectAlreadyOpenOnTheScreen(object, 0, 0), 0);
    container->SetStateFlagOff(QUELM_STATE_NOTSHOWN);
    object->SetFile(const_cast<char*>(""));
    container->SetFile(const_cast<char*>(""));
    EXPECT_EQ(container->IsObjectAlreadyOpenOnTheScreen(object, 0, 0), 0);
    EXPECT_EQ(container->AnnotateContainer(nullptr, nullptr), nullptr);
    delete desk;
}

}  // namespace
