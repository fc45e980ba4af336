// Painting of the 3D view through its paint message: the world, the heads-up display,
// the status line and gauges, labels and the motion blur, checked on pixels.
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "TestPicture.h"
#include "kit/QuelmFontMgr.h"
#include "view_fixture.h"
#include "world3d/QuelmBalloon.h"

namespace {

// 0.2 * 255 = 51 in each channel; the same colour is compared as 0x333333 where a camera's own
// image is read.
constexpr COLORREF kBackground = RGB(51, 51, 51);  // the view's back colour 0.2, 0.2, 0.2

// A COLORREF holds red in its lowest byte, so shift 0 gives red, 8 green and 16 blue.
int Channel(COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

}  // namespace

// Fixture for tests that judge a view by what is on the screen. Paint runs the whole paint path
// synchronously through MessageProc, without a message loop, and Pixel then reads the result back,
// so a test changes the view first, paints, and only then looks.
class ViewRender : public ViewTest {
protected:
    // A set-up view in a shown window of its own.
    Quelm3DContainer* ShownView(int width, int height, int hud = 0)
    {
        // The mode is written to the shared extension, not to the view, and stands before
        // SetUpView runs. A test that leaves out hud gets 0 here rather than what an earlier call
        // had set.
        extension->nSetHUDMode(hud);
        Quelm3DContainer* view = SetUpView(width, height);
        ShowWindow(view->hwndGetObject(), SW_SHOW);
        return view;
    }

    // The paint message as the window procedure hands it over.
    void Paint(Quelm3DContainer* view)
    {
        HWND window = view->hwndGetObject();
        // The whole client area is made invalid first, because a paint message that finds nothing
        // invalid draws nothing. FALSE asks for no background erase, so what shows afterwards
        // comes from the view.
        InvalidateRect(window, nullptr, FALSE);
        view->MessageProc(window, WM_PAINT, 0, 0);
    }

    COLORREF Pixel(Quelm3DContainer* view, int x, int y)
    {
        POINT p{x, y};
        // The pixel is read from the screen, so client coordinates are converted first. A window
        // lying over this one would be read instead, which matters to a test that shows two views
        // at once.
        ClientToScreen(view->hwndGetObject(), &p);
        return Win32TestGetScreenPixel(p.x, p.y);
    }

    // The view's window against its expected picture (tests/TestPicture.h).
    void ExpectPicture(Quelm3DContainer* view, const std::string& name)
    {
        ExpectWindowPicture(view->hwndGetObject(), name);
    }

