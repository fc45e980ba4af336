// Navigation through a 3D view: the camera's motion on ticks (ramps, clamps, walls, falls,
// turns, rolls, glides, reports) and the input that drives it, injected as keys and mouse
// into the view's window and timed with the manual clock.
#include <cmath>
#include <vector>

#include "view_fixture.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

// A frame container that keeps the commands it is sent.
class FrameSpy : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    // Copies what lParam points at instead of keeping the pointer, so a recorded command stays
    // readable after the sender's struct is gone. WM_COMMAND ends here with 0; other messages go
    // on to the container's own procedure.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            // The id is the low word of wParam. Whatever the branches below don't fill in stays
            // zero or empty, so a command of another id is still recorded and counted.
            Command c{LOWORD(wParam), {}, 0, {}, 0};
            if (c.id == QUELM3D_CMD_CAMERA_MOVED || c.id == QUELM3D_CMD_CAMERA_RESET) {
                const auto* report = reinterpret_cast<const Quelm3DCameraReport*>(lParam);
                std::copy(report->matrix, report->matrix + 16, c.matrix);
                c.tag = report->tag;
            } else if (c.id == 62001) {
                // Mirrors the layout that lParam points at for command 62001: the title pointer
                // first, then a 32-bit message. The order and the types must match the sender's,
                // because the cast checks nothing.
                struct Click {
                    const char* title;
                    int32_t message;
                };
                const auto* click = reinterpret_cast<const Click*>(lParam);
                c.title = click->title;
                c.message = click->message;
            }
            commands.push_back(c);
            return 0;
        }
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    // Counts since the list was last cleared. World clears it at its end, so commands sent while
    // the view was being set up don't count.
    int Count(WPARAM id) const
    {
        return static_cast<int>(std::count_if(commands.begin(), commands.end(), [id](auto& c) { return c.id == id; }));
    }

    // MessageProc fills this by position in a braced list, so a field added or moved here must be
    // added or moved there too.
    struct Command {
        WPARAM id;
        float matrix[16];
        int32_t tag;
        std::string title;
        int32_t message;
    };
    std::vector<Command> commands;
};

struct Vec {
    float x, y, z;
};

}  // namespace

class Navigation : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // From here on the tests decide when time passes: Tick advances the clock by one timer
        // period at a time.
        Win32TestUseManualClock(1000);
    }

    void TearDown() override
    {
        // The frame goes before the windows do. Tests that build several views delete the frame
        // themselves and set it to null, and deleting null does nothing, so this holds for them
        // too.
        delete m_frame;
        m_frame = nullptr;
        // The list has a window for every World call, including those whose frame a test has
        // already deleted.
        for (HWND window : m_navWindows)
            DestroyWindow(window);
        ViewTest::TearDown();
    }

    // A view whose window runs the kit's window procedure, shown and focused, inside a frame
    // container that records what it is told.
    Quelm3DContainer* World(int width = 640, int height = 480)
    {
        // Overwrites m_frame without deleting the old one. A test that calls World again must
        // first delete the frame and null the pointer, as the loops in this suite do at the end of
        // a pass.
        m_frame = new FrameSpy(32, nullptr, nullptr, session);
        m_frame->nSetContainerClassFlags(QK_CONTAINER_FRAME);
        auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", m_frame, nullptr));
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // that returns the view can't do.
        EXPECT_NE(view, nullptr);
        RegisterObjectClass("World3DNavigationView");
        // A popup without a border has a client area of the full size, and at 0, 0 its client
        // coordinates are also screen coordinates. The mouse tests count on both: 64 pixels of 640
        // are exactly a tenth of the width.
        HWND window = CreateWindowExA(0, "World3DNavigationView", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
        m_navWindows.push_back(window);
        // The view is tied to the window before it is shown and focused, since both of those calls
        // send messages to the window procedure.
        view->hwndSetObject(window);
        view->AttachObjectToWindow(0);
        QkRegisterObjectWindow(window, view);
        view->LightsCamerasAction();
        ShowWindow(window, SW_SHOW);
        SetFocus(window);
        Win32TestPump(1000);
        // Showing and focusing may have started motions or sent commands. With the queue drained,
        // the flags cleared and the list emptied, a test starts from a still camera and counts
        // from zero.
        view->pGetCurrentCamera()->nSetAnimationMode(0);
        m_frame->commands.clear();
        return view;
    }

    // A box of the given size with its centre at c, that the camera's probes and picks hit.
    Quelm3DObject* Box(Quelm3DContainer* view, Vec c, Vec size)
    {
        // The size is the full extent, so a face lies half of it from the centre. A box 1 deep
        // centred at z -5.5 has its near face at -5.
        Quelm3DObject* box = NewObject(view);
        box->InitShape(0);
        _Quelm3dState state = State();
        box->SetShapeCube(size.x, size.y, size.z, &state);
        box->Position3D(c.x, c.y, c.z);
        return box;
    }

    // The distances in the tests rest on a fresh camera standing at (0, 0, 2) and looking towards
    // negative z. A face at z -5 is therefore 7 ahead, and walking forward makes z smaller.
    static Vec Position(Quelm3DCamera* camera)
    {
        Vec p{};
        camera->GetPosition(&p.x, &p.y, &p.z);
        return p;
    }

    // One tick of the view's 40 ms timer, through the window's queue.
    void Tick(int ticks = 1)
    {
        // Clock and queue advance together, one period at a time. Windows folds timer messages
        // that are waiting into one, so advancing several periods before pumping could give one
        // tick instead of several.
        for (int i = 0; i < ticks; ++i) {
            Win32TestAdvanceClock(40);
            Win32TestPump(1000);
        }
    }

    void Press(int vk)
    {
        // The key stays down until Release is called, so a second Press of the same key acts as a
        // keyboard repeat. The queue is pumped here, so the view has handled the key when this
        // returns.
        Win32TestKeyDown(vk);
        Win32TestPump(1000);
    }

    void Release(int vk)
    {
        Win32TestKeyUp(vk);
        Win32TestPump(1000);
    }

    // The frame of the latest World call, owned by the fixture; null before the first call and
    // after a test has deleted it.
    FrameSpy* m_frame = nullptr;
    std::vector<HWND> m_navWindows;
};

// Camera motion.

