// Drags between two container windows driven by injected mouse and key input, the
// feedback they leave on the screen, the codes and validation rules of the drag, the
// floating and docking of containers, and the file drops exchanged with other programs.
#include <win32/testing_gdi.h>
#include <win32/testing_services.h>
#include <win32/testing_user.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmWin31DragDropMgr.h"
#include "kit/QuelmWindowProc.h"
#include "picture/QuelmPicture.h"
#include "tests/TestPicture.h"

namespace {

// Drives real kit windows with injected mouse and key input and checks what the drag manager does
// with it. The fixture builds two panes, each with two targets, whose overrides record calls in
// g_log or in their own fields. Input passes through the windows to the manager, which calls back
// into those overrides, and the tests then compare the records, the manager's state, the cursor
// and screen pixels. Other tests set the source and target on the manager directly and finish with
// DragReset or DragEnd. g_log is shared by both panes and their targets, so a test clears it once
// the drag has begun if it wants only later calls.
std::vector<std::string> g_log;

// A plain object that records the target operations reaching it.
class Target : public QuelmObject {
public:
    Target(QuelmContainer* parent, QuelmSessionMgr* manager, const char* name)
        : QuelmObject(267, parent, nullptr, manager), m_name(name)
    {
    }
    // The entry is logged before the base class runs, so the log keeps the order of arrival even
    // if the base calls on to another logging override.
    LONG DragEnter(QuelmObject* data, ULONG keys, POINT* point, ULONG* effect) override
    {
        g_log.push_back("enter " + m_name);
        return QuelmObject::DragEnter(data, keys, point, effect);
    }
    // Unlike the other three overrides this one does not forward to the base class. It answers 0
    // and leaves the effect untouched, so only the arrival of the call is tested.
    LONG DragOver(ULONG, POINT*, ULONG*) override
    {
        g_log.push_back("over " + m_name);
        return 0;
    }
    LONG DragLeave() override
    {
        g_log.push_back("leave " + m_name);
        return QuelmObject::DragLeave();
    }
    LONG Drop(QuelmObject* data, ULONG keys, POINT* point, ULONG* effect) override
    {
        g_log.push_back("drop " + m_name);
        return QuelmObject::Drop(data, keys, point, effect);
    }
    std::string m_name;
};

// A container that records what it is asked to copy, move, place, float and send.
class Pane : public QuelmContainer {
public:
    Pane(QuelmContainer* parent, QuelmSessionMgr* manager, const char* name)
        : QuelmContainer(32, parent, nullptr, manager), m_name(name)
    {
    }
    LONG DragEnter(QuelmObject* data, ULONG keys, POINT* point, ULONG* effect) override
    {
        g_log.push_back("enter " + m_name);
        return QuelmContainer::DragEnter(data, keys, point, effect);
    }
    LONG DragOver(ULONG, POINT*, ULONG*) override
    {
        g_log.push_back("over " + m_name);
        return 0;
    }
    LONG DragLeave() override
    {
        g_log.push_back("leave " + m_name);
        return QuelmContainer::DragLeave();
    }
    LONG Drop(QuelmObject* data, ULONG keys, POINT* point, ULONG* effect) override
    {
        g_log.push_back("drop " + m_name);
        return QuelmContainer::Drop(data, keys, point, effect);
    }
    // Records the request and copies or moves nothing. The children therefore stay where they are,
    // and a test can drag the same object again in its next case.
    int CopyMoveMarkedChildren(QuelmContainer* target, QuelmContainer*, int operation, int x, int y, int,
                               QuelmObject* after) override
    {
        copyTarget = target;
        copyOperation = operation;
        copyAt = POINT{x, y};
        copyAfter = after;
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            // The flag has to be read during the call, because the drop clears it: after a
            // finished move the tests expect QUELM_STATE_DRAGGED to be gone from the object.
            if (child->nGetState() & QUELM_STATE_DRAGGED)
                marked.push_back(child);
        }
        return 0;
    }
    // The counterpart of CopyMoveMarkedChildren for a move that ends in the source container. It
    // only records the place, so the children keep their areas.
    void PositionMarkedChildren(int x, int y) override
    {
        placedAt = POINT{x, y};
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (child->nGetState() & QUELM_STATE_DRAGGED)
                marked.push_back(child);
        }
    }
    // Takes the place of the real floating, so the pane's window stays as it was. A null area is
    // recorded as an empty rectangle.
    void FloatObjectWindow(int method, RECT* area, HWND parentWindow, DWORD) override
    {
        floatMethod = method;
        floatArea = area ? *area : RECT{};
        floatParent = parentWindow;
    }
    // Keeps the messages from WM_USER (0x400) upward, plus WM_COMMAND and WM_CLOSE. Those two lie
    // below that limit and are listed so that a test can show they were not sent. Every message
    // still goes on to the base class.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER || message == WM_COMMAND || message == WM_CLOSE)
            sent.push_back(message);
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    std::string m_name;
    // Null means that CopyMoveMarkedChildren has not been called since the last reset. Tests that
    // loop over cases set it back to null themselves.
    QuelmContainer* copyTarget = nullptr;
    int copyOperation = 0;
    POINT copyAt{-1, -1};
    QuelmObject* copyAfter = nullptr;
    POINT placedAt{-1, -1};
    // Both recording methods append here and neither clears it, so a loop must empty it before
    // each drag or the children of earlier cases stay in the list.
    std::vector<QuelmObject*> marked;
    // Zero means no call to FloatObjectWindow yet. The tests expect values from 1 up and put 0
    // back before a drop, so a result left from the previous case cannot pass for a new one.
    int floatMethod = 0;
    RECT floatArea{};
    HWND floatParent = nullptr;
    std::vector<UINT> sent;
};


// Reads the area row by row, right and bottom edges excluded, so two results can be compared only
// if they come from the same rectangle. The area 0, 0, 640, 220 gives 140800 values.
std::vector<COLORREF> ScreenPixels(const RECT& r)
{
    std::vector<COLORREF> pixels;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x)
            pixels.push_back(Win32TestGetScreenPixel(x, y));
    }
    return pixels;
}

// The bytes of the last dropped-file block a foreign window received.
std::vector<BYTE> g_received;
// Stays null until a window using TakesFiles gets WM_DROPFILES, which is how a test proves that
// nothing was delivered.
HWND g_receivedBy = nullptr;

// Window procedure of the windows that stand for other programs. It copies the whole dropped block
// and notes which window got it; everything else goes to the default procedure.
LRESULT CALLBACK TakesFiles(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DROPFILES) {
        HGLOBAL block = reinterpret_cast<HGLOBAL>(wParam);
        // GlobalSize may report more than was asked for at allocation, so the copy can carry extra
        // bytes at its end. Comparisons look only at the leading part.
        const SIZE_T size = GlobalSize(block);
        const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(block));
        g_received.assign(bytes, bytes + size);
        GlobalUnlock(block);
        // DragFinish frees the block, so the bytes must be copied and the lock given back before
        // this call.
        DragFinish(reinterpret_cast<HDROP>(block));
        g_receivedBy = window;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Reads four bytes with the lowest first, so 20, 0, 0, 0 gives 20. If fewer than four bytes remain
// at the offset the answer is 0xFFFFFFFF, which makes a comparison with 0 fail instead of reading
// past the end.
DWORD Dword(const std::vector<BYTE>& bytes, size_t at)
{
    return at + 4 <= bytes.size()
               ? static_cast<DWORD>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24)
               : 0xFFFFFFFFu;
}

