// The 3D view's commands and menus: what each command changes in the view's modes and
// settings and in the session's defaults, what it passes on, the HUD repaints, lights, draw
// modes, cameras, bars, the about page, deleting the chosen object, and the menu's marks.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "view_fixture.h"
#include "win32/testing_gdi.h"
#include "win32/testing_ui.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

// The kit's own command message. It carries the command id in wParam as WM_COMMAND does, and the
// view has to treat both alike.
constexpr UINT kCommand = 0x4CA;

// Keeps the commands it is given, with the text of a URL command.
class CommandSpy : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    // Commands are recorded and answered with 0 without reaching the base class, so nothing
    // further acts on them. Other messages get the normal handling. The id is the low word of
    // wParam, because WM_COMMAND can carry a notification code in the high word.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND || message == kCommand) {
            Seen s{message, LOWORD(wParam), {}};
            // For command 60062 lParam points to the URL. The text is copied at once, since the
            // sender's buffer need not outlive the message.
            if (LOWORD(wParam) == 60062 && lParam)
                s.text = reinterpret_cast<const char*>(lParam);
            seen.push_back(s);
            return 0;
        }
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    // Counts the recorded commands with this id, whichever of the two messages brought them.
    int Count(WPARAM id) const
    {
        int n = 0;
        for (const Seen& s : seen)
            n += s.id == id;
        return n;
    }
    struct Seen {
        UINT message;
        WPARAM id;
        std::string text;
    };
    std::vector<Seen> seen;
};

// The four settings words that a view copies from the session's defaults when it is made. Keeping
// them together lets a test compare the view and the session in one step.
struct Words {
    int navigation;
    int hud;
    long classFlags;
    long options;
};

bool operator==(const Words& a, const Words& b)
{
    return a.navigation == b.navigation && a.hud == b.hud && a.classFlags == b.classFlags && a.options == b.options;
}

// Printed in hexadecimal because they are mostly bit masks. The stream is set back to decimal at
// the end, so numbers written after it keep their usual form.
std::ostream& operator<<(std::ostream& out, const Words& w)
{
    return out << std::hex << "{nav " << w.navigation << ", hud 0x" << w.hud << ", class 0x" << w.classFlags
               << ", options 0x" << w.options << "}" << std::dec;
}

}  // namespace

// The view under test sits in a recording frame inside a holder and also has a recording
// responder. Commands that the view passes on turn up in the responder, and URLs that it asks to
// open turn up in the frame. A test calls World with the starting words, then Send, then compares
// the words, the screen or the recorded commands.
class Commands : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // With a manual clock, timed camera moves advance when the test says so and do not depend
        // on the speed of the machine.
        Win32TestUseManualClock(1000);
    }

    // The objects go before the windows they were attached to, and all of it before the base class
    // takes its own parts down. The frame is a child of the holder, so its pointer is merely
    // cleared; deleting it here as well would free it twice.
    void TearDown() override
    {
        delete m_holder;
        m_holder = nullptr;
        m_frame = nullptr;
        delete m_responder;
        m_responder = nullptr;
        for (HWND window : m_ownWindows)
            DestroyWindow(window);
        ViewTest::TearDown();
    }

    // A set-up view in a frame (itself in a holder container), whose window runs the kit's
    // window procedure; the session's defaults are set first, as the view copies them.
    Quelm3DContainer* World(Words defaults, int width = 320, int height = 240)
    {
        extension->nSetNavigationMode(defaults.navigation);
        extension->nSetHUDMode(defaults.hud);
        extension->lSetClassFlags(defaults.classFlags);
        extension->lSetOptions(defaults.options);
        // A test may call World many times. The previous holder goes first, with the frame and
        // view under it, while their old windows stay in m_ownWindows until TearDown.
        delete m_holder;
        m_holder = new QuelmContainer(32, nullptr, nullptr, session);
        m_frame = new CommandSpy(32, m_holder, nullptr, session);
        m_frame->nSetContainerClassFlags(QK_CONTAINER_FRAME);
        auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", m_frame, nullptr));
        EXPECT_NE(view, nullptr);
        RegisterObjectClass("World3DCommandsView");
        // A popup without a border at 0,0 has the same client and screen coordinates. Mark, which
        // draws in the window, and Marked, which reads the screen, therefore mean the same pixel,
        // and 160,120 is the centre at the default size.
        HWND window = CreateWindowExA(0, "World3DCommandsView", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
        m_ownWindows.push_back(window);
        // The view needs its window before it is attached, and it is registered for that window
        // before LightsCamerasAction and the first messages, so that these already reach the view.
        view->hwndSetObject(window);
        view->AttachObjectToWindow(0);
        QkRegisterObjectWindow(window, view);
        view->LightsCamerasAction();
        ShowWindow(window, SW_SHOW);
        SetFocus(window);
        // Works off the messages caused by showing and focusing the window, so a late first paint
        // cannot be mistaken for one caused by a command.
        Win32TestPump(1000);
        // The old responder is deleted only now, when the old view that pointed to it is gone. The
        // new one is attached last, so it has seen nothing of the set-up and its counts start at
        // zero.
        delete m_responder;
        m_responder = new CommandSpy(32, nullptr, nullptr, session);
        view->pSetResponderObject(m_responder);
        return view;
    }

    static Words ViewWords(Quelm3DContainer* view)
    {
        return {view->nGetNavigationMode(), view->nGetHUDMode(), view->lGetClassFlags(), view->lGetOptions()};
    }

    Words SessionWords() const
    {
        return {extension->nGetNavigationMode(), extension->nGetHUDMode(), extension->lGetClassFlags(),
                extension->lGetOptions()};
    }

    // Calls the view's message procedure directly, so the command has run when this returns.
    // Whatever the view posts meanwhile still waits for a pump.
    static LRESULT Send(Quelm3DContainer* view, WPARAM id, LPARAM lParam = 0, UINT message = kCommand)
    {
        return view->MessageProc(view->hwndGetObject(), message, id, lParam);
    }

    // The position is the centre of the cube and size its edge: size 2 at z -3 reaches from z -4
    // to z -2.
    Quelm3DObject* Box(Quelm3DContainer* view, float x, float y, float z, float size)
    {
        Quelm3DObject* box = NewObject(view);
        box->InitShape(0);
        _Quelm3dState state = State();
        box->SetShapeCube(size, size, size, &state);
        box->Position3D(x, y, z);
        return box;
    }

    // A mark on the screen inside the view's window: a repaint covers it.
    static void Mark(HWND window)
    {
        HDC dc = GetDC(window);
        SetPixel(dc, 160, 120, RGB(255, 0, 255));
        ReleaseDC(window, dc);
    }
    static bool Marked() { return Win32TestGetScreenPixel(160, 120) == RGB(255, 0, 255); }

    QuelmContainer* m_holder = nullptr;
    CommandSpy* m_frame = nullptr;
    CommandSpy* m_responder = nullptr;
    std::vector<HWND> m_ownWindows;
};