TEST_F(Navigation, AStillTickMovesNothingAndReportsNothing)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    EXPECT_EQ(camera->UpdateMotion(), 0);
    EXPECT_TRUE(m_frame->commands.empty());

    // The still tick sent nothing, so the reset's report is the first entry in the list and can be
    // read as commands[0].
    camera->ResetMotion();
    ASSERT_EQ(m_frame->Count(QUELM3D_CMD_CAMERA_RESET), 1);
    EXPECT_EQ(m_frame->commands[0].tag, QUELM3D_CAMERA_REPORT_TAG);
    // Row 3 of the camera matrix is where it stands.
    EXPECT_FLOAT_EQ(m_frame->commands[0].matrix[14], 2.0f);

    // A motion needs both its step and its flag. With a step of 10 and the yaw flag on, one update
    // takes yaw from 0 to 10, returns 1 and sends one report.
    camera->Motion().yawStep = 10;
    camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_YAW);
    EXPECT_EQ(camera->UpdateMotion(), 1);
    EXPECT_EQ(m_frame->Count(QUELM3D_CMD_CAMERA_MOVED), 1);
    EXPECT_FLOAT_EQ(camera->Motion().yaw, 10);
}

TEST_F(Navigation, AnAnimatorMakesEveryTickADrawingTick)
{
    Quelm3DContainer* view = World();
    Quelm3DObject* box = Box(view, {0, 0, -5}, {1, 1, 1});
    // The camera has no motion flag here, yet the update returns 1 and sends no report. The return
    // value tells whether the tick needs drawing, not whether the camera moved.
    session->pGetQuelmContainerMgr()->AddObjectToCache(box, QUELM_CACHE_ANIMATED);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    EXPECT_EQ(camera->UpdateMotion(), 1);
    EXPECT_EQ(camera->UpdateMotion(), 1);
    EXPECT_TRUE(m_frame->commands.empty());
    // The cache hangs on the session's container manager and not on the view, so the box is taken
    // out before the frame is deleted.
    session->pGetQuelmContainerMgr()->RemoveObjectFromCache(box, QUELM_CACHE_ANIMATED);
}

struct GlideCase {
    Vec from, to;
    int steps;
};

TEST_F(Navigation, AGlideStopsExactlyOnItsDestination)
{
    // The cases are picked for rounding. From x 10.3 to -2.9 in 3 steps is -4.4 a tick, which a
    // float can't hold exactly, so adding up steps could end beside the goal. A single step covers
    // the whole way at once.
    const GlideCase cases[] = {
        {{0, 0, 2}, {3, -1, -7}, 15},
        {{-5, 2, -3}, {-1, -4, 6}, 7},
        {{10.3f, -0.7f, 0.1f}, {-2.9f, 0.35f, -8.6f}, 3},
        {{0, 0, 2}, {0, 0, -8}, 1},
    };
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    for (const GlideCase& c : cases) {
        SCOPED_TRACE(c.steps);
        // The cases share one camera, so what the last one left in the motion record has to go
        // before the next start position is set.
        camera->ResetMotion();
        camera->SetPosition(c.from.x, c.from.y, c.from.z);
        camera->SetLookAt(0, 0, -1);
        // After the destination come the direction to look in at the end, here along positive x,
        // then the up vector and the number of ticks. A result of 1 means the glide was accepted.
        ASSERT_EQ(camera->AnimateTo(0x21, c.to.x, c.to.y, c.to.z, 1, 0, 0, 0, 1, 0, c.steps), 1);
        for (int i = 0; i < c.steps; ++i)
            camera->UpdateMotion();
        Vec p = Position(camera);
        // Compared exactly and not within a tolerance: the last tick must land on the destination
        // itself.
        EXPECT_EQ(p.x, c.to.x);
        EXPECT_EQ(p.y, c.to.y);
        EXPECT_EQ(p.z, c.to.z);
        // The glide takes its own flags off on the last tick; no further update is needed to end
        // it.
        EXPECT_EQ(camera->nGetMotionFlags() & (QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_LOOK), 0);
        Quelm3dTestCamera state = CameraState(camera);
        EXPECT_FLOAT_EQ(state.lookAt[0], 1);
        EXPECT_FLOAT_EQ(state.lookAt[2], 0);
        // A later key move is free again, not held at the old destination.
        camera->Motion().z.step = 1;
        camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_TRANSLATE);
        camera->UpdateMotion();
        // The z step runs along the view direction, not the world's z axis. The glide left the
        // camera looking along positive x, so a step of 1 adds 1 to x.
        EXPECT_NEAR(Position(camera).x, c.to.x + 1, 1e-4);
        camera->nSetAnimationMode(0);
    }
}

TEST_F(Navigation, AGlideOfNoTicksIsRefused)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    EXPECT_EQ(camera->AnimateTo(0x21, 5, 5, 5, 0, 0, -1, 0, 1, 0, 0), 0);
    EXPECT_EQ(camera->AnimateTo(0x21, 5, 5, 5, 0, 0, -1, 0, 1, 0, -3), 0);
    // Nowhere to look, as from a view whose position is its look-at point.
    EXPECT_EQ(camera->AnimateTo(0x21, 5, 5, 5, 0, 0, 0, 0, 1, 0, 15), 0);
    // An up vector of zero length is refused like a look direction of zero length.
    EXPECT_EQ(camera->AnimateTo(0x21, 5, 5, 5, 0, 0, -1, 0, 0, 0, 15), 0);
    // A refused glide must leave nothing half set: no flag is on, the next update has nothing to
    // do and the camera is still at z 2.
    EXPECT_EQ(camera->nGetMotionFlags(), 0);
    EXPECT_EQ(camera->UpdateMotion(), 0);
    EXPECT_FLOAT_EQ(Position(camera).z, 2);

    // A roll of no steps keeps its step instead of dividing by zero.
    Quelm3DMotionRecord& m = camera->Motion();
    m.rollDestination = 30;
    m.rollStepCount = 0;
    m.rollStep = 2;
    camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_ROLL);
    camera->nSetAccelerationModeFlagOn(QUELM3D_MOTION_ROLL);
    camera->UpdateMotion();
    EXPECT_FLOAT_EQ(m.roll, 2);
    // An infinite step would reach the look-up vector through the sine and cosine of the roll and
    // come out as NaN, so the vector is checked as well as the angle.
    EXPECT_TRUE(std::isfinite(CameraState(camera).lookUp[0]));
}