class DragDrop : public KitSessionTest {
protected:
    // The managers are registered with the session before any pane exists, as the panes and
    // targets are built on that session. Painting both panes comes last, so the pixel tests start
    // from a drawn screen.
    void SetUp() override
    {
        KitSessionTest::SetUp();
        g_log.clear();
        g_received.clear();
        g_receivedBy = nullptr;
        resources->LoadResources();
        multimedia = new QuelmMultiMediaMgr(manager);
        manager->pSetQuelmMultiMediaMgr(multimedia);
        drags = new QuelmWin31DragDropMgr(manager);
        manager->pSetQuelmDragDropMgr(drags);
        RegisterObjectClass();
        left = NewPane("left", RECT{0, 0, 300, 200});
        right = NewPane("right", RECT{320, 0, 620, 200});
        a = NewTarget(left, "a", 0);
        b = NewTarget(left, "b", 1);
        c = NewTarget(right, "c", 0);
        d = NewTarget(right, "d", 1);
        for (Pane* pane : {left, right}) {
            pane->Paint(9, nullptr, nullptr);
            UpdateWindow(pane->hwndGetObject());
        }
        // Injected keys go to the window that has the focus, so a kit window must have it before a
        // test presses Escape or Ctrl. The pump then empties the queue before the first step of
        // the test.
        SetFocus(left->hwndGetObject());
        Win32TestPump(1000);
    }
    // Undoes SetUp from the outside in. The panes are deleted while both managers still exist, and
    // each manager is taken out of the session before it is deleted, so the session never holds a
    // pointer to a deleted manager.
    void TearDown() override
    {
        for (HWND foreign : foreigns)
            Win32TestDestroyForeignWindow(foreign);
        delete left;
        delete right;
        manager->pSetQuelmDragDropMgr(nullptr);
        delete drags;
        manager->pSetQuelmMultiMediaMgr(nullptr);
        delete multimedia;
        KitSessionTest::TearDown();
    }
    unsigned ExtraManagers() const override { return kPreferences; }

    // The area is set before the window is created from the object. The caller owns the pane; left
    // and right are deleted in TearDown. Their areas end at x 300 and begin at x 320, which leaves
    // a gap of 20 pixels between them.
    Pane* NewPane(const char* name, RECT area)
    {
        Pane* pane = new Pane(nullptr, manager, name);
        pane->nSetWindowType(5);
        pane->rcSetImageArea(&area);
        pane->CreateObjectWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
        return pane;
    }
    // Objects in a column at the left of the pane, 60 pixels apart.
    Target* NewTarget(Pane* pane, const char* name, int row)
    {
        auto* target = new Target(pane, manager, name);
        target->SetTitle(const_cast<char*>(name));
        target->hSetImage(LoadIconA(QkGetKitModule(), "QUELMDATA"));
        // Row 0 has its image at y 10 to 42 and its title at 44 to 60; row 1 has them at 70 to 102
        // and 104 to 120. The insertion test depends on these numbers, so a change here shifts its
        // expected marks.
        RECT image{20, 10 + 60 * row, 52, 42 + 60 * row};
        RECT title{10, 44 + 60 * row, 62, 60 + 60 * row};
        target->rcSetImageArea(&image);
        target->rcSetTitleArea(&title);
        return target;
    }
    // The screen point of the middle of an object's image.
    static POINT At(QuelmObject* object, int dx = 0, int dy = 0)
    {
        // For row 0 the middle is x (20 + 52) / 2 = 36 and y (10 + 42) / 2 = 26 in client
        // coordinates, before the offsets are added and the point is turned into screen
        // coordinates.
        const RECT* r = object->rcGetImageArea();
        POINT p{(r->left + r->right) / 2 + dx, (r->top + r->bottom) / 2 + dy};
        ClientToScreen(object->hwndGetPaintWindow(), &p);
        return p;
    }
    static POINT InPane(Pane* pane, int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(pane->hwndGetObject(), &p);
        return p;
    }
    // Like Move and Release, this pumps the queue after injecting the input, so the manager has
    // already reacted when the next line of the test checks it.
    void Press(POINT p)
    {
        Win32TestMouseDown(p.x, p.y, VK_LBUTTON);
        Win32TestPump(1000);
    }
    void Move(POINT p)
    {
        Win32TestMouseMove(p.x, p.y);
        Win32TestPump(1000);
    }
    void Release(POINT p)
    {
        Win32TestMouseUp(p.x, p.y, VK_LBUTTON);
        Win32TestPump(1000);
    }
    // Press on the object and move past the threshold: the drag is under way.
    void StartDrag(QuelmObject* object)
    {
        const POINT from = At(object);
        Press(from);
        // Eight pixels to one side is enough, since a drag begins at six.
        Move(POINT{from.x + 8, from.y});
        // A fatal assertion leaves only this helper. The calling test runs on after a failure
        // here, so its later failures may be mere consequences of a drag that never began.
        ASSERT_EQ(drags->nGetDragState(), 1);
    }
    // With a parent the window becomes a child and the rectangle is in the parent's client
    // coordinates; without one it is a popup in screen coordinates. Right and bottom are edges,
    // turned into width and height for the call.
    HWND Foreign(const char* className, DWORD exStyle, RECT r, HWND parent = nullptr, DWORD style = WS_VISIBLE)
    {
        HWND window = Win32TestCreateForeignWindow(className, "", (parent ? WS_CHILD : WS_POPUP) | style, exStyle,
                                                   r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                                   TakesFiles);
        // New windows go to the front, so TearDown destroys a child before the parent that was
        // made earlier.
        foreigns.insert(foreigns.begin(), window);
        return window;
    }

    // A screen area against tests/data/expected/<name>.png, pixel for pixel; the actual
    // picture is written beside it on a mismatch, and over it with VOK_UPDATE_EXPECTED=1.
    void ExpectScreen(const std::string& name, const RECT& area)
    {
        // A window of its own over the area, which paints nothing, stands for the area.
        HWND probe = Win32TestCreateForeignWindow("ShotProbe", "", WS_POPUP, 0, area.left, area.top,
                                                  area.right - area.left, area.bottom - area.top, nullptr, nullptr);
        ExpectWindowPicture(probe, name);
        Win32TestDestroyForeignWindow(probe);
    }

    QuelmMultiMediaMgr* multimedia = nullptr;
    QuelmWin31DragDropMgr* drags = nullptr;
    Pane* left = nullptr;
    Pane* right = nullptr;
    Target* a = nullptr;
    Target* b = nullptr;
    Target* c = nullptr;
    Target* d = nullptr;
    std::vector<HWND> foreigns;
};

// The limit holds for each axis alone, not for the distance: (-5, -5) is about 7 pixels away and
// starts nothing, while (3, 9) starts a drag because 9 alone is past 5.
TEST_F(DragDrop, ADragStartsOnlyPastFivePixels)
{
    struct Case {
        int dx, dy, state;
    } cases[] = {{5, 0, 0}, {0, 5, 0}, {-5, -5, 0}, {6, 0, 1}, {0, -6, 1}, {3, 9, 1}};
    for (const Case& k : cases) {
        const POINT from = At(a);
        Press(from);
        Move(POINT{from.x + k.dx, from.y + k.dy});
        EXPECT_EQ(drags->nGetDragState(), k.state) << k.dx << "," << k.dy;
        if (k.state) {
            EXPECT_EQ(drags->pGetSourceObject(), a);
            EXPECT_EQ(drags->pGetSourceParent(), left);
            EXPECT_EQ(drags->nGetDragMode(), QUELM_DRAGMODE_ICON);
            EXPECT_EQ(drags->hGetDragIcon(), a->hGetImage());
            // Large icons: the hot spot is (23, 23).
            EXPECT_EQ(drags->nGetHotSpotX(), 23);
            // The current position is the icon's corner, not the pointer: the pointer less the hot
            // spot. For a move by 6 it is from.x + 6 - 23, which is from.x - 17.
            EXPECT_EQ(drags->ptGetCurrentPosition()->x, from.x + k.dx - 23);
        }
        // Escape ends the drag if one began, and the release then ends the press, so each case
        // starts from state 0. The release must not bring the cancelled drag back.
        Win32TestKeyPress(VK_ESCAPE);
        Win32TestPump(1000);
        Release(from);
        EXPECT_EQ(drags->nGetDragState(), 0);
    }
}

