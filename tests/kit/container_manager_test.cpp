/*
 * Tests the container manager of the kit directly: how it finds an object from a window or a
 * point, and how it keeps the focus, the blink timer, the object cache, the resynch requests and
 * the global history. SetUp makes a session container and gives it to the session manager, and
 * later requests put their list under it. The two logging classes write into a vector owned by the
 * test, so the order of calls can be compared as one list. Helpers put an object pointer in word 0
 * of a window, which is where the lookups read it. Containers a test makes outside the session are
 * ended by that test.
 */
#include <win32/testing.h>

#include <new>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmWindowProc.h"

namespace {

// Reads no object from the window, so a pointer stored in word 0 is used only by the lookup under
// test and not by message handling.
LRESULT CALLBACK PlainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

// An object that logs the focus messages it gets.
class FocusLog : public QuelmObject {
public:
    FocusLog(QuelmContainer* parent, QuelmSessionMgr* manager, std::vector<std::string>* log, const char* name)
        : QuelmObject(267, parent, nullptr, manager), m_log(log), m_name(name)
    {
    }
    LRESULT MessageProc(HWND, UINT message, WPARAM, LPARAM lParam) override
    {
        // Other messages are left out, so a test can compare the whole log without knowing what
        // else the kit sends.
        if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
            m_log->push_back(m_name + (message == WM_SETFOCUS ? " set" : " kill"));
        return 1;
    }
    // Borrowed from the test: the vector must outlive the object.
    std::vector<std::string>* m_log;
    std::string m_name;
};

// A container that logs what resynchronising and re-expanding ask of it.
class Resynched : public QuelmContainer {
public:
    Resynched(QuelmContainer* parent, QuelmSessionMgr* manager, std::vector<std::string>* log)
        : QuelmContainer(32, parent, nullptr, manager), m_log(log)
    {
        nSetWindowType(QK_WINDOW_NONE);
    }
    // Notes the name without opening a file, so the paths in the tests need not exist. The 0 it
    // returns lets the resynchronising go on to Fill.
    int ReLoadHeader(char* name) override
    {
        m_log->push_back(std::string("reload ") + name);
        return 0;
    }
    int Fill(QuelmStream*) override
    {
        m_log->push_back("fill");
        return 0;
    }
    // Only the force argument is noted, as it alone tells the tests whether a new layout was
    // insisted on.
    void ArrangeChildren(int force, int, int, int) override { m_log->push_back("arrange " + std::to_string(force)); }
    void Paint(int mode, HDC, RECT*) override { m_log->push_back("paint " + std::to_string(mode)); }
    std::vector<std::string>* m_log;
};

// A branch that records the flags it is asked to expand or collapse with. The base method is not
// called, so the override has to set QUELM_STATE_EXPANDED itself for flag 0; otherwise a second
// pass would still find the branch closed and ask again.
class Expanding : public QuelmObject {
public:
    Expanding(QuelmContainer* parent, QuelmSessionMgr* manager, const char* file)
        : QuelmObject(267, parent, nullptr, manager)
    {
        SetFile(const_cast<char*>(file));
    }
    void ExpandCollapse(int flag) override
    {
        calls.push_back(flag);
        if (flag == 0)
            SetStateFlagOn(QUELM_STATE_EXPANDED);
    }
    std::vector<int> calls;
};

class ContainerManager : public KitSessionTest {
protected:
    // The base goes first, because the lines after it use the fixture's manager.
    void SetUp() override
    {
        KitSessionTest::SetUp();
        session = NewContainer();
        session->nSetWindowType(QK_WINDOW_NONE);
        manager->pSetSessionContainer(session);
    }
    // Makes a visible top-level window of the named class with the object's address in word 0.
    // Registering a name a second time fails, and that result is ignored because the class from
    // the first time still serves. The window does not own the object, so the caller ends both.
    HWND WindowOfClass(const char* className, QuelmObject* object)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        // Word 0 lies in these extra bytes; without them the SetWindowLongPtrA call below would
        // have nowhere to store the pointer.
        wc.cbWndExtra = QUELM_WINDOW_EXTRA;
        wc.lpszClassName = className;
        RegisterClassA(&wc);
        HWND window = CreateWindowExA(0, className, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 150, nullptr,
                                      nullptr, nullptr, nullptr);
        SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
        return window;
    }
    // Makes a container under the session. With a null file no name is set at all, which gives the
    // tests containers that must match no file request.
    QuelmContainer* FileContainer(const char* file)
    {
        QuelmContainer* container = NewContainer(session);
        container->nSetWindowType(QK_WINDOW_NONE);
        if (file)
            container->SetFile(const_cast<char*>(file));
        return container;
    }
    QuelmContainer* session = nullptr;
};