TEST_F(Navigation, AnAboutTurnInTwoTicksEnds)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->SetLookAt(0, 0, -1);
    // The destination is where the camera already stands, so only the view turns, from (0, 0, -1)
    // to (0, 0, 1). Halfway, a plain blend of the two is (0, 0, 0), which has no direction, and
    // with two ticks the first one falls exactly there.
    ASSERT_EQ(camera->AnimateTo(0x21, 0, 0, 2, 0, 0, 1, 0, 1, 0, 2), 1);
    camera->UpdateMotion();
    camera->UpdateMotion();
    EXPECT_EQ(camera->nGetMotionFlags(), 0);
    EXPECT_FLOAT_EQ(CameraState(camera).lookAt[2], 1);
}

TEST_F(Navigation, WalkingPitchStopsBelowFortyFiveDegreesAndFlyingPitchDoesNot)
{
    for (int mode : {QUELM3D_NAV_WALK, QUELM3D_NAV_FLY}) {
        SCOPED_TRACE(mode);
        Quelm3DContainer* view = World();
        view->nSetNavigationModeFlagOn(mode);
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        // Z pitches in Walk mode but sets the z speed in Fly mode, which is why the Fly pass lets
        // it go again and uses Down.
        Press('Z');
        if (mode == QUELM3D_NAV_FLY) {
            // In Fly mode Down pitches as Z does.
            Release('Z');
            Press(VK_DOWN);
        }
        // At the key's full 4 degrees a tick, 40 ticks make up to 160 degrees, far past both the
        // walking limit and the 90 that flying has to exceed.
        Tick(40);
        if (mode == QUELM3D_NAV_WALK) {
            EXPECT_LE(std::fabs(camera->Motion().pitch), 45.0f);
            // The lower bound shows that the pitch really ran up to its limit; a camera that
            // didn't pitch at all would pass the check above.
            EXPECT_GT(std::fabs(camera->Motion().pitch), 40.0f);
        } else {
            EXPECT_GT(std::fabs(camera->Motion().pitch), 90.0f);
        }
        Release(mode == QUELM3D_NAV_FLY ? VK_DOWN : 'Z');
        // The pitch gets 15 ticks after the release to run down before its flag must be off.
        Tick(15);
        EXPECT_EQ(camera->nGetMotionFlags() & QUELM3D_MOTION_PITCH, 0);
        // World replaces m_frame, so this pass's frame is deleted before the next one builds its
        // own.
        delete m_frame;
        m_frame = nullptr;
    }
}

TEST_F(Navigation, ARollWithShiftHeldStopsOnItsDestination)
{
    Quelm3DContainer* view = World();
    view->nSetNavigationModeFlagOn(QUELM3D_NAV_FLY);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Press(VK_SHIFT);
    Press('E');
    int ticks = 0;
    // The loop ends when the roll is exactly 45, so a step that jumps over the destination fails
    // the assertion inside instead of ending the loop. The limit of 60 keeps a roll that never
    // arrives from hanging the test.
    for (; ticks < 60 && camera->Motion().roll != 45.0f; ++ticks) {
        Tick();
        ASSERT_LE(camera->Motion().roll, 45.0f) << "passed its destination at tick " << ticks;
    }
    EXPECT_LT(ticks, 20);
    // Further ticks with both keys still down must not push the roll past where it stopped.
    Tick(3);
    EXPECT_EQ(camera->Motion().roll, 45.0f);
    EXPECT_EQ(camera->nGetMotionFlags() & QUELM3D_MOTION_ROLL, 0);
    Quelm3dTestCamera state = CameraState(camera);
    // At 45 degrees the up vector has sine and cosine of 45, both 0.7071, as its x and y. The sign
    // of x depends on the side it rolls to, which this check leaves open.
    EXPECT_NEAR(std::fabs(state.lookUp[0]), std::sqrt(0.5f), 1e-4);
    EXPECT_NEAR(state.lookUp[1], std::sqrt(0.5f), 1e-4);
    Release('E');
    Release(VK_SHIFT);
}

TEST_F(Navigation, WalkingIntoAWallStopsAtItAndSlidesAlongIt)
{
    Quelm3DContainer* view = World();
    view->lSetOptionsOn(QUELM3D_OPTION_COLLISION);
    Box(view, {0, 0, -5.5f}, {40, 10, 1});  // its face 7 ahead
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Press(VK_UP);
    std::vector<Vec> path;
    for (int i = 0; i < 30; ++i) {
        Tick();
        path.push_back(Position(camera));
        ASSERT_GT(path.back().z, -5.0f) << "passed the wall at tick " << i;
    }
    Release(VK_UP);
    // Blocked ticks: no step forward, a nudge of half the least step sideways.
    size_t blocked = 1;
    while (blocked < path.size() && path[blocked].z != path[blocked - 1].z)
        ++blocked;
    // A blocked tick must turn up before the last entry; otherwise the camera never reached the
    // wall and the checks below would prove nothing.
    ASSERT_LT(blocked, path.size() - 1);
    EXPECT_NEAR(path[blocked].x - path[blocked - 1].x, -0.5f, 1e-4);
    EXPECT_FLOAT_EQ(camera->Motion().z.step, 0.5f);
}

