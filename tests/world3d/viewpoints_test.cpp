// Viewpoints and bounds of a 3D view: the bounding box gathered over objects and nested
// views, the entry view placed from it, the clipping planes chosen on the way to a
// viewpoint, and the camera's travel to a viewpoint over the view's timer ticks.
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "view_fixture.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

struct Vec {
    float x, y, z;
};

// Holds the minimum x, y, z followed by the maximum x, y, z, the order in which GetBBox takes its
// output pointers.
struct Bounds {
    float v[6];
};

}  // namespace

// Adds views with real timer-driven windows to the base fixture. Views made by World are kept in
// m_worlds and their windows in m_ownWindows, apart from the ones the base fixture tracks.
class Viewpoints : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // With a clock that moves only when told to, a timer fires when Tick advances it and not
        // because a test ran slowly.
        Win32TestUseManualClock(1000);
    }

    void TearDown() override
    {
        // Views go first, newest to oldest, while their windows and the session still exist. The
        // windows follow, and the base TearDown comes last because it ends what both depend on.
        for (auto it = m_worlds.rbegin(); it != m_worlds.rend(); ++it)
            delete *it;
        m_worlds.clear();
        for (HWND window : m_ownWindows)
            DestroyWindow(window);
        ViewTest::TearDown();
    }

    // A set-up view whose window runs the kit's window procedure and so its timer.
    Quelm3DContainer* World(long classFlags = 0, int width = 320, int height = 240)
    {
        // Set before the view is made, because the view copies the flags at creation.
        extension->lSetClassFlags(classFlags);
        auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", nullptr, nullptr));
        // An ASSERT cannot be used here: it returns without a value, and this function has to
        // return a view.
        EXPECT_NE(view, nullptr);
        m_worlds.push_back(view);
        RegisterObjectClass("World3DViewpointsView");
        HWND window = CreateWindowExA(0, "World3DViewpointsView", "", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                      nullptr, nullptr);
        m_ownWindows.push_back(window);
        // The view learns its window, is attached to it and is registered for it before the set-up
        // starts the timer. Timer messages then find the view from the first one on.
        view->hwndSetObject(window);
        view->AttachObjectToWindow(0);
        QkRegisterObjectWindow(window, view);
        view->LightsCamerasAction();
        ShowWindow(window, SW_SHOW);
        Win32TestPump(1000);
        // Possible only now, since a view has no camera before its set-up.
        view->pGetCurrentCamera()->nSetAnimationMode(0);
        return view;
    }

    // A box of the given size centred on c.
    Quelm3DObject* Box(QuelmContainer* view, Vec c, Vec size)
    {
        Quelm3DObject* box = NewObject(view);
        // The object needs its shape before the cube can be given to it. A box centred on (5, 5,
        // 5) with size 2 then spans 4 to 6 on each axis.
        box->InitShape(0);
        _Quelm3dState state = State();
        box->SetShapeCube(size.x, size.y, size.z, &state);
        box->Position3D(c.x, c.y, c.z);
        return box;
    }

    static Bounds BoxOf(Quelm3DContainer* view)
    {
        // The nines are a marker: a GetBBox that reports success without writing its outputs would
        // return them, and not the zeros expected of an empty world.
        Bounds b{{9, 9, 9, 9, 9, 9}};
        EXPECT_EQ(view->GetBBox(&b.v[0], &b.v[1], &b.v[2], &b.v[3], &b.v[4], &b.v[5], 0), 1);
        return b;
    }

    static Vec Position(Quelm3DCamera* camera)
    {
        Vec p{};
        camera->GetPosition(&p.x, &p.y, &p.z);
        return p;
    }

    void Tick()
    {
        // 40 ms is the period of the view's tick timer, so one call gives one tick. The pump then
        // delivers the timer message to the window.
        Win32TestAdvanceClock(40);
        Win32TestPump(1000);
    }

    std::vector<Quelm3DContainer*> m_worlds;
    std::vector<HWND> m_ownWindows;
};