// Two things must hold for a window to yield a container: its class name contains one of the kit's
// names, whatever the case, and word 0 holds a live container. "hostquelmtoolbarwindow" passes on
// the name, "QuelmContaine" fails by one letter, and "QuelmObject" fails even though its word
// holds a live object.
TEST_F(ContainerManager, ContainerFromWindowTrustsKitClassNamesAndLiveContainers)
{
    QuelmContainer* container = NewContainer();
    QuelmObject* plain = NewChild(container);
    struct Case {
        const char* className;
        QuelmObject* word;
        QuelmContainer* expected;
    } cases[] = {
        {"QuelmContainer", container, container},
        {"MDIQuelmContainer", container, container},
        {"3DQuelmContainer", container, container},
        {"3DMDIQuelmContainer", container, container},
        {"QuelmToolbar", container, container},
        {"ZemComposerQuelmContainer", container, container},
        {"BUTTON", container, nullptr},
        // A host's variant of a kit class name: the names are found inside the class name.
        {"MyQuelmContainerFrame", container, container},
        {"hostquelmtoolbarwindow", container, container},
        {"QuelmContaine", container, nullptr},
        // A plain object's window hands no container to callers that need one.
        {"QuelmObject", plain, nullptr},
        {"3DQuelmObject", plain, nullptr},
    };
    // Container and child are shared by the rows and must outlive each window; PlainProc leaves
    // them alone when the window goes.
    for (const Case& c : cases) {
        HWND window = WindowOfClass(c.className, c.word);
        EXPECT_EQ(containers->ContainerFromWindow(window), c.expected) << c.className;
        DestroyWindow(window);
    }
    EXPECT_EQ(containers->ContainerFromWindow(nullptr), nullptr);

    // A class of that name without extra bytes has no word 0 to read.
    WNDCLASSA bare{};
    bare.lpfnWndProc = PlainProc;
    bare.lpszClassName = "BareQuelmContainer";
    RegisterClassA(&bare);
    HWND window = CreateWindowExA(0, "BareQuelmContainer", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    EXPECT_EQ(containers->ContainerFromWindow(window), nullptr);
    DestroyWindow(window);

    // A word that holds no live object: a deleted container, or any other value.
    QuelmContainer* gone = NewContainer();
    HWND stale = WindowOfClass("QuelmContainer", gone);
    // The window still holds the address, so the lookup now meets a word that was right when it
    // was stored.
    delete gone;
    EXPECT_EQ(containers->ContainerFromWindow(stale), nullptr);
    // The value points to nothing this test made. The lookup has to compare it with the live
    // objects before reading through it.
    SetWindowLongPtrA(stale, 0, 0x1234568);
    EXPECT_EQ(containers->ContainerFromWindow(stale), nullptr);
    DestroyWindow(stale);
    delete container;
}

// An address can be used again, so an address alone cannot identify an object. The serial number,
// the QkLiveRef and the window each have to tell the first container from the second.
TEST_F(ContainerManager, AKeptReferenceIsNotTakenForANewObjectAtTheSameAddress)
{
    // The second container is made in the storage of the first, so it has its address.
    alignas(QuelmContainer) unsigned char storage[sizeof(QuelmContainer)];
    // Placement new makes the reuse of the address certain instead of leaving it to the heap.
    auto* first = new (storage) QuelmContainer(32u, nullptr, nullptr, manager);
    HWND window = WindowOfClass("QuelmContainer", nullptr);
    // Ties the window to this very object and not just to its address: further down, the window
    // finds nothing once the second container lives in the same place.
    QkSetWindowObject(window, first);
    ASSERT_EQ(containers->ContainerFromWindow(window), first);
    // A live object has a serial other than 0, and the value drops to 0 when the object is
    // destroyed, so 0 never stands for a valid reference.
    const uint64_t serial = QkLiveSerial(first);
    const QkLiveRef<QuelmContainer> kept(first);
    ASSERT_NE(serial, 0u);
    EXPECT_TRUE(QkIsLiveObject(first, serial));
    EXPECT_EQ(kept.Get(), first);

    // Only the destructor runs. The storage is a local array and must not be freed with delete.
    first->~QuelmContainer();
    EXPECT_EQ(QkLiveSerial(first), 0u);
    auto* second = new (storage) QuelmContainer(32u, nullptr, nullptr, manager);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));

    // The address holds an object again, but none of the references kept to the first is it.
    EXPECT_TRUE(QkIsLiveObject(second));
    // Same pointer value as the line above, but with the serial of the first container the answer
    // is no.
    EXPECT_FALSE(QkIsLiveObject(first, serial));
    EXPECT_EQ(kept.Get(), nullptr);
    EXPECT_EQ(containers->ContainerFromWindow(window), nullptr);
    EXPECT_EQ(QkObjectFromWindow(window), nullptr);

    // Stored anew, the second is found as itself.
    QkSetWindowObject(window, second);
    EXPECT_EQ(containers->ContainerFromWindow(window), second);
    EXPECT_EQ(QkLiveRef<QuelmContainer>(second).Get(), second);
    // The array ends without running a destructor, so the second container has to be ended by hand
    // before its storage goes.
    second->~QuelmContainer();
    EXPECT_EQ(containers->ContainerFromWindow(window), nullptr);
    DestroyWindow(window);
}