TEST_F(Navigation, WalkingOffALedgeFallsToEyeHeightAboveTheGround)
{
    Quelm3DContainer* view = World();
    view->lSetOptionsOn(QUELM3D_OPTION_COLLISION);
    Box(view, {0, -0.5f, 0}, {100, 1, 100});  // the ground's top at 0
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // With the ground at 0 and an eye height of 1, the camera is to come to rest at y 1, so it has
    // 4 to lose from here.
    camera->SetPosition(0, 5, 2);
    view->fSetEyeHeight(1);
    // The fall is found while stepping, so the camera needs some forward motion; 0.1 is enough and
    // hardly changes its place.
    camera->Motion().z.step = 0.1f;
    camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_TRANSLATE);
    // The step that finds the drop falls in the same tick.
    const float before = Position(camera).y;
    camera->UpdateMotion();
    ASSERT_TRUE(camera->nGetMotionFlags() & QUELM3D_MOTION_FALLING);
    // With the walking step off, the remaining updates do nothing but fall.
    camera->nSetAnimationModeFlagOff(QUELM3D_MOTION_TRANSLATE);
    // The first fall is 6 percent of the height to lose, each next one 1.2 times the last.
    EXPECT_NEAR(before - Position(camera).y, 0.06f * 4, 1e-4);
    float last = 0.24f, y = Position(camera).y;
    // The falls are 0.24, 0.288, 0.3456 and so on. Eight of them add up to about 3.96 of the 4 to
    // lose, so the ninth ends the fall, and 50 is only a guard against a fall without end.
    for (int i = 0; i < 50 && (camera->nGetMotionFlags() & QUELM3D_MOTION_FALLING); ++i) {
        camera->UpdateMotion();
        const float fall = y - Position(camera).y;
        // The tick that lands covers just what is left, about 0.04, and clears the flag. It is
        // therefore left out of the 1.2 check.
        if (camera->nGetMotionFlags() & QUELM3D_MOTION_FALLING) {
            EXPECT_NEAR(fall, last * 1.2f, 1e-3);
        }
        last = fall;
        y = Position(camera).y;
    }
    EXPECT_EQ(camera->nGetMotionFlags() & QUELM3D_MOTION_FALLING, 0);
    EXPECT_NEAR(Position(camera).y, 1.0f, 1e-4);
    EXPECT_EQ(camera->Motion().fallStep, 0);
}

TEST_F(Navigation, TheCollisionProbeClampsTheForwardStepNearASurface)
{
    struct Case {
        float distance;
        bool hits;
    };
    // The limit lies between the two distances: with a forward step of 0.5, a surface 1.4 ahead
    // stops the step and one 1.6 ahead does not.
    for (Case c : {Case{1.4f, true}, Case{1.6f, false}}) {
        SCOPED_TRACE(c.distance);
        Quelm3DContainer* view = World();
        // Half the wall's depth is taken off as well, so that its near face and not its centre is
        // at the wanted distance. For 1.4 the centre is at z 0.1 and the face at 0.6.
        Quelm3DObject* wall = Box(view, {0, 0, 2 - c.distance - 0.5f}, {20, 20, 1});
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        camera->SetNearClipping(0.1f);
        camera->Motion().z.step = 0.5f;
        _Quelm3dPoint at{0, 0, 2};
        EXPECT_EQ(view->CheckCollision(&at, 1), c.hits ? wall : nullptr);
        EXPECT_FLOAT_EQ(camera->Motion().z.step, c.hits ? 0.0f : 0.5f);
        // The distance is recorded for the wall that is too far to count as a hit, too.
        EXPECT_NEAR(camera->fGetDistanceAhead(), c.distance, 1e-4);
        // The probe must leave the camera's near clipping as it found it.
        EXPECT_FLOAT_EQ(camera->GetNearClipping(), 0.1f);
        // A probe below the camera puts it back exactly.
        _Quelm3dPoint knee{0, -0.7f, 2};
        view->CheckCollision(&knee, 0);
        EXPECT_EQ(Position(camera).y, 0.0f);
        // The wall reaches from x -10 to 10, so a probe from x 30 looks past it. It returns null
        // and sets the distance ahead to 0 instead of keeping the last one.
        _Quelm3dPoint aside{30, 0, 2};
        EXPECT_EQ(view->CheckCollision(&aside, 0), nullptr);
        EXPECT_EQ(camera->fGetDistanceAhead(), 0.0f);
        delete m_frame;
        m_frame = nullptr;
    }
}

// Keys.

struct KeyCase {
    int mode;
    bool alt;
    int vk;
    // What the key sets: the x, y and z target speeds and the pitch target, times the speed.
    float x, y, z, pitch;
};

TEST_F(Navigation, KeysSetTheirTargetsByModeAndAlt)
{
    const KeyCase cases[] = {
        {QUELM3D_NAV_WALK, false, VK_UP, 0, 0, 0.75f, 0},    {QUELM3D_NAV_WALK, false, VK_DOWN, 0, 0, -0.75f, 0},
        {QUELM3D_NAV_WALK, true, VK_LEFT, -1.5f, 0, 0, 0},   {QUELM3D_NAV_WALK, true, VK_RIGHT, 1.5f, 0, 0, 0},
        {QUELM3D_NAV_WALK, true, VK_UP, 0, 1.5f, 0, 0},      {QUELM3D_NAV_WALK, false, 'A', 0, 0, 0, 4},
        {QUELM3D_NAV_WALK, false, 'Z', 0, 0, 0, -4},         {QUELM3D_NAV_FLY, false, VK_UP, 0, 0, 0, 4},
        {QUELM3D_NAV_FLY, false, VK_DOWN, 0, 0, 0, -4},      {QUELM3D_NAV_FLY, false, 'A', 0, 0, 0.75f, 0},
        {QUELM3D_NAV_FLY, false, 'Z', 0, 0, -0.75f, 0},      {QUELM3D_NAV_FLY, true, VK_UP, 0, 1.5f, 0, 0},
        {QUELM3D_NAV_FLY, true, VK_DOWN, 0, -1.5f, 0, 0},    {QUELM3D_NAV_POINT, false, VK_UP, 0, 0, 0.75f, 0},
    };
    Quelm3DContainer* view = World();
    // A speed other than 1 tells scaled targets from fixed ones: Up gives 0.75 * 2 = 1.5 and an
    // Alt slide 1.5 * 2 = 3.
    view->fSetNavigationSpeed(2);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " alt " << c.alt << " key " << c.vk);
        // The modes are switched on one after another and none is switched off, so the last one
        // set has to win. Up pitches in the Fly rows and moves forward again in the Point row.
        view->nSetNavigationModeFlagOn(c.mode);
        camera->ResetMotion();
        if (c.alt)
            Press(VK_MENU);
        Press(c.vk);
        const Quelm3DMotionRecord& m = camera->Motion();
        EXPECT_FLOAT_EQ(m.x.targetSpeed, c.x * 2);
        EXPECT_FLOAT_EQ(m.y.targetSpeed, c.y * 2);
        EXPECT_FLOAT_EQ(m.z.targetSpeed, c.z * 2);
        // Unlike the three move targets, the pitch target isn't multiplied by the navigation
        // speed.
        EXPECT_FLOAT_EQ(m.pitchTargetSpeed, c.pitch);
        // Each row drives either a move or the pitch, so a pitch other than 0 is enough to tell
        // which flag to expect.
        const int bit = c.pitch != 0 ? QUELM3D_MOTION_PITCH : QUELM3D_MOTION_TRANSLATE;
        EXPECT_TRUE(camera->nGetMotionFlags() & bit);
        EXPECT_TRUE(camera->nGetRampFlags() & bit);
        Release(c.vk);
        if (c.alt)
            Release(VK_MENU);
        // Ten ticks let the motion run out before the flags are checked, and the next row starts
        // with its keys up.
        Tick(10);
        EXPECT_EQ(camera->nGetMotionFlags() & (QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_PITCH), 0);
        EXPECT_EQ(view->bGetKeyHeld(Quelm3DKeyUp) + view->bGetKeyHeld(Quelm3DKeyLeft) + view->bGetKeyHeld(Quelm3DKeyA), 0);
    }
}