// Each move sends one over call to whatever lies under the pointer. A change of target puts a
// leave for the old one and an enter for the new one before it, while a second move on the same
// target adds only another over.
TEST_F(DragDrop, EnterOverAndLeaveFollowTheObjectUnderThePointer)
{
    StartDrag(a);
    // Drops whatever was logged while the drag started above a, so the expected list begins with
    // the arrival at c.
    g_log.clear();
    Move(At(c));
    Move(At(c, 2, 1));
    Move(At(d));
    // Empty space in a pane makes the pane itself the target, both as container and as object.
    Move(InPane(right, 200, 150));
    Move(InPane(right, 210, 150));
    const std::vector<std::string> expected = {"enter c", "over c",     "over c",  "leave c", "enter d",
                                               "over d",  "leave d",    "enter right", "over right",
                                               "over right"};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(drags->pGetTargetContainer(), right);
    EXPECT_EQ(drags->pGetTargetObject(), right);
    g_log.clear();
    Win32TestKeyPress(VK_ESCAPE);
    Win32TestPump(1000);
    // Cancelling still owes the current target its leave call, and nothing else may follow it.
    EXPECT_EQ(g_log, std::vector<std::string>{"leave right"});
}

TEST_F(DragDrop, EscapeCancelsWithSilentSoundSevenAndNothingIsDropped)
{
    preferences->SetUseSounds(1);
    StartDrag(a);
    Move(At(c));
    // Counted after the drag has begun and reached c, so only the effect of Escape is measured.
    const UINT sounds = Win32TestSoundLogCount();
    // The key goes down and up in separate steps to show that the cancel comes with the key going
    // down, before it is released.
    Win32TestKeyDown(VK_ESCAPE);
    Win32TestPump(1000);
    EXPECT_EQ(drags->nGetDragState(), 0);
    // Number 7 has no file of its own: it plays nothing, not the default sound.
    EXPECT_EQ(Win32TestSoundLogCount(), sounds);
    Win32TestKeyUp(VK_ESCAPE);
    Release(At(c));
    // rfind with position 0 can match only at the start, so it returns 0 exactly when the entry
    // begins with "drop".
    for (const std::string& entry : g_log)
        EXPECT_NE(entry.rfind("drop", 0), 0u) << entry;
    // Without sounds nothing is asked for.
    preferences->SetUseSounds(0);
    StartDrag(a);
    const UINT before = Win32TestSoundLogCount();
    Win32TestKeyPress(VK_ESCAPE);
    Win32TestPump(1000);
    EXPECT_EQ(Win32TestSoundLogCount(), before);
}

// The drag is begun by a direct call, so no drag move has set a target. The release over c then
// ends the drag without any enter, leave or drop call.
TEST_F(DragDrop, AReleaseBeforeAnyDragMoveDropsNothing)
{
    POINT from = At(a);
    drags->DoDragDrop(a, &from, QUELM_DRAGMODE_ICON, nullptr);
    ASSERT_EQ(drags->nGetDragState(), 1);
    EXPECT_EQ(drags->nGetMoved(), 0);
    Release(At(c));
    EXPECT_EQ(drags->nGetDragState(), 0);
    // The streamed text is evaluated only if the check fails, and then the log has an entry, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(g_log.empty()) << g_log.front();
    EXPECT_EQ(left->copyTarget, nullptr);
}

TEST_F(DragDrop, TheIconFollowsThePointerAndTheScreenIsRestored)
{
    RECT whole{0, 0, 640, 220};
    Press(At(a));  // the press selects a
    const std::vector<COLORREF> before = ScreenPixels(whole);
    Move(At(a, 8, 0));
    ASSERT_EQ(drags->nGetDragState(), 1);
    const POINT over = InPane(right, 150, 100);
    Move(over);
    ExpectScreen("kit_drag_icon", RECT{over.x - 40, over.y - 40, over.x + 40, over.y + 40});
    // A second move makes the manager clear the icon from its first place. The final comparison
    // would catch remains at either place.
    Move(InPane(right, 160, 110));
    Win32TestKeyPress(VK_ESCAPE);
    Win32TestPump(1000);
    EXPECT_EQ(ScreenPixels(whole), before);
}

TEST_F(DragDrop, AnObjectWithoutImageDragsItsOutlineWhereItStands)
{
    a->hSetImage(nullptr);
    RECT whole{0, 0, 640, 220};
    // The pane must be painted again after losing the image, or the old icon would still be on the
    // screen when the picture is taken.
    left->Paint(9, nullptr, nullptr);
    UpdateWindow(left->hwndGetObject());
    Press(At(a));
    const std::vector<COLORREF> before = ScreenPixels(whole);
    Move(At(a, 8, 0));
    ASSERT_EQ(drags->nGetDragState(), 1);
    EXPECT_EQ(drags->nGetDragMode(), QUELM_DRAGMODE_OUTLINE);
    Move(InPane(right, 150, 100));
    EXPECT_EQ(drags->nGetOutlineShown(), 1);
    // The outline is expected at the object's own place although the pointer is over the other
    // pane. The rectangle is mapped as two points, its corners, from client to screen coordinates.
    RECT outline = *a->rcGetImageArea();
    MapWindowPoints(left->hwndGetObject(), nullptr, reinterpret_cast<POINT*>(&outline), 2);
    EXPECT_EQ(drags->rcGetOutline()->left, outline.left);
    EXPECT_EQ(drags->rcGetOutline()->bottom, outline.bottom);
    ExpectScreen("kit_drag_outline", RECT{outline.left - 10, outline.top - 10, outline.right + 10, outline.bottom + 10});
    Win32TestKeyPress(VK_ESCAPE);
    Win32TestPump(1000);
    EXPECT_EQ(ScreenPixels(whole), before);
}

// The container that loses the object does the work: left gets the call with right as its target.
// Without Ctrl the operation is a move, with Ctrl a copy.
TEST_F(DragDrop, ADropOnAnotherContainerGoesToTheSourceParentsCopyOrMove)
{
    struct Case {
        bool ctrl;
        int operation;
    } cases[] = {{false, QUELM_DRAGOP_MOVE}, {true, QUELM_DRAGOP_COPY}};
    for (const Case& k : cases) {
        left->copyTarget = nullptr;
        left->marked.clear();
        StartDrag(a);
        // Ctrl goes down after the drag has begun and before the move, and it stays down through
        // the release, so both the cursor and the final operation see it.
        if (k.ctrl)
            Win32TestKeyDown(VK_CONTROL);
        const POINT to = InPane(right, 200, 150);
        Move(to);
        // Kit windows accept files, so a valid move shows the arrow.
        EXPECT_EQ(GetCursor(), k.ctrl ? resources->hGetDragCopyCursor() : LoadCursorA(nullptr, IDC_ARROW));
        Release(to);
        if (k.ctrl)
            Win32TestKeyUp(VK_CONTROL);
        EXPECT_EQ(left->copyTarget, right);
        EXPECT_EQ(left->copyOperation, k.operation);
        // The object lands with its corner where the icon's corner was, 23 pixels left of and
        // above the pointer. A pointer at (200, 150) in the pane gives (177, 127).
        POINT corner{to.x - 23, to.y - 23};
        ScreenToClient(right->hwndGetObject(), &corner);
        EXPECT_EQ(left->copyAt.x, corner.x);
        EXPECT_EQ(left->copyAt.y, corner.y);
        EXPECT_EQ(left->marked, std::vector<QuelmObject*>{a});
        EXPECT_EQ(drags->nGetDragState(), 0);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    }
}

// When source and target container are the same, PositionMarkedChildren is called and
// CopyMoveMarkedChildren is not. The place is again the pointer less the hot spot of 23 in both
// directions.
TEST_F(DragDrop, AMoveInsideTheContainerPlacesTheMarkedChildren)
{
    StartDrag(a);
    const POINT to = InPane(left, 200, 150);
    Move(to);
    Release(to);
    POINT corner{to.x - 23, to.y - 23};
    ScreenToClient(left->hwndGetObject(), &corner);
    EXPECT_EQ(left->placedAt.x, corner.x);
    EXPECT_EQ(left->placedAt.y, corner.y);
    EXPECT_EQ(left->marked, std::vector<QuelmObject*>{a});
    EXPECT_FALSE(a->nGetState() & QUELM_STATE_DRAGGED);
    EXPECT_EQ(left->copyTarget, nullptr);
}