TEST_F(ContainerManager, ContainerUnderAPointIsThatOfTheDeepestWindow)
{
    QuelmContainer* outer = NewContainer();
    QuelmContainer* inner = NewContainer();
    HWND top = WindowOfClass("QuelmContainer", outer);
    HWND child = CreateWindowExA(0, "QuelmContainer", "", WS_CHILD | WS_VISIBLE, 20, 20, 60, 40, top, nullptr, nullptr,
                                 nullptr);
    SetWindowLongPtrA(child, 0, reinterpret_cast<LONG_PTR>(inner));
    // The child covers client positions 20 to 79 across and 20 to 59 down. Point 30,30 is
    // therefore inside it, while 150,100 meets only the top window. Both are converted because the
    // lookups take screen coordinates.
    POINT in{30, 30};
    ClientToScreen(top, &in);
    POINT out{150, 100};
    ClientToScreen(top, &out);
    EXPECT_EQ(containers->ChildWindowFromPoint(top, in), child);
    EXPECT_EQ(containers->ChildWindowFromPoint(top, out), top);
    EXPECT_EQ(containers->ContainerFromPoint(&in), inner);
    EXPECT_EQ(containers->ContainerFromPoint(&out), outer);
    EXPECT_EQ(containers->ContainerFromPoint(nullptr), nullptr);
    HWND none = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FF0));
    // A handle that names no window comes back unchanged, not as null, so callers cannot take the
    // result as proof that the window exists.
    EXPECT_EQ(containers->ChildWindowFromPoint(none, in), none);
    // Destroys the child window along with it. The two containers are not tied to the windows'
    // lifetime and are deleted separately, after no window refers to them any more.
    DestroyWindow(top);
    delete outer;
    delete inner;
}

