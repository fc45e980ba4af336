/*
 * Checks the cameras, lights, viewpoints and scenes that a view creates. Most tests change an
 * object through its own methods and then read the renderer's state back through the object's
 * handle, so a value that never left the wrapper is caught. Clones are expected to copy settings
 * but hold no handle, since the renderer's object stays with the original. Where an object is
 * deleted, its handle is saved first, so that the renderer can be asked afterwards whether it
 * still knows it.
 */
#include <cmath>
#include <memory>

#include "kit/QuelmResourceMgr.h"
#include "view_fixture.h"

using CamerasAndLights = ViewTest;

// These are the defaults of a freshly set-up view. Its camera takes the size of the screen, not of
// the window, and with the eye at z 2 and the target at z -40 it looks along negative z. The view
// angle is in radians: 0.785 is about 45 degrees.
TEST_F(CamerasAndLights, TheViewsCameraLooksDownTheZAxisFromTwoUnitsBack)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->pGetRenderContainer(), view);
    EXPECT_EQ(camera->pGetParentContainer(), view->pGetCamerasList());
    EXPECT_EQ(camera->ulGetClassIDEx(), 1u);
    Quelm3dTestCamera state = CameraState(camera);
    EXPECT_EQ(state.width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(state.height, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(state.stereo, 0);
    EXPECT_FLOAT_EQ(state.position[2], 2.0f);
    EXPECT_FLOAT_EQ(state.lookAt[2], -40.0f);
    EXPECT_FLOAT_EQ(state.lookUp[1], 1.0f);
    EXPECT_FLOAT_EQ(state.backColor[0], 0.2f);
    EXPECT_EQ(state.projection, 2);
    EXPECT_FLOAT_EQ(camera->fGetViewAngle(), 0.785f);
}

// Values are set through the camera and read back through its getters or the renderer's state,
// with different numbers per axis so that swapped arguments would show.
TEST_F(CamerasAndLights, CameraCallsReachTheRenderer)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->SetPosition(1, 2, 3);
    float p[3];
    camera->GetPosition(&p[0], &p[1], &p[2]);
    EXPECT_FLOAT_EQ(p[1], 2);
    camera->SetNearClipping(0.5f);
    camera->SetFarClipping(500);
    EXPECT_FLOAT_EQ(camera->GetNearClipping(), 0.5f);
    EXPECT_FLOAT_EQ(camera->GetFarClipping(), 500);
    camera->SetViewport(10, 20, 300, 200);
    int v[4];
    camera->GetViewport(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_EQ(v[2], 300);
    // The renderer takes the kind only; the angle stays with the camera.
    camera->SetProjection(1, 0.5f);
    EXPECT_EQ(CameraState(camera).projection, 1);
    EXPECT_FLOAT_EQ(camera->fGetViewAngle(), 0.5f);
    // Without a matrix nothing is called.
    EXPECT_EQ(camera->Transform(nullptr), 0);
    EXPECT_EQ(camera->GetLTM(nullptr), 0);
    float ltm[16];
    EXPECT_EQ(camera->GetLTM(ltm), 1);
    // Elements 12 to 14 of the matrix hold the translation, so index 13 is the y of 2 given to
    // SetPosition above.
    EXPECT_FLOAT_EQ(ltm[13], 2);
    camera->SetBackdropOffset(3, 4);
    EXPECT_EQ(CameraState(camera).backdropOffset[1], 4);
}

// Rotations do not commute, so the twin has to turn in exactly this order, pan, tilt, then
// revolve, to end where one Orbit call does. Both cameras start from the same place and direction,
// which makes the results comparable.
TEST_F(CamerasAndLights, OrbitWithoutTheOriginFlagIsPanTiltAndRevolve)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    Quelm3DCamera* twin = view->CreateCamera(64, 64, nullptr);
    for (Quelm3DCamera* c : {camera, twin}) {
        c->SetPosition(0, 0, 5);
        c->SetLookAt(0, 0, -1);
        c->SetLookUp(0, 1, 0);
    }
    camera->Orbit(30, 20, 10, 0);
    twin->Pan(30);
    twin->Tilt(20);
    twin->Revolve(10);
    Quelm3dTestCamera a = CameraState(camera), b = CameraState(twin);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a.lookAt[i], b.lookAt[i], 1e-5);
        EXPECT_NEAR(a.lookUp[i], b.lookUp[i], 1e-5);
        EXPECT_NEAR(a.position[i], b.position[i], 1e-5);
    }
}