// While restriction 0x20 is set on c the release reaches neither Drop on c nor the copy of the
// source pane. Once it is cleared, the same drag calls Drop on c exactly once.
TEST_F(DragDrop, ADropOnAnObjectIsOfferedToItWhetherItAcceptsOrNot)
{
    c->SetRestrictedOpFlagOn(0x20);  // nothing may be dropped on c
    StartDrag(a);
    Move(At(c));
    EXPECT_EQ(GetCursor(), resources->hGetNoDropCursor());
    Release(At(c));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "drop c"), 0);
    EXPECT_EQ(left->copyTarget, nullptr);
    c->SetRestrictedOpFlagOff(0x20);
    g_log.clear();
    StartDrag(a);
    Move(At(c));
    Release(At(c));
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "drop c"), 1);
}

// The pointer at (30, 110) is on the title of d, below its image, which ends at y 102. The mark
// spans the title's width, 10 to 62. With icon setting 2 it reaches 5 pixels either side of 102,
// giving 97 to 107; with 1 it is a flat line at 102. Restriction 0x4000 leaves the target and the
// insert kind as they are, but there is no mark and no drop.
TEST_F(DragDrop, InListViewsAPointerBelowAnImageInsertsAfterThatObject)
{
    right->nSetViewType(3);
    struct Case {
        UINT restricted;
        int showIcons;
        RECT mark;
        bool dropped;
    } cases[] = {{0, 2, RECT{10, 97, 62, 107}, true},
                 {0, 1, RECT{10, 102, 62, 102}, true},
                 {0x4000, 2, RECT{0, 0, 0, 0}, false}};
    for (const Case& k : cases) {
        right->nSetRestrictedOp(k.restricted);
        right->nSetShowIcons(k.showIcons);
        left->copyTarget = nullptr;
        left->copyAfter = nullptr;
        StartDrag(a);
        POINT onTitle{30, 110};
        ClientToScreen(right->hwndGetObject(), &onTitle);
        Move(onTitle);
        EXPECT_EQ(drags->pGetTargetObject(), d);
        EXPECT_EQ(drags->nGetDropPositionKind(), QUELM_DROP_INSERT);
        // The mark is copied here because the release empties the manager's own rectangle, as the
        // last check of the loop expects.
        const RECT mark = *drags->rcGetDropMark();
        EXPECT_TRUE(EqualRect(&mark, &k.mark)) << mark.left << "," << mark.top << "," << mark.right << ","
                                               << mark.bottom;
        if (k.dropped) {
            POINT line{50, mark.bottom};  // beside the drag icon
            ClientToScreen(right->hwndGetObject(), &line);
            EXPECT_EQ(Win32TestGetScreenPixel(line.x, line.y), RGB(0, 0, 0));
        }
        Release(onTitle);
        EXPECT_EQ(left->copyTarget, k.dropped ? right : nullptr);
        EXPECT_EQ(left->copyAfter, k.dropped ? d : nullptr);
        EXPECT_TRUE(IsRectEmpty(drags->rcGetDropMark()));
    }
}

// The icon setting of the source pane picks the hot spot: 10 for setting 1 and 23 for 2 and 3. The
// icon depends on the source itself, except that two selected objects get a shared icon, which
// also differs with the setting. A source without an image falls back to the outline mode.
TEST_F(DragDrop, TheDragIconAndHotSpotFollowTheSourceAndItsView)
{
    HICON own = static_cast<HICON>(a->hGetImage());
    enum Source { PLAIN, BOTH_SELECTED, FOLDER_TEMPLATE, DATA, NO_IMAGE };
    struct Case {
        Source source;
        int showIcons;
        HICON icon;
        int mode, hotSpot;
    } cases[] = {
        {PLAIN, 2, own, 1, 23},
        {PLAIN, 1, own, 1, 10},
        {BOTH_SELECTED, 2, resources->hGetIcon(QK_ICON_MULTDRAG), 1, 23},
        {BOTH_SELECTED, 1, resources->hGetIcon(QK_ICON_MMULTDRAG), 1, 10},
        {FOLDER_TEMPLATE, 3, resources->hGetIcon(QK_ICON_FOLDER), 1, 23},
        {DATA, 2, resources->hGetIcon(QK_ICON_DATA), 1, 23},
        {NO_IMAGE, 2, nullptr, 2, 23},
    };
    for (const Case& k : cases) {
        QuelmObject* source = a;
        // The selection is set anew in every round, since the flag on b from an earlier case would
        // turn a single drag into a multiple one.
        a->SetStateFlagOn(QUELM_STATE_SELECTED);
        b->SetStateFlagOff(QUELM_STATE_SELECTED);
        if (k.source == BOTH_SELECTED)
            b->SetStateFlagOn(QUELM_STATE_SELECTED);
        if (k.source == FOLDER_TEMPLATE) {
            source = new QuelmObject(261, left, nullptr, manager);
            source->SetStyleFlagOn(QUELM_STYLE_TEMPLATE);
        } else if (k.source == DATA) {
            source = new QuelmObject(1024, left, nullptr, manager);
            source->nSetResponderMessage(0x468);
        } else if (k.source == NO_IMAGE) {
            source = new QuelmObject(267, left, nullptr, manager);
        }
        left->nSetShowIcons(k.showIcons);
        POINT pointer{100, 100};
        EXPECT_EQ(source->PrepDrag(nullptr, 0, &pointer), 0);
        EXPECT_EQ(drags->nGetDragState(), 1);
        EXPECT_EQ(drags->nGetDragMode(), k.mode) << k.source;
        if (k.mode == 1) {
            EXPECT_EQ(drags->hGetDragIcon(), k.icon) << k.source;
        }
        EXPECT_EQ(drags->nGetHotSpotX(), k.hotSpot);
        EXPECT_EQ(drags->nGetHotSpotY(), k.hotSpot);
        // With the pointer at x 100 the position is 77 for a hot spot of 23 and 90 for one of 10.
        EXPECT_EQ(drags->ptGetCurrentPosition()->x, 100 - k.hotSpot);
        // The drag is ended before the source is deleted, so the manager is not left dragging a
        // deleted object.
        drags->DragEnd();
        if (source != a)
            delete source;
    }
    // Refusals leave the manager alone.
    a->SetRestrictedOpFlagOn(0x40);
    POINT pointer{100, 100};
    // PrepDrag answers -1 when it refuses and 0 when the drag has begun. The state is checked
    // after all three refusals to show that none of them started anything.
    EXPECT_EQ(a->PrepDrag(nullptr, 0, &pointer), -1);
    EXPECT_EQ(left->PrepDrag(nullptr, 0, &pointer), -1);  // no parent container
    Pane* inner = new Pane(left, manager, "inner");
    inner->SetRestrictedOpFlagOn(0x40);
    EXPECT_EQ(inner->PrepDrag(nullptr, 0, &pointer), -1);
    EXPECT_EQ(drags->nGetDragState(), 0);
    inner->SetRestrictedOpFlagOff(0x40);
    // Docked and placed containers take the pointer in their window plus 7; others (100, 50).
    struct Hot {
        // The pointer is (100, 100) in every case. Methods 1, 2 and 3 add 7 to each coordinate and
        // so expect 107, while methods 5 and 12 use the fixed spot.
        int method, x, y;
    } hots[] = {{2, 107, 107}, {1, 107, 107}, {3, 107, 107}, {5, 100, 50}, {12, 100, 50}};
    for (const Hot& h : hots) {
        inner->nSetPositionMethod(h.method);
        EXPECT_EQ(inner->PrepDrag(nullptr, 0, &pointer), 0);
        EXPECT_EQ(drags->nGetDragMode(), QUELM_DRAGMODE_OUTLINE);
        EXPECT_EQ(drags->nGetHotSpotX(), h.x) << h.method;
        EXPECT_EQ(drags->nGetHotSpotY(), h.y) << h.method;
        drags->DragEnd();
    }
    delete inner;
}

