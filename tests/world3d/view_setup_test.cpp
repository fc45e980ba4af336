/*
 * Checks how a 3D view gets from creation to a rendering state and how it lets go of what it took.
 * Preferences go into the extension manager first, because a view copies them when it is made.
 * LightsCamerasAction then builds the lists, scene, camera, lights and timer. Results are read
 * back twice, from the view's getters and from the state held by the renderer, the resource
 * manager or the session container. Views from the fixture's helpers stay recorded in m_views, so
 * a test that deletes one itself first takes it off that list.
 */
#include <cmath>
#include <functional>
#include <memory>
#include <new>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmTextMgr.h"
#include "view_fixture.h"
#include "world3d/Quelm3DSoundMgr.h"
#include "world3d/QuelmTextureMgr.h"

using ViewSetUp = ViewTest;

TEST_F(ViewSetUp, AFreshViewCopiesThePreferenceWordsAndHasNothingElse)
{
    // The preferences must be set before NewView. The view takes its own copy at creation, and the
    // getters below read that copy. The values are distinct, so a word copied into the wrong
    // member would show.
    extension->nSetHUDMode(0xFB);
    extension->lSetOptions(0x41);
    extension->lSetClassFlags(0x10);
    extension->nSetNavigationMode(QUELM3D_NAV_FLY);
    Quelm3DContainer* view = NewView();
    EXPECT_EQ(view->nGetHUDMode(), 0xFB);
    EXPECT_EQ(view->lGetOptions(), 0x41);
    EXPECT_EQ(view->lGetClassFlags(), 0x10);
    EXPECT_EQ(view->nGetNavigationMode(), QUELM3D_NAV_FLY);
    EXPECT_EQ(view->nGetClassID(), 37);
    EXPECT_EQ(view->bGetReadyToRender(), 0);
    EXPECT_EQ(view->pGetCurrentCamera(), nullptr);
    EXPECT_EQ(view->pGetCurrentScene(), 0u);
    EXPECT_EQ(view->pGetLightsList(), nullptr);
    EXPECT_EQ(view->nGetTimer(), QUELM3D_NO_TIMER);
    EXPECT_EQ(view->nGetGaugeWidth(), 8);
    EXPECT_FLOAT_EQ(view->fGetNavigationSpeed(), 1.0f);
    // The stored values are values, not bits.
    view->nSetNavigationModeFlagOn(2);
    // The second call replaces the first: 2 and then 1 leaves 1, where combining bits would have
    // left 3. Class flags behave the other way, as the next check shows: 0x10 with 0x2 switched on
    // gives 0x12.
    view->nSetNavigationModeFlagOn(1);
    EXPECT_EQ(view->nGetNavigationMode(), 1);
    view->lSetClassFlagOn(0x2);
    EXPECT_EQ(view->lGetClassFlags(), 0x12);
}

// Each gauge has its own maximum, current value and display flag. The test writes a different
// member of each gauge and then reads the neighbour, so storage shared between the two would be
// noticed.
TEST_F(ViewSetUp, GaugesKeepTheirValuesByIndex)
{
    Quelm3DContainer* view = NewView();
    view->lSetStatusMax(100, QUELM3D_GAUGE_PARSE);
    view->lSetStatusCurrent(40, QUELM3D_GAUGE_RENDER);
    view->bSetDisplayStatusOn(QUELM3D_GAUGE_RENDER);
    EXPECT_EQ(view->lGetStatusMax(QUELM3D_GAUGE_PARSE), 100);
    EXPECT_EQ(view->lGetStatusCurrent(QUELM3D_GAUGE_RENDER), 40);
    EXPECT_EQ(view->lGetStatusCurrent(QUELM3D_GAUGE_PARSE), 0);
    EXPECT_EQ(view->bGetDisplayStatus(QUELM3D_GAUGE_RENDER), 1);
    view->bSetDisplayStatusOff(QUELM3D_GAUGE_RENDER);
    EXPECT_EQ(view->bGetDisplayStatus(QUELM3D_GAUGE_RENDER), 0);
    // Through the container's own calls the parse gauge moves.
    QuelmContainer* plain = view;
    // The call goes through a QuelmContainer pointer and names no gauge, so code that knows
    // nothing of 3D views still drives a progress value. The render gauge set to 40 above is not
    // the one it reaches.
    plain->lSetStatusCurrent(7);
    EXPECT_EQ(view->lGetStatusCurrent(QUELM3D_GAUGE_PARSE), 7);
    // Other indices are refused.
    EXPECT_EQ(view->lSetStatusMax(5, 2), 0);
    // A refused index reads as 0, which is also what a gauge never written to returns. A caller
    // cannot tell the two apart from the value alone.
    EXPECT_EQ(view->lGetStatusMax(-1), 0);
}