TEST_F(Commands, EachPreferenceCommandChangesItsWordAndWritesBackAsItShould)
{
    // A common starting point with a few bits already on, so that clearing a bit can be seen as
    // well as setting one.
    const Words start{0, 0xC0, 0x4, 0x590};
    struct Case {
        WPARAM id;
        Words from;
        Words to;
        // Whether the session's defaults follow the view. When false the session must still hold
        // the starting words, so the change belongs to this view alone.
        bool writesBack;
    };
    // Many of these commands flip one bit: 61050 turns HUD 0xC0 into 0x40, and 61100 takes options
    // 0x590 to 0x510 and back. 61083 and 61084 exclude each other: 61084 clears 0x100 and sets
    // 0x200, giving 0x690, and 61083 reverses that. 61057 sets the HUD to 0xFB whatever it was
    // before, and 61058 sets it to 0.
    const Case cases[] = {
        {61000, {2, 0xC0, 0x4, 0x590}, {0, 0xC0, 0x4, 0x590}, true},
        {61001, start, {1, 0xC0, 0x4, 0x590}, true},
        {61002, start, {2, 0xC0, 0x4, 0x590}, true},
        {61007, {0, 0xC0, 0x4, 0x4590}, {0, 0xC0, 0x4, 0x590}, false},
        {61008, start, {0, 0xC0, 0x4, 0x4590}, false},
        {61050, start, {0, 0x40, 0x4, 0x590}, true},
        {61051, start, {0, 0x80, 0x4, 0x590}, true},
        {61052, start, {0, 0xC1, 0x4, 0x590}, true},
        {61053, start, {0, 0xC2, 0x4, 0x590}, true},
        {61054, start, {0, 0xC8, 0x4, 0x590}, true},
        {61056, start, {0, 0xE0, 0x4, 0x590}, true},
        {61057, {0, 0, 0x4, 0x590}, {0, 0xFB, 0x4, 0x590}, true},
        {61057, start, {0, 0xFB, 0x4, 0x590}, true},
        {61058, start, {0, 0, 0x4, 0x590}, true},
        {61058, {0, 0, 0x4, 0x590}, {0, 0, 0x4, 0x590}, false},
        {61075, start, {0, 0xC0, 0x0, 0x590}, true},
        {61076, start, {0, 0xC0, 0x4, 0x591}, false},
        {61077, start, {0, 0xC0, 0x4, 0x592}, true},
        {61078, start, {0, 0xC0, 0x4, 0x594}, true},
        {61082, start, {0, 0xC0, 0x4, 0x5D0}, true},
        {61083, {0, 0xC0, 0x4, 0x690}, {0, 0xC0, 0x4, 0x590}, true},
        {61084, start, {0, 0xC0, 0x4, 0x690}, true},
        {61086, start, {0, 0xC0, 0x4, 0x190}, true},
        {61097, start, {0, 0xC0, 0xC, 0x590}, true},
        {61098, {0, 0xC0, 0x14, 0x590}, {0, 0xC0, 0x4, 0x590}, true},
        {61100, start, {0, 0xC0, 0x4, 0x510}, false},
        {61100, {0, 0xC0, 0x4, 0x510}, {0, 0xC0, 0x4, 0x590}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Both messages must have the same effect. The world is built anew for each, as a second
        // toggle on the same view would undo the first.
        for (UINT message : {static_cast<UINT>(WM_COMMAND), kCommand}) {
            Quelm3DContainer* view = World(c.from);
            ASSERT_EQ(ViewWords(view), c.from);
            EXPECT_EQ(Send(view, c.id, 0, message), 0);
            EXPECT_EQ(ViewWords(view), c.to);
            EXPECT_EQ(SessionWords(), c.writesBack ? c.to : c.from);
            // A preference command is finished in the view and must not travel on to the
            // responder.
            EXPECT_EQ(m_responder->Count(c.id), 0);
        }
    }
}

TEST_F(Commands, CommandsWithoutACaseAndTheBarAndAxisCommandsArePassedOn)
{
    // Being passed on does not mean being ignored: the ids from 61090 on in the second row, the
    // bar and axis commands, act in the view and are forwarded as well. Here they have nothing to
    // act on, so the words and the camera must stay as they were.
    const WPARAM passed[] = {61004, 61009, 61014, 61026, 61033, 61035, 61061, 61080, 61081, 61085, 61091,
                             61101, 61102, 61105, 61199, 61090, 61095, 61096, 61200, 61201, 61202};
    Quelm3DContainer* view = World({0, 0xC0, 0x4, 0x590});
    const Words before = ViewWords(view);
    float start[3] = {};
    view->pGetCurrentCamera()->GetPosition(&start[0], &start[1], &start[2]);
    for (WPARAM id : passed) {
        SCOPED_TRACE(id);
        Send(view, id);
        EXPECT_EQ(m_responder->Count(id), 1);
    }
    // Nothing held the bars; an empty world would put the axis views' camera on the point
    // it looks at, so the camera stays.
    EXPECT_EQ(ViewWords(view), before);
    float p[3] = {};
    view->pGetCurrentCamera()->GetPosition(&p[0], &p[1], &p[2]);
    EXPECT_EQ(std::vector<float>(p, p + 3), std::vector<float>(start, start + 3));
    // These ids are the opposite group: the view answers them with 0 and keeps them to itself. The
    // counts are read after the whole round, so an id forwarded while a later one is handled would
    // be noticed too.
    for (WPARAM id : {60063, 60064, 61010, 61030, 61062, 61070, 61079})
        EXPECT_EQ(Send(view, id), 0) << id;
    for (WPARAM id : {60063, 60064, 61010, 61030, 61062, 61070, 61079})
        EXPECT_EQ(m_responder->Count(id), 0) << id;
}

TEST_F(Commands, HudCommandsRepaintAtOnceAndModesOnlyWithAHud)
{
    struct Case {
        int hud;
        WPARAM id;
        bool repaints;
    };
    // With HUD 0x20, command 61056 clears the last bit, and the screen still has to be repainted
    // to remove the element. With HUD 0, 61058 changes nothing and must not repaint. The mode
    // commands 61001 and 61002 repaint when some HUD bit is on, and 61000 and 61001 do not when
    // none is.
    const Case cases[] = {
        {0x20, 61056, true}, // the last element off: gone at once
        {0, 61057, true},    {0, 61058, false}, {0xC0, 61058, true},
        {0, 61000, false},   {0, 61001, false}, {0x02, 61001, true}, {0x80, 61002, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Quelm3DContainer* view = World({0, c.hud, 0x4, 0x590});
        Mark(view->hwndGetObject());
        ASSERT_TRUE(Marked());
        Send(view, c.id);
        // No messages are pumped between the command and this check, so a repaint that was merely
        // queued would leave the mark and fail.
        EXPECT_EQ(!Marked(), c.repaints);
    }
}

TEST_F(Commands, TheAuthorNoticeIsShownOncePerSession)
{
    Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
    const int before = Win32TestMessageBoxCount();
    Send(view, 61003);
    // Leaves author mode, so that the next 61003 really enters it again. The mode changes the
    // second time too, but the box count goes up by one in total because the session remembers the
    // warning.
    Send(view, 61000);
    Send(view, 61003);
    EXPECT_EQ(view->nGetNavigationMode(), QUELM3D_NAV_AUTHOR);
    ASSERT_EQ(Win32TestMessageBoxCount(), before + 1);
    Win32ShownMessageBox box{};
    ASSERT_TRUE(Win32TestGetMessageBox(before, &box));
    EXPECT_STREQ(box.caption, "Sorry, this Omlar feature is not available yet");
    // Searching backwards from position 0 can match at the start only, so this tests that the text
    // begins with the sentence, whatever follows it.
    EXPECT_EQ(std::string(box.text).rfind("VRML in-place authoring will not be functional until the next beta release. ", 0),
              0u);
    // Without an owner window there is nothing for the box to disable, which is why the task-modal
    // style is expected with it.
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.type & (MB_ICONINFORMATION | MB_TASKMODAL), static_cast<UINT>(MB_ICONINFORMATION | MB_TASKMODAL));
    EXPECT_EQ(extension->bGetWarningShown(), 1);
}

TEST_F(Commands, TheHeadlightReplacesTheDefaultLightAndBack)
{
    // Options 0x510 is 0x590 without bit 0x80, the bit that 61100 toggles, so this world starts
    // with a default light and no headlight.
    Quelm3DContainer* view = World({0, 0, 0x4, 0x510});
    const Quelm3dHandle scene = view->pGetCurrentScene();
    ASSERT_EQ(view->pGetHeadLight(), nullptr);
    ASSERT_EQ(SceneLights(scene).size(), 1u);
    Send(view, 61100);
    ASSERT_NE(view->pGetHeadLight(), nullptr);
    // The headlight is not kept in the lights list. It must be empty here while the scene holds
    // exactly one light, so a default light left behind would fail in either place.
    EXPECT_EQ(view->pGetLightsList()->pGetFirstChild(), nullptr);
    EXPECT_EQ(SceneLights(scene), std::vector<Quelm3dHandle>{view->pGetHeadLight()->GetLightHandle()});
    Send(view, 61100);
    EXPECT_EQ(view->pGetHeadLight(), nullptr);
    ASSERT_NE(view->pGetLightsList()->pGetFirstChild(), nullptr);
    EXPECT_EQ(SceneLights(scene).size(), 1u);
}

// Judges the draw mode by what is on the screen: after each command the view is drawn and its
// centre pixel compared with the background.
TEST_F(Commands, DrawModesReachEveryObjectOfTheWorld)
{
    // A cube filling the middle of the view: solid it covers the centre, as a wireframe or a
    // point cloud the centre shows the background.
    Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
    Box(view, 0, 0, -3, 2);
    auto centre = [&] {
        view->Render(0, nullptr, nullptr);
        return Win32TestGetScreenPixel(160, 120);
    };
    // The camera's background of 0.2 per channel is 0.2 * 255 = 51. The assertion below proves
    // that the solid cube covers the centre before the modes are tried.
    const COLORREF back = RGB(51, 51, 51);
    ASSERT_NE(centre(), back);
    struct Case {
        WPARAM id;
        bool covered;
    };
    // 61030 comes back between the other two, so each of them starts from solid drawing and cannot
    // pass on what the previous one left.
    for (const Case& c : {Case{61031, false}, Case{61030, true}, Case{61032, false}, Case{61030, true}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Send(view, c.id), 0);
        EXPECT_EQ(centre() != back, c.covered);
    }
}

TEST_F(Commands, TheStereoCameraTakesOverTheViewOfTheOldOne)
{
    Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
    Quelm3DCamera* old = view->pGetCurrentCamera();
    // Moves the old camera away from its defaults, since a new stereo camera with default values
    // would otherwise look like a correct copy.
    old->SetPosition(1, 2, 3);
    old->SetLookAt(1, 2, -10);
    Send(view, 61027);
    Quelm3DCamera* stereo = view->pGetCurrentCamera();
    ASSERT_NE(stereo, old);
    EXPECT_EQ(stereo->GetStereo(), 1);
    float p[3] = {}, l[3] = {};
    stereo->GetPosition(&p[0], &p[1], &p[2]);
    stereo->GetLookAt(&l[0], &l[1], &l[2]);
    EXPECT_EQ(std::vector<float>(p, p + 3), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(std::vector<float>(l, l + 3), (std::vector<float>{1, 2, -10}));
    // The old camera is replaced as the current one but not deleted, so both end up in the cameras
    // list and the old pointer is still valid here.
    EXPECT_EQ(old->pGetParentContainer(), view->pGetCamerasList());
    EXPECT_EQ(stereo->pGetParentContainer(), view->pGetCamerasList());
}

TEST_F(Commands, AxisViewsLookAtTheWorldFromAboveTheSideAndTheFront)
{
    struct Case {
        WPARAM id;
        float position[3];
        float lookAt[3];
        float up[3];
    };
    // The world's box is (-1, 0, -4) to (3, 2, 0): extents 4, 2, 4 and centre (1, 1, -2).
    const Case cases[] = {
        {61200, {1, 2 + 4 + 2, -2}, {1, 0 - 20, -2}, {0, 0, -1}},
        {61201, {3 + 2 + 4, 1, -2}, {-1 - 20, 1, -2}, {0, 1, 0}},
        {61202, {1, 1, 0 + 4 + 2}, {1, 1, -4 - 20}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
        // The two cubes span x -1 to 1 and 1 to 3, and z -2 to 0 and -4 to -2, with y 0 to 2 in
        // both. Together they give the box described above, whose centre is at neither cube's
        // centre.
        Box(view, 0, 1, -1, 2);
        Box(view, 2, 1, -3, 2);
        Send(view, c.id);
        EXPECT_EQ(m_responder->Count(c.id), 1);
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        float p[3] = {}, l[3] = {}, u[3] = {};
        camera->GetPosition(&p[0], &p[1], &p[2]);
        camera->GetLookAt(&l[0], &l[1], &l[2]);
        camera->GetLookUp(&u[0], &u[1], &u[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i], c.position[i], 1e-4) << i;
            EXPECT_NEAR(l[i], c.lookAt[i], 1e-4) << i;
            EXPECT_NEAR(u[i], c.up[i], 1e-4) << i;
        }
        // No motion flag may be left, so the camera is already in place and no later tick moves
        // it.
        EXPECT_EQ(camera->nGetMotionFlags(), 0);
    }
}

TEST_F(Commands, ViewpointCommandsGoThereAtOnceOrInFifteenSteps)
{
    for (bool animate : {false, true}) {
        SCOPED_TRACE(animate);
        // Class flag 0x10, the one that 61098 toggles, decides whether the camera glides to a
        // viewpoint or jumps there.
        Quelm3DContainer* view = World({0, 0, animate ? 0x14 : 0x4, 0x590});
        for (int n = 0; n < 3; ++n) {
            Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
            // The viewpoints stand at x 0, 10 and 20. The command id less 63000 is the zero-based
            // index, so 63002 goes to x 20 and 63003 is one past the end.
            viewpoint->position[0] = static_cast<float>(10 * n);
            viewpoint->lookAt[0] = static_cast<float>(10 * n);
            viewpoint->lookAt[2] = -10;
        }
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        Send(view, 63002);
        EXPECT_EQ(m_responder->Count(63002), 1);
        float p[3] = {};
        camera->GetPosition(&p[0], &p[1], &p[2]);
        if (animate) {
            // When animated, the command just starts the move: the camera is still at x 0 and
            // motion flag 0x20 is set.
            EXPECT_EQ(p[0], 0.0f);
            EXPECT_NE(camera->nGetMotionFlags() & 0x20, 0);
            for (int tick = 0; tick < 15; ++tick) {
                // Each step needs the clock to advance and then the messages to be pumped so that
                // the timer can run. Fifteen steps of 40 make 600 on the test clock, by which time
                // the camera must have arrived.
                Win32TestAdvanceClock(40);
                Win32TestPump(1000);
            }
            camera->GetPosition(&p[0], &p[1], &p[2]);
        }
        EXPECT_NEAR(p[0], 20.0f, 1e-4);
        // Beyond the list: nothing moves, the command is passed on.
        Send(view, 63003);
        EXPECT_EQ(m_responder->Count(63003), 1);
        camera->GetPosition(&p[0], &p[1], &p[2]);
        EXPECT_NEAR(p[0], 20.0f, 1e-4);
    }
}

TEST_F(Commands, TheBarsAreShownAndHiddenWithTheirOptionBits)
{
    // Options 0x580 has both 0x10 and 0x20 off, which agrees with the two bars starting out hidden
    // below.
    Quelm3DContainer* view = World({0, 0, 0x4, 0x580});
    QuelmObject* navigation = factory->NewObject(32, "", m_frame, nullptr);
    navigation->nSetControlID(QUELM3D_NAVIGATION_BAR);
    navigation->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    // The chat bar is put in the holder, one level above the frame that holds the navigation bar,
    // so the view has to find it further up than the other.
    QuelmObject* chat = factory->NewObject(32, "", m_holder, nullptr);
    chat->nSetControlID(1000);
    chat->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);

    struct Case {
        WPARAM id;
        QuelmObject* bar;
        long bit;
    };
    for (const Case& c : {Case{61090, navigation, 0x10}, Case{61095, chat, 0x20}}) {
        SCOPED_TRACE(c.id);
        Send(view, c.id);
        EXPECT_EQ(c.bar->nGetState() & QUELM_STATE_WINDOWHIDDEN, 0u);
        EXPECT_EQ(view->lGetOptions() & c.bit, c.bit);
        EXPECT_EQ(extension->lGetOptions() & c.bit, c.bit);
        // The second call must restore what the first changed: the window's hidden flag, the
        // view's bit and the session's bit. The command is passed on both times, hence the count
        // of 2.
        Send(view, c.id);
        EXPECT_NE(c.bar->nGetState() & QUELM_STATE_WINDOWHIDDEN, 0u);
        EXPECT_EQ(view->lGetOptions() & c.bit, 0);
        EXPECT_EQ(extension->lGetOptions() & c.bit, 0);
        EXPECT_EQ(m_responder->Count(c.id), 2);
    }
}

TEST_F(Commands, TheAboutPageAndTheHomePageGoToTheFrame)
{
    struct Case {
        int browserType;
        WPARAM id;
        std::string expected;
    };
    char data[1024] = {};
    session->GetDataPath(data);
    std::string tail = std::strchr(data, '\\') ? std::strchr(data, '\\') + 1 : data;
    for (char& c : tail) {
        if (c == '\\')
            c = '/';
    }
    const Case cases[] = {
        {1, 61070, std::string(data) + "omlar.htm"},
        {2, 61070, "file://localhost/C|/" + tail + "omlar.htm"},
        {2, 61079, "http://www.omlar.com/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
        // The browser type is chosen after the view exists, so it has to be looked up when the
        // command runs.
        extension->nSetBrowserType(c.browserType);
        Send(view, c.id, 0, WM_COMMAND);
        // The URL command is posted, not sent: the frame has seen nothing until the queue is
        // pumped, and then it gets exactly one, as the kit's message.
        EXPECT_EQ(m_frame->Count(60062), 0);
        Win32TestPump(1000);
        ASSERT_EQ(m_frame->Count(60062), 1);
        EXPECT_EQ(m_frame->seen.back().message, kCommand);
        EXPECT_EQ(m_frame->seen.back().text, c.expected);
    }
}

TEST_F(Commands, DeletingTheChosenObjectFirstForgetsItEverywhere)
{
    Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
    Quelm3DObject* box = Box(view, 0, 0, -3, 2);
    Quelm3DObject* other = Box(view, 5, 0, -3, 1);
    QuelmContainerMgr* containers = session->pGetQuelmContainerMgr();
    // The mouse over the box makes it the object under the mouse.
    Win32TestMouseMove(160, 120);
    Win32TestPump(1000);
    ASSERT_EQ(view->pGetHitObject(), box);
    containers->AddObjectToCache(box, QUELM_CACHE_ANIMATED);
    containers->SetChosenObject(box);
    containers->SetMoveOverObject(box);

    // From here on box points to a deleted object and must not be used. The checks below therefore
    // look at the places that referred to it and at its sibling.
    EXPECT_EQ(Send(view, 60001), 0);
    EXPECT_EQ(view->pGetHitObject(), nullptr);
    EXPECT_EQ(containers->GetChosenObject(), nullptr);
    EXPECT_EQ(containers->GetMoveOverObject(), nullptr);
    EXPECT_EQ(containers->pGetCacheContainer(QUELM_CACHE_ANIMATED)->pGetFirstChild(), nullptr);
    EXPECT_EQ(view->pGetFirstChild(), other);
    EXPECT_EQ(other->pGetNextSibling(), nullptr);
    // The next move over the same place finds nothing there and touches nothing gone.
    Win32TestMouseMove(161, 121);
    Win32TestPump(1000);
    EXPECT_EQ(view->pGetHitObject(), nullptr);

    // The view never deletes itself, nor what holds it.
    for (QuelmObject* chosen : {static_cast<QuelmObject*>(view), static_cast<QuelmObject*>(m_frame)}) {
        // The view is a child of the frame, so deleting either one here would destroy the view
        // while it is still handling this command. The command still returns 0 and the world is
        // unchanged.
        containers->SetChosenObject(chosen);
        EXPECT_EQ(Send(view, 60001), 0);
        EXPECT_EQ(view->pGetFirstChild(), other);
    }
    // Leaves no pointer to the frame in the session's manager when TearDown deletes it.
    containers->SetChosenObject(nullptr);
}

TEST_F(Commands, TheMenuShowsTheViewpointsFirstAndMarksTheState)
{
    struct Case {
        Words words;
        std::vector<UINT> marked;
    };
    // The marks follow from the bits. In the second case options 0x590 is 0x400 + 0x100 + 0x80 +
    // 0x10, which marks 61086, 61083, 61100 and 61090. HUD 0xC0 marks 61050 and 61051, class flag
    // 0x4 marks 61075, and navigation 1 marks 61001. Bit 0x4000 is off, so 61007 is marked.
    const Case cases[] = {
        {{0, 0, 0x0, 0x0}, {61000, 61007}},
        {{1, 0xC0, 0x4, 0x590}, {61001, 61007, 61100, 61075, 61083, 61090, 61050, 61051, 61086}},
        // Menu 32001 has no third-person item.
        {{2, 0x2B, 0x1C, 0x4667}, {61002, 61075, 61082, 61084, 61076, 61077, 61078, 61098, 61097, 61053,
                                   61054, 61056, 61086}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.words);
        Quelm3DContainer* view = World(c.words);
        for (const char* title : {"Door", "Hall"}) {
            Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
            viewpoint->SetTitle(const_cast<char*>(title));
        }
        // The count before opening is the index that the next shown menu will have, so the checks
        // read this case's menu and not an earlier one.
        const int index = Win32TestShownMenuCount();
        EXPECT_EQ(view->OpenObjectMenu(nullptr, 50, 60, 0), nullptr);
        ASSERT_EQ(Win32TestShownMenuCount(), index + 1);
        Win32ShownMenu shown{};
        ASSERT_TRUE(Win32TestGetShownMenu(index, &shown));
        EXPECT_EQ(shown.owner, view->hwndGetObject());
        // Opening the menu also makes the view the chosen object, the one that commands such as
        // 60001 act on.
        EXPECT_EQ(session->pGetQuelmContainerMgr()->GetChosenObject(), view);
        std::vector<UINT> marked;
        std::vector<std::string> top;
        std::vector<std::pair<UINT, std::string>> viewpoints;
        for (int i = 0; i < shown.itemCount; ++i) {
            Win32ShownMenuItem item{};
            ASSERT_TRUE(Win32TestGetShownMenuItem(index, i, &item));
            if (item.depth == 0)
                top.push_back(item.text);
            if (item.state & MF_CHECKED)
                marked.push_back(item.id);
            // These two stay grayed even where the third case marks them, so the mark and the gray
            // state are independent.
            if (item.id == 61077 || item.id == 61078) {
                EXPECT_NE(item.state & MF_GRAYED, 0u) << item.id;
            }
            // 0xFFFFFFFF, which Windows gives as the id of an item that opens a submenu, is also
            // above 63000 and has to be kept out of the viewpoints.
            if (item.id >= 63000 && item.id != 0xFFFFFFFF)
                viewpoints.emplace_back(item.id, item.text);
        }
        // Stops here if the top level is too short, since the lines below index its first three
        // entries.
        ASSERT_GE(top.size(), 3u);
        EXPECT_EQ(top[0], "&ViewPoints");
        EXPECT_EQ(top[1], "");
        EXPECT_EQ(top[2], "&Navigation");
        EXPECT_EQ(top.back(), "&About Omlar...");
        EXPECT_EQ(viewpoints, (std::vector<std::pair<UINT, std::string>>{{63000, "Door"}, {63001, "Hall"}}));
        // Background parsing carries its mark from the resources.
        std::vector<UINT> expected = c.marked;
        expected.push_back(61081);
        // Both lists are sorted, so the comparison is about which items are marked and not about
        // their order in the menu.
        std::sort(marked.begin(), marked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(marked, expected);
    }
}

TEST_F(Commands, TheAuthorMenuMarksTheThirdPersonCameraAndNeverTheChatBar)
{
    // Navigation 3 is author mode. Options 0x4020 joins the third-person bit 0x4000 with 0x20, the
    // chat bar's bit, so the chat item would be marked if the menu followed that bit.
    Quelm3DContainer* view = World({3, 0, 0x0, 0x4020});
    HMENU menu = LoadMenuA(QkGetKitModule(), MAKEINTRESOURCEA(32002));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    // The item is checked by hand first, so HandleInitMenu has to remove the mark actively.
    // Without this, an item that it never touched would pass too.
    CheckMenuItem(popup, 61091, MF_BYCOMMAND | MF_CHECKED);
    view->HandleInitMenu(popup);
    for (UINT id : {61003u, 61008u})
        EXPECT_NE(GetMenuState(popup, id, MF_BYCOMMAND) & MF_CHECKED, 0u) << id;
    for (UINT id : {61000u, 61007u, 61091u})
        EXPECT_EQ(GetMenuState(popup, id, MF_BYCOMMAND) & MF_CHECKED, 0u) << id;
    // Destroying the loaded menu destroys its submenus as well, so popup needs no call of its own.
    DestroyMenu(menu);
}

TEST_F(Commands, AChoiceFromTheRightButtonMenuReachesTheView)
{
    Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
    // The choice is queued before the click, because the menu is answered while it is open and
    // there is no chance to do it in between.
    Win32TestQueueMenuChoice(61001);
    Win32TestMouseDown(100, 100, VK_RBUTTON);
    Win32TestPump(1000);
    Win32TestMouseUp(100, 100, VK_RBUTTON);
    Win32TestPump(1000);
    // The view's mode and the session's default both change, as when the command is sent directly,
    // so the choice takes the same way through the view.
    EXPECT_EQ(view->nGetNavigationMode(), QUELM3D_NAV_FLY);
    EXPECT_EQ(extension->nGetNavigationMode(), QUELM3D_NAV_FLY);
    // A choice that a user could not make (grayed) changes nothing.
    Win32TestQueueMenuChoice(61077);
    Win32TestMouseDown(100, 100, VK_RBUTTON);
    Win32TestPump(1000);
    Win32TestMouseUp(100, 100, VK_RBUTTON);
    Win32TestPump(1000);
    EXPECT_EQ(view->lGetOptions() & QUELM3D_OPTION_GRAVITY, 0);
}

TEST_F(Commands, TheMenuResourcesHoldTheirCommands)
{
    struct Case {
        int menu;
        std::vector<UINT> some;
    };
    const Case cases[] = {
        {32000, {60038, 60039, 60001, 61010, 61011, 61012, 61030, 61031, 61032, 61033, 60008}},
        {32001, {61000, 61001, 61002, 61007, 61027, 61098, 61097, 61076, 61078, 61077, 61100, 61063, 61062, 61101,
                 61102, 61030, 61031, 61032, 61057, 61058, 61054, 61056, 61053, 61050, 61051, 61083, 61084, 61090,
                 61075, 61082, 61086, 61081, 61080, 61070}},
        {32002, {61003, 61008, 61103, 61104, 61105, 61034, 61035, 61091, 61085, 61026, 61014, 61025, 61061, 60008}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        HMENU menu = LoadMenuA(QkGetKitModule(), MAKEINTRESOURCEA(c.menu));
        // The loaded resource is a menu bar, and the commands are in its first submenu, which is
        // what the view opens as a popup.
        ASSERT_NE(menu, nullptr);
        HMENU popup = GetSubMenu(menu, 0);
        ASSERT_NE(popup, nullptr);
        // GetMenuState returns 0xFFFFFFFF for an id that is not in the menu, and searching by
        // command also looks inside submenus, so the nesting of an item does not matter.
        for (UINT id : c.some)
            EXPECT_NE(GetMenuState(popup, id, MF_BYCOMMAND), 0xFFFFFFFFu) << id;
        DestroyMenu(menu);
    }
}

TEST_F(Commands, ThePickUnderTheMouseWritesTheHitPointIntoAnImageMapURL)
{
    Quelm3DContainer* view = World({0, 0, 0x4, 0x590});
    Quelm3DObject* box = Box(view, 0, 0, -3, 2);
    struct Case {
        const char* url;
        const char* tail;
    };
    // The point goes between the question mark and the first space after it. In the first case "
    // target=main" is kept behind the new numbers. In the second the old 1,2,3 is replaced and the
    // lone trailing space disappears. A URL without a question mark is left as it is.
    for (const Case& c : {Case{"map.wrl? target=main", " target=main"}, Case{"map.wrl?1,2,3 ", ""},
                          Case{"plain.wrl", nullptr}}) {
        SCOPED_TRACE(c.url);
        box->SetURL(const_cast<char*>(c.url));
        POINT centre{160, 120};
        OBJECTFROMPOINTSTRUCT found{};
        // Finding the object is also what rewrites its URL, so the URL is read after this call.
        view->ChildObjectFromPoint(&centre, &found, 0, 0);
        EXPECT_EQ(found.object, box);
        char url[1024] = {};
        box->GetURL(url);
        if (!c.tail) {
            EXPECT_STREQ(url, c.url);
            continue;
        }
        // The coordinates start at 9, far from the expected values, so a number that was not read
        // could not pass as a hit.
        float x = 9, y = 9, z = 9;
        char rest[64] = {};
        // The scan returns 3 when nothing follows the numbers and 4 when a tail does. The last
        // field keeps leading spaces, and its limit of 63 leaves room for the terminating zero in
        // rest.
        ASSERT_GE(std::sscanf(url, "map.wrl?%f,%f,%f%63[^\n]", &x, &y, &z, rest), 3) << url;
        EXPECT_NEAR(x, 0, 0.05);
        EXPECT_NEAR(y, 0, 0.05);
        // The hit is on the front face: the centre at z -3 plus half the edge of 2 gives z -2.
        EXPECT_NEAR(z, -2, 0.05);
        EXPECT_STREQ(rest, c.tail);
    }
    // Nothing there: the view itself.
    POINT corner{2, 2};
    OBJECTFROMPOINTSTRUCT found{};
    view->ChildObjectFromPoint(&corner, &found, 0, 0);
    EXPECT_EQ(found.object, view);
}