// In a list laid out in rows the selection is the one between its highest and lowest
// selected children: the drag icon and the validation count the same children.
TEST_F(DragDrop, ARowLayoutListCountsTheSelectionBetweenItsEnds)
{
    left->nSetViewType(3);
    left->SetStyleFlagOn(QUELM_STYLE_ROWS);
    left->SelectSingleObject(a, 0, 0);
    // Setting the flag directly does not move the ends of the selection, so the count stays 1
    // although two children carry the flag. The restriction on b makes the mistake visible: if b
    // were counted, the copy below would be refused.
    b->SetStateFlagOn(QUELM_STATE_SELECTED);  // outside the selection's ends
    b->nSetRestrictedOp(0x1);
    ASSERT_EQ(left->GetTotalChildrenInState(QUELM_STATE_SELECTED), 1);
    POINT pointer{100, 100};
    EXPECT_EQ(a->PrepDrag(nullptr, 0, &pointer), 0);
    EXPECT_EQ(drags->hGetDragIcon(), static_cast<HICON>(a->hGetImage()));
    drags->nSetOperation(QUELM_DRAGOP_COPY);
    EXPECT_EQ(drags->ValidateDropOperation(), 1);
    drags->DragEnd();

    // Both between the ends: both are dragged, and b may not be copied.
    left->ExtendSelection(a, b, 0);
    // ExtendSelection moves the ends to take in b. The same restriction now counts, so the copy
    // that was valid before is refused and the icon for several objects is used.
    ASSERT_EQ(left->GetTotalChildrenInState(QUELM_STATE_SELECTED), 2);
    EXPECT_EQ(a->PrepDrag(nullptr, 0, &pointer), 0);
    EXPECT_EQ(drags->hGetDragIcon(), resources->hGetIcon(QK_ICON_MULTDRAG));
    drags->nSetOperation(QUELM_DRAGOP_COPY);
    EXPECT_EQ(drags->ValidateDropOperation(), 0);
    drags->DragEnd();
    b->nSetRestrictedOp(0);
}

// The other session gets a container and a window of its own. The pointer must really be over that
// window, or the missing target would prove nothing.
TEST_F(DragDrop, AContainerOfAnotherSessionIsNoTarget)
{
    QuelmSessionMgr other;
    auto* foreign = new QuelmContainer(32, nullptr, nullptr, &other);
    foreign->nSetWindowType(5);
    RECT area{0, 300, 200, 500};
    foreign->rcSetImageArea(&area);
    foreign->CreateObjectWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
    HWND window = foreign->hwndGetObject();
    ASSERT_NE(window, nullptr);
    StartDrag(a);
    POINT over{100, 100};
    ClientToScreen(window, &over);
    Move(over);
    EXPECT_EQ(WindowFromPoint(over), window);
    EXPECT_EQ(drags->pGetTargetContainer(), nullptr);
    EXPECT_EQ(drags->pGetTargetObject(), nullptr);
    Win32TestKeyPress(VK_ESCAPE);
    Win32TestPump(1000);
    // The object gives up its window and the window's first extra slot is cleared before the
    // window is destroyed; the object goes after that. It must also be deleted before the test
    // returns, because its session is a local variable that ends there.
    foreign->hwndSetObject(nullptr);
    SetWindowLongPtrA(window, 0, 0);
    DestroyWindow(window);
    delete foreign;
}

// Escape wins over everything and answers 201. Otherwise a held left button answers 203, with or
// without Ctrl, and anything else answers 200: the right button alone counts as released. Plain
// objects and containers must agree on every case.
TEST_F(DragDrop, QueryContinueDragCodes)
{
    struct Case {
        int escape;
        ULONG keys;
        LONG code;
    } cases[] = {{1, MK_LBUTTON, 201}, {1, 0, 201}, {0, MK_LBUTTON, 203}, {0, MK_LBUTTON | MK_CONTROL, 203},
                 {0, 0, 200},          {0, MK_RBUTTON, 200}, {0, MK_CONTROL, 200}};
    for (const Case& k : cases) {
        EXPECT_EQ(a->QueryContinueDrag(k.escape, k.keys), k.code) << k.escape << "," << k.keys;
        EXPECT_EQ(left->QueryContinueDrag(k.escape, k.keys), k.code) << k.escape << "," << k.keys;
    }
    EXPECT_EQ(a->GiveFeedback(0, nullptr, 0, 0), 202);
    EXPECT_EQ(a->AmIAValidTarget(right, 2), 1);
    EXPECT_EQ(right->AmIAValidTarget(left, 1), 1);
}

// Plain drags move (2) and Ctrl makes them copy (1). Restriction 0x2 on the object or 0x400 on its
// container turns a move into a copy. Style 0x2 gives 6 in every case, even together with Ctrl or
// with both restrictions.
TEST_F(DragDrop, TheOperationFollowsCtrlTemplatesAndRestrictions)
{
    struct Case {
        bool ctrl;
        UINT style, restricted, parentRestricted;
        int operation;
    } cases[] = {
        {false, 0, 0, 0, 2},     {true, 0, 0, 0, 1},         {false, 0x2, 0, 0, 6},   {true, 0x2, 0, 0, 6},
        {false, 0, 0x2, 0, 1},   {false, 0, 0, 0x400, 1},    {true, 0, 0x2, 0x400, 1}, {false, 0x2, 0x2, 0x400, 6},
    };
    for (const Case& k : cases) {
        if (k.ctrl)
            Win32TestKeyDown(VK_CONTROL);
        // The key change has to be processed before the operation is asked for, and again after
        // the key goes up, so that one case does not see the Ctrl of another.
        Win32TestPump(1000);
        a->nSetStyle(k.style);
        a->nSetRestrictedOp(k.restricted);
        left->nSetRestrictedOp(k.parentRestricted);
        drags->pSetSourceObject(a);
        drags->pSetSourceParent(left);
        EXPECT_EQ(drags->GetDragDropOperation(), k.operation)
            << k.ctrl << " " << k.style << " " << k.restricted << " " << k.parentRestricted;
        EXPECT_EQ(drags->nGetOperation(), k.operation);
        if (k.ctrl)
            Win32TestKeyUp(VK_CONTROL);
        Win32TestPump(1000);
    }
    drags->DragReset();
}

// Restriction 0x1 refuses operations 1 and 3, and 0x2 refuses 2 and 4. For operation 2 the refusal
// holds only when the target is another container; in the same container or over none the drop
// stays valid. The restriction on b counts only while b is selected together with a.
TEST_F(DragDrop, ValidationByRestrictionsAndTargets)
{
    enum Where { NOWHERE, SAME, OTHER, ONTO_C };
    struct Case {
        int operation;
        UINT aRestricted, bRestricted;
        bool both;  // a and b selected together
        Where where;
        int valid;
    } cases[] = {
        {1, 0, 0, false, OTHER, 1},      {1, 0x1, 0, false, OTHER, 0}, {1, 0, 0x1, true, OTHER, 0},
        {3, 0x1, 0, false, NOWHERE, 0},  {2, 0x2, 0, false, OTHER, 0}, {4, 0x2, 0, false, OTHER, 0},
        {2, 0x2, 0, false, SAME, 1},     {2, 0x2, 0, false, NOWHERE, 1}, {2, 0, 0x2, true, OTHER, 0},
        {2, 0, 0x2, false, OTHER, 1},    {1, 0x1, 0, false, ONTO_C, 0}, {2, 0, 0, false, ONTO_C, 1},
    };
    for (const Case& k : cases) {
        a->nSetRestrictedOp(k.aRestricted);
        b->nSetRestrictedOp(k.bRestricted);
        a->SetStateFlagOn(QUELM_STATE_SELECTED);
        if (k.both)
            b->SetStateFlagOn(QUELM_STATE_SELECTED);
        else
            b->SetStateFlagOff(QUELM_STATE_SELECTED);
        drags->pSetSourceObject(a);
        drags->pSetSourceParent(left);
        drags->nSetOperation(k.operation);
        drags->pSetTargetContainer(k.where == SAME ? left : k.where == NOWHERE ? nullptr : right);
        // A drop on empty space has the pane itself as target object, so SAME uses left and OTHER
        // uses right. ONTO_C keeps right as the container but aims at the object in it, and
        // NOWHERE leaves both null.
        QuelmObject* onto = nullptr;
        if (k.where == ONTO_C)
            onto = c;
        else if (k.where == SAME)
            onto = left;
        else if (k.where == OTHER)
            onto = right;
        drags->pSetTargetObject(onto);
        EXPECT_EQ(drags->ValidateDropOperation(), k.valid)
            << "op " << k.operation << " restrictions " << k.aRestricted << "/" << k.bRestricted << " where "
            << k.where;
    }
    drags->DragReset();
}