// The five lists are children of the session container, not of the view, and the headlight has no
// parent at all. The view therefore has to release them itself, which is why the second half of
// the test counts the session container's children.
TEST_F(ViewSetUp, TheSetUpMakesFiveListsSceneCameraHeadlightAndTimer)
{
    Quelm3DContainer* view = SetUpView();
    QuelmContainer* sessionContainer = session->pGetSessionContainer();
    QuelmContainer* lists[] = {view->pGetLightsList(), view->pGetCamerasList(), view->pGetSpareList(),
                               view->pGetViewPointsList(), view->pGetScenesList()};
    for (QuelmContainer* list : lists) {
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->nGetClassID(), 32);
        EXPECT_EQ(list->pGetParentContainer(), sessionContainer);
        EXPECT_EQ(list->nGetWindowType(), 0);
        // The lists are working storage rebuilt by each set-up, so they are marked to stay out of
        // anything written to disk. They also carry no title and no window type.
        EXPECT_EQ(list->bGetNeverWriteToDisk(), 1);
        char title[1024];
        list->GetTitle(title);
        EXPECT_STREQ(title, "");
    }
    EXPECT_EQ(view->pGetSpareList()->nGetTotalObjects(), 0);
    EXPECT_EQ(view->bGetReadyToRender(), 1);
    ASSERT_NE(view->pGetCurrentSceneObject(), nullptr);
    ASSERT_NE(view->pGetCurrentScene(), 0u);
    // The default options have the headlight on: no default light.
    ASSERT_NE(view->pGetHeadLight(), nullptr);
    EXPECT_EQ(view->pGetHeadLight()->pGetParentContainer(), nullptr);
    // The headlight is reachable only through pGetHeadLight and does not appear in the lights
    // list. Code that walks the list to find every light in the scene would miss it.
    EXPECT_EQ(view->pGetLightsList()->pGetFirstChild(), nullptr);
    std::vector<Quelm3dHandle> lights = SceneLights(view->pGetCurrentScene());
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0], view->pGetHeadLight()->GetLightHandle());
    Quelm3dTestLight head{};
    Quelm3DTestGetLight(lights[0], &head);
    EXPECT_EQ(head.kind, 1);
    EXPECT_FLOAT_EQ(head.intensity, 0.7f);
    EXPECT_FLOAT_EQ(head.position[0], 0);
    EXPECT_FLOAT_EQ(head.direction[2], -1.0f);  // along the camera's look-at
    // The tick timer: 40 ms on the view's window.
    EXPECT_NE(view->nGetTimer(), QUELM3D_NO_TIMER);
    // A use count of 1 means that one holder has the timer. The same check after the second set-up
    // shows that the view neither took a second share nor lost the first.
    EXPECT_EQ(session->pGetQuelmResourceMgr()->nGetObjectTimerUseCount(view->nGetTimer()), 1);
    // A view set up again first lets the old lists go.
    auto countChildren = [sessionContainer]() {
        // Counts by walking the sibling chain, so a list left behind by an earlier set-up is
        // counted even though the view no longer points to it.
        int n = 0;
        for (QuelmObject* c = sessionContainer->pGetFirstChild(); c; c = c->pGetNextSibling())
            ++n;
        return n;
    };
    const int children = countChildren();
    // Only a lower bound is checked, since the session container may hold children besides the
    // five lists. The exact comparison comes after the second set-up: five more children there
    // would mean the old lists were never released.
    EXPECT_GE(children, 5);
    view->LightsCamerasAction();
    EXPECT_NE(view->pGetLightsList(), nullptr);
    EXPECT_EQ(countChildren(), children);
    EXPECT_EQ(session->pGetQuelmResourceMgr()->nGetObjectTimerUseCount(view->nGetTimer()), 1);
}