// The second argument decides whether the objects are told: 1 sends WM_KILLFOCUS and WM_SETFOCUS,
// 0 changes only the stored state.
TEST_F(ContainerManager, FocusMovesWithOrWithoutMessages)
{
    std::vector<std::string> log;
    QuelmContainer* folder = NewContainer();
    auto* a = new FocusLog(folder, manager, &log, "a");
    auto* b = new FocusLog(folder, manager, &log, "b");

    containers->SetFocusedObject(nullptr, 1);
    EXPECT_TRUE(log.empty());
    containers->SetFocusedObject(a, 1);
    // Setting the same object again is no change and sends nothing, so the three calls give three
    // log entries: "a set", then "a kill" before "b set".
    containers->SetFocusedObject(a, 1);
    containers->SetFocusedObject(b, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a set", "a kill", "b set"}));
    EXPECT_EQ(folder->pGetCurrentObject(), b);

    log.clear();
    // The focus goes from b back to a without a message to either, yet the state flag of a is
    // still updated.
    containers->SetFocusedObject(a, 0);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(a->nGetState() & QUELM_STATE_FOCUS);
    // Dropping the focus to null is silent even with the argument at 1, so an object cannot count
    // on hearing that it lost the focus this way.
    containers->SetFocusedObject(nullptr, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(containers->GetFocusedObject(), nullptr);

    // Objects of a container that takes no focus are refused; an object without a
    // parent takes it.
    folder->bSetFocusable(0);
    containers->SetFocusedObject(b, 0);
    EXPECT_EQ(containers->GetFocusedObject(), nullptr);
    QuelmObject* orphan = NewChild(nullptr);
    containers->SetFocusedObject(orphan, 0);
    EXPECT_EQ(containers->GetFocusedObject(), orphan);
    EXPECT_TRUE(orphan->nGetState() & QUELM_STATE_FOCUS);
    // Deleting the focused object must also clear the manager's reference, or the next change of
    // focus would reach a dead object.
    delete orphan;
    EXPECT_EQ(containers->GetFocusedObject(), nullptr);
    delete folder;
}

TEST_F(ContainerManager, PlainReferencesAreStoredAsGiven)
{
    QuelmObject* object = NewChild(session);
    containers->SetCapture(object);
    containers->SetChosenObject(object);
    containers->SetMoveOverObject(object);
    containers->SetOnLeftButtonDownObject(object);
    // The unqualified call is the Win32 function. The manager's capture is its own record and does
    // not capture the mouse in the system.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(containers->GetCapture(), object);
    EXPECT_EQ(containers->GetChosenObject(), object);
    EXPECT_EQ(containers->GetMoveOverObject(), object);
    EXPECT_EQ(containers->GetOnLeftButtonDownObject(), object);
    containers->ReleaseCapture();
    EXPECT_EQ(containers->GetCapture(), nullptr);
    EXPECT_EQ(containers->bSetRenderFocusMode(1), 1);
    containers->ToggleRenderFocusMode();
    EXPECT_EQ(containers->bGetRenderFocusMode(), 0);
    EXPECT_EQ(containers->uSetExtendedSelectionTimer(7), 7u);
    // The 7 belongs to no timer started here, so the value that means no timer is put back before
    // the fixture is taken down.
    containers->uSetExtendedSelectionTimer(0xFFFFFFFF);
}

TEST_F(ContainerManager, ExtendedSelectionKeepsOneBlinkTimer)
{
    QuelmContainer* folder = NewContainer();
    HWND window = WindowOfClass("QuelmContainer", folder);
    folder->hwndSetObject(window);
    // The focus has to be on a window of the kit before the mode is switched on; with a window the
    // kit does not know, no timer is started.
    SetFocus(window);

    EXPECT_EQ(containers->uGetExtendedSelectionTimer(), 0xFFFFFFFFu);
    containers->nSetKeyboardExtendedSelectionMode(1);
    const UINT timer = containers->uGetExtendedSelectionTimer();
    ASSERT_NE(timer, 0xFFFFFFFFu);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(static_cast<int>(timer)), 1);
    // Switching on a mode that is already on must keep the same timer and a use count of 1. A
    // second timer would be left running, since switching off releases just one.
    containers->nSetKeyboardExtendedSelectionMode(1);
    EXPECT_EQ(containers->uGetExtendedSelectionTimer(), timer);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(static_cast<int>(timer)), 1);
    containers->ToggleKeyboardExtendedSelectionMode();
    EXPECT_EQ(containers->nGetKeyboardExtendedSelectionMode(), 0);
    EXPECT_EQ(containers->uGetExtendedSelectionTimer(), 0xFFFFFFFFu);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(static_cast<int>(timer)), 0);

    // Detached first, so that folder holds no handle to a destroyed window when it is deleted.
    folder->hwndSetObject(nullptr);
    DestroyWindow(window);
    delete folder;
}

// Runs the blinking on a clock moved by hand, so the exact moment of each change can be tested
// without waiting.
TEST_F(ContainerManager, TheFocusMarkBlinksEvery500ms)
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = ObjectWindowProc;
    wc.cbWndExtra = QUELM_WINDOW_EXTRA;
    wc.lpszClassName = "QuelmToolbar";
    RegisterClassA(&wc);
    QuelmContainer* folder = NewContainer();
    folder->nSetWindowType(QK_WINDOW_TOP_LEVEL);
    RECT area{0, 0, 200, 100};
    folder->rcSetImageArea(&area);
    folder->CreateObjectWindow(nullptr, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr);
    HWND window = CreateWindowExA(0, "QuelmToolbar", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    // Swaps the folder's own window for the toolbar one. Both ties are needed: hwndSetObject leads
    // from object to window, and word 0 leads from window back to object.
    DestroyWindow(folder->hwndGetObject());
    folder->hwndSetObject(window);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(folder));
    QuelmObject* child = NewChild(folder, "child");
    SetFocus(window);
    containers->SetFocusedObject(child, 0);

    // Must come before the timer is started, so that its period is measured on the manual clock
    // and ends only through the steps below.
    Win32TestUseManualClock(1000);
    containers->ToggleKeyboardExtendedSelectionMode();
    ASSERT_NE(containers->uGetExtendedSelectionTimer(), 0xFFFFFFFFu);
    // Moving the clock runs nothing by itself. Timer messages appear when the queue is read, so
    // pump has to follow each step.
    auto pump = [] {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    };
    std::vector<int> modes;
    for (int tick = 0; tick < 3; ++tick) {
        // Each round stops 1 ms short of the period and then completes it. Counted from the start,
        // the mode reads 0 at 499, 1 at 500, 1 at 999, 0 at 1000, 0 at 1499 and 1 at 1500.
        Win32TestAdvanceClock(499);
        pump();
        modes.push_back(containers->bGetRenderFocusMode());
        Win32TestAdvanceClock(1);
        pump();
        modes.push_back(containers->bGetRenderFocusMode());
    }
    EXPECT_EQ(modes, (std::vector<int>{0, 1, 1, 0, 0, 1}));
    // The timer is ended while the clock is still manual; after that the real clock can return for
    // the tests that follow.
    containers->nSetKeyboardExtendedSelectionMode(0);
    Win32TestUseRealClock();
    delete folder;
}