TEST_F(CamerasAndLights, AStereoCameraIsMadeAndDestroyedAsOne)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DCamera* stereo = view->CreateStereoCamera(64, 64, nullptr);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->GetStereo(), 1);
    // The handle is copied while the camera exists, because after the delete it is the one thing
    // left to ask the renderer with. A result of 0 then means that the renderer no longer has the
    // camera.
    const Quelm3dHandle handle = stereo->GetCameraHandle();
    EXPECT_EQ(CameraState(stereo).stereo, 1);
    EXPECT_EQ(stereo->BeginUpdate(nullptr), 1);
    EXPECT_EQ(stereo->ClearViewport(), 1);
    EXPECT_EQ(stereo->EndUpdate(), 1);
    delete stereo;
    Quelm3dTestCamera gone{};
    EXPECT_EQ(Quelm3DTestGetCamera(handle, &gone), 0);
}

TEST_F(CamerasAndLights, ACameraCloneTakesTheAnglesButNoHandle)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->SetProjection(2, 0.6f);
    camera->fSetDistanceAhead(7);
    // Yaw stands for the turned angles and x.speed for the running motion. A clone keeps the 12
    // and starts with a speed of 0, so copying a moving camera does not set the copy moving.
    camera->Motion().yaw = 12;
    camera->Motion().x.speed = 3;
    auto* clone = dynamic_cast<Quelm3DCamera*>(camera->Clone(view->pGetCamerasList(), camera));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetCameraHandle(), 0u);
    EXPECT_EQ(clone->pGetRenderContainer(), nullptr);
    EXPECT_FLOAT_EQ(clone->fGetViewAngle(), 0.6f);
    EXPECT_FLOAT_EQ(clone->fGetDistanceAhead(), 7);
    EXPECT_FLOAT_EQ(clone->Motion().yaw, 12);
    EXPECT_FLOAT_EQ(clone->Motion().x.speed, 0);
    // A reset keeps the turned angles.
    camera->ResetMotion();
    EXPECT_FLOAT_EQ(camera->Motion().yaw, 12);
    EXPECT_FLOAT_EQ(camera->Motion().x.speed, 0);
}

// The first UpdateListener creates the listener and later calls reuse it. The pointer is compared
// across a move of the camera, so a listener made anew on each update would fail here.
TEST_F(CamerasAndLights, TheListenerIsMadeOnceAndFollowsTheCamera)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    camera->UpdateListener();
    ASSERT_NE(camera->pGetListener(), nullptr);
    auto* listener = camera->pGetListener();
    camera->SetPosition(4, 5, 6);
    camera->UpdateListener();
    EXPECT_EQ(camera->pGetListener(), listener);
}

// CreateLight takes the kind, the position and the intensity. Colour and cone angles are not
// passed, so those expected values are its defaults: white, with an inner angle of 0 and an outer
// one of pi.
TEST_F(CamerasAndLights, LightsAreWhiteFromAndTowardsOnePoint)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DLight* light = view->CreateLight(2, 1, 2, 3, 0.5f);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->pGetParentContainer(), view->pGetLightsList());
    Quelm3dTestLight state{};
    ASSERT_EQ(Quelm3DTestGetLight(light->GetLightHandle(), &state), 1);
    EXPECT_EQ(state.kind, 2);
    EXPECT_FLOAT_EQ(state.position[1], 2);
    EXPECT_FLOAT_EQ(state.color[0], 1);
    EXPECT_FLOAT_EQ(state.innerAngle, 0);
    EXPECT_FLOAT_EQ(state.outerAngle, 3.14159f);
    EXPECT_FLOAT_EQ(state.intensity, 0.5f);
    // The light is not in the scene until the caller puts it there.
    EXPECT_EQ(Count(SceneLights(view->pGetCurrentScene()), light->GetLightHandle()), 0);
    const Quelm3dHandle handle = light->GetLightHandle();
    delete light;
    EXPECT_EQ(Quelm3DTestGetLight(handle, &state), 0);

    // A light that never had a handle destroys nothing.
    auto* bare = dynamic_cast<Quelm3DLight*>(factory->NewObjectEx(QK_CLASSID_3D_SCENE_PART, "", nullptr, nullptr, 2));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetLightHandle(), 0u);
    delete bare;
    // The clone is made without a parent, so the test deletes it itself. The light it was cloned
    // from stays with the view.
    auto* clone = dynamic_cast<Quelm3DLight*>(view->CreateLight(1, 0, -1, 0, 1)->Clone(nullptr, nullptr));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetLightHandle(), 0u);
    delete clone;
}