TEST_F(ViewSetUp, WithoutTheHeadlightOptionOneDefaultLightShines)
{
    // Clears just the headlight bit and keeps the other defaults, so the difference from the
    // previous test comes from that one option.
    extension->lSetOptions(QUELM3D_DEFAULT_OPTIONS & ~QUELM3D_OPTION_HEADLIGHT);
    Quelm3DContainer* view = SetUpView();
    EXPECT_EQ(view->pGetHeadLight(), nullptr);
    auto* light = dynamic_cast<Quelm3DLight*>(view->pGetLightsList()->pGetFirstChild());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->pGetNextSibling(), nullptr);
    EXPECT_EQ(light->nGetDefaultLight(), 1);
    Quelm3dTestLight state{};
    Quelm3DTestGetLight(light->GetLightHandle(), &state);
    EXPECT_EQ(state.kind, 1);
    // The renderer keeps the direction as a unit vector.
    const float length = std::sqrt(0.01f + 1.0f + 0.25f);
    EXPECT_NEAR(state.direction[0], -0.1f / length, 1e-5);
    EXPECT_NEAR(state.direction[1], -1.0f / length, 1e-5);
    EXPECT_NEAR(state.direction[2], -0.5f / length, 1e-5);
    EXPECT_FLOAT_EQ(state.intensity, 1.0f);
    // Exactly one entry is wanted: 0 would mean a light that exists in the list but does not
    // shine, and 2 a light added to the scene twice.
    EXPECT_EQ(Count(SceneLights(view->pGetCurrentScene()), light->GetLightHandle()), 1);

    // A list that already has a light gets no default light.
    view->CreateDefaultLights();
    EXPECT_EQ(light->pGetNextSibling(), nullptr);
    // Adds a light that is not a default one. DeleteDefaultLights must then remove only the
    // default light and leave this one as the first child.
    Quelm3DLight* world = view->CreateLight(3, 0, 1, 0, 1);
    view->DeleteDefaultLights();
    EXPECT_EQ(view->pGetLightsList()->pGetFirstChild(), world);
    // The light from CreateLight is in the view's list but not among the scene's lights, so the
    // scene is empty once the default light has gone. Being in the list and being in the scene are
    // separate states.
    EXPECT_TRUE(SceneLights(view->pGetCurrentScene()).empty());
    view->CreateDefaultLights();
    // The list still holds the other light, so no default light is added, even though nothing is
    // shining in the scene. The decision depends on the list, not on the scene.
    EXPECT_EQ(view->pGetLightsList()->pGetFirstChild()->pGetNextSibling(), nullptr);

    // The headlight and its option.
    view->CreateHeadLight();
    Quelm3DLight* head = view->pGetHeadLight();
    ASSERT_NE(head, nullptr);
    view->CreateHeadLight();  // replaces the first
    // One light in the scene shows that the replaced headlight was taken out as well as forgotten
    // by the view.
    EXPECT_EQ(SceneLights(view->pGetCurrentScene()).size(), 1u);
    view->lSetOptionsOn(QUELM3D_OPTION_HEADLIGHT);
    view->DeleteHeadLight();
    EXPECT_EQ(view->pGetHeadLight(), nullptr);
    // Deleting the headlight also clears its option, so the option does not claim a light that is
    // gone.
    EXPECT_EQ(view->lGetOptions() & QUELM3D_OPTION_HEADLIGHT, 0);
    EXPECT_TRUE(SceneLights(view->pGetCurrentScene()).empty());
    view->lSetOptionsOn(QUELM3D_OPTION_HEADLIGHT);
    // There is no headlight this time, yet the option must still be cleared. An early return on a
    // null headlight would leave the bit set.
    view->DeleteHeadLight();
    EXPECT_EQ(view->lGetOptions() & QUELM3D_OPTION_HEADLIGHT, 0);
    EXPECT_EQ(view->CreateSound(), nullptr);
}