TEST_F(Navigation, HoldingUpRampsToThreeQuartersOfTheSpeedAndReleasingStopsAtOnce)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    view->fSetNavigationSpeed(4);
    Press(VK_UP);
    // A repeat of the held key changes nothing.
    camera->Motion().z.targetSpeed = 2.5f;
    Press(VK_UP);
    EXPECT_FLOAT_EQ(camera->Motion().z.targetSpeed, 2.5f);
    camera->Motion().z.targetSpeed = 3;
    std::vector<float> steps;
    for (int i = 0; i < 6; ++i) {
        const float z = Position(camera).z;
        Tick();
        // Forward is towards negative z, so the step is the old z less the new one.
        steps.push_back(z - Position(camera).z);
    }
    // The ramp adds a fifth of the target a tick, 3 / 5 = 0.6, reaches 3 on the fifth tick and
    // stays there on the sixth.
    const std::vector<float> expected = {0.6f, 1.2f, 1.8f, 2.4f, 3, 3};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(steps[i], expected[i], 1e-4) << "tick " << i;
    Release(VK_UP);
    const float z = Position(camera).z;
    Tick(3);
    EXPECT_EQ(Position(camera).z, z);
}

TEST_F(Navigation, TheOppositeKeyTakesOverAndGivesBack)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Press('A');
    Tick();
    Press('Z');
    EXPECT_FLOAT_EQ(camera->Motion().pitchTargetSpeed, -4);
    // A is still held when Z goes up, so its target of 4 returns without a new key down.
    Release('Z');
    EXPECT_FLOAT_EQ(camera->Motion().pitchTargetSpeed, 4);
    EXPECT_EQ(view->bGetKeyHeld(Quelm3DKeyA), 1);
    EXPECT_EQ(view->bGetKeyHeld(Quelm3DKeyZ), 0);
    Release('A');
    EXPECT_FLOAT_EQ(camera->Motion().pitchTargetSpeed, 0);
    EXPECT_EQ(view->bGetKeyHeld(Quelm3DKeyA), 0);
}

TEST_F(Navigation, ERollsOnlyInFlyMode)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // The view is still in the mode it starts with, where E has to leave the roll at 0 even after
    // ten ticks.
    Press('E');
    Release('E');
    Tick(10);
    EXPECT_EQ(camera->Motion().roll, 0);
    view->nSetNavigationModeFlagOn(QUELM3D_NAV_FLY);
    Press('E');
    // E stays down the whole time, so this also shows that the roll stops at 45 and doesn't go on
    // with the key.
    Tick(20);
    EXPECT_EQ(camera->Motion().roll, 45.0f);
    Release('E');
}

struct SlideCase {
    float speed;
    // Tells which key is released first. Alt is pressed before the arrow in every case, because
    // the arrow slides only with Alt down.
    bool altFirst;
};

TEST_F(Navigation, AnAltSlideStartsAtAnyScaleAndStopsWhicheverKeyGoesUpFirst)
{
    // Speeds from 0.01 to 100 would show a fixed threshold or ramp step that suits just one scale.
    const SlideCase cases[] = {{0.01f, true}, {0.01f, false}, {1, true}, {1, false}, {100, true}, {100, false}};
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << (c.altFirst ? " Alt first" : " arrow first"));
        Quelm3DContainer* view = World();
        view->fSetNavigationSpeed(c.speed);
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        Press(VK_MENU);
        Press(VK_LEFT);
        Tick(8);
        // Ramped up to 1.5 times the speed, leftwards.
        EXPECT_FLOAT_EQ(camera->Motion().x.speed, -1.5f * c.speed);
        // Eight ticks at full speed would be 12 times the speed. The bound asks for three such
        // ticks, 4.5 times, which leaves room for the ramp.
        EXPECT_LT(Position(camera).x, -1.5f * c.speed * 3);
        Release(c.altFirst ? VK_MENU : VK_LEFT);
        // One tick may still pass after the release; from then on x must not change at all,
        // although the other key is down.
        Tick();
        const float x = Position(camera).x;
        Tick(3);
        EXPECT_EQ(Position(camera).x, x);
        EXPECT_EQ(camera->nGetMotionFlags() & QUELM3D_MOTION_TRANSLATE, 0);
        Release(c.altFirst ? VK_LEFT : VK_MENU);
        delete m_frame;
        m_frame = nullptr;
    }
}

TEST_F(Navigation, LosingTheFocusLetsTheKeysGoAndStopsTheirMotions)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Press(VK_UP);
    Press(VK_LEFT);
    Tick(3);
    ASSERT_LT(Position(camera).z, 2.0f);
    // With the focus on another window, the view gets no key up for the keys it holds. It has to
    // let them go itself, or the walk and the turn would go on.
    HWND other = ViewWindow(10, 10);
    ShowWindow(other, SW_SHOW);
    SetFocus(other);
    Win32TestPump(1000);
    EXPECT_EQ(view->bGetKeyHeld(Quelm3DKeyUp), 0);
    EXPECT_EQ(view->bGetKeyHeld(Quelm3DKeyLeft), 0);
    EXPECT_EQ(camera->nGetMotionFlags(), 0);
    const Vec p = Position(camera);
    const float yaw = camera->Motion().yaw;
    Tick(3);
    EXPECT_EQ(Position(camera).z, p.z);
    EXPECT_EQ(camera->Motion().yaw, yaw);
}

// Mouse.