TEST_F(ContainerManager, ExtendedSelectionFindsControlsThroughTheRegistry)
{
    QuelmContainer* folder = NewContainer();
    HWND folderWindow = WindowOfClass("QuelmContainer", folder);
    folder->hwndSetObject(folderWindow);
    // A foreign window whose control ID happens to be that of a handle of the kit.
    HWND foreign = CreateWindowExA(0, "KitContTestWindow", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, folderWindow,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(folder->nGetObjectHandle())),
                                   nullptr, nullptr);
    SetFocus(foreign);
    containers->nSetKeyboardExtendedSelectionMode(1);
    // The matching control ID is not enough: IDs are chosen freely by whoever makes a window, so
    // only a registered window counts as one of the kit's.
    EXPECT_EQ(containers->uGetExtendedSelectionTimer(), 0xFFFFFFFFu);
    containers->nSetKeyboardExtendedSelectionMode(0);

    // Nothing about the window or the focus changes here except its entry in the registry, so the
    // timer that starts now is due to that alone.
    QkRegisterObjectWindow(foreign, folder);
    containers->nSetKeyboardExtendedSelectionMode(1);
    EXPECT_NE(containers->uGetExtendedSelectionTimer(), 0xFFFFFFFFu);
    containers->nSetKeyboardExtendedSelectionMode(0);
    // Taken out before its parent is destroyed, which destroys this window too, so the registry
    // keeps no dead handle.
    QkUnregisterObjectWindow(foreign);
    folder->hwndSetObject(nullptr);
    DestroyWindow(folderWindow);
    delete folder;
}

TEST_F(ContainerManager, CacheCountsAdditionsAndDeletesAtTheLastRelease)
{
    QuelmObject* object = NewChild(session, "cached");
    EXPECT_EQ(containers->AddObjectToCache(object, 7), 1);
    EXPECT_EQ(containers->AddObjectToCache(object, 7), 2);
    EXPECT_EQ(containers->AddObjectToCache(object, 7), 3);
    EXPECT_TRUE(object->nGetState() & QUELM_STATE_AUTOOPENED);
    // Each kind number has its own container below the cache's root, with the number as its
    // control ID.
    QuelmContainer* kind = containers->pGetCacheContainer(7);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->nGetControlID(), 7u);
    EXPECT_EQ(kind->pGetParentContainer(), containers->pGetCacheContainer());
    // Three additions of one object share a single entry; only its count grows.
    ASSERT_EQ(kind->nGetTotalObjects(), 1);
    char title[QK_STRING_COPY_SIZE] = {};
    kind->pGetFirstChild()->GetTitle(title);
    EXPECT_STREQ(title, "cached");
    // The entry is a separate object that copies the title. The cached object itself stays where
    // it was, under the session.
    EXPECT_EQ(kind->pGetFirstChild()->nGetClassID(), QK_CLASSID_FILE);

    EXPECT_EQ(containers->RemoveObjectFromCache(object, 7), 2);
    EXPECT_EQ(containers->RemoveObjectFromCache(object, 7), 1);
    // Three additions take four removals. The counts go 2, 1, 0 with the object still alive at 0,
    // and only the next call deletes both the object and its entry.
    EXPECT_EQ(containers->RemoveObjectFromCache(object, 7), 0);
    EXPECT_TRUE(QkIsLiveObject(object));
    EXPECT_EQ(kind->nGetTotalObjects(), 1);
    EXPECT_EQ(containers->RemoveObjectFromCache(object, 7), 0);
    EXPECT_FALSE(QkIsLiveObject(object));
    EXPECT_EQ(kind->nGetTotalObjects(), 0);
    // The object is gone by now, so its address serves merely as a key. A kind without entries
    // gives 0 too, so a result of 0 does not tell whether anything was deleted.
    EXPECT_EQ(containers->RemoveObjectFromCache(object, 8), 0);
    EXPECT_EQ(containers->pGetCacheContainer(9), nullptr);
}

