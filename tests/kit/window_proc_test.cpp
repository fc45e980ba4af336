/*
 * Follows a window message from the kit's window procedure to the object that handles it. The
 * first half sends real messages to windows and checks who gets them: the drag manager, the object
 * holding the capture, the window's own object, or the default procedure if there is none. The
 * second half mostly calls MessageProc on an object directly and checks what keys, clicks,
 * commands and menus lead to. The recorders share one log, g_log, so a test clears it just before
 * the step it examines.
 */
#include <win32/testing_ui.h>
#include <win32/testing_user.h>

#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/DynArray.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmLibraryInstanceMgr.h"
#include "kit/QuelmWindowProc.h"

namespace {

// One message as a recorder saw it; who is the recorder's name and tells the drag manager and the
// probes apart.
struct Received {
    std::string who;
    HWND window;
    UINT message;
};

// Filled by the drag manager and all probes in order of arrival. It outlives a single test, which
// is why SetUp clears it.
std::vector<Received> g_log;

class RecordingDrags : public QuelmDragDropMgr {
public:
    using QuelmDragDropMgr::QuelmDragDropMgr;
    // Swallows the message without calling the base class. The 77 differs from the probe's 5, so a
    // result shows who gave it.
    LRESULT MessageProc(HWND window, UINT message, WPARAM, LPARAM) override
    {
        g_log.push_back({"drags", window, message});
        return 77;
    }
};

// A container that records what reaches its message procedure and its operations.
class Probe : public QuelmContainer {
public:
    Probe(const char* name, QuelmContainer* parent, QuelmSessionMgr* manager)
        : QuelmContainer(32, parent, nullptr, manager), m_name(name)
    {
    }
    // Records and answers without calling QuelmContainer, so nothing the container would normally
    // do with a message happens in a probe.
    LRESULT MessageProc(HWND window, UINT message, WPARAM, LPARAM) override
    {
        g_log.push_back({m_name, window, message});
        return 5;
    }
    std::string m_name;
};

// A plain object that records the operations its message procedure calls.
class Clicked : public QuelmObject {
public:
    Clicked(QuelmContainer* parent, QuelmSessionMgr* manager)
        : QuelmObject(267, parent, nullptr, manager)
    {
    }
    // Only the first two arguments are recorded: Open(13, 9, ...) becomes "Open13,9". None of the
    // overrides calls its base, so nothing is really opened, while MessageProc is left as it is
    // and is the code under test.
    void Open(int method, int second, int, int, RECT*) override { calls.push_back("Open" + std::to_string(method) + "," + std::to_string(second)); }
    void ExpandCollapse(int) override { calls.push_back("ExpandCollapse"); }
    void EditTitle() override { calls.push_back("EditTitle"); }
    std::vector<std::string> calls;
};

// The procedure of a window class that knows nothing of the kit's objects.
LRESULT CALLBACK Plain(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class WindowProc : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        g_log.clear();
        drags = new RecordingDrags(manager);
        manager->pSetQuelmDragDropMgr(drags);
        for (const char* name : {"QuelmContainer", "MDIQuelmContainer", "QuelmObject", "ZemComposerQuelmContainer"})
            RegisterObjectClass(name);
        // The zeroed structure asks for no extra window bytes, so a window of this class has no
        // word 0 to hold an object and can be tied to one only by registration.
        WNDCLASSA wc{};
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "ForeignControl";
        RegisterClassA(&wc);
        first = new Probe("first", nullptr, manager);
        second = new Probe("second", nullptr, manager);
        // The link is made in both directions: KitWindow writes the object into the window, and
        // hwndSetObject gives the window to the object.
        first->hwndSetObject(KitWindow(first));
        second->hwndSetObject(KitWindow(second));
    }
    void TearDown() override
    {
        for (Probe* probe : {first, second}) {
            HWND window = probe->hwndGetObject();
            // Both directions of the link are cut before the window goes, because DestroyWindow
            // sends messages of its own and these must not reach a probe that is about to be
            // deleted.
            probe->hwndSetObject(nullptr);
            SetWindowLongPtrA(window, 0, 0);
            DestroyWindow(window);
            delete probe;
        }
        // The manager has to let go of the drag manager before it is deleted, and both steps come
        // before the base class takes down the session.
        manager->pSetQuelmDragDropMgr(nullptr);
        delete drags;
        KitSessionTest::TearDown();
    }
    static HWND KitWindow(QuelmObject* object, const char* cls = "QuelmContainer")
    {
        HWND window = CreateWindowExA(0, cls, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        // Window word 0 is where the kit's window classes keep their object. It is written after
        // creation, so the messages sent while the window is being created find no object.
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
        return window;
    }
    // Sends the message and names the last recorder that got it, or "none". SendMessageA returns
    // only after the message is handled, so the log is complete when it is read.
    std::string Route(HWND window, UINT message)
    {
        g_log.clear();
        SendMessageA(window, message, 0, 0);
        return g_log.empty() ? "none" : g_log.back().who;
    }
    RecordingDrags* drags = nullptr;
    Probe* first = nullptr;
    Probe* second = nullptr;
};

TEST_F(WindowProc, RoutesByDragStateAndCapture)
{
    // Every message is sent to the window of first. A drag in state 1 takes keys and mouse
    // messages, but not the left double click, dropped files or painting. Without a drag, the
    // dropped files and the four numbered messages go to the drag manager, and the capture sends
    // mouse messages to second but leaves it keys and double clicks out. The last row has both and
    // shows that the drag comes before the capture.
    struct Case {
        int dragState;
        bool capture;
        UINT message;
        const char* receiver;
    } cases[] = {
        {1, false, WM_KEYDOWN, "drags"},       {1, false, WM_KEYUP, "drags"},
        {1, false, WM_MOUSEMOVE, "drags"},     {1, false, WM_RBUTTONUP, "drags"},
        {1, false, WM_MBUTTONDOWN, "drags"},   {1, false, WM_LBUTTONDBLCLK, "first"},
        {1, false, WM_DROPFILES, "first"},     {1, false, WM_PAINT, "first"},
        {0, false, WM_DROPFILES, "drags"},     {0, false, 0x22A, "drags"},
        {0, false, 0x22B, "drags"},            {0, false, 0x22E, "drags"},
        {0, false, 0x22F, "drags"},            {0, false, WM_KEYDOWN, "first"},
        {0, true, WM_MOUSEMOVE, "second"},     {0, true, WM_LBUTTONDOWN, "second"},
        {0, true, WM_RBUTTONUP, "second"},     {0, true, WM_MBUTTONUP, "second"},
        {0, true, WM_KEYDOWN, "first"},        {0, true, WM_LBUTTONDBLCLK, "first"},
        {1, true, WM_MOUSEMOVE, "drags"},
    };
    for (const Case& c : cases) {
        // Drag state and capture are both set anew in each row, so no row depends on the one
        // before it.
        drags->nSetDragState(c.dragState);
        if (c.capture)
            containers->SetCapture(second);
        else
            containers->ReleaseCapture();
        EXPECT_EQ(Route(first->hwndGetObject(), c.message), c.receiver)
            << "drag state " << c.dragState << " capture " << c.capture << " message 0x" << std::hex << c.message;
        // Every receiver is handed the window of the object it belongs to.
        if (!g_log.empty()) {
            // When the capture diverts a message sent to first, second must see its own window and
            // not the one the message was sent to. The drag manager gets the window of first.
            HWND expected = g_log.back().who == "second" ? second->hwndGetObject() : first->hwndGetObject();
            EXPECT_EQ(g_log.back().window, expected);
        }
    }
    // The last row leaves the capture with second, which TearDown deletes, so it is released here.
    containers->ReleaseCapture();
    drags->nSetDragState(0);
}

TEST_F(WindowProc, AnswersWithTheResultOfTheReceiver)
{
    EXPECT_EQ(SendMessageA(first->hwndGetObject(), WM_USER, 0, 0), 5);
    // With no drag under way a dropped file goes to the drag manager, so its 77 comes back and not
    // the probe's 5.
    EXPECT_EQ(SendMessageA(first->hwndGetObject(), WM_DROPFILES, 0, 0), 77);
}

TEST_F(WindowProc, FindsObjectsOfOtherWindowsThroughTheRegistriesOnly)
{
    // A control ID that is also a live string handle is never taken for an object.
    int handle = AddStringToArray("not an object");
    // For a child window the menu argument is the control ID, so this control carries the string
    // handle as its ID.
    HWND control = CreateWindowExA(0, "ForeignControl", "", WS_CHILD, 0, 0, 10, 10, first->hwndGetObject(),
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(handle)), nullptr, nullptr);
    EXPECT_EQ(QkObjectFromWindow(control), nullptr);
    QkRegisterObjectWindow(control, second);
    EXPECT_EQ(QkObjectFromWindow(control), second);
    QkUnregisterObjectWindow(control);
    EXPECT_EQ(QkObjectFromWindow(control), nullptr);