// One row of the viewport table: the window size and preference words going in, then the expected
// margins, viewport and view window. The right and bottom margins have no fields, because they
// must equal the left and top ones.
struct ViewportCase {
    const char* name;
    int width, height;
    long options, classFlags;
    int left, top;
    long viewportWidth, viewportHeight;
    float windowWidth, windowHeight;
};

// GoogleTest finds this overload through the argument's type and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const ViewportCase& c, std::ostream* os) { *os << c.name; }

class Viewports : public ViewTest, public ::testing::WithParamInterface<ViewportCase> {};

TEST_P(Viewports, MarginsViewportAndViewWindow)
{
    const ViewportCase& c = GetParam();
    // Options and class flags have to be in the extension manager before SetUpView, which both
    // creates the view and runs its set-up.
    extension->lSetOptions(c.options);
    extension->lSetClassFlags(c.classFlags);
    Quelm3DContainer* view = SetUpView(c.width, c.height);
    EXPECT_EQ(view->nGetLeftMargin(), c.left);
    EXPECT_EQ(view->nGetTopMargin(), c.top);
    EXPECT_EQ(view->nGetRightMargin(), c.left);
    EXPECT_EQ(view->nGetBottomMargin(), c.top);
    EXPECT_EQ(view->lGetViewportWidth(), c.viewportWidth);
    EXPECT_EQ(view->lGetViewportHeight(), c.viewportHeight);
    // The camera state is read as well as the view's members, because a viewport worked out
    // correctly but never handed to the camera would pass the checks above.
    Quelm3dTestCamera camera = CameraState(view->pGetCurrentCamera());
    EXPECT_EQ(camera.viewport[0], c.left);
    EXPECT_EQ(camera.viewport[1], c.top);
    EXPECT_EQ(camera.viewport[2], c.viewportWidth);
    EXPECT_EQ(camera.viewport[3], c.viewportHeight);
    EXPECT_NEAR(camera.viewWindow[0], c.windowWidth, 1e-6);
    EXPECT_NEAR(camera.viewWindow[1], c.windowHeight, 1e-6);
}

// With option 0x40 the viewport is 800 by 400 and centred: a 1000 by 500 window leaves (1000 -
// 800) / 2 = 100 and (500 - 400) / 2 = 50. A 700 by 300 window is too small for that, so the
// margins are 0 and the whole window is used. With class flag 4 the shorter side's view window
// shrinks in proportion: 400 / 800 * 0.785 = 0.3925. Without the flag both stay at 0.785, whatever
// the window's shape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Viewports,
    ::testing::Values(ViewportCase{"FixedSizeCentred", 1000, 500, 0x40, 0, 100, 50, 800, 400, 0.785f, 0.785f},
                      ViewportCase{"FixedSizeInASmallWindow", 700, 300, 0x40, 0, 0, 0, 700, 300, 0.785f, 0.785f},
                      ViewportCase{"AspectWide", 800, 400, 0, 4, 0, 0, 800, 400, 0.785f, 0.3925f},
                      ViewportCase{"AspectTall", 400, 800, 0, 4, 0, 0, 400, 800, 0.3925f, 0.785f},
                      ViewportCase{"NoAspect", 400, 800, 0, 0, 0, 0, 400, 800, 0.785f, 0.785f}),
    [](const ::testing::TestParamInfo<ViewportCase>& info) { return std::string(info.param.name); });