TEST_F(Navigation, APointModeClickGlidesTenSeventeenthsOfTheWayInFifteenTicks)
{
    Quelm3DContainer* view = World();
    view->nSetNavigationModeFlagOn(QUELM3D_NAV_POINT);
    Box(view, {0, 0, -15.5f}, {40, 40, 1});  // its face 17 ahead
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // The click is at the centre of the 640 by 480 window, so the pick goes straight ahead and
    // meets the wall 17 away.
    Win32TestClick(320, 240, VK_LBUTTON);
    Win32TestPump(1000);
    EXPECT_TRUE(camera->nGetMotionFlags() & QUELM3D_MOTION_LOOK);
    Tick(14);
    // Ten seventeenths of 17 is 10, which takes z from 2 to -8. After 14 ticks the camera must
    // still be short of it, so the glide isn't just quick and then clamped.
    EXPECT_GT(Position(camera).z, -8.0f);
    Tick();
    const float z = Position(camera).z;
    EXPECT_NEAR(z, -8.0f, 1e-4);
    EXPECT_EQ(camera->nGetMotionFlags(), 0);
    Tick(3);
    EXPECT_EQ(Position(camera).z, z);
}

TEST_F(Navigation, AClickThatPicksNothingMovesNothing)
{
    // Two clicks that would glide to what they pick are tried in an empty scene: a plain one in
    // Point mode and one with Control in Walk mode.
    for (bool control : {false, true}) {
        SCOPED_TRACE(control);
        Quelm3DContainer* view = World();
        view->nSetNavigationModeFlagOn(control ? QUELM3D_NAV_WALK : QUELM3D_NAV_POINT);
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        if (control)
            Press(VK_CONTROL);
        Win32TestClick(320, 240, VK_LBUTTON);
        Win32TestPump(1000);
        if (control)
            Release(VK_CONTROL);
        // A glide takes 15 ticks, so one started by mistake would have shown its whole way by now.
        Tick(20);
        EXPECT_EQ(Position(camera).z, 2.0f);
        EXPECT_EQ(Position(camera).x, 0.0f);
        EXPECT_EQ(camera->nGetMotionFlags(), 0);
        delete m_frame;
        m_frame = nullptr;
    }
}

TEST_F(Navigation, AClickInWalkModeOpensTheObjectUnderTheMouseAndMovesNothing)
{
    Quelm3DContainer* view = World();
    Quelm3DObject* box = Box(view, {0, 0, -5}, {1, 1, 1});
    box->SetTitle(const_cast<char*>("The door"));
    // Sets the object under the mouse directly, so the test doesn't depend on a mouse move that
    // would pick it first.
    view->pSetHitObject(box);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Win32TestMouseDown(320, 240, VK_LBUTTON);
    Win32TestPump(1000);
    // Ticks pass while the button is down, so a press that started a drag without any mouse
    // movement would show in the position below.
    Tick(2);
    Win32TestMouseUp(320, 240, VK_LBUTTON);
    Win32TestPump(1000);
    Tick(3);
    // Exactly one command for the press and release together; the lookup below also relies on
    // there being one.
    ASSERT_EQ(m_frame->Count(62001), 1);
    auto click = std::find_if(m_frame->commands.begin(), m_frame->commands.end(), [](auto& c) { return c.id == 62001; });
    EXPECT_EQ(click->title, "The door");
    EXPECT_EQ(click->message, 0x202);
    EXPECT_EQ(Position(camera).z, 2.0f);
    EXPECT_EQ(camera->Motion().yaw, 0.0f);
    EXPECT_EQ(camera->nGetMotionFlags(), 0);
}

TEST_F(Navigation, AWalkDragMovesByTheDistanceFromTheAnchor)
{
    struct Case {
        int dx, dy;
        float yawStep, zStep;
    };
    // Offsets count as shares of the window. 64 of 640 is 0.1 and gives a yaw step of -0.1 * 12 =
    // -1.2; 48 of 480 upwards gives 0.1 * 6 = 0.6 forward. The last row does both at half that,
    // with the signs reversed.
    const Case cases[] = {{0, -48, 0, 0.6f}, {64, 0, -1.2f, 0}, {-32, 24, 0.6f, -0.3f}};
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Win32TestMouseDown(320, 240, VK_LBUTTON);
        Win32TestMouseMove(320 + c.dx, 240 + c.dy);
        Win32TestPump(1000);
        EXPECT_NEAR(camera->Motion().yawStep, c.yawStep, 1e-5);
        EXPECT_NEAR(camera->Motion().z.step, c.zStep, 1e-5);
        Win32TestMouseUp(320 + c.dx, 240 + c.dy, VK_LBUTTON);
        Win32TestPump(1000);
        // Releasing the button ends the drag's motions at once, with no tick needed. The next row
        // then starts from a new anchor.
        EXPECT_EQ(camera->nGetMotionFlags(), 0);
        EXPECT_EQ(view->nGetMouseMoveMode(), 0);
    }
}

TEST_F(Navigation, ADragOverAViewportWithoutSizeMovesNothing)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // The steps are shares of the viewport's size, so a size of 0 would mean dividing by it. Both
    // steps have to come out as 0.
    view->lSetViewportWidth(0);
    view->lSetViewportHeight(0);
    Win32TestMouseDown(320, 240, VK_LBUTTON);
    Win32TestMouseMove(360, 200);
    Win32TestPump(1000);
    EXPECT_EQ(camera->Motion().yawStep, 0.0f);
    EXPECT_EQ(camera->Motion().z.step, 0.0f);
    Tick(3);
    Quelm3dTestCamera state = CameraState(camera);
    // A position that isn't finite would stay so on later ticks, so all its parts are checked and
    // not just z.
    for (float v : state.position)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(Position(camera).z, 2.0f);
    Win32TestMouseUp(360, 200, VK_LBUTTON);
    Win32TestPump(1000);
}