    // A cube of the given colour at the origin, turned so that three faces show.
    Quelm3DObject* Cube(Quelm3DContainer* view, float r, float g, float b, float size = 1.0f)
    {
        Quelm3DObject* object = NewObject(view, "Cube");
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns a pointer.
        EXPECT_NE(object->InitShape(0), nullptr);
        _Quelm3dState state = State();
        state.flags = QUELM3D_STATE_DIFFUSE | QUELM3D_STATE_COLOR;
        // The same colour goes into both fields named in the flags, diffuse and plain colour.
        state.diffuse[0] = state.color[0] = r;
        state.diffuse[1] = state.color[1] = g;
        state.diffuse[2] = state.color[2] = b;
        object->SetShapeCube(size, size, size, &state);
        // Axis first, then angle: 30 about y, then 25 about x. Rotations do not commute, so
        // swapping the two calls would turn the cube differently and change the expected pictures.
        _Quelm3dRotation yaw{0, 1, 0, 30};
        _Quelm3dRotation pitch{1, 0, 0, 25};
        object->Rotate(&yaw, 1, 0);
        object->Rotate(&pitch, 1, 0);
        return object;
    }
};

TEST_F(ViewRender, ACubeUnderTheDefaultLightAndTheHeadlight)
{
    Quelm3DContainer* view = ShownView(160, 120);
    view->CreateDefaultLights();
    ASSERT_NE(view->pGetHeadLight(), nullptr);
    ASSERT_EQ(view->pGetLightsList()->nGetTotalObjects(), 1);
    Cube(view, 0.8f, 0.3f, 0.2f);
    Paint(view);
    // The corner lies clear of the cube and the middle lies on it, so a blank or wholly covered
    // window fails here before the pictures are compared.
    EXPECT_EQ(Pixel(view, 2, 2), kBackground);
    EXPECT_NE(Pixel(view, 80, 60), kBackground);
    ExpectPicture(view, "world3d_cube");
    // The headlight follows the view's direction at every render.
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->SetLookAt(0.3f, 0, -1);
    Paint(view);
    Quelm3dTestLight light{};
    ASSERT_EQ(Quelm3DTestGetLight(view->pGetHeadLight()->GetLightHandle(), &light), 1);
    // The ratio x / z is compared because it does not depend on the length of the vector: 0.3 / -1
    // = -0.3 whether or not the direction was normalised. The opposite direction has the same
    // ratio, so the sign of z is checked as well.
    EXPECT_NEAR(light.direction[0] / light.direction[2], -0.3f, 1e-5f);
    EXPECT_LT(light.direction[2], 0);
}

TEST_F(ViewRender, BeforeItsSetUpAPaintLeavesTheWindowAsItWas)
{
    // NewView alone, without SetUpView, gives a window whose view has nothing to render yet.
    Quelm3DContainer* view = NewView(nullptr, 80, 60);
    HWND window = view->hwndGetObject();
    ShowWindow(window, SW_SHOW);
    HDC dc = GetDC(window);
    RECT all{0, 0, 80, 60};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    // White serves as a marker: it differs from the view's back colour, so even a bare clearing of
    // the window by the paint would show.
    FillRect(dc, &all, white);
    DeleteObject(white);
    ReleaseDC(window, dc);
    Paint(view);
    EXPECT_EQ(Pixel(view, 40, 30), RGB(255, 255, 255));
}

// The paint message goes on to the plain container after the view has painted; by then
// the window is valid and the world is not drawn a second time.
TEST_F(ViewRender, APaintMessageDrawsTheWorldOnce)
{
    Quelm3DContainer* view = ShownView(80, 60);
    Cube(view, 0.8f, 0.3f, 0.2f);
    HWND window = view->hwndGetObject();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    // The count of ended camera updates stands for the number of times the world was rendered.
    // Differences are taken from here, as setting up the view may already have counted.
    const int before = CameraState(camera).updatesEnded;
    Paint(view);
    EXPECT_EQ(CameraState(camera).updatesEnded, before + 1);
    // A partly invalid window still costs exactly one render, the same as a full one.
    RECT part{10, 10, 30, 20};
    InvalidateRect(window, &part, FALSE);
    view->MessageProc(window, WM_PAINT, 0, 0);
    EXPECT_EQ(CameraState(camera).updatesEnded, before + 2);
    // No InvalidateRect this time: the paint before has validated the window, so the count must
    // stay at two.
    view->MessageProc(window, WM_PAINT, 0, 0);
    EXPECT_EQ(CameraState(camera).updatesEnded, before + 2) << "nothing was invalid";
    // The middle lies outside the small rectangle from (10, 10) to (30, 20), so this also checks
    // that the partial paint left the cube standing there.
    EXPECT_NE(Pixel(view, 40, 30), kBackground);
}

TEST_F(ViewRender, PaintsReleaseWhatTheyMake)
{
    Quelm3DContainer* view = ShownView(120, 90, QUELM3D_HUD_ALL);
    Cube(view, 0.5f, 0.5f, 0.9f);
    view->SetStatusInfo("status");
    view->lSetStatusMax(10, QUELM3D_GAUGE_PARSE);
    view->lSetStatusCurrent(5, QUELM3D_GAUGE_PARSE);
    view->bSetDisplayStatusOn(QUELM3D_GAUGE_PARSE);
    // With every display element, a status text, a half-full gauge and the blur all on, each paint
    // goes through as many drawing paths as possible, and a handle lost in one of them changes the
    // counts.
    view->lSetClassFlagOn(QUELM3D_CLASS_MOTIONBLUR);
    // The first paints make what is kept once: the camera's image, fonts, the blur frames.
    Paint(view);
    Paint(view);
    // The baseline is taken only after those paints; any earlier, the objects that are kept would
    // be counted as lost.
    const int objects = Win32TestGdiObjectCount();
    const int dcs = Win32TestDcCount();
    for (int i = 0; i < 20; ++i) {
        Paint(view);
        // The three calls are also made outside a paint message, with a zero first argument, so
        // that what they make for themselves on that path is counted too.
        view->Render(0, nullptr, nullptr);
        view->RenderStatus(0, nullptr, nullptr);
        view->RenderStatusGuage(0, nullptr, nullptr);
    }
    EXPECT_EQ(Win32TestGdiObjectCount(), objects);
    EXPECT_EQ(Win32TestDcCount(), dcs);
}

TEST_F(ViewRender, AFixedViewportIsFramedInBlack)
{
    // The bit is added to the options already set, and before the view is made.
    extension->lSetOptions(extension->lGetOptions() | QUELM3D_OPTION_FIXEDVIEWPORT);
    Quelm3DContainer* view = ShownView(120, 90);
    // Read as x, y, width and height, this leaves 20 pixels at the left and right and 10 above and
    // below in a 120 x 90 window. So (5, 5) and (110, 85) fall in the frame and (60, 45) is the
    // middle of the viewport.
    view->pGetCurrentCamera()->SetViewport(20, 10, 80, 70);
    Paint(view);
    EXPECT_EQ(Pixel(view, 5, 5), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(view, 110, 85), RGB(0, 0, 0));
    EXPECT_EQ(Pixel(view, 60, 45), kBackground);
}

// Each element of the heads-up display over an empty world.
TEST_F(ViewRender, EveryElementOfTheHeadsUpDisplay)
{
    struct Case {
        const char* name;
        int hud;
        // Runs on the finished view just before its paint, so a case can change the state of the
        // view but not how it was set up.
        std::function<void(Quelm3DContainer*)> prepare;
    } cases[] = {
        {"world3d_hud_walk", QUELM3D_HUD_NAVHELP, [](Quelm3DContainer*) {}},
        {"world3d_hud_fly", QUELM3D_HUD_NAVHELP, [](Quelm3DContainer* v) { v->nSetNavigationModeFlagOn(1); }},
        {"world3d_hud_point", QUELM3D_HUD_NAVHELP, [](Quelm3DContainer* v) { v->nSetNavigationModeFlagOn(2); }},
        {"world3d_hud_author", QUELM3D_HUD_NAVHELP, [](Quelm3DContainer* v) { v->nSetNavigationModeFlagOn(3); }},
        {"world3d_hud_crosshairs", QUELM3D_HUD_CROSSHAIRS,
         [](Quelm3DContainer* v) {
             // The anchor is given in screen coordinates, so the middle of the 200 x 120 client
             // area is converted before it is stored.
             POINT centre{100, 60};
             ClientToScreen(v->hwndGetObject(), &centre);
             v->lSetAnchorX(centre.x);
             v->lSetAnchorY(centre.y);
             v->nSetMouseMoveModeFlagOn(0x1);
         }},
        {"world3d_hud_download", QUELM3D_HUD_DOWNLOAD,
         [](Quelm3DContainer* v) { v->SetStatusInfo("Loading world.wrl: 4096 bytes"); }},
        {"world3d_hud_chat", QUELM3D_HUD_CHAT, [](Quelm3DContainer* v) { v->SetStatusInfo("Chat: logged on"); }},
        {"world3d_hud_gauges", QUELM3D_HUD_DOWNLOAD,
         [](Quelm3DContainer* v) {
             v->lSetStatusMax(100, QUELM3D_GAUGE_PARSE);
             v->lSetStatusCurrent(50, QUELM3D_GAUGE_PARSE);
             v->bSetDisplayStatusOn(QUELM3D_GAUGE_PARSE);
             v->lSetStatusMax(10, QUELM3D_GAUGE_RENDER);
             // 12 of 10 puts this gauge past its maximum on purpose, next to one that is exactly
             // half full.
             v->lSetStatusCurrent(12, QUELM3D_GAUGE_RENDER);
             v->bSetDisplayStatusOn(QUELM3D_GAUGE_RENDER);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = ShownView(200, 120, c.hud);
        c.prepare(view);
        Paint(view);
        ExpectPicture(view, c.name);
        delete view;
        // The view is deleted by hand, so the list must be emptied or it would keep a dangling
        // pointer. Ending each view within its round also keeps its window from covering the next
        // one.
        m_views.clear();
    }
}

TEST_F(ViewRender, TheViewpointsBitAndAnEmptyStatusDrawNothing)
{
    // A view without any display element is the reference; the second must match it pixel for
    // pixel although three bits are set.
    Quelm3DContainer* plain = ShownView(60, 40, 0);
    Paint(plain);
    Quelm3DContainer* view = ShownView(60, 40, QUELM3D_HUD_VIEWPOINTS | QUELM3D_HUD_TOGGLE | QUELM3D_HUD_DOWNLOAD);
    // Moved 100 pixels to the right, clear of the first window's 60. Both are read from the
    // screen, so if they overlapped, the same pixels would be compared with themselves.
    SetWindowPos(view->hwndGetObject(), nullptr, 100, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Paint(view);
    // Every third pixel each way, 20 columns by 14 rows, is enough to meet a line of text or a
    // gauge without reading the whole area.
    for (int y = 0; y < 40; y += 3) {
        for (int x = 0; x < 60; x += 3)
            ASSERT_EQ(Pixel(view, x, y), Pixel(plain, x, y)) << x << "," << y;
    }
}

TEST_F(ViewRender, GaugesDrawOnlyTheCellsAddedSinceTheLastDraw)
{
    Quelm3DContainer* view = ShownView(400, 100, QUELM3D_HUD_DOWNLOAD);
    view->InitializeStatusGuage();
    EXPECT_EQ(view->nGetGaugeWidth(), 8);  // nothing shown: nothing changes
    view->bSetDisplayStatusOn(QUELM3D_GAUGE_PARSE);
    view->InitializeStatusGuage();
    EXPECT_EQ(view->nGetGaugeWidth(), 20);  // 400 / 20
    // The expected count is value * 20 / maximum, held between 0 and 20: 25 of 100 gives 5, 900 of
    // 100 stops at 20 and -40 gives 0. A maximum of 0 must give no cells rather than a division by
    // zero.
    struct Case {
        LONG maximum, value, cells;
    } cases[] = {{0, 5, 0}, {100, 0, 0}, {100, 25, 5}, {100, 50, 10}, {100, 100, 20}, {100, 900, 20}, {100, -40, 0}};
    for (const Case& c : cases) {
        view->InitializeStatusGuage();
        view->lSetStatusMax(c.maximum, QUELM3D_GAUGE_PARSE);
        view->lSetStatusCurrent(c.value, QUELM3D_GAUGE_PARSE);
        view->RenderStatusGuage(nullptr);
        EXPECT_EQ(view->lGetGaugeCellsDrawn(QUELM3D_GAUGE_PARSE), c.cells) << c.maximum << " " << c.value;
    }
    // Through the reader's call: cells are added, never taken back before a full draw.
    view->InitializeStatusGuage();
    view->lSetStatusMax(100, QUELM3D_GAUGE_PARSE);
    // The base class pointer picks the calls without a gauge argument. They must end at the parse
    // gauge: 30 * 20 / 100 = 6 cells are expected there.
    QuelmContainer* reader = view;
    reader->lSetStatusCurrent(30);
    reader->RenderStatusGuage(nullptr);
    EXPECT_EQ(view->lGetGaugeCellsDrawn(QUELM3D_GAUGE_PARSE), 6);
    const COLORREF cell = Pixel(view, 4, 4);
    EXPECT_NE(cell, kBackground);
    reader->lSetStatusCurrent(10);
    reader->RenderStatusGuage(nullptr);
    // The count follows the value down, 10 * 20 / 100 = 2, while the pixel already painted near
    // the left end keeps its colour.
    EXPECT_EQ(view->lGetGaugeCellsDrawn(QUELM3D_GAUGE_PARSE), 2);
    EXPECT_EQ(Pixel(view, 4, 4), cell);
}

TEST_F(ViewRender, TheStatusLineIsDrawnAloneAndRemoved)
{
    Quelm3DContainer* view = ShownView(200, 80, 0);
    Paint(view);
    // The buffer starts as "x" so that an empty result proves the call wrote its terminator. No
    // length is passed, so the buffer has to be large enough for the text.
    char text[1024] = "x";
    view->GetStatusInfo(text);
    EXPECT_STREQ(text, "");
    view->SetStatusInfo("Ready");
    view->GetStatusInfo(text);
    EXPECT_STREQ(text, "Ready");
    // The index is above 0 while a text is held and goes back to 0 once the status is removed.
    const int handle = view->nGetStatusInfoStrIndex();
    EXPECT_GT(handle, 0);

    // Counts pure green in the lower left 60 x 40 pixels. It reads the screen anew on each call,
    // so the same lambda serves before and after each step.
    auto greenPixels = [&]() {
        int count = 0;
        for (int y = 40; y < 80; ++y) {
            for (int x = 0; x < 60; ++x)
                count += Pixel(view, x, y) == RGB(0, 255, 0);
        }
        return count;
    };
    EXPECT_EQ(greenPixels(), 0);
    // No Paint follows, here or after RemoveStatus: the text must reach the window, and leave it
    // again, by these calls alone.
    view->RenderStatus(nullptr);
    EXPECT_GT(greenPixels(), 10);
    view->RemoveStatus();
    EXPECT_EQ(view->nGetStatusInfoStrIndex(), 0);
    EXPECT_EQ(greenPixels(), 0);
    // Nothing to draw or remove now.
    view->RenderStatus(nullptr);
    view->RemoveStatus();
    EXPECT_EQ(greenPixels(), 0);
}

TEST_F(ViewRender, AnnotationLabelsAreWrittenOverTheirShape)
{
    Quelm3DContainer* view = ShownView(160, 120);
    Quelm3DObject* cube = Cube(view, 0.9f, 0.9f, 0.9f);
    auto* list = QkAsContainer(factory->NewObject(QK_CLASSID_CONTAINER, "", session->pGetSessionContainer(), nullptr));
    ASSERT_NE(list, nullptr);
    view->pSetAnnotationList(list);
    auto* label = dynamic_cast<Quelm3DObject*>(factory->NewObject(QK_CLASSID_3D_OBJECT, "", list, nullptr));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->InitShape(0), nullptr);
    // The label's own shape object is pointed at the cube's shape, so the label takes its place on
    // the screen from the cube. InitShape has to come first, as it makes the object that pGetShape
    // returns.
    label->pGetShape()->pSetShape(cube->pGetShape()->pGetShape());
    label->SetObjectLink(const_cast<char*>("Box"));
    Paint(view);
    // The cube and the background are both grey, so pure blue can only come from the label's
    // writing.
    int blue = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x)
            blue += Pixel(view, x, y) == RGB(0, 0, 255);
    }
    EXPECT_GT(blue, 20);
    ExpectPicture(view, "world3d_label");
}

TEST_F(ViewRender, TheBalloonIsPlacedOverItsObject)
{
    Quelm3DContainer* view = ShownView(200, 150);
    Quelm3DObject* cube = Cube(view, 0.2f, 0.8f, 0.2f, 0.6f);
    auto* balloon = new QuelmBalloon(session, view->hwndGetObject());
    view->pSetBalloon(balloon);
    balloon->SetBalloonText("A green box");
    balloon->pSetObject(cube);
    Paint(view);
    int x = 0, y = 0, w = 0, h = 0;
    // Asks for the cube's rectangle on the screen to work out the anchor the paint should have
    // set: half the width in from the left edge and 20 pixels below the top. A rectangle with x 70
    // and width 60 would give 100 across.
    ASSERT_EQ(_Quelm3DGetShapeViewportRect(cube->pGetShape()->pGetShape(), view->pGetCurrentCamera()->GetCameraHandle(),
                                           &x, &y, &w, &h),
              1);
    EXPECT_EQ(balloon->ptGetAnchor().x, w / 2 + x);
    EXPECT_EQ(balloon->ptGetAnchor().y, 20 + y);
    ExpectPicture(view, "world3d_balloon");
}

TEST_F(ViewRender, TheMotionBlurLeavesAFadingTrail)
{
    Quelm3DContainer* view = ShownView(160, 120);
    Quelm3DObject* cube = Cube(view, 1.0f, 1.0f, 1.0f, 0.5f);
    Paint(view);
    const COLORREF still = Pixel(view, 80, 60);
    ASSERT_NE(still, kBackground);

    // Without the blur a moved cube leaves nothing where it was.
    _Quelm3dTranslation right{0.8f, 0, 0};
    // 0.8 to the side takes the cube of size 0.5 clear of the middle. The moves add up, so -0.8
    // later puts it back where it was.
    cube->Translate(&right, 1, 0);
    Paint(view);
    EXPECT_EQ(Pixel(view, 80, 60), kBackground);
    _Quelm3dTranslation back{-0.8f, 0, 0};
    cube->Translate(&back, 1, 0);

    // Switched on with the cube back in the middle, so that this paint supplies the earlier frame
    // from which the next one takes its trail.
    view->lSetClassFlagOn(QUELM3D_CLASS_MOTIONBLUR);
    Paint(view);
    // A still picture stays as it is.
    EXPECT_EQ(Pixel(view, 80, 60), still);
    cube->Translate(&right, 1, 0);
    Paint(view);
    const COLORREF trail = Pixel(view, 80, 60);
    EXPECT_NE(trail, kBackground);
    EXPECT_NE(trail, still);
    // One third of the earlier frame over two thirds of the background, per channel.
    EXPECT_NEAR(Channel(trail, 0), (Channel(still, 0) + 2 * 51) / 3, 1);
    ExpectPicture(view, "world3d_motion_blur");
    // The trail fades with every further frame.
    Paint(view);
    const COLORREF fainter = Pixel(view, 80, 60);
    EXPECT_LT(Channel(fainter, 0), Channel(trail, 0));
    // If each frame keeps a third of what is left, 68 above the background shrinks to about 23, 8,
    // 3 and 1, so ten more paints are ample to reach the exact back colour.
    for (int i = 0; i < 10; ++i)
        Paint(view);
    EXPECT_EQ(Pixel(view, 80, 60), kBackground);
}

TEST_F(ViewRender, ASecondSceneIsDrawnUnlessLeftOut)
{
    Quelm3DContainer* view = ShownView(160, 120);
    Quelm3DScene* second = view->CreateScene();
    ASSERT_NE(second, nullptr);
    // A cube in the second scene only.
    Quelm3DObject* object = NewObject(view, "Other");
    ASSERT_NE(object->InitShape(0), nullptr);
    // Hidden first and then added to the second scene by its handle, so that whatever shows in the
    // middle can come from that scene alone.
    _Quelm3DHideObject(object->pGetShape()->pGetNode());
    _Quelm3DAddShapeToScene(second->GetSceneHandle(), object->pGetShape()->pGetNode());
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_COLOR | QUELM3D_STATE_DIFFUSE;
    state.color[0] = state.diffuse[0] = 1;
    object->SetShapeCube(1, 1, 1, &state);
    Quelm3DLight* light = view->CreateLight(1, 0, 0, -1, 1.0f);
    // The light is added to the second scene explicitly, since CreateLight was not told of any
    // scene.
    _Quelm3DAddLightToScene(second->GetSceneHandle(), light->GetLightHandle());
    Paint(view);
    EXPECT_NE(Pixel(view, 80, 60), kBackground);
    // The cube stays in the scene; only the scene's flag changes, and the next paint must leave
    // all of it out.
    second->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
    Paint(view);
    EXPECT_EQ(Pixel(view, 80, 60), kBackground);
}

TEST_F(ViewRender, TheBackdropTurnsWithTheView)
{
    Quelm3DContainer* view = ShownView(160, 120);
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    // Without a backdrop the offsets are left alone.
    camera->SetLookAt(1, 0, 0);
    const Quelm3dTestCamera before = CameraState(camera);
    Paint(view);
    EXPECT_EQ(CameraState(camera).backdropOffset[0], 0);
    EXPECT_EQ(CameraState(camera).backdropRect[2], before.backdropRect[2]);

    WriteBmp("data/sky.bmp");  // 2 x 2
    const std::string sky = WindowsPath("data/sky.bmp");
    ASSERT_NE(camera->SetBackdrop(sky.c_str(), 0, 0, 0), 0);
    // The turn is measured from -z through +x, and the fraction is dropped: (1, 0, 1) is 135
    // degrees, 135 / 360 * 2 = 0.75, so 0, while (-1, 0, -1) is 315 degrees, 1.75, so 1. The
    // vertical offset is ly with its sign turned and its fraction dropped, 2.5 giving -2, and it
    // does not wrap at the height of 2.
    struct Case {
        float lx, ly, lz;
        int ox, oy;
    } cases[] = {{1, 0, -1, 0, 0},  {1, 0, 1, 0, 0},     {0, 0, 1, 1, 0},    {-1, 0, 1, 1, 0},
                 {-1, 0, -1, 1, 0}, {-1, 0, -0.01f, 1, 0}, {1, -3, -1, 0, 3}, {1, 2.5f, -1, 0, -2}};
    // A full turn scrolls the backdrop once around its width of 2: from 0 looking down -z
    // through 1 looking down +z, to just under 2 on the way back.
    for (const Case& c : cases) {
        camera->SetLookAt(c.lx, c.ly, c.lz);
        Paint(view);
        const Quelm3dTestCamera state = CameraState(camera);
        EXPECT_EQ(state.backdropOffset[0], c.ox) << c.lx << " " << c.ly << " " << c.lz;
        EXPECT_EQ(state.backdropOffset[1], c.oy) << c.lx << " " << c.ly << " " << c.lz;
        EXPECT_EQ(state.backdropRect[0], 0);
        EXPECT_EQ(state.backdropRect[2], 160);
        EXPECT_EQ(state.backdropRect[3], 120);
    }
}

TEST_F(ViewRender, AStereoCameraShowsTheWorldToo)
{
    Quelm3DContainer* view = ShownView(160, 120);
    Cube(view, 0.9f, 0.9f, 0.1f);
    Quelm3DCamera* stereo = view->CreateStereoCamera(160, 120, nullptr);
    ASSERT_NE(stereo, nullptr);
    // This camera is made apart from the view's own, so its colour, place, projection and viewport
    // are all given here before it becomes the current one.
    stereo->SetBackColor(0, 0, 0.5f);
    stereo->SetPosition(0, 0, 2);
    stereo->SetLookAt(0, 0, -1);
    stereo->SetLookUp(0, 1, 0);
    stereo->SetProjection(2, 0.785f);
    stereo->SetViewWindow(0.785f, 0.785f);
    stereo->SetViewport(0, 0, 160, 120);
    view->pSetCurrentCamera(stereo);
    Paint(view);
    // 0.5 * 255 = 127.5, rounded up to 128.
    EXPECT_EQ(Pixel(view, 2, 2), RGB(0, 0, 128));
    const COLORREF centre = Pixel(view, 80, 60);
    // The back colour has no red at all, so red in the middle must come from the cube.
    EXPECT_GT(Channel(centre, 0), 60);
    // An update begun on this camera must also have been ended by the time the paint returns.
    EXPECT_EQ(CameraState(stereo).updating, 0);
}

TEST_F(ViewRender, ALabelTakesItsFontHeightFromItsShapeInSteps)
{
    // Halving the cube halves its height on the screen from 12 to 6 pixels. A label is expected at
    // 12 and none at 6, where the shape is too low for readable text.
    struct Case {
        float size;
        int height;
        bool drawn;
    } cases[] = {{0.2f, 12, true}, {0.1f, 6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        Quelm3DContainer* view = ShownView(160, 120);
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        // These projection values fix how many pixels the cube covers; other values would need
        // other heights in the table.
        camera->SetProjection(1, 0.785f);
        camera->SetViewWindow(1, 1);
        Quelm3DObject* box = NewObject(view, "Box");
        ASSERT_NE(box->InitShape(0), nullptr);
        _Quelm3dState state = State();
        box->SetShapeCube(c.size, c.size, c.size, &state);
        auto* list =
            QkAsContainer(factory->NewObject(QK_CLASSID_CONTAINER, "", session->pGetSessionContainer(), nullptr));
        view->pSetAnnotationList(list);
        auto* label = dynamic_cast<Quelm3DObject*>(factory->NewObject(QK_CLASSID_3D_OBJECT, "", list, nullptr));
        ASSERT_NE(label->InitShape(0), nullptr);
        label->pGetShape()->pSetShape(box->pGetShape()->pGetShape());
        label->SetObjectLink(const_cast<char*>("W"));
        int x = 0, y = 0, w = 0, h = 0;
        _Quelm3DGetShapeViewportRect(box->pGetShape()->pGetShape(), camera->GetCameraHandle(), &x, &y, &w, &h);
        // Checked before the paint, so that the verdict on the blue pixels is given only for the
        // height the case is meant for.
        ASSERT_EQ(h, c.height);
        Paint(view);
        int blue = 0;
        for (int py = 0; py < 120; ++py) {
            for (int px = 0; px < 160; ++px)
                blue += Pixel(view, px, py) == RGB(0, 0, 255);
        }
        EXPECT_EQ(blue > 0, c.drawn) << blue;
        delete view;
        m_views.clear();
    }
}

// A renderer that asks for the overlays on the window, after the image is shown.
class ViewRenderOnWindow : public ViewRender {
protected:
    // The word is set in the fixture's settings hook because it must be in place by the time the
    // extension reads it; the test asserts first that it arrived.
    void WriteSettings() override { Quelm3DTestSetStartWord(1); }
};

TEST_F(ViewRenderOnWindow, TheOverlaysLookTheSameDrawnOnTheWindow)
{
    ASSERT_EQ(extension->nGetRendererStartWord(), 1);
    // The picture names are those of the test that covers every display element, so both ways of
    // drawing are held to the same expected images.
    struct Case {
        const char* name;
        int hud;
        std::function<void(Quelm3DContainer*)> prepare;
    } cases[] = {
        {"world3d_hud_walk", QUELM3D_HUD_NAVHELP, [](Quelm3DContainer*) {}},
        {"world3d_hud_download", QUELM3D_HUD_DOWNLOAD,
         [](Quelm3DContainer* v) { v->SetStatusInfo("Loading world.wrl: 4096 bytes"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Quelm3DContainer* view = ShownView(200, 120, c.hud);
        c.prepare(view);
        Paint(view);
        ExpectPicture(view, c.name);
        // Nothing of the overlays went into the camera's image.
        Quelm3DCamera* camera = view->pGetCurrentCamera();
        // The world is empty, so the camera's image must be plain back colour at every pixel while
        // the window shows the overlay. A single other pixel would mean the overlay was drawn into
        // the image.
        for (int y = 0; y < 120; ++y) {
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(Quelm3DTestGetPixel(camera->GetCameraHandle(), x, y, 0), 0x333333u) << x << "," << y;
        }
        delete view;
        m_views.clear();
    }
}

TEST_F(ViewRender, EnvironmentMapsOfTheProximityCacheAreRenewedBeforeTheScene)
{
    Quelm3DContainer* view = ShownView(80, 60);
    Quelm3DObject* mapped = Cube(view, 0.5f, 0.5f, 0.5f);
    Quelm3DObject* sounding = Cube(view, 0.5f, 0.5f, 0.5f);
    mapped->AddToProximityEnvMap();
    // The second cube enters only for its sound. It is the control: the paint must give a map to
    // the first cube and none to this one.
    sounding->AddToProximitySound();
    const Quelm3dHandle mappedShape = mapped->pGetShape()->pGetShape();
    const Quelm3dHandle soundingShape = sounding->pGetShape()->pGetShape();
    // Adding the object makes no map yet; the handle is still 0 until the paint.
    EXPECT_EQ(Node(mappedShape).envMap, 0);
    Paint(view);
    EXPECT_NE(Node(mappedShape).envMap, 0);
    EXPECT_EQ(Node(soundingShape).envMap, 0);
    EXPECT_EQ(view->RenderScene(nullptr), 0);  // the maps alone, without a scene
}