TEST_F(ViewSetUp, APictureOfTheViewBecomesTheCamerasBackdrop)
{
    WriteBmp("data/sky.bmp");
    Quelm3DContainer* view = NewView(nullptr, 320, 200);
    std::string file = WindowsPath("data/sky.bmp");
    // The picture is named before LightsCamerasAction, since it is the set-up that hands it to the
    // new camera. This is why the test uses NewView here and not SetUpView.
    view->SetImageFile(file.data());
    view->LightsCamerasAction();
    Quelm3dTestCamera camera = CameraState(view->pGetCurrentCamera());
    EXPECT_NE(camera.backdrop, 0u);
    EXPECT_EQ(camera.backdropOffset[0], 0);
    // The backdrop rectangle has the size of the 320 by 200 window.
    EXPECT_EQ(camera.backdropRect[2], 320);
    EXPECT_EQ(camera.backdropRect[3], 200);
}

// Zero is a valid timer number, so the view must compare with QUELM3D_NO_TIMER and never test the
// number for truth. With a plain zero test, the first timer of a session would be taken for none:
// the set-up would make another and DestroyTimers would leave this one running.
TEST_F(ViewSetUp, ATimerNumberedZeroIsATimerAndAnEarlyShowTicksEveryTwentyMilliseconds)
{
    QuelmResourceMgr* resources = session->pGetQuelmResourceMgr();
    // Shown before its set-up: a 20 ms timer, and the set-up makes no second one.
    Quelm3DContainer* early = NewView(nullptr, 200, 100);
    early->Show(SW_SHOW, 0);
    const int timer = early->nGetTimer();
    ASSERT_NE(timer, QUELM3D_NO_TIMER);
    EXPECT_EQ(timer, 0);  // the resource manager numbers its timers from 0
    early->LightsCamerasAction();
    EXPECT_EQ(early->nGetTimer(), timer);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(timer), 1);
    early->DestroyTimers();
    EXPECT_EQ(resources->nGetObjectTimerUseCount(timer), 0);
    // The member goes back to QUELM3D_NO_TIMER along with the release. The second DestroyTimers
    // relies on that, as otherwise it would release a number it no longer holds.
    EXPECT_EQ(early->nGetTimer(), QUELM3D_NO_TIMER);
    early->DestroyTimers();  // nothing left to kill
    // Hidden: no timer.
    Quelm3DContainer* hidden = NewView(nullptr, 200, 100);
    hidden->Show(SW_HIDE, 0);
    EXPECT_EQ(hidden->nGetTimer(), QUELM3D_NO_TIMER);
    // Deleting a view kills its timer.
    Quelm3DContainer* view = SetUpView();
    // The number is kept in a local because the view cannot be asked for it after the delete.
    const int tick = view->nGetTimer();
    EXPECT_EQ(resources->nGetObjectTimerUseCount(tick), 1);
    // The entry is removed before the delete so that the fixture is not left holding a pointer to
    // a deleted view. The view was the last one made, so it is the last entry.
    m_views.pop_back();
    delete view;
    EXPECT_EQ(resources->nGetObjectTimerUseCount(tick), 0);
}

TEST_F(ViewSetUp, OutsideTheBrowserTheParentShowsNoPathTree)
{
    QuelmContainer* parent = QkAsContainer(factory->NewObject(32, "", nullptr, nullptr));
    std::unique_ptr<QuelmContainer> owner(parent);
    for (int browser : {1, 2}) {
        extension->nSetBrowserType(browser);
        // Reset in each round, so that a 99 read below can only come from the set-up of this
        // round's view.
        parent->bSetShowPathTree(0);
        auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", parent, nullptr));
        view->LightsCamerasAction();
        EXPECT_EQ(parent->bGetShowPathTree(), browser == 2 ? 99 : 0) << browser;
        // This view was made straight from the factory and is not in m_views, so the test deletes
        // it, and does so before the parent goes.
        delete view;
    }
}