// Children without geometry must add nothing to the bounds. The risk is a child that reports an
// empty box at the origin: merged as a real box, it would stretch the bounds to include (0, 0, 0).
TEST_F(Viewpoints, BoundsHoldOnlyWhatHasGeometry)
{
    struct Case {
        const char* name;
        std::function<void(Quelm3DContainer*)> build;
        Bounds expected;
    };
    const Case cases[] = {
        {"an empty world", [](Quelm3DContainer*) {}, {{0, 0, 0, 0, 0, 0}}},
        {"a leading light does not pull in the origin",
         [this](Quelm3DContainer* v) {
             ASSERT_NE(factory->NewObject(10, "", v, nullptr), nullptr);
             Box(v, {5, 5, 5}, {2, 2, 2});
         },
         {{4, 4, 4, 6, 6, 6}}},
        {"an only child without a shape", [this](Quelm3DContainer* v) { NewObject(v)->InitShape(0); },
         {{0, 0, 0, 0, 0, 0}}},
        {"a shapeless child before a box",
         [this](Quelm3DContainer* v) {
             NewObject(v)->InitShape(0);
             // Centre (-3, 2, 1) and size (2, 4, 6) give x from -4 to -2, y from 0 to 4 and z from
             // -2 to 4. The x range leaves out 0, so a stray origin from the first child would
             // show as a maximum of 0.
             Box(v, {-3, 2, 1}, {2, 4, 6});
         },
         {{-4, 0, -2, -2, 4, 4}}},
        {"nested views and a box beside them",
         [this](Quelm3DContainer* v) {
             auto* outer = dynamic_cast<Quelm3DContainer*>(v->InstantiateObject(37, nullptr, nullptr, nullptr));
             ASSERT_NE(outer, nullptr);
             auto* inner = dynamic_cast<Quelm3DContainer*>(outer->InstantiateObject(37, nullptr, nullptr, nullptr));
             ASSERT_NE(inner, nullptr);
             // This box is two views deep, so the bounds have to be gathered recursively. It
             // reaches x = -11 and the outer box reaches x = 11; losing either would leave one
             // side wrong.
             Box(inner, {-10, 0, 0}, {2, 2, 2});
             Box(v, {10, 0, 0}, {2, 2, 2});
         },
         {{-11, -1, -1, 11, 1, 1}}},
        {"an empty nested view first, and a hidden one that counts",
         [this](Quelm3DContainer* v) {
             ASSERT_NE(v->InstantiateObject(37, nullptr, nullptr, nullptr), nullptr);
             auto* hidden = dynamic_cast<Quelm3DContainer*>(v->InstantiateObject(37, nullptr, nullptr, nullptr));
             ASSERT_NE(hidden, nullptr);
             Box(hidden, {7, 7, 7}, {2, 2, 2});
             // The hidden box spans 6 to 8 and the visible one 4 to 6. The expected maximum of 8
             // therefore comes only from the hidden view, which shows that hiding does not shrink
             // the bounds.
             hidden->HideObject();
             Box(v, {5, 5, 5}, {2, 2, 2});
         },
         {{4, 4, 4, 8, 8, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = SetUpView(320, 240);
        c.build(view);
        const Bounds b = BoxOf(view);
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(b.v[i], c.expected.v[i], 1e-4f) << i;
        float size[3] = {9, 9, 9}, centre[3] = {9, 9, 9};
        // Size and centre must agree with the box just read: a range from -4 to -2 gives size 2
        // and centre -3. Empty bounds give 0 for both.
        view->GetBBoxSize(&size[0], &size[1], &size[2], 0);
        view->GetBBoxCenter(&centre[0], &centre[1], &centre[2], 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(size[i], c.expected.v[i + 3] - c.expected.v[i], 1e-4f);
            EXPECT_NEAR(centre[i], (c.expected.v[i + 3] + c.expected.v[i]) / 2, 1e-4f);
        }
    }
}

// The bounds of this world have no extent, so a speed or clipping plane scaled from its size would
// come out as 0. The speed has to stay at 1 and the near plane above 0, with the far plane beyond
// it.
TEST_F(Viewpoints, AWorldOfOneShapelessChildKeepsItsSpeedAndClippingPositive)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    NewObject(view)->InitShape(0);
    view->InitializeContainer();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    EXPECT_FLOAT_EQ(view->fGetNavigationSpeed(), 1.0f);
    EXPECT_GT(camera->GetNearClipping(), 0.0f);
    EXPECT_GT(camera->GetFarClipping(), camera->GetNearClipping());
}

TEST_F(Viewpoints, TheEntryViewLooksAtTheMiddleOfTheWorldsFrontFace)
{
    struct Case {
        const char* name;
        std::vector<std::pair<Vec, Vec>> boxes;  // centre, size
        Vec position, lookAt;
    };
    // The camera stands in front of the largest z by the x size plus the y size, centred on x and
    // y. It looks at a point behind the smallest z by 20 times the x size. The two boxes span x -1
    // to 5, y -1 to 4 and z -6 to 1, so the centre is (2, 1.5), the position z is 1 + 6 + 5 = 12
    // and the look-at z is -6 - 20 * 6 = -126. An empty world has no size to scale from and gets
    // fixed values.
    const Case cases[] = {
        {"a box from -1 to 1", {{{0, 0, 0}, {2, 2, 2}}}, {0, 0, 5}, {0, 0, -41}},
        {"an empty world", {}, {0, 0, 2}, {0, 0, -3}},
        {"a world off the origin", {{{10, 0, 0}, {4, 2, 2}}}, {10, 0, 7}, {10, 0, -81}},
        {"two boxes", {{{0, 0, 0}, {2, 2, 2}}, {{4, 3, -5}, {2, 2, 2}}}, {2, 1.5f, 1 + 6 + 5}, {2, 1.5f, -6 - 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = SetUpView(320, 240);
        for (const auto& [centre, size] : c.boxes)
            Box(view, centre, size);
        Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
        ASSERT_NE(viewpoint, nullptr);
        // A marker value, so that the check at the end can tell whether the computation overwrote
        // the up vector.
        viewpoint->up[0] = 0.5f;
        EXPECT_EQ(view->ComputeDefaultViewPoint(viewpoint), 1);
        EXPECT_NEAR(viewpoint->position[0], c.position.x, 1e-4f);
        EXPECT_NEAR(viewpoint->position[1], c.position.y, 1e-4f);
        EXPECT_NEAR(viewpoint->position[2], c.position.z, 1e-4f);
        EXPECT_NEAR(viewpoint->lookAt[0], c.lookAt.x, 1e-4f);
        EXPECT_NEAR(viewpoint->lookAt[1], c.lookAt.y, 1e-4f);
        EXPECT_NEAR(viewpoint->lookAt[2], c.lookAt.z, 1e-4f);
        // What the bounds do not decide stays.
        EXPECT_EQ(viewpoint->up[0], 0.5f);
        // The test never sets this distance, so 10 is what the viewpoint was created with. Filling
        // in the entry view must not replace it.
        EXPECT_EQ(viewpoint->farDistance, 10.0f);
    }
}

TEST_F(Viewpoints, NewViewpointsAreAppendedToTheListInOrder)
{
    Quelm3DContainer* view = SetUpView(320, 240);
    Quelm3DViewPoint* first = view->CreateViewPoint();
    Quelm3DViewPoint* second = view->CreateViewPoint();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    QuelmContainer* list = view->pGetViewPointsList();
    EXPECT_EQ(list->pGetFirstChild(), first);
    EXPECT_EQ(first->pGetNextSibling(), second);
    EXPECT_EQ(second->pGetNextSibling(), nullptr);
    EXPECT_EQ(first->nGetRestrictedOp(), 0xEBu);
    // No view lists the viewpoints of a view without lists.
    Quelm3DContainer* bare = NewView();
    // Callers have to check for null: without the list made by the set-up there is nowhere to
    // append a viewpoint.
    EXPECT_EQ(bare->CreateViewPoint(), nullptr);
}

TEST_F(Viewpoints, ClippingPlanesFitTheWorldAViewpointGivesNoneFor)
{
    struct Case {
        const char* name;
        float worldSize;    // a cube of this size around the origin; 0 for none
        bool inside;        // the viewpoint stands inside the world
        // The pair 1 and 10 counts as nothing given, so in a world with geometry both planes are
        // worked out from its size. Other values change the choice, as the rows below show.
        float nearGiven, farGiven;
        float nearClip, farClip;
    };
    // Outside and with nothing given, the near plane is a thousandth of the far one: 600 gives 0.6
    // and 40000 gives 40. Inside, the far plane is 1.5 times the size, so 100 gives 150 and 8
    // gives 12. The near plane does not drop below 0.025, which is why 12 does not give 0.012. A
    // far distance of 50 is used as it stands, and the near plane then follows the world: 100 /
    // 1000 = 0.1.
    const Case cases[] = {
        {"8 units across, outside", 8, false, 1, 10, 0.025f, 25},
        {"100 units across, outside", 100, false, 1, 10, 0.6f, 600},
        {"20000 units across, outside", 20000, false, 1, 10, 40, 40000},
        {"100 units across, inside", 100, true, 1, 10, 0.15f, 150},
        {"8 units across, inside", 8, true, 1, 10, 0.025f, 12},
        {"a near distance of its own leaves the camera's", 100, false, 0.5f, 10, 0.3f, 600},
        {"a far distance of 50 in 100 units", 100, false, 3, 50, 0.1f, 50},
        {"a far distance of 50 in 8 units", 8, false, 3, 50, 0.025f, 50},
        {"an empty world takes the viewpoint's own", 0, false, 1, 10, 1, 10},
        {"an empty world and a far distance", 0, false, 2, 50, 2, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = SetUpView(320, 240);
        if (c.worldSize > 0)
            Box(view, {0, 0, 0}, {c.worldSize, c.worldSize, c.worldSize});
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        // A value that none of the size rules produces. Finding it afterwards, as in the row with
        // a near distance of 0.5, means the camera's own plane was left alone.
        camera->SetNearClipping(0.3f);
        Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
        // For 100 units the outside position is z = 205, well clear of the cube's face at 50. The
        // origin is the middle of the cube and so inside it.
        viewpoint->position[2] = c.inside ? 0.0f : 2 * c.worldSize + 5;
        viewpoint->lookAt[2] = -1;
        viewpoint->nearDistance = c.nearGiven;
        viewpoint->farDistance = c.farGiven;
        ASSERT_EQ(view->GoToViewPoint(viewpoint, 0), 1);
        // The tolerance is relative because the planes run from 0.025 to 40000. A fixed one would
        // be too loose for the smallest or too strict for the largest.
        EXPECT_NEAR(camera->GetNearClipping(), c.nearClip, c.nearClip * 1e-4f);
        EXPECT_NEAR(camera->GetFarClipping(), c.farClip, c.farClip * 1e-4f);
    }
}

TEST_F(Viewpoints, TheViewWindowKeepsTheAspectRatioWithClassFlag4)
{
    struct Case {
        long classFlags;
        int width, height;
        float w, h;
    };
    const float a = 0.785f;
    // With the flag, the shorter side gets 240 / 320 = 0.75 of the angle, whichever side that is.
    // Without it, both sides keep the full value.
    for (const Case& c : {Case{0x4, 320, 240, a, a * 0.75f}, Case{0x4, 240, 320, a * 0.75f, a}, Case{0, 320, 240, a, a}}) {
        SCOPED_TRACE(c.width);
        Quelm3DContainer* view = World(c.classFlags, c.width, c.height);
        Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
        viewpoint->kind = QUELM3D_PROJECTION_PERSPECTIVE;
        viewpoint->position[2] = 5;
        viewpoint->lookAt[2] = -1;
        view->GoToViewPoint(viewpoint, 0);
        // Read after GoToViewPoint, since the move sets the projection again and must not lose the
        // aspect ratio on the way.
        Quelm3dTestCamera state = CameraState(view->pGetCurrentCamera());
        EXPECT_NEAR(state.viewWindow[0], c.w, 1e-5f);
        EXPECT_NEAR(state.viewWindow[1], c.h, 1e-5f);
        EXPECT_EQ(state.projection, QUELM3D_PROJECTION_PERSPECTIVE);
    }
}

TEST_F(Viewpoints, AViewpointIsReachedAtOnceOrOverFifteenTicks)
{
    Quelm3DContainer* view = World(0x4);
    // Flying, without collision: nothing but the travel moves the camera.
    view->nSetNavigationModeFlagOn(QUELM3D_NAV_FLY);
    // Cleared on the view after its set-up, so the set-up itself still ran with the usual options.
    view->lSetOptionsOff(~0L);
    Box(view, {0, 0, -20}, {4, 4, 4});
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->SetPosition(0, 0, 2);
    camera->SetLookAt(0, 0, -1);
    Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
    viewpoint->kind = QUELM3D_PROJECTION_PERSPECTIVE;
    const Vec target{9, 3, -6};
    viewpoint->position[0] = target.x, viewpoint->position[1] = target.y, viewpoint->position[2] = target.z;
    viewpoint->lookAt[0] = 1, viewpoint->lookAt[1] = 0, viewpoint->lookAt[2] = 0;
    // A turn already under way would rotate the camera during the travel. Starting the travel has
    // to cancel it, which the check for a yaw of 0 confirms.
    camera->Motion().yaw = 30;

    // Fifteen steps: the camera is back where it was when the call returns.
    ASSERT_EQ(view->GoToViewPoint(viewpoint, 15), 1);
    Vec p = Position(camera);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.z, 2.0f);
    // Both bits of 0x21 stay set for as long as the travel lasts and are cleared on arrival.
    // Masking with 0x21 keeps other motion flags out of the comparison.
    EXPECT_EQ(camera->nGetMotionFlags() & 0x21, 0x21);
    EXPECT_EQ(camera->Motion().yaw, 0.0f);
    const float nearClip = camera->GetNearClipping(), farClip = camera->GetFarClipping();
    // One fifteenth of the way on every tick, on the viewpoint after the fifteenth.
    for (int tick = 1; tick <= 15; ++tick) {
        SCOPED_TRACE(tick);
        Tick();
        p = Position(camera);
        // The path runs from (0, 0, 2) to (9, 3, -6), which is 0.6, 0.2 and about -0.533 per tick.
        // After five ticks the camera should be near (3, 1, -0.667).
        const float k = tick / 15.0f;
        EXPECT_NEAR(p.x, 0 + k * (target.x - 0), 1e-3f);
        EXPECT_NEAR(p.y, 0 + k * (target.y - 0), 1e-3f);
        EXPECT_NEAR(p.z, 2 + k * (target.z - 2), 1e-3f);
        // The planes chosen at the start hold all the way.
        EXPECT_EQ(camera->GetNearClipping(), nearClip);
        EXPECT_EQ(camera->GetFarClipping(), farClip);
    }
    Quelm3dTestCamera state = CameraState(camera);
    EXPECT_NEAR(state.lookAt[0], 1, 1e-4f);
    EXPECT_NEAR(state.lookAt[2], 0, 1e-4f);
    EXPECT_EQ(camera->nGetMotionFlags() & 0x21, 0);
    // A sixteenth tick must not carry the camera past its goal. The comparison is now exact, where
    // the loop allowed for rounding: the camera has to end on the viewpoint itself and not on the
    // sum of fifteen steps.
    Tick();
    p = Position(camera);
    EXPECT_EQ(p.x, target.x);
    EXPECT_EQ(p.z, target.z);

    // No steps: there at once, and nothing set moving.
    camera->SetPosition(0, 0, 2);
    camera->SetLookAt(0, 0, -1);
    // Only x changes, so the goal is now (-4, 3, -6) and z is still compared with the old target.
    viewpoint->position[0] = -4;
    ASSERT_EQ(view->GoToViewPoint(viewpoint, 0), 1);
    p = Position(camera);
    EXPECT_EQ(p.x, -4.0f);
    EXPECT_EQ(p.z, target.z);
    EXPECT_EQ(camera->nGetMotionFlags() & 0x21, 0);
}

TEST_F(Viewpoints, WithoutACameraGoingToAViewpointDoesNothing)
{
    Quelm3DContainer* bare = NewView();
    ASSERT_EQ(bare->pGetCurrentCamera(), nullptr);
    // A view without lists cannot create a viewpoint, so this one comes from the factory. It has
    // no parent, and the unique_ptr deletes it.
    std::unique_ptr<QuelmObject> made(factory->NewObjectEx(2, "", nullptr, nullptr, 16));
    auto* viewpoint = dynamic_cast<Quelm3DViewPoint*>(made.get());
    ASSERT_NE(viewpoint, nullptr);
    // The result is 1 even though nothing moved, so a caller cannot take it as a sign of arrival.
    EXPECT_EQ(bare->GoToViewPoint(viewpoint, 0), 1);
    EXPECT_EQ(bare->GoToViewPoint(viewpoint, 15), 1);
    // A null viewpoint is accepted here because there is no camera to move. The test says nothing
    // about null on a view that has one.
    EXPECT_EQ(bare->GoToViewPoint(nullptr, 0), 1);
}