TEST_F(CamerasAndLights, AViewpointPostsItsPlaceToTheApplicationWindow)
{
    HWND application = ViewWindow(100, 100);
    // The application window is set before Open, since that is where the viewpoint's command goes.
    session->pGetQuelmResourceMgr()->hwndSetAppWindow(application);
    Quelm3DContainer* view = SetUpView();
    Quelm3DViewPoint* first = view->CreateViewPoint();
    view->CreateViewPoint();
    Quelm3DViewPoint* third = view->CreateViewPoint();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->ulGetClassIDEx(), 16u);
    EXPECT_EQ(first->kind, 1);
    EXPECT_FLOAT_EQ(first->position[2], 1);
    EXPECT_FLOAT_EQ(first->farDistance, 10);
    // Open posts its command, so it waits in the window's queue for PeekMessage. The id is 63000
    // plus the viewpoint's zero-based place in the list: the third one gives 63002.
    third->Open(0, 0, 0, 0, nullptr);
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, application, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(message.wParam, 63000u + 2);
}

TEST_F(CamerasAndLights, AViewpointTakesOnlyAnotherViewpointsPlacement)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DViewPoint* source = view->CreateViewPoint();
    source->kind = 2;
    source->position[0] = 9;
    source->orientation[3] = 1.5f;
    source->nearDistance = 3;
    Quelm3DViewPoint* target = view->CreateViewPoint();
    // Kind, position and orientation are taken over, but nearDistance is not: the source has 3 and
    // the target keeps its default of 1. A source that is no viewpoint, such as the camera below,
    // changes nothing, so the kind stays 1.
    target->AbsorbAttributes(source, 0);
    EXPECT_EQ(target->kind, 2);
    EXPECT_FLOAT_EQ(target->position[0], 9);
    EXPECT_FLOAT_EQ(target->orientation[3], 1.5f);
    EXPECT_FLOAT_EQ(target->nearDistance, 1);
    Quelm3DViewPoint* other = view->CreateViewPoint();
    other->AbsorbAttributes(view->pGetCurrentCamera(), 0);
    EXPECT_EQ(other->kind, 1);
    auto* clone = dynamic_cast<Quelm3DViewPoint*>(source->Clone(view->pGetViewPointsList(), nullptr));
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->position[0], 9);

    char image[64] = "";
    source->GetRecommendedImageFile(image);
    EXPECT_STREQ(image, "");  // the list has window type 0
}

TEST_F(CamerasAndLights, ScenesRenderThroughTheirHandleAndClonesHaveNone)
{
    Quelm3DContainer* view = SetUpView();
    Quelm3DScene* scene = view->pGetCurrentSceneObject();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->pGetParentContainer(), view->pGetScenesList());
    EXPECT_EQ(view->pGetCurrentScene(), scene->GetSceneHandle());
    auto* clone = dynamic_cast<Quelm3DScene*>(scene->Clone(nullptr, nullptr));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetSceneHandle(), 0u);
    delete clone;
    Quelm3dTestScene state{};
    EXPECT_EQ(Quelm3DTestGetScene(scene->GetSceneHandle(), &state), 1);
    // Between the camera's begin and end of update the scene is drawn.
    EXPECT_EQ(view->RenderScene(scene), 1);
    EXPECT_EQ(CameraState(view->pGetCurrentCamera()).updating, 0);
}