TEST_F(ViewSetUp, NestedViewsUseTheTopViewsCameraAndPlainParentsGiveNone)
{
    Quelm3DContainer* top = SetUpView();
    // The nested view is only created, not set up. What it returns below is found through its
    // parent and is not a camera or scene of its own.
    Quelm3DContainer* nested = NewView(top);
    EXPECT_EQ(nested->pGetCurrentCamera(), top->pGetCurrentCamera());
    EXPECT_EQ(nested->pGetCurrentSceneObject(), top->pGetCurrentSceneObject());
    QuelmContainer* plain = QkAsContainer(factory->NewObject(32, "", top, nullptr));
    // The top view is still an ancestor here, but a plain container stands between. The search
    // stops at a parent that is not a 3D view instead of climbing past it.
    auto* orphan = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", plain, nullptr));
    EXPECT_EQ(orphan->pGetCurrentCamera(), nullptr);
    EXPECT_EQ(orphan->pGetCurrentScene(), 0u);
}

TEST_F(ViewSetUp, ACloneIsAFreshViewerAndAbsorbsOnlyFromAView)
{
    Quelm3DContainer* view = SetUpView();
    view->nSetHUDModeFlagOn(0x22);
    auto* clone = dynamic_cast<Quelm3DContainer*>(view->Clone(nullptr, nullptr));
    ASSERT_NE(clone, nullptr);
    // Hands the clone to the fixture in the same way as the views made by NewView.
    m_views.push_back(clone);
    EXPECT_EQ(clone->pGetCurrentCamera(), nullptr);
    EXPECT_EQ(clone->pGetCurrentScene(), 0u);
    EXPECT_EQ(clone->bGetReadyToRender(), 0);
    // The source has 0x22, but the clone starts from the default. Cloning alone carries over
    // neither the mode nor the camera, scene or ready state; AbsorbAttributes is what copies the
    // mode.
    EXPECT_EQ(clone->nGetHUDMode(), QUELM3D_DEFAULT_HUDMODE);
    clone->AbsorbAttributes(view, 1);
    EXPECT_EQ(clone->nGetHUDMode(), 0x22);
    QuelmContainer* plain = QkAsContainer(factory->NewObject(32, "", nullptr, nullptr));
    std::unique_ptr<QuelmContainer> owner(plain);
    // A value different from both earlier ones, so the last check can tell whether the plain
    // container changed anything. It has no HUD mode to give, and the clone must keep 0x80.
    clone->nSetHUDModeFlagOn(0x80);
    clone->AbsorbAttributes(plain, 1);
    EXPECT_EQ(clone->nGetHUDMode(), 0x80);
}

// The container manager holds a bare pointer to the focused object. If deleting the view did not
// clear it, the next use of the focus would reach freed memory.
TEST_F(ViewSetUp, AViewMadeAndDeletedWithoutAFillLetsGoOfTheFocus)
{
    QuelmContainerMgr* containers = session->pGetQuelmContainerMgr();
    Quelm3DContainer* view = NewView();
    containers->SetFocusedObject(view, 0);
    EXPECT_EQ(containers->GetFocusedObject(), view);
    m_views.pop_back();
    delete view;
    EXPECT_EQ(containers->GetFocusedObject(), nullptr);
}

TEST_F(ViewSetUp, AModelFromAFileIsTheOwnObjectAndIsDeletedOnce)
{
    WriteFile("data/box.rwx", "ModelBegin\nClumpBegin\nVertex 0 0 0\nVertex 1 0 0\nVertex 1 1 0\n"
                              "Triangle 1 2 3\nClumpEnd\nModelEnd\n");
    Quelm3DContainer* view = SetUpView();
    view->InitShape(0);
    std::string file = WindowsPath("data/box.rwx");
    view->CreateShapeFromFile(file.data());
    Quelm3DObject* own = view->pGetOwn3DObject();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->pGetParentContainer(), view);
    ASSERT_NE(own->pGetShape(), nullptr);
    EXPECT_NE(own->pGetShape()->pGetNode(), 0u);
    // The model's node must sit at the top of the scene exactly once. The own object is both a
    // child of the view and reachable through pGetOwn3DObject, so it could be attached, or
    // deleted, along two paths.
    EXPECT_EQ(Count(TopNodes(view->pGetCurrentScene()), own->pGetShape()->pGetNode()), 1);
    // Deleting the view deletes the child once (the sanitizer build checks it).
    m_views.pop_back();
    delete view;
}