    // Window word 0 is read only for the kit's own classes.
    SetWindowLongPtrA(control, GWLP_USERDATA, 0);
    QkRegisterObjectWindow(control, second);
    // The registration only lets the kit look up the object. It does not put the kit's procedure
    // in place of the control's own, so second receives nothing.
    EXPECT_EQ(Route(control, WM_USER), "none");  // the control keeps its own procedure
    EXPECT_EQ(QkIsKitWindowClass(control), 0);
    EXPECT_EQ(QkIsKitWindowClass(first->hwndGetObject()), 1);

    // A dying object leaves no registration behind.
    auto* doomed = new Probe("doomed", nullptr, manager);
    // The control is still registered to second, and this replaces that entry. After the delete
    // the lookup must give null, neither the dead object nor second again.
    QkRegisterObjectWindow(control, doomed);
    delete doomed;
    EXPECT_EQ(QkObjectFromWindow(control), nullptr);
    DestroyWindow(control);
    RemoveStringFromArray(handle);
}

TEST_F(WindowProc, WindowsWithoutObjectsGetTheirKindsDefaultProcedure)
{
    for (const char* cls : {"QuelmContainer", "MDIQuelmContainer", "ZemComposerQuelmContainer", "QuelmObject"}) {
        // No object is written into window word 0, so each class has to handle the text through
        // its default procedure.
        HWND window = CreateWindowExA(0, cls, "text", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr) << cls;
        char text[16] = {};
        // WM_GETTEXT answers with the number of characters copied, without the closing zero: 4 for
        // "text".
        EXPECT_EQ(SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 4) << cls;
        EXPECT_STREQ(text, "text") << cls;
        EXPECT_EQ(QkObjectFromWindow(window), nullptr);
        DestroyWindow(window);
    }
}