TEST_F(ContainerManager, ANullKeyMatchesNoCacheEntry)
{
    // Called before this test has cached anything, so it must also cope with a cache that is still
    // empty.
    EXPECT_EQ(containers->DeleteObjectFromCache(nullptr), 0);
    QuelmObject* object = NewChild(session);
    containers->AddObjectToCache(object, 8);
    QuelmContainer* root = containers->pGetCacheContainer();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(containers->AddObjectToCache(nullptr, 8), 0);
    EXPECT_EQ(containers->RemoveObjectFromCache(nullptr, 8), 0);
    EXPECT_EQ(containers->DeleteObjectFromCache(nullptr), 0);
    // The calls with null must leave both the cache containers and the one entry in kind 8 as they
    // were.
    EXPECT_EQ(containers->pGetCacheContainer(), root);
    EXPECT_EQ(containers->pGetCacheContainer(8)->nGetTotalObjects(), 1);
    EXPECT_TRUE(QkIsLiveObject(root));
}

TEST_F(ContainerManager, CachedContainersKeepFiveWhereFourAreAsked)
{
    ASSERT_EQ(containers->nGetMaxCachedContainers(), 4);
    std::vector<QuelmContainer*> cached;
    for (int i = 0; i < 6; ++i) {
        cached.push_back(FileContainer(nullptr));
        containers->AddObjectToCache(cached.back(), 6);
    }
    QuelmContainer* kind = containers->pGetCacheContainer(6);
    // With a maximum of 4 the kind still holds five entries, and the sixth addition pushes out the
    // oldest. New entries go to the end, so the first child is now cached[1] and the last is
    // cached[5].
    ASSERT_EQ(kind->nGetTotalObjects(), 5);
    EXPECT_EQ(kind->pGetFirstChild()->pGetResponderObject(), cached[1]);
    EXPECT_EQ(kind->pGetLastChild()->pGetResponderObject(), cached[5]);
    // The evicted container itself stays.
    EXPECT_TRUE(QkIsLiveObject(cached[0]));
    EXPECT_EQ(cached[0]->pGetParentContainer(), session);
}

TEST_F(ContainerManager, EvictionRemovesTheCachedContainersEntryOnly)
{
    QuelmContainer* both = FileContainer(nullptr);
    containers->AddObjectToCache(both, 7);
    containers->AddObjectToCache(both, 6);
    // Together with both, these make six additions to kind 6, one more than it keeps, so the
    // oldest entry there goes. The entry of the same container in kind 7 must not go with it.
    for (int i = 0; i < 5; ++i)
        containers->AddObjectToCache(FileContainer(nullptr), 6);
    EXPECT_EQ(containers->pGetCacheContainer(7)->nGetTotalObjects(), 1);
    EXPECT_EQ(containers->pGetCacheContainer(7)->pGetFirstChild()->pGetResponderObject(), both);
    EXPECT_NE(containers->pGetCacheContainer(6)->pGetFirstChild()->pGetResponderObject(), both);
}

// Entries refer to their object, so deleting it has to remove them from each kind it was added to.
// The kind containers stay, now empty.
TEST_F(ContainerManager, ADestroyedObjectLeavesEveryKind)
{
    QuelmObject* object = NewChild(session);
    containers->AddObjectToCache(object, 7);
    containers->AddObjectToCache(object, 8);
    delete object;
    EXPECT_EQ(containers->pGetCacheContainer(7)->nGetTotalObjects(), 0);
    EXPECT_EQ(containers->pGetCacheContainer(8)->nGetTotalObjects(), 0);
}