// The session container may delete a list of the view before the view goes; a new container
// made at the list's address then is not the list, and the view leaves it alone.
TEST_F(ViewSetUp, AListDeletedFirstIsNotTakenForANewObjectAtItsAddress)
{
    // Each case supplies a list the view points to but does not have as a child. The function
    // returns that list so the loop can destroy it ahead of the view.
    struct Case {
        const char* name;
        std::function<QuelmContainer*(Quelm3DContainer*)> list;
    };
    const Case cases[] = {
        {"a list of the set-up", [](Quelm3DContainer* view) { return view->pGetSpareList(); }},
        {"the annotation list",
         [this](Quelm3DContainer* view) {
             auto* list = new QuelmContainer(32u, nullptr, nullptr, session);
             view->pSetAnnotationList(list);
             return list;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = SetUpView(160, 120);
        QuelmContainer* first = c.list(view);
        ASSERT_NE(first, nullptr);
        // The list goes, and a new container is made in its storage.
        void* storage = first;
        // Calling the destructor directly ends the list but keeps its memory, so the placement new
        // below is certain to use the same address. Freeing and allocating again would only make
        // that likely.
        first->~QuelmContainer();
        auto* second = new (storage) QuelmContainer(32u, nullptr, nullptr, session);
        // Both containers share one address, so a pointer comparison cannot tell them apart. The
        // serial can, and it has to be read while the new container is known to be alive.
        const uint64_t serial = QkLiveSerial(second);
        m_views.pop_back();
        delete view;
        EXPECT_TRUE(QkIsLiveObject(second, serial)) << "the view deleted the new container";
        if (QkIsLiveObject(second, serial)) {
            // Done only if the container survived, since destroying it twice would hide the real
            // failure behind a crash. The destructor and the release of the storage are separate
            // steps because the object was built with placement new.
            second->~QuelmContainer();
            ::operator delete(storage);
        }
    }
}

TEST_F(ViewSetUp, TheNavigationBarOfTheFrameAnswersToTheView)
{
    QuelmContainer* frame = QkAsContainer(factory->NewObject(32, "", nullptr, nullptr));
    std::unique_ptr<QuelmContainer> owner(frame);
    frame->nSetContainerClassFlags(QK_CONTAINER_FRAME);
    // The chat bar comes first: a lookup by control ID searches a bar's buttons before
    // the bars after it.
    QuelmContainer* chat = QkAsContainer(factory->NewObject(34, "", frame, nullptr));
    chat->nSetControlID(QUELM3D_CHAT_BAR);
    // The chat bar is hidden while its button below starts out checked. The set-up has to bring
    // the button into line with the bar.
    chat->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    QuelmContainer* bar = QkAsContainer(factory->NewObject(34, "", frame, nullptr));
    ASSERT_NE(bar, nullptr);
    bar->nSetControlID(QUELM3D_NAVIGATION_BAR);
    QuelmObject* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = factory->NewObject(8209, "", bar, nullptr);
        // The button IDs are consecutive, which lets the set-up get from a navigation mode to its
        // button by adding to the first ID.
        buttons[i]->nSetControlID(QUELM3D_NAVIGATION_BUTTON_FIRST + static_cast<UINT>(i));
    }
    buttons[0]->SetStateFlagOn(QUELM_STATE_CHECKED);
    QuelmObject* chatButton = factory->NewObject(8210, "", bar, nullptr);
    // The button carries the same control ID as the chat bar itself, which is what makes the order
    // of the two bars matter.
    chatButton->nSetControlID(QUELM3D_CHAT_BAR);
    chatButton->SetStateFlagOn(QUELM_STATE_CHECKED);

    extension->nSetNavigationMode(QUELM3D_NAV_POINT);
    auto* view = dynamic_cast<Quelm3DContainer*>(factory->NewObject(37, "", frame, nullptr));
    view->LightsCamerasAction();
    EXPECT_EQ(bar->pGetResponderObject(), view);
    EXPECT_EQ(bar->nGetPositionMethod(), 11);
    EXPECT_EQ(bar->bGetNeverWriteToDisk(), 1);
    // The first button was checked by hand and the mode is QUELM3D_NAV_POINT, so the check mark
    // has to move: set on the third button and cleared on the first.
    EXPECT_EQ(buttons[2]->nGetState() & QUELM_STATE_CHECKED, QUELM_STATE_CHECKED);
    EXPECT_EQ(buttons[0]->nGetState() & QUELM_STATE_CHECKED, 0u);
    EXPECT_EQ(chatButton->nGetState() & QUELM_STATE_CHECKED, 0u);
    // The navigation-bar command of the set-up hid the shown bar, and the option follows.
    EXPECT_EQ(bar->nGetState() & QUELM_STATE_WINDOWHIDDEN, QUELM_STATE_WINDOWHIDDEN);
    EXPECT_EQ(view->lGetOptions() & QUELM3D_OPTION_NAVBAR, 0);
    // Gives up the frame while the fixture's session and managers still exist. The bars and the
    // view were made beneath it, and the view is not in m_views.
    owner.reset();
}

TEST(ExtensionManager, WithoutAnIniTheDefaultsHold)
{
    // No fixture runs here, so the simulated Win32 and renderer state are reset by hand. Otherwise
    // settings left by an earlier test could reach the constructor.
    Win32TestReset();
    Quelm3DTestReset();
    // Declared before the extension manager, which receives its address, and so destroyed after
    // it.
    QuelmSessionMgr manager;
    Quelm3DExtensionMgr extension(&manager);
    EXPECT_STREQ(extension.szGetSourceViewer(), "write.exe ");
    EXPECT_EQ(extension.nGetEmbedded(), 0);
    EXPECT_STREQ(extension.szGetNickName(), "");
    EXPECT_STREQ(extension.szGetAvatar(), "feathers.gz");
    EXPECT_EQ(extension.nGetHUDMode(), 0xC0);
    EXPECT_EQ(extension.lGetClassFlags(), 4);
    EXPECT_EQ(extension.lGetOptions(), 0x590);
    EXPECT_EQ(extension.nGetNavigationMode(), 0);
    EXPECT_EQ(extension.bGetWarningShown(), 0);
    EXPECT_NE(extension.hGetRendererContext(), 0u);
    // The constructor makes the renderer context but not the texture manager, so a caller must
    // expect null at this stage.
    EXPECT_EQ(extension.pGetQuelmTextureMgr(), nullptr);
}

TEST_F(ViewSetUp, TheExtensionManagersOwnManagersAreMadeOnce)
{
    QuelmTextureMgr* textures = extension->pGetQuelmTextureMgr();
    QuelmTextMgr* glyphs = extension->pGetQuelmTextMgr();
    Quelm3DSoundMgr* sounds = extension->pGetQuelm3DSoundMgr();
    ASSERT_NE(textures, nullptr);
    ASSERT_NE(glyphs, nullptr);
    ASSERT_NE(sounds, nullptr);
    EXPECT_NE(sounds->pGetServer(), nullptr);
    // The managers exist already, so this is a repeated load. The pointers must stay the same,
    // because objects that kept one from before would otherwise be left with a stale address.
    extension->LoadResources();
    EXPECT_EQ(extension->pGetQuelmTextureMgr(), textures);
    EXPECT_EQ(extension->pGetQuelmTextMgr(), glyphs);
    EXPECT_EQ(extension->pGetQuelm3DSoundMgr(), sounds);
    EXPECT_NE(extension->hGetParseOnBitmap(), nullptr);
}