TEST_F(Navigation, TheDragThresholdIsEightPixels)
{
    struct Case {
        int dx, dy;
        int passed;
    };
    // The threshold is taken per axis and must be exceeded. 8 and 8 together are 11.3 pixels from
    // the press and still don't pass, while 9 on one axis does.
    const Case cases[] = {{8, 0, 0}, {0, -8, 0}, {8, 8, 0}, {9, 0, 1}, {0, 9, 1}, {-9, 3, 1}};
    Quelm3DContainer* view = World();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        Win32TestMouseDown(200, 200, VK_RBUTTON);
        Win32TestMouseMove(200 + c.dx, 200 + c.dy);
        Win32TestPump(1000);
        EXPECT_EQ(view->bGetPassedMouseMoveThreshold(), c.passed);
        // The press alone chooses the orbit mode, so it is set for the rows below the threshold as
        // well.
        EXPECT_EQ(view->nGetMouseMoveMode(), QUELM3D_MOTION_ORBIT);
        // Back to the press point, so the release neither orbits on nor opens a menu twice.
        Win32TestMouseUp(200 + c.dx, 200 + c.dy, VK_RBUTTON);
        Win32TestPump(1000);
        // The release clears both the mode and the threshold mark. If the mark stayed, a later row
        // with a small movement would seem to have passed.
        EXPECT_EQ(view->nGetMouseMoveMode(), 0);
        EXPECT_EQ(view->bGetPassedMouseMoveThreshold(), 0);
    }
}

TEST_F(Navigation, ARightDragOrbitsAroundTheWorldsOrigin)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Win32TestMouseDown(320, 240, VK_RBUTTON);
    // The first move, 20 pixels, goes past the 8-pixel threshold, and the second goes on to 180
    // from the press, enough to take the camera well to the side.
    Win32TestMouseMove(340, 240);
    Win32TestMouseMove(500, 240);
    Win32TestPump(1000);
    EXPECT_FLOAT_EQ(camera->fGetDistanceAhead(), 2.0f);
    // Turned around the origin: still 2 from it, and looking at it.
    Vec p = Position(camera);
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 2.0f, 1e-4);
    EXPECT_GT(std::fabs(p.x), 0.5f);
    Quelm3dTestCamera state = CameraState(camera);
    // The look vector needn't have length 1, so it is divided by its length before it is compared.
    const float len = std::sqrt(state.lookAt[0] * state.lookAt[0] + state.lookAt[1] * state.lookAt[1] +
                                state.lookAt[2] * state.lookAt[2]);
    // The direction from the camera to the origin is -p over its length, and that length is the
    // radius of 2.
    EXPECT_NEAR(state.lookAt[0] / len, -p.x / 2, 1e-3);
    EXPECT_NEAR(state.lookAt[2] / len, -p.z / 2, 1e-3);
    Win32TestMouseUp(500, 240, VK_RBUTTON);
    Win32TestPump(1000);
    EXPECT_EQ(camera->nGetMotionFlags() & QUELM3D_MOTION_ORBIT, 0);
}

TEST_F(Navigation, WalkingIntoALowStepClimbsByAShareOfTheEyeHeight)
{
    // Far from the origin, so that a rise scaled by the camera's coordinates would show.
    Quelm3DContainer* view = World();
    view->lSetOptionsOn(QUELM3D_OPTION_COLLISION);
    Box(view, {0, 9.5f, 0}, {100, 1, 100});     // the ground's top at 10
    Box(view, {0, 10.25f, -3.5f}, {40, 0.5f, 1}); // a step 0.5 high, its face 5 ahead
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // One above the ground with an eye height of 1 is exactly where a walker stands, so the camera
    // neither falls nor rises before it meets the step.
    camera->SetPosition(0, 11, 2);
    view->fSetEyeHeight(1);
    Press(VK_UP);
    float rise = 0;
    // Stops at the first tick that changes the height. A fall would end the loop as well and then
    // fail the check below with a negative rise.
    for (int i = 0; i < 20 && rise == 0; ++i) {
        const float y = Position(camera).y;
        Tick();
        rise = Position(camera).y - y;
    }
    Release(VK_UP);
    // The climb is a fifth of the eye height of 1. Scaled by the camera's y of 11 it would be 2.2.
    EXPECT_NEAR(rise, 0.2f, 1e-4);
    // The step's face is at z -3, so the climb has to start before the camera gets there.
    EXPECT_GT(Position(camera).z, -3.0f);
}

TEST_F(Navigation, TheTimerMovesNothingWhileTheViewIsHidden)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->Motion().z.step = 1;
    camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_TRANSLATE);
    ShowWindow(view->hwndGetPaintWindow(), SW_HIDE);
    Tick(3);
    EXPECT_EQ(Position(camera).z, 2.0f);
    ShowWindow(view->hwndGetPaintWindow(), SW_SHOW);
    Tick(3);
    // The three shown ticks take 1 each, from 2 to -1. The three that passed while hidden are not
    // made up for.
    EXPECT_FLOAT_EQ(Position(camera).z, -1.0f);
    EXPECT_EQ(view->bGetChangedThisTick(), 1);
}

TEST_F(Navigation, AFlyDragWithBankingRollsTowardsItsSideAndFliesForward)
{
    Quelm3DContainer* view = World();
    view->nSetNavigationModeFlagOn(QUELM3D_NAV_FLY);
    view->lSetClassFlagOn(QUELM3D_CLASS_BANK);
    view->fSetNavigationSpeed(2);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Win32TestMouseDown(320, 240, VK_LBUTTON);
    // The mouse goes 64 right and 48 up from the anchor, a tenth of the width and of the height.
    Win32TestMouseMove(384, 192);
    Win32TestPump(1000);
    EXPECT_EQ(view->nGetMouseMoveMode(),
              QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_YAW | QUELM3D_MOTION_PITCH | QUELM3D_MOTION_ROLL);
    const Quelm3DMotionRecord& m = camera->Motion();
    EXPECT_FLOAT_EQ(m.z.step, 1.0f);           // half the navigation speed
    EXPECT_FLOAT_EQ(m.yawStep, -0.1f * 15);    // (anchor - x) / width
    EXPECT_FLOAT_EQ(m.pitchStep, 0.1f * 6);    // (anchor - y) / height
    EXPECT_FLOAT_EQ(m.rollStep, 0.1f * 6);
    EXPECT_FLOAT_EQ(m.rollDestination, 20.0f);
    // At 0.6 a tick the roll needs 34 ticks, and the last would end at 20.4. It has to stop on 20
    // exactly and stay there for the rest of the 60.
    Tick(60);
    EXPECT_EQ(camera->Motion().roll, 20.0f);
    Win32TestMouseUp(384, 192, VK_LBUTTON);
    Win32TestPump(1000);
    EXPECT_EQ(camera->nGetMotionFlags(), 0);
}