TEST_F(ContainerManager, RequestResynchMarksTheOtherContainersOfTheFile)
{
    QuelmContainer* asking = FileContainer("c:\\desk\\shared.flr");
    QuelmContainer* same = FileContainer("C:\\DESK\\SHARED.FLR");
    QuelmContainer* again = FileContainer("c:\\Desk\\Shared.flr");
    QuelmContainer* other = FileContainer("c:\\desk\\other.flr");
    QuelmContainer* unnamed = FileContainer(nullptr);
    QuelmContainer* unnamedToo = FileContainer(nullptr);

    // File names match whatever their case, and the container that asks is left out. The result is
    // 1 although two containers get marked, so it is not a count.
    EXPECT_EQ(containers->RequestResynch(asking, nullptr), 1);
    EXPECT_FALSE(asking->nGetRequest() & QUELM_REQUEST_RESYNCH);
    EXPECT_TRUE(same->nGetRequest() & QUELM_REQUEST_RESYNCH);
    EXPECT_TRUE(again->nGetRequest() & QUELM_REQUEST_RESYNCH);
    EXPECT_FALSE(other->nGetRequest() & QUELM_REQUEST_RESYNCH);
    EXPECT_FALSE(unnamed->nGetRequest() & QUELM_REQUEST_RESYNCH);
    QuelmContainer* list = containers->pGetResynchList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->pGetParentContainer(), session);
    // The list hangs under the session container but must not be saved with it.
    EXPECT_EQ(list->bGetNeverWriteToDisk(), 1);

    // Empty names never match one another, and a name given alone is used.
    EXPECT_EQ(containers->RequestResynch(unnamed, nullptr), 0);
    EXPECT_FALSE(unnamedToo->nGetRequest() & QUELM_REQUEST_RESYNCH);
    EXPECT_EQ(containers->RequestResynch(nullptr, const_cast<char*>("")), 0);
    EXPECT_EQ(containers->RequestResynch(nullptr, nullptr), 0);
    EXPECT_EQ(containers->RequestResynch(nullptr, const_cast<char*>("C:\\DESK\\OTHER.FLR")), 1);
    EXPECT_TRUE(other->nGetRequest() & QUELM_REQUEST_RESYNCH);

    // Each request leaves one list under the session container, never a pile.
    const int children = session->nGetTotalObjects();
    for (int i = 0; i < 3; ++i)
        containers->RequestResynch(asking, nullptr);
    EXPECT_EQ(session->nGetTotalObjects(), children);
    EXPECT_EQ(containers->ResynchRequestedContainers(), 1);
    EXPECT_EQ(containers->pGetResynchList(), nullptr);
    EXPECT_EQ(session->nGetTotalObjects(), children - 1);

    // Without a session container there is nowhere to keep a list, so the request gives 0. The
    // container is put back for the fixture's teardown.
    manager->pSetSessionContainer(nullptr);
    EXPECT_EQ(containers->RequestResynch(asking, nullptr), 0);
    manager->pSetSessionContainer(session);
}