// No drag runs here: the source is set on the manager by hand and each object is asked directly.
// The steps build on one another, so the flags set earlier still apply further down.
TEST_F(DragDrop, TargetsRefuseThemselvesTheirSelectionAndMixedTemplates)
{
    drags->pSetSourceParent(left);
    drags->pSetSourceObject(a);
    EXPECT_EQ(a->WillIAcceptTheDraggedObjects(), 0);  // onto itself
    EXPECT_EQ(c->WillIAcceptTheDraggedObjects(), 1);
    a->SetStateFlagOn(QUELM_STATE_SELECTED);
    b->SetStateFlagOn(QUELM_STATE_SELECTED);
    EXPECT_EQ(b->WillIAcceptTheDraggedObjects(), 0);  // one of the dragged selection
    EXPECT_EQ(c->WillIAcceptTheDraggedObjects(), 1);
    b->SetStyleFlagOn(QUELM_STYLE_TEMPLATE);
    EXPECT_EQ(c->WillIAcceptTheDraggedObjects(), 0);  // templates with other objects
    b->SetStyleFlagOff(QUELM_STYLE_TEMPLATE);
    c->SetRestrictedOpFlagOn(0x4000);
    drags->nSetDropPositionKind(QUELM_DROP_INSERT);
    EXPECT_EQ(c->WillIAcceptTheDraggedObjects(), 0);
    // The restriction on c is its own and does not bind the pane around it. The pane refuses an
    // insertion only after it gets 0x4000 itself, and accepts again once the drop is onto an
    // object and not between objects.
    EXPECT_EQ(right->WillIAcceptTheDraggedObjects(), 1);
    right->SetRestrictedOpFlagOn(0x4000);
    EXPECT_EQ(right->WillIAcceptTheDraggedObjects(), 0);
    drags->nSetDropPositionKind(QUELM_DROP_ON_OBJECT);
    EXPECT_EQ(right->WillIAcceptTheDraggedObjects(), 1);
    // A file view takes only file containers and directories.
    right->nSetViewType(11);
    EXPECT_EQ(right->WillIAcceptTheDraggedObjects(), 0);
    // With no source set there is nothing to accept, so both kinds of target answer 0.
    drags->pSetSourceObject(nullptr);
    EXPECT_EQ(c->WillIAcceptTheDraggedObjects(), 0);
    EXPECT_EQ(right->WillIAcceptTheDraggedObjects(), 0);
    drags->DragReset();
}