TEST_F(WindowProc, AWindowThatOutlivedItsObjectGetsTheDefaultProcedure)
{
    auto* doomed = new Probe("doomed", nullptr, manager);
    // Only the window's side of the link is made; hwndSetObject is not called. The lookup must
    // therefore find out by itself that the object is gone.
    HWND window = KitWindow(doomed);
    EXPECT_EQ(QkObjectFromWindow(window), doomed);
    delete doomed;
    EXPECT_EQ(QkObjectFromWindow(window), nullptr);
    g_log.clear();
    // Setting and reading the text works only if the default procedure gets both messages, and the
    // empty log shows that no probe was called.
    SetWindowTextA(window, "left");
    char text[16] = {};
    EXPECT_EQ(SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_TRUE(g_log.empty());
    DestroyWindow(window);
}

class ObjectMessages : public WindowProc {
protected:
    void SetUp() override
    {
        WindowProc::SetUp();
        parent = NewContainer();
        parent->hwndSetObject(KitWindow(parent));
        object = new Clicked(parent, manager);
        // The two areas do not overlap, so a point decides what is hit: (20, 20) lies in the image
        // and (5, 50) in the title. The tests below use these two points.
        RECT image{10, 10, 42, 42};
        RECT title{0, 44, 60, 60};
        object->rcSetImageArea(&image);
        object->rcSetTitleArea(&title);
    }
    // The parent and its window go first, because they were made with the manager that the base
    // class takes down.
    void TearDown() override
    {
        HWND window = parent->hwndGetObject();
        parent->hwndSetObject(nullptr);
        DestroyWindow(window);
        delete parent;
        WindowProc::TearDown();
    }
    // Packs a position as mouse messages carry it, x in the low word and y in the high word: At(5,
    // 50) is 50 * 65536 + 5 = 3276805.
    static LPARAM At(int x, int y) { return MAKELPARAM(x, y); }
    QuelmContainer* parent = nullptr;
    Clicked* object = nullptr;
};

TEST_F(ObjectMessages, EnterOpensByTheParentsViewType)
{
    // The view type of the parent, not of the object, chooses the operation. Views 2 and 3 open
    // with method 1, views 9 and 18 with method 13, views 14 and 23 expand or collapse, and view
    // 11 does nothing.
    struct Case {
        int view;
        const char* call;
    } cases[] = {{2, "Open1,0"}, {3, "Open1,0"}, {9, "Open13,9"}, {18, "Open13,9"},
                 {14, "ExpandCollapse"}, {23, "ExpandCollapse"}, {11, ""}};
    for (const Case& c : cases) {
        object->calls.clear();
        parent->nSetViewType(c.view);
        EXPECT_EQ(object->MessageProc(nullptr, WM_KEYDOWN, VK_RETURN, 0), 0);
        // The space bar must add no call. Enter is sent first, so calls[0] is its result and a
        // second entry would come from the space bar.
        object->MessageProc(nullptr, WM_KEYDOWN, VK_SPACE, 0);
        EXPECT_EQ(object->calls.empty() ? "" : object->calls[0], c.call) << "view " << c.view;
        EXPECT_LE(object->calls.size(), 1u);
    }
}

TEST_F(ObjectMessages, FocusMessagesSetTheFocusBit)
{
    object->MessageProc(nullptr, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(object->nGetState() & QUELM_STATE_FOCUS);
    object->MessageProc(nullptr, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(object->nGetState() & QUELM_STATE_FOCUS);
}

TEST_F(ObjectMessages, GrayedObjectsDoNotTakeTheFocusButStillEditTheirTitle)
{
    object->SetStateFlagOn(QUELM_STATE_GRAYED);
    Win32TestKeyDown(VK_MENU);
    MSG msg;
    // The queue is emptied because the key state a thread sees changes as it takes the key
    // messages out, so the Alt key counts as held only afterwards.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    // With Alt held, a left press on the title edits it even though the object is grayed, yet the
    // focus stays with nobody.
    object->MessageProc(nullptr, WM_LBUTTONDOWN, 0, At(5, 50));
    EXPECT_EQ(containers->GetFocusedObject(), nullptr);
    ASSERT_EQ(object->calls.size(), 1u);
    EXPECT_EQ(object->calls[0], "EditTitle");
    object->MessageProc(nullptr, WM_RBUTTONDOWN, 0, At(5, 50));
    EXPECT_EQ(containers->GetFocusedObject(), nullptr);

    object->SetStateFlagOff(QUELM_STATE_GRAYED);
    object->calls.clear();
    // The same press that was refused above now takes the focus, so the grayed bit alone made the
    // difference.
    object->MessageProc(nullptr, WM_RBUTTONDOWN, 0, At(5, 50));
    EXPECT_EQ(containers->GetFocusedObject(), object);

    // Not in view type 11, and only on the title.
    parent->nSetViewType(11);
    // Two presses with Alt still held: one on the title in view 11, one on the image in view 2.
    // Neither may add to calls, which was cleared above.
    object->MessageProc(nullptr, WM_LBUTTONDOWN, 0, At(5, 50));
    parent->nSetViewType(2);
    object->MessageProc(nullptr, WM_LBUTTONDOWN, 0, At(20, 20));
    EXPECT_TRUE(object->calls.empty());
    Win32TestKeyUp(VK_MENU);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    // On the title in view 2 again, but with Alt released: a plain press does not edit.
    object->MessageProc(nullptr, WM_LBUTTONDOWN, 0, At(5, 50));
    EXPECT_TRUE(object->calls.empty());
}

TEST_F(ObjectMessages, ClicksOpenBySingleClickFlagAndOpenState)
{
    // With the single click flag, releasing the button opens an object that is not open yet. A
    // double click opens too, except when the flag is set and the object is already open, as it is
    // when the first click of the pair has opened it.
    struct Case {
        bool singleClick;
        bool open;
        UINT message;
        bool opens;
    } cases[] = {
        {false, false, WM_LBUTTONUP, false}, {true, false, WM_LBUTTONUP, true},
        {true, true, WM_LBUTTONUP, false},   {false, false, WM_LBUTTONDBLCLK, true},
        {false, true, WM_LBUTTONDBLCLK, true}, {true, true, WM_LBUTTONDBLCLK, false},
        {true, false, WM_LBUTTONDBLCLK, true},
    };
    for (const Case& c : cases) {
        object->calls.clear();
        parent->nSetContainerClassFlags(c.singleClick ? QK_CONTAINER_SINGLE_CLICK : 0);
        if (c.open)
            object->SetStateFlagOn(QUELM_STATE_OPEN);
        else
            object->SetStateFlagOff(QUELM_STATE_OPEN);
        // Set before every message so that the check below can see the button release clear it.
        object->SetStateFlagOn(QUELM_STATE_PRESSED);
        object->MessageProc(nullptr, c.message, 0, At(20, 20));
        EXPECT_EQ(!object->calls.empty(), c.opens)
            << "single click " << c.singleClick << " open " << c.open << " message 0x" << std::hex << c.message;
        if (c.message == WM_LBUTTONUP) {
            EXPECT_FALSE(object->nGetState() & QUELM_STATE_PRESSED);
        }
    }
    // Inside an application container of window type 9 the object opens with method 11.
    QuelmContainer* application = NewContainer();
    application->nSetWindowType(9);
    manager->pSetAppContainer(application);
    object->calls.clear();
    object->SetStateFlagOff(QUELM_STATE_OPEN);
    object->MessageProc(nullptr, WM_LBUTTONDBLCLK, 0, At(20, 20));
    ASSERT_EQ(object->calls.size(), 1u);
    EXPECT_EQ(object->calls[0], "Open11,0");
    // The manager must forget the application container before it is deleted.
    manager->pSetAppContainer(nullptr);
    delete application;
}

TEST_F(ObjectMessages, CommandsGoToTheParent)
{
    // A probe as the parent shows what the child passes on.
    auto* holder = new Probe("holder", nullptr, manager);
    auto* child = new QuelmObject(267, holder, nullptr, manager);
    g_log.clear();
    // The answer is 0 and not the 5 of the probe, so the parent's result is not handed back.
    EXPECT_EQ(child->MessageProc(nullptr, WM_COMMAND, 60026, 0), 0);
    EXPECT_EQ(child->MessageProc(nullptr, QUELM_WM_COMMAND_CARRIER, 60026, 0), 0);
    ASSERT_EQ(g_log.size(), 2u);
    EXPECT_EQ(g_log[0].message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(g_log[1].message, QUELM_WM_COMMAND_CARRIER);
    delete holder;
}

TEST_F(ObjectMessages, OpenSendsTheResponderMessageOrPostsTheControlID)
{
    auto* target = new QuelmObject(267, parent, nullptr, manager);
    // This ID needs more than 16 bits. The low word alone would be 0x2345, so the check of wParam
    // below shows that nothing was cut off.
    target->nSetControlID(0x12345);

    // No responder anywhere: posted to the application window with the full control ID.
    HWND application = NewWindow();
    resources->hwndSetAppWindow(application);
    MSG msg;
    // Empties the queue, so that the message found after Open is the one that Open posted.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    // The message is posted here and not sent, so it must be taken from the queue; with a
    // responder, as below, it arrives in g_log before Open returns.
    target->QuelmObject::Open(1, 0, 0, 0, nullptr);
    ASSERT_TRUE(PeekMessageA(&msg, application, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, QUELM_WM_COMMAND_CARRIER);
    EXPECT_EQ(msg.wParam, 0x12345u);
    EXPECT_EQ(msg.lParam, 0);

    // A responder object gets the responder message with its parameters, on its window.
    g_log.clear();
    target->pSetResponderObject(first);
    target->SetResponderMethodParams(WM_USER + 7, 11, 22);
    target->QuelmObject::Open(1, 0, 0, 0, nullptr);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].who, "first");
    EXPECT_EQ(g_log[0].message, static_cast<UINT>(WM_USER + 7));
    EXPECT_EQ(g_log[0].window, first->hwndGetObject());

    // Without its own responder, the parent's responder is used, with the 0x4CA form.
    g_log.clear();
    target->pSetResponderObject(nullptr);
    // With no message number of its own set, the target falls back to the command carrier.
    target->SetResponderMethodParams(0, 0, 0);
    parent->pSetResponderObject(second);
    target->QuelmObject::Open(1, 0, 0, 0, nullptr);
    ASSERT_EQ(g_log.size(), 1u);
    EXPECT_EQ(g_log[0].who, "second");
    EXPECT_EQ(g_log[0].message, QUELM_WM_COMMAND_CARRIER);

    // Restricted opening does nothing.
    g_log.clear();
    // The parent's responder is still in place, so the silence that follows can come only from the
    // restriction.
    target->SetRestrictedOpFlagOn(0x100);
    target->QuelmObject::Open(1, 0, 0, 0, nullptr);
    EXPECT_TRUE(g_log.empty());
    // The parent lets go of second and the resources of the window before the window is destroyed.
    parent->pSetResponderObject(nullptr);
    resources->hwndSetAppWindow(nullptr);
    DestroyWindow(application);
}

TEST_F(ObjectMessages, ObjectMenuSelectsAndShowsTheKitMenu)
{
    auto* target = new QuelmObject(267, parent, nullptr, manager);
    // Another object is selected beforehand, so the test can see the selection stay on a refused
    // menu and move on a shown one.
    object->SetStateFlagOn(QUELM_STATE_SELECTED);

    // With this flag no menu is shown and the selection is left alone, so the refusal comes before
    // any change of state.
    target->SetRestrictedOpFlagOn(0x80);
    EXPECT_EQ(target->OpenObjectMenu(nullptr, 30, 40, 0), nullptr);
    EXPECT_EQ(Win32TestShownMenuCount(), 0);
    EXPECT_TRUE(object->nGetState() & QUELM_STATE_SELECTED);
    EXPECT_FALSE(target->nGetState() & QUELM_STATE_SELECTED);

    target->SetRestrictedOpFlagOff(0x80);
    target->OpenObjectMenu(nullptr, 30, 40, 0);
    ASSERT_EQ(Win32TestShownMenuCount(), 1);
    Win32ShownMenu shown{};
    ASSERT_TRUE(Win32TestGetShownMenu(0, &shown));
    EXPECT_EQ(shown.x, 30);
    EXPECT_EQ(shown.y, 40);
    EXPECT_EQ(shown.flags & TPM_RIGHTBUTTON, static_cast<UINT>(TPM_RIGHTBUTTON));
    // The call passes no window and the target has been given none, so the menu belongs to the
    // window of its parent.
    EXPECT_EQ(shown.owner, parent->hwndGetObject());
    const char* expected[] = {"&Open", "", "Cu&t", "&Copy", "", "Create &Shortcut", "&Delete", "Rena&me", "", "P&roperties..."};
    // A 0 marks a separator, which has an empty text and whose ID is not compared. Seven commands
    // and three separators make the ten items.
    const UINT ids[] = {60026, 0, 60038, 60039, 0, 60025, 60001, 60004, 0, 60008};
    ASSERT_EQ(shown.itemCount, 10);
    for (int i = 0; i < 10; ++i) {
        Win32ShownMenuItem item{};
        ASSERT_TRUE(Win32TestGetShownMenuItem(0, i, &item));
        EXPECT_STREQ(item.text, expected[i]);
        if (ids[i]) {
            EXPECT_EQ(item.id, ids[i]);
        }
        EXPECT_FALSE(item.state & (MF_GRAYED | MF_CHECKED));
    }
    EXPECT_TRUE(target->nGetState() & QUELM_STATE_SELECTED);
    EXPECT_FALSE(object->nGetState() & QUELM_STATE_SELECTED);
    EXPECT_EQ(containers->GetChosenObject(), target);

    // Menu views show no object menus.
    parent->nSetViewType(9);
    object->OpenObjectMenu(nullptr, 1, 1, 0);
    // The count is still 1, from the menu shown before, so view 9 added none.
    EXPECT_EQ(Win32TestShownMenuCount(), 1);
}

TEST_F(ObjectMessages, ContainerMenuHasItsSubmenus)
{
    QuelmContainer* inner = NewContainer(parent);
    inner->OpenObjectMenu(nullptr, 0, 0, 0);
    ASSERT_EQ(Win32TestShownMenuCount(), 1);
    Win32ShownMenu shown{};
    ASSERT_TRUE(Win32TestGetShownMenu(0, &shown));
    std::vector<std::pair<std::string, int>> items;
    for (int i = 0; i < shown.itemCount; ++i) {
        Win32ShownMenuItem item{};
        ASSERT_TRUE(Win32TestGetShownMenuItem(0, i, &item));
        // The items of submenus are listed along with the others at a greater depth. Keeping depth
        // 0 and non-empty texts leaves the top level without its separators.
        if (item.depth == 0 && item.text[0])
            items.emplace_back(item.text, item.depth);
    }
    std::vector<std::string> top;
    for (auto& item : items)
        top.push_back(item.first);
    EXPECT_EQ(top, (std::vector<std::string>{"&View", "&Arrange Icons", "Lin&e up Icons", "&Paste", "&New", "&Properties..."}));
}

}  // namespace