TEST_F(ContainerManager, ResynchReloadsEachMarkedContainerOnce)
{
    std::vector<std::string> log;
    auto* marked = new Resynched(session, manager, &log);
    marked->SetFile(const_cast<char*>("c:\\x.flr"));
    // Shares the log with the marked container, so comparing the whole log also proves that this
    // one was left alone.
    auto* unmarked = new Resynched(session, manager, &log);
    unmarked->SetFile(const_cast<char*>("c:\\y.flr"));
    EXPECT_EQ(containers->RequestResynch(nullptr, const_cast<char*>("C:\\X.FLR")), 1);
    EXPECT_EQ(containers->ResynchRequestedContainers(), 1);
    // The order matters: the header is read again before the content is filled in, and the layout
    // follows the new content before it is painted.
    EXPECT_EQ(log, (std::vector<std::string>{"reload c:\\x.flr", "fill", "arrange 1", "paint 9"}));
    EXPECT_FALSE(marked->nGetRequest() & QUELM_REQUEST_RESYNCH);
    log.clear();
    // The first run took the request flag off, so nothing is reloaded now. The result is 1 all the
    // same and does not say whether there was work.
    EXPECT_EQ(containers->ResynchRequestedContainers(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ContainerManager, ReExpandingOpensTheListedBranchesOnce)
{
    QuelmContainer* tree = NewContainer();
    auto* listed = new Expanding(tree, manager, "c:\\a");
    auto* open = new Expanding(tree, manager, "c:\\b");
    // This branch is in the list too, but it is already open and so must not be asked again.
    open->SetStateFlagOn(QUELM_STATE_EXPANDED);
    auto* unlisted = new Expanding(tree, manager, "c:\\c");
    auto* unnamed = new Expanding(tree, manager, "");
    // No container here has this file. The request is made for the list it leaves, which the test
    // then fills with branches.
    ASSERT_EQ(containers->RequestResynch(nullptr, const_cast<char*>("c:\\tree.flr")), 1);
    QuelmContainer* list = containers->pGetResynchList();
    for (const char* file : {"C:\\A", "c:\\b", ""}) {
        QuelmObject* entry = NewChild(list);
        entry->SetFile(const_cast<char*>(file));
    }
    containers->ReExpandResynchedTree(tree);
    EXPECT_EQ(listed->calls, std::vector<int>{0});
    EXPECT_TRUE(open->calls.empty());
    EXPECT_TRUE(unlisted->calls.empty());
    EXPECT_TRUE(unnamed->calls.empty());
    // Of the three entries one is used up, just as one branch was opened. The empty entry must not
    // match the branch without a name.
    EXPECT_EQ(list->nGetTotalObjects(), 2);
    containers->ReExpandResynchedTree(tree);
    EXPECT_EQ(listed->calls, std::vector<int>{0});
    // Removes the list, which would otherwise stay under the session.
    containers->ResynchRequestedContainers();
    delete tree;
}

TEST_F(ContainerManager, GlobalHistoryListsNewDocumentsFirst)
{
    const std::string history = WindowsPath("history.flr");
    containers->OpenGlobalHistory(const_cast<char*>(history.c_str()));
    QuelmContainer* list = containers->pGetGlobalHistory();
    ASSERT_NE(list, nullptr);
    // Without a parent nothing else deletes the history, so that is left to the manager.
    EXPECT_EQ(list->pGetParentContainer(), nullptr);
    EXPECT_EQ(list->nGetViewType(), QK_VIEW_NONE);
    EXPECT_EQ(list->nGetWindowType(), QK_WINDOW_NONE);
    EXPECT_EQ(list->nGetUseDefaultPaths(), 16);
    // Opening again keeps the list that is already there.
    containers->OpenGlobalHistory(nullptr);
    EXPECT_EQ(containers->pGetGlobalHistory(), list);

    auto document = [&](const char* title, const char* file, const char* url) {
        QuelmObject* object = NewChild(session, title);
        object->SetFile(const_cast<char*>(file));
        object->SetURL(const_cast<char*>(url));
        return object;
    };
    containers->AddGlobalHistoryObject(document("World", "c:\\w\\world.wrl", ""));
    containers->AddGlobalHistoryObject(document("Page", "c:\\w\\page.htm", "http://host/page.htm"));
    containers->AddGlobalHistoryObject(document("Folder", "c:\\w\\desk.flr", ""));
    containers->AddGlobalHistoryObject(document("FOLDER2", "C:\\W\\DESK.FLR", ""));
    containers->AddGlobalHistoryObject(document("world", "c:\\w\\other.wrl", ""));
    containers->AddGlobalHistoryObject(nullptr);
    // Five documents leave two entries. Both spellings of desk.flr are kept out, and "world"
    // counts as the "World" already listed although its file differs. That repeat does not move
    // the old entry to the front either.
    ASSERT_EQ(list->nGetTotalObjects(), 2);
    QuelmObject* newest = list->pGetFirstChild();
    char text[QK_STRING_COPY_SIZE] = {};
    newest->GetTitle(text);
    EXPECT_STREQ(text, "Page");
    newest->GetURL(text);
    EXPECT_STREQ(text, "http://host/page.htm");
    EXPECT_EQ(newest->nGetClassID(), QK_CLASSID_URL);
    EXPECT_TRUE(newest->nGetStyle() & QUELM_STYLE_PLACED);
    // This document has an empty URL, so its entry carries the file name instead.
    newest->pGetNextSibling()->GetURL(text);
    EXPECT_STREQ(text, "c:\\w\\world.wrl");
    containers->SaveGlobalHistory();
}

TEST_F(ContainerManager, TheManagerDeletesWhatItHolds)
{
    containers->OpenGlobalHistory(nullptr);
    containers->RequestResynch(nullptr, const_cast<char*>("c:\\x.flr"));
    containers->AddObjectToCache(NewChild(session), 7);
    const int count = containers->nGetContainerCount();
    // The session, the history, the resynch list, the cache root and the container of kind 7 make
    // five already.
    EXPECT_GE(count, 5);
    delete containers;
    // A new manager takes the place of the deleted one, so that neither the session manager nor
    // the fixture's teardown is left with a dead pointer.
    containers = new QuelmContainerMgr(manager);
    manager->pSetQuelmContainerMgr(containers);
    // The resynch list was the session container's child and is gone from there.
    for (QuelmObject* child = session->pGetFirstChild(); child; child = child->pGetNextSibling())
        EXPECT_EQ(child->nGetClassID(), QK_CLASSID_UNKNOWN_NAME);
}

}  // namespace