// A nonzero answer means restricted and repeats the bit asked for. Bits 0x80, 0x20 and 0x4000 come
// from the container, 0x40 and 0x1 from its selected child a, while 0x2 is set only on the
// unselected b and gives 0. Two bits at once, such as 0xA0, give 0 even though the container has
// both.
TEST_F(DragDrop, ContainersAnswerSingleOperationsOnly)
{
    left->nSetRestrictedOp(0x80 | 0x20 | 0x4000);
    a->SetStateFlagOn(QUELM_STATE_SELECTED);
    a->nSetRestrictedOp(0x1 | 0x40);
    b->nSetRestrictedOp(0x2);  // not selected
    struct Case {
        int asked, answer;
    } cases[] = {{0x80, 0x80}, {0x20, 0x20}, {0x4000, 0x4000}, {0x40, 0x40}, {0x1, 0x1},
                 {0x2, 0},     {0x3, 0},     {0x8, 0},        {0xA0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(left->AmIOperable(k.asked), k.answer) << std::hex << k.asked;
    EXPECT_EQ(left->AmIDeleteable(), 1);
    // One read-only object in the selection is enough to make the whole container answer that it
    // cannot be deleted.
    a->SetAttributeFlagOn(QUELM_ATTR_READONLY);
    EXPECT_EQ(left->AmIDeleteable(), 0);
}

// The target sends itself the message held by the dropped object, but only if it is WM_USER or
// higher. WM_COMMAND, WM_CLOSE and 0 are refused. The pane records those first two as well, so an
// empty list shows that they were held back.
TEST_F(DragDrop, DataDropsSendOnlyTheKitsOwnMessages)
{
    struct Case {
        UINT message;
        bool sent;
    } cases[] = {{0x468, true}, {0x4CA, true}, {WM_USER, true}, {WM_COMMAND, false}, {WM_CLOSE, false}, {0, false}};
    for (const Case& k : cases) {
        auto* attribute = new QuelmObject(1024, right, nullptr, manager);
        attribute->nSetResponderMessage(k.message);
        right->sent.clear();
        drags->pSetSourceObject(attribute);
        drags->pSetSourceParent(right);
        ULONG effect = 0;
        POINT at = InPane(left, 100, 100);
        // Drop is called directly with no data object, so the handler has to take the source from
        // the manager.
        left->Drop(nullptr, 0, &at, &effect);
        EXPECT_EQ(left->sent.size(), k.sent ? 1u : 0u) << k.message;
        if (k.sent && !left->sent.empty()) {
            EXPECT_EQ(left->sent.back(), k.message);
        }
        left->sent.clear();
        delete attribute;
    }
    drags->DragReset();
}

// Two identical drops must cancel each other out. The first sets mode bit 0x2, a grid of 10 and
// colour 1; the second clears the bit and leaves a grid of 0 and colour 15.
TEST_F(DragDrop, TheEditToggleFlipsLayoutEditMode)
{
    auto* toggle = new QuelmObject(129, left, nullptr, manager);
    // The source pane gets a colour unlike both expected ones, so a colour copied from it by
    // mistake would fail the test.
    left->nSetBackgroundColor(7);
    for (int round = 0; round < 2; ++round) {
        drags->pSetSourceObject(toggle);
        drags->pSetSourceParent(left);
        ULONG effect = 0;
        POINT at = InPane(right, 10, 10);
        right->Drop(nullptr, 0, &at, &effect);
        drags->DragReset();
        if (round == 0) {
            EXPECT_TRUE(right->nGetMode() & 0x2);
            EXPECT_EQ(right->nGetSnapGrid(), 10);
            EXPECT_EQ(right->nGetBackgroundColor(), 1);
        } else {
            EXPECT_FALSE(right->nGetMode() & 0x2);
            EXPECT_EQ(right->nGetSnapGrid(), 0);
            EXPECT_EQ(right->nGetBackgroundColor(), 15);
        }
    }
    delete toggle;
}

// A child container of the right pane, dragged as an outline, docking to the edges of the
// application window or floating.
TEST_F(DragDrop, AContainerDocksNearTheEdgesOfTheFrameUnlessRestricted)
{
    // A popup without a border, so its client area begins at its corner. Points in the table
    // become screen points by adding (700, 100).
    HWND frame = CreateWindowExA(0, "KitContTestWindow", "", WS_POPUP | WS_VISIBLE, 700, 100, 300, 300, nullptr,
                                 nullptr, nullptr, nullptr);
    resources->hwndSetAppWindow(frame);
    Pane* docked = new Pane(right, manager, "docked");
    RECT area{100, 100, 200, 180};
    docked->rcSetImageArea(&area);
    docked->nSetPositionMethod(1);
    // Near the left, right, top and bottom edges the kinds are 4, 5, 6 and 7; away from them it is
    // 2, which does not dock. Restriction 0x2000 rules out the top and 0x1000 the left. At the
    // corner (5, 5) with the top ruled out, the left edge is still near enough and gives 4.
    struct Case {
        int x, y;  // pointer in the frame's client area
        UINT restricted;
        int kind;
    } cases[] = {{150, 5, 0, 6},   {5, 150, 0, 4},      {295, 150, 0, 5},      {150, 295, 0, 7},
                 {150, 150, 0, 2}, {150, 5, 0x2000, 2}, {5, 150, 0x1000, 2},   {5, 5, 0x2000, 4}};
    for (const Case& k : cases) {
        docked->nSetRestrictedOp(k.restricted);
        POINT pointer{700 + k.x, 100 + k.y};
        POINT start = pointer;
        drags->DoDragDrop(docked, &start, QUELM_DRAGMODE_OUTLINE, nullptr);
        drags->DragObjects(MK_LBUTTON, &pointer);
        EXPECT_EQ(drags->nGetOutlineKind(), k.kind) << k.x << "," << k.y << " " << k.restricted;
        EXPECT_EQ(drags->nGetDocking(), k.kind != 2 ? 1 : 0);
        EXPECT_EQ(drags->hwndGetDockingWindow(), frame);
        docked->floatMethod = 0;
        // Key state 0 means that the left button is up. The kind found by DragObjects is passed on
        // to FloatObjectWindow as its method.
        drags->DropObjects(0, &pointer);
        EXPECT_EQ(docked->floatMethod, k.kind != 2 ? k.kind : 2) << k.x << "," << k.y;
        EXPECT_EQ(docked->floatParent, frame);
        EXPECT_EQ(drags->nGetDragState(), 0);
    }
    // The container goes first and the resources forget the frame before it is destroyed, so no
    // one keeps a handle to a window that is gone.
    delete docked;
    resources->hwndSetAppWindow(nullptr);
    DestroyWindow(frame);
}

TEST_F(DragDrop, AFloatingContainerBecomesAnMdiChildOverAnMdiClientAndAWindowOverTheDesktop)
{
    // A hidden frame as large as the screen: the pointer is near none of its edges.
    HWND frame = CreateWindowExA(0, "KitContTestWindow", "", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                                 nullptr);
    resources->hwndSetAppWindow(frame);
    HWND mdi = Foreign("MDIClient", 0, RECT{700, 300, 900, 500});
    HWND plain = Foreign("PlainForeign", 0, RECT{700, 520, 900, 700});
    Pane* floating = new Pane(right, manager, "floating");
    RECT area{100, 100, 200, 180};
    floating->rcSetImageArea(&area);
    struct Case {
        POINT pointer;
        int method;
        HWND parent;
    } cases[] = {{{800, 400}, 3, mdi}, {{800, 600}, 2, plain}, {{1000, 740}, 1, nullptr}};
    for (const Case& k : cases) {
        POINT pointer = k.pointer;
        POINT start = pointer;
        drags->DoDragDrop(floating, &start, QUELM_DRAGMODE_OUTLINE, nullptr);
        drags->DragObjects(MK_LBUTTON, &pointer);
        floating->floatMethod = 0;
        drags->DropObjects(0, &pointer);
        EXPECT_EQ(floating->floatMethod, k.method) << k.pointer.x << "," << k.pointer.y;
        EXPECT_EQ(drags->nGetDragState(), 0);
        if (k.parent) {
            EXPECT_EQ(floating->floatParent, k.parent);
        }
    }
    // Without a frame window and away from every kit container it floats alone.
    resources->hwndSetAppWindow(nullptr);
    // The same point as the first case, still over the MDIClient window. With no frame set the
    // method is now 1 and no longer 3.
    POINT pointer{800, 400};
    POINT start = pointer;
    drags->DoDragDrop(floating, &start, QUELM_DRAGMODE_OUTLINE, nullptr);
    drags->DragObjects(MK_LBUTTON, &pointer);
    drags->DropObjects(0, &pointer);
    EXPECT_EQ(floating->floatMethod, 1);
    delete floating;
    DestroyWindow(frame);
}

// A container dropped on the window of a container inside it, a child or one further
// down, does not handle the drop: it keeps its place and its window.
TEST_F(DragDrop, AContainerDroppedInsideItselfStaysWhereItIs)
{
    // Builds a container with a child window inside the window of its parent. Only the outermost
    // one is deleted at the end of the test, so the two inside it depend on their parent for their
    // cleanup.
    auto nested = [&](QuelmContainer* parent, RECT area) {
        auto* c = new QuelmContainer(32, parent, nullptr, manager);
        c->nSetWindowType(2);
        c->rcSetImageArea(&area);
        c->CreateObjectWindow(parent->hwndGetObject(), WS_VISIBLE, nullptr);
        return c;
    };
    QuelmContainer* outer = nested(right, RECT{10, 10, 290, 190});
    QuelmContainer* middle = nested(outer, RECT{10, 10, 260, 170});
    QuelmContainer* inner = nested(middle, RECT{10, 10, 200, 120});
    HWND outerWindow = outer->hwndGetObject();
    for (QuelmContainer* under : {middle, inner}) {
        RECT r{};
        GetWindowRect(under->hwndGetObject(), &r);
        // Five pixels in from the corner is still outside the next container, which begins at 10,
        // so each round hits exactly the window it means to. The assertion on the window under the
        // pointer confirms it.
        POINT pointer{r.left + 5, r.top + 5};
        POINT start = pointer;
        drags->DoDragDrop(outer, &start, QUELM_DRAGMODE_OUTLINE, nullptr);
        drags->DragObjects(MK_LBUTTON, &pointer);
        ASSERT_EQ(drags->hwndGetWindowUnderPointer(), under->hwndGetObject());
        // Zero means that the object did not handle the drop itself. The checks after DropObjects
        // then show that nothing else moved it: same parent, same window handle, same parent
        // window.
        EXPECT_EQ(outer->DropThisObject(nullptr, 0, &pointer), 0);
        drags->DropObjects(0, &pointer);
        EXPECT_EQ(outer->pGetParentContainer(), right);
        EXPECT_EQ(outer->hwndGetObject(), outerWindow);
        EXPECT_TRUE(IsWindow(outerWindow));
        EXPECT_EQ(GetParent(outerWindow), right->hwndGetObject());
        EXPECT_EQ(inner->pGetParentContainer(), middle);
    }
    delete outer;
}

// Message 0x22B answers 1 for wParam 0 and 0 for wParam 1. The value 0x10000 is answered like 0,
// so bits above the low 16 do not count. A WM_DROPFILES without a block must simply be answered
// with 0.
TEST_F(DragDrop, TheWindows31DragMessagesAreAnswered)
{
    HWND window = right->hwndGetObject();
    struct Case {
        UINT message;
        WPARAM wParam;
        LRESULT answer;
    } cases[] = {{0x22A, 0, 0x454C4946}, {0x22B, 0, 1}, {0x22B, 1, 0}, {0x22B, 0x10000, 1},
                 {0x22E, 0, 1},          {0x22F, 0, 1}, {WM_DROPFILES, 0, 0}};
    for (const Case& k : cases)
        EXPECT_EQ(SendMessageA(window, k.message, k.wParam, 0), k.answer) << std::hex << k.message;
}

TEST_F(DragDrop, FilesDroppedByAnotherProgramBecomeSelectedObjectsCopiedByTheTarget)
{
    // The path is 3 + 300 + 4 = 307 characters, longer than MAX_PATH (260), so a buffer of the
    // usual size anywhere on the way would cut it or overflow.
    const std::string longName = "C:\\" + std::string(300, 'L') + ".TXT";
    // Each name carries its own terminator, and the one that c_str() adds forms the empty name
    // that ends the list.
    std::string files = std::string("D:\\DOCS\\README.TXT") + '\0' + "C:\\Work\\Notes.Doc" + '\0' + longName + '\0';
    const POINT at = InPane(right, 200, 150);
    ASSERT_EQ(Win32TestDropFiles(files.c_str(), at), right->hwndGetObject());
    Win32TestPump(1000);
    std::vector<std::string> titles;
    std::vector<std::string> names;
    for (QuelmObject* child = right->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // The pane already holds c and d, so only the children made by the drop are collected.
        // Both their titles and their file names are expected in lower case, in the order of the
        // list.
        if (child == c || child == d)
            continue;
        char text[2048] = {};
        child->GetTitle(text);
        titles.push_back(text);
        child->GetFile(text);
        names.push_back(text);
        EXPECT_TRUE(child->nGetState() & QUELM_STATE_SELECTED);
    }
    const std::vector<std::string> expectedTitles = {"readme.txt", "notes.doc", std::string(300, 'l') + ".txt"};
    EXPECT_EQ(titles, expectedTitles);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "d:\\docs\\readme.txt");
    EXPECT_EQ(names[2], "c:\\" + std::string(300, 'l') + ".txt");
    // The container that held the new objects during the drop must no longer be set on the manager
    // afterwards.
    EXPECT_EQ(drags->pGetDropContainer(), nullptr);
    EXPECT_EQ(drags->nGetDragState(), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "drop right"), 1);
}