TEST_F(Navigation, AnAltDragSlidesInTheViewPlane)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Press(VK_MENU);
    Win32TestMouseDown(320, 240, VK_LBUTTON);
    Win32TestMouseMove(256, 192);
    Win32TestPump(1000);
    // A single tick, so the position shows the size of one step.
    Tick();
    const Vec p = Position(camera);
    // The mouse went left and up by a tenth of the viewport: so does the camera, by 3 tenths.
    EXPECT_NEAR(p.x, -0.1f * 3, 1e-5);
    EXPECT_NEAR(p.y, 0.1f * 3, 1e-5);
    // The camera looks along z, so a slide in the view plane must leave z exactly as it was.
    EXPECT_EQ(p.z, 2.0f);
    // Letting Alt go first ends the slide although the button is still down.
    Release(VK_MENU);
    Tick(2);
    EXPECT_EQ(Position(camera).x, p.x);
    Win32TestMouseUp(256, 192, VK_LBUTTON);
    Win32TestPump(1000);
}

TEST_F(Navigation, ARightDragReleasedWhileMovingKeepsOrbiting)
{
    Quelm3DContainer* view = World();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // Straight to the handlers: the button goes up away from the last point the view saw.
    HWND window = view->hwndGetPaintWindow();
    view->HandleRButtonDown(window, 320, 240, 0);
    view->HandleMouseMove(window, 340, 240, 0);
    // The cursor is put where the release is reported, so both sources of the position agree. The
    // window is at 0, 0, so the same numbers serve for both.
    SetCursorPos(360, 240);
    view->HandleRButtonUp(window, 360, 240, 0);
    ASSERT_TRUE(camera->nGetMotionFlags() & QUELM3D_MOTION_ORBIT);
    // Half the way between the last point seen and the release, (340 - 360) / 2 = -10 degrees a
    // tick.
    EXPECT_FLOAT_EQ(camera->Motion().orbitPanStep, -10.0f);
    // The angle around the world's vertical axis, taken from the position. Three ticks of 10
    // degrees make 30, divided by 57.29578 to get radians.
    const float yaw0 = std::atan2(Position(camera).x, Position(camera).z);
    Tick(3);
    const float yaw1 = std::atan2(Position(camera).x, Position(camera).z);
    EXPECT_NEAR(std::fabs(yaw1 - yaw0), 30.0f / 57.29578f, 1e-3);
    // A left click ends it.
    Win32TestClick(320, 240, VK_LBUTTON);
    Win32TestPump(1000);
    EXPECT_EQ(camera->nGetMotionFlags() & QUELM3D_MOTION_ORBIT, 0);
}

TEST_F(Navigation, APointModeRightPressOrbitsAroundThePointAtTheCentre)
{
    struct Case {
        int mode;
        bool wall;
        float radius;
    };
    // Without a hit at the centre the orbit is around the origin, as in the other modes.
    const Case cases[] = {{QUELM3D_NAV_POINT, true, 17}, {QUELM3D_NAV_POINT, false, 2}, {QUELM3D_NAV_WALK, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " wall " << c.wall);
        Quelm3DContainer* view = World();
        view->nSetNavigationModeFlagOn(c.mode);
        if (c.wall)
            Box(view, {0, 0, -15.5f}, {40, 40, 1});
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        Win32TestMouseDown(320, 240, VK_RBUTTON);
        Win32TestPump(1000);
        // The press alone fixes the radius, before any mouse move.
        EXPECT_NEAR(camera->fGetDistanceAhead(), c.radius, 1e-4);
        EXPECT_EQ(view->nGetMouseMoveMode(), QUELM3D_MOTION_ORBIT);
        Win32TestMouseUp(320, 240, VK_RBUTTON);
        Win32TestPump(1000);
        delete m_frame;
        m_frame = nullptr;
    }
}

TEST_F(Navigation, HandlersAnswerByReadinessAndKind)
{
    struct Case {
        const char* name;
        // Lambdas that capture nothing convert to plain function pointers, so one table can hold
        // calls with different arguments.
        int (*call)(Quelm3DContainer*, HWND);
        int ready, notReady;
    };
    const Case cases[] = {
        {"timer", [](Quelm3DContainer* v, HWND w) { return v->HandleTimer(w, 0, nullptr); }, 1, 1},
        {"key down X", [](Quelm3DContainer* v, HWND w) { return v->HandleKeyDown(w, 'X', 0); }, 0, 1},
        {"key up X", [](Quelm3DContainer* v, HWND w) { return v->HandleKeyUp(w, 'X', 0); }, 0, 1},
        {"key down Up", [](Quelm3DContainer* v, HWND w) { return v->HandleKeyDown(w, VK_UP, 0); }, 0, 1},
        {"key up Up", [](Quelm3DContainer* v, HWND w) { return v->HandleKeyUp(w, VK_UP, 0); }, 0, 1},
        {"char", [](Quelm3DContainer* v, HWND w) { return v->HandleChar(w, 'x', 0); }, 0, 0},
        {"left down", [](Quelm3DContainer* v, HWND w) { return v->HandleLButtonDown(w, 5, 5, 0); }, 0, 0},
        {"move", [](Quelm3DContainer* v, HWND w) { return v->HandleMouseMove(w, 6, 6, 0); }, 0, 0},
        {"left up", [](Quelm3DContainer* v, HWND w) { return v->HandleLButtonUp(w, 6, 6, 0); }, 0, 0},
        {"right down", [](Quelm3DContainer* v, HWND w) { return v->HandleRButtonDown(w, 5, 5, 0); }, 0, 0},
        {"right up", [](Quelm3DContainer* v, HWND w) { return v->HandleRButtonUp(w, 5, 5, 0); }, 0, 1},
    };
    Quelm3DContainer* ready = World();
    Quelm3DContainer* bare = NewView(nullptr, 100, 100);
    // All rows run on the same two views, so the order counts: a down comes before its up, and the
    // mouse move falls between the left button's two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(ready, ready->hwndGetPaintWindow()), c.ready);
        EXPECT_EQ(c.call(bare, bare->hwndGetPaintWindow()), c.notReady);
    }
    // After the whole table, the view that wasn't ready must have no drag mode and no held key
    // left behind.
    EXPECT_EQ(bare->nGetMouseMoveMode(), 0);
    EXPECT_EQ(bare->bGetKeyHeld(Quelm3DKeyUp), 0);
}