// The message is sent straight to the right pane, but its point lies under the window of another
// program, so no kit container is hit. The pane keeps its two children and the block must still be
// freed.
TEST_F(DragDrop, AFileDropOutsideEveryKitContainerChangesNothing)
{
    // A window of another program covers part of the right pane.
    Foreign("Cover", 0, RECT{500, 100, 620, 200});
    POINT client{250, 120};
    POINT screen = InPane(right, 250, 120);
    // The screen position depends on the border and caption of the pane, so these assertions check
    // that the point really falls within the covering window before the result is trusted.
    ASSERT_GT(screen.y, 100);
    ASSERT_GT(screen.x, 500);
    ASSERT_LT(screen.y, 200);
    std::string files = std::string("C:\\A.TXT") + '\0';
    HDROP drop = Win32TestCreateDrop(files.c_str(), client, FALSE);
    SendMessageA(right->hwndGetObject(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    int children = 0;
    for (QuelmObject* child = right->pGetFirstChild(); child; child = child->pGetNextSibling())
        ++children;
    EXPECT_EQ(children, 2);
    // GlobalSize answers 0 for a handle that has been freed.
    EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(drop)), 0u);  // released
    EXPECT_EQ(drags->pGetDropContainer(), nullptr);
}

TEST_F(DragDrop, KitObjectsReachAForeignWindowThatAcceptsFilesAsOneDropFilesBlock)
{
    const std::string longName = "c:\\" + std::string(280, 'x') + ".txt";
    a->SetFile(const_cast<char*>("C:\\DOCS\\ONE.TXT"));
    b->SetFile(const_cast<char*>(longName.c_str()));
    a->SetStateFlagOn(QUELM_STATE_SELECTED);
    b->SetStateFlagOn(QUELM_STATE_SELECTED);
    HWND taker = Foreign("FileTaker", WS_EX_ACCEPTFILES, RECT{700, 300, 900, 500});
    // A child that does not accept files, at screen x 720 to 820 and y 320 to 420. The point (740,
    // 340) hits it while (800, 450) hits the taker, yet both drops must arrive at the taker, the
    // nearest window above that accepts them.
    HWND inner = Foreign("InnerPart", 0, RECT{20, 20, 120, 120}, taker);
    struct Case {
        POINT pointer;
        HWND receiver;
    } cases[] = {{{800, 450}, taker}, {{740, 340}, taker}};
    for (const Case& k : cases) {
        g_received.clear();
        g_receivedBy = nullptr;
        StartDrag(a);
        b->SetStateFlagOn(QUELM_STATE_SELECTED);  // the press selected a alone
        Win32TestKeyDown(VK_CONTROL);
        Move(k.pointer);
        EXPECT_EQ(GetCursor(), resources->hGetDragCopyCursor()) << "a copy shows the copy cursor";
        Win32TestKeyUp(VK_CONTROL);
        // The pointer stays in place. The move only makes the manager look at the keys again, now
        // without Ctrl, so the cursor must turn back into the arrow.
        Move(k.pointer);
        EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
        Release(k.pointer);
        ASSERT_EQ(g_receivedBy, k.receiver);
        POINT client = k.pointer;
        ScreenToClient(k.receiver, &client);
        // The block starts with a 20-byte DROPFILES header: the offset of the names, which is 20,
        // then the drop point in the receiver's client coordinates and two flags that stay 0. For
        // (800, 450) the point is (100, 150), stored with the lowest byte first.
        std::vector<BYTE> expected(20, 0);
        expected[0] = 20;
        for (int i = 0; i < 4; ++i) {
            expected[4 + i] = static_cast<BYTE>(static_cast<DWORD>(client.x) >> (8 * i));
            expected[8 + i] = static_cast<BYTE>(static_cast<DWORD>(client.y) >> (8 * i));
        }
        for (const std::string& name : {std::string("C:\\DOCS\\ONE.TXT"), longName}) {
            expected.insert(expected.end(), name.begin(), name.end());
            expected.push_back(0);
        }
        // One more zero after the last name's own terminator marks the end of the list.
        expected.push_back(0);
        ASSERT_GE(g_received.size(), expected.size());
        EXPECT_EQ(std::vector<BYTE>(g_received.begin(), g_received.begin() + expected.size()), expected);
        EXPECT_EQ(Dword(g_received, 12), 0u);  // in the client area
        EXPECT_EQ(Dword(g_received, 16), 0u);  // 8-bit names
    }
    (void)inner;
}

// The window would take WM_DROPFILES if it came, but it lacks WS_EX_ACCEPTFILES. The null receiver
// therefore shows that the message was not sent, and the no-drop cursor warns of this before the
// release.
TEST_F(DragDrop, AForeignWindowThatTakesNoFilesGetsNothingAndShowsNoDrop)
{
    a->SetFile(const_cast<char*>("C:\\DOCS\\ONE.TXT"));
    a->SetStateFlagOn(QUELM_STATE_SELECTED);
    Foreign("NoFiles", 0, RECT{700, 300, 900, 500});
    StartDrag(a);
    Move(POINT{800, 400});
    EXPECT_EQ(GetCursor(), resources->hGetNoDropCursor());
    Release(POINT{800, 400});
    EXPECT_EQ(g_receivedBy, nullptr);
    EXPECT_EQ(drags->nGetDragState(), 0);
}

// Pasting goes through the same Drop call as a mouse drag, once, and the operation still reads as
// a copy after the drag has ended. Exactly one child titled "a" then exists in the target.
TEST_F(DragDrop, APasteDropsTheClipboardsFirstObjectAsACopy)
{
    ASSERT_NE(drags->pGetClipboardContainer(), nullptr);
    a->SetStateFlagOn(QUELM_STATE_SELECTED);
    drags->CopyToClipboard(a);
    drags->PasteFromClipboard(right);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "drop right"), 1);
    EXPECT_EQ(drags->nGetOperation(), QUELM_DRAGOP_COPY);
    EXPECT_EQ(drags->nGetDragState(), 0);
    int copies = 0;
    for (QuelmObject* child = right->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        char title[64] = {};
        child->GetTitle(title);
        copies += std::string(title) == "a" ? 1 : 0;
    }
    EXPECT_EQ(copies, 1);
    // Clearing removes the objects but keeps the clipboard container, so a later paste finds a
    // container without children and makes no target call at all.
    drags->ClearCopyPasteClipboard();
    EXPECT_EQ(drags->pGetClipboardContainer()->pGetFirstChild(), nullptr);
    g_log.clear();
    drags->PasteFromClipboard(right);  // an empty clipboard pastes nothing
    EXPECT_TRUE(g_log.empty());
}

TEST_F(DragDrop, ADyingObjectIsForgottenByTheDrag)
{
    StartDrag(a);
    Move(At(c));
    ASSERT_EQ(drags->pGetTargetObject(), c);
    // The target is deleted in the middle of the drag. The manager must let go of it at that
    // moment, because the cancel below sends a leave call to the current target and would
    // otherwise reach a deleted object.
    delete c;
    c = nullptr;
    EXPECT_EQ(drags->pGetTargetObject(), nullptr);
    Win32TestKeyPress(VK_ESCAPE);
    Win32TestPump(1000);
    EXPECT_EQ(drags->nGetDragState(), 0);
}

}  // namespace
