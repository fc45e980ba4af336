/*
 * Checks the camera's conventions through the public calls: which way positive turns go, in whose
 * space moves are made, how the matrix is laid out and which arguments are refused. Apart from the
 * stereo test, which makes its own camera, the tests start from the fixture's camera at (0, 0, 5),
 * change it and read back its vectors or matrix. The look-at is a direction, not a target point.
 * Changes add up within a test, so the order of its calls matters.
 */
#include "render3d/render3d_fixture.h"

#include <cmath>

using CameraConventions = Render3d;

TEST_F(CameraConventions, PositionLookAtAndUpComeBackExactlyAsSet)
{
    _Quelm3DSetCameraPosition(camera, 1.25f, -3.5f, 7.0f);
    // This look-at is about 200 long and not perpendicular to the up vector below (3 * 2 - 200 *
    // 0.3 = -54), so the test fails if either comes back normalised or straightened.
    _Quelm3DSetCameraLookAt(camera, 0, 3, -200);
    _Quelm3DSetCameraLookUp(camera, 0.1f, 2.0f, 0.3f);
    float x, y, z;
    _Quelm3DGetCameraPosition(camera, &x, &y, &z);
    EXPECT_VEC3_EQ(x, y, z, 1.25f, -3.5f, 7.0f);
    _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
    EXPECT_VEC3_EQ(x, y, z, 0.0f, 3.0f, -200.0f);
    _Quelm3DGetCameraLookUp(camera, &x, &y, &z);
    EXPECT_VEC3_EQ(x, y, z, 0.1f, 2.0f, 0.3f);
}

TEST_F(CameraConventions, TiltByNinetyLooksStraightDown)
{
    _Quelm3DTiltCamera(camera, 90);
    float x, y, z;
    _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 0.0f, -1.0f, 0.0f, 1e-5f);
    _Quelm3DTiltCamera(camera, -90);
    _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 0.0f, 0.0f, -1.0f, 1e-5f);
}

TEST_F(CameraConventions, TurnsAreRelativeToTheCamera)
{
    struct Case {
        const char* what;
        int op; // 0 pan, 1 tilt, 2 revolve
        float degrees;
        float look[3], up[3];
    } cases[] = {
        { "pan left", 0, 90, { -1, 0, 0 }, { 0, 1, 0 } },
        { "pan right", 0, -90, { 1, 0, 0 }, { 0, 1, 0 } },
        { "tilt down", 1, 90, { 0, -1, 0 }, { 0, 0, -1 } },
        { "tilt up", 1, -90, { 0, 1, 0 }, { 0, 0, 1 } },
        { "revolve", 2, -90, { 0, 0, -1 }, { -1, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start looking straight down and tilt back up, so that the camera's axes come from
        // earlier turns: the new turn must follow the camera's own up and right.
        _Quelm3DSetCameraLookAt(camera, 0, -1, 0);
        // Both vectors are set again for each case because the camera keeps the turn of the case
        // before. Looking down, up has to be -z: the tilt by -90 then carries look from -y to -z
        // and up from -z to +y.
        _Quelm3DSetCameraLookUp(camera, 0, 0, -1);
        _Quelm3DTiltCamera(camera, -90); // now looking along -z with up +y again
        switch (c.op) {
        case 0: _Quelm3DPanCamera(camera, c.degrees); break;
        case 1: _Quelm3DTiltCamera(camera, c.degrees); break;
        default: _Quelm3DRevolveCamera(camera, c.degrees); break;
        }
        float x, y, z;
        _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
        EXPECT_VEC3_NEAR(x, y, z, c.look[0], c.look[1], c.look[2], 1e-5f);
        // Look alone can't tell a revolve from no turn: it rolls about the line of sight, so look
        // stays (0, 0, -1) and only up moves, from +y to -x for -90 degrees.
        _Quelm3DGetCameraLookUp(camera, &x, &y, &z);
        EXPECT_VEC3_NEAR(x, y, z, c.up[0], c.up[1], c.up[2], 1e-5f);
    }
}

TEST_F(CameraConventions, PanAfterTiltTurnsAboutTheCamerasOwnUpAxis)
{
    _Quelm3DTiltCamera(camera, 45);
    // After the tilt, look is (0, -s, -s) and up is (0, s, -s), with s = sqrt(0.5). They are
    // perpendicular, so half a turn about up simply negates look, giving (0, s, s).
    _Quelm3DPanCamera(camera, 180);
    float x, y, z;
    _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
    // About the world vertical the camera would look down towards +z; about its own up
    // axis (tilted forward with it) it turns to look up, back the way it came.
    float s = std::sqrt(0.5f);
    EXPECT_VEC3_NEAR(x, y, z, 0.0f, s, s, 1e-5f);
}

TEST_F(CameraConventions, ViewCoordinateMoveFollowsTheCamerasAxes)
{
    _Quelm3DSetCameraPosition(camera, 0, 0, 0);
    _Quelm3DSetCameraLookAt(camera, 1, 0, 0); // looking along +x: right is +z
    _Quelm3DSetCameraLookUp(camera, 0, 1, 0);
    // The amounts run along right, up and the line of sight: 1 * (0, 0, 1) + 2 * (0, 1, 0) + 3 *
    // (1, 0, 0) = (3, 2, 1). A positive third amount goes forward, although the third row of the
    // camera's matrix points back.
    _Quelm3DVCMoveCamera(camera, 1, 2, 3);
    float x, y, z;
    _Quelm3DGetCameraPosition(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 3.0f, 2.0f, 1.0f, 1e-5f);
    _Quelm3DGetCameraLookRight(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 0.0f, 0.0f, 1.0f, 1e-5f);
}

TEST_F(CameraConventions, PointCameraAimsAtThePointAndRefusesItsOwnPosition)
{
    // The new look-at is the point minus the position, (0, 5, 5) - (0, 0, 5) = (0, 5, 0), at its
    // full length. The fixture's up of +y now lies along it, so another up has to be found.
    EXPECT_EQ(_Quelm3DPointCamera(camera, 0, 5, 5), 1);
    float x, y, z;
    _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 0.0f, 5.0f, 0.0f, 1e-5f);
    _Quelm3DGetCameraLookUp(camera, &x, &y, &z);
    EXPECT_NEAR(x * 0 + y * 5 + z * 0, 0.0f, 1e-4f); // perpendicular to the new line of sight
    EXPECT_EQ(_Quelm3DPointCamera(camera, 0, 0, 5), 0);
}

TEST_F(CameraConventions, DegenerateCamerasGiveFiniteMatrices)
{
    // Up along the line of sight, then a zero look-at (refused).
    _Quelm3DSetCameraLookAt(camera, 0, 1, 0);
    // With look and up parallel, their cross product is zero and gives no right axis, so the frame
    // needs some other up to stay valid.
    _Quelm3DSetCameraLookUp(camera, 0, 1, 0);
    EXPECT_EQ(_Quelm3DSetCameraLookAt(camera, 0, 0, 0), 0);
    EXPECT_EQ(_Quelm3DSetCameraLookUp(camera, 0, 0, 0), 0);
    EXPECT_EQ(_Quelm3DSetCameraPosition(camera, NAN, 0, 0), 0);
    float m[16];
    ASSERT_EQ(_Quelm3DGetCameraLTM(camera, m), 1);
    for (float v : m)
        EXPECT_TRUE(std::isfinite(v));
    // The frame is still orthonormal.
    float rx = m[0], ry = m[1], rz = m[2], ux = m[4], uy = m[5], uz = m[6];
    EXPECT_NEAR(rx * ux + ry * uy + rz * uz, 0.0f, 1e-5f);
    EXPECT_NEAR(rx * rx + ry * ry + rz * rz, 1.0f, 1e-5f);
    // Rendering and picking with it do not fail.
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 1, 1));
    Frame();
    _Quelm3dPick pick;
    _Quelm3DPickScene(scene, 32, 32, camera, &pick);
}

TEST_F(CameraConventions, LtmRowsAreRightUpBackAndPosition)
{
    _Quelm3DSetCameraPosition(camera, 1, 2, 3);
    float m[16];
    _Quelm3DGetCameraLTM(camera, m);
    // Points are row vectors, so the translation sits in elements 12 to 14. The rest is the
    // identity because a camera looking along -z has +z as its back row.
    const float expected[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1 };
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], expected[i], 1e-6f) << i;
}

TEST_F(CameraConventions, TransformCameraCombinesLikeNodes)
{
    // Replace: the camera takes the matrix's frame; a turn about y by 90 degrees looks along -x.
    const float turn[16] = { 0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 4, 5, 6, 1 };
    // Mode 2 replaces the frame. The matrix's third row is back, (1, 0, 0), and the look-at is its
    // negative; the last row becomes the position.
    ASSERT_EQ(_Quelm3DTransformCamera(camera, turn, 2), 1);
    float x, y, z;
    _Quelm3DGetCameraPosition(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 4.0f, 5.0f, 6.0f, 1e-5f);
    _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, -1.0f, 0.0f, 0.0f, 1e-5f);
    // Post-multiply: a translation moves it in world space.
    const float move[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1 };
    _Quelm3DTransformCamera(camera, move, 1);
    _Quelm3DGetCameraPosition(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 5.0f, 5.0f, 6.0f, 1e-5f);
    // Pre-multiply: in the camera's own space, +x is its right (world -z here).
    _Quelm3DTransformCamera(camera, move, 0);
    // The step of 1 follows the right row left by the turn, (0, 0, -1), so z drops from 6 to 5 and
    // x stays at 5.
    _Quelm3DGetCameraPosition(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 5.0f, 5.0f, 5.0f, 1e-5f);
    EXPECT_EQ(_Quelm3DTransformCamera(camera, move, 3), 0);
    const float singular[16] = {};
    // An all-zero matrix has no axes to build a frame from.
    EXPECT_EQ(_Quelm3DTransformCamera(camera, singular, 2), 0);
}

TEST_F(CameraConventions, OrientationTurnsTheViewAboutAWorldAxis)
{
    // A VRML viewpoint turned 90 degrees about y looks along -x.
    _Quelm3DTransformCameraOrientation(camera, 0, 1, 0, 90);
    float x, y, z;
    _Quelm3DGetCameraLookAt(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, -1.0f, 0.0f, 0.0f, 1e-5f);
}

TEST_F(CameraConventions, StereoCameraHandleIsAcceptedByEveryPlainCall)
{
    Quelm3dHandle stereo = _Quelm3DCreateStereoCamera(32, 16, nullptr);
    ASSERT_NE(stereo, 0u);
    EXPECT_EQ(_Quelm3DSetCameraPosition(stereo, 1, 2, 3), 1);
    EXPECT_EQ(_Quelm3DSetCameraLookAt(stereo, 0, 0, -1), 1);
    EXPECT_EQ(_Quelm3DPanCamera(stereo, 10), 1);
    EXPECT_EQ(_Quelm3DTiltCamera(stereo, 10), 1);
    EXPECT_EQ(_Quelm3DRevolveCamera(stereo, 10), 1);
    EXPECT_EQ(_Quelm3DVCMoveCamera(stereo, 1, 0, 0), 1);
    EXPECT_EQ(_Quelm3DSetCameraViewport(stereo, 0, 0, 32, 16), 1);
    EXPECT_EQ(_Quelm3DSetCameraBackColor(stereo, 1, 0, 0), 1);
    EXPECT_EQ(_Quelm3DSetCameraNearClipping(stereo, 0.5f), 1);
    EXPECT_FLOAT_EQ(_Quelm3DGetCameraNearClipping(stereo), 0.5f);
    EXPECT_EQ(_Quelm3DBeginCameraUpdate(stereo, nullptr), 1);
    EXPECT_EQ(_Quelm3DClearCameraViewport(stereo), 1);
    EXPECT_EQ(_Quelm3DRenderScene(scene), 1);
    EXPECT_EQ(_Quelm3DEndCameraUpdate(stereo), 1);
    // The scene is empty, so this pixel can only show the back colour set through the stereo
    // handle.
    EXPECT_EQ(Red(Quelm3DTestGetPixel(stereo, 5, 5, 0)), 255);
    _Quelm3dPick pick;
    _Quelm3DPickScene(scene, 1, 1, stereo, &pick);
    float m[16];
    EXPECT_EQ(_Quelm3DGetCameraLTM(stereo, m), 1);
    EXPECT_EQ(_Quelm3DDestroyStereoCamera(stereo), 1);
}

TEST_F(CameraConventions, ClippingViewportAndViewWindowRoundTrip)
{
    _Quelm3DSetCameraNearClipping(camera, 0.025f);
    _Quelm3DSetCameraFarClipping(camera, 20000);
    EXPECT_FLOAT_EQ(_Quelm3DGetCameraNearClipping(camera), 0.025f);
    EXPECT_FLOAT_EQ(_Quelm3DGetCameraFarClipping(camera), 20000.0f);
    EXPECT_EQ(_Quelm3DSetCameraNearClipping(camera, -1), 0);
    _Quelm3DSetCameraViewport(camera, 4, 5, 40, 30);
    int x, y, w, h;
    _Quelm3DGetCameraViewport(camera, &x, &y, &w, &h);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    EXPECT_EQ(_Quelm3DSetCameraViewport(camera, 0, 0, -1, 5), 0);
    _Quelm3DSetCameraViewWindow(camera, 0.785f, 0.5f);
    float vw, vh;
    _Quelm3DGetCameraViewWindow(camera, &vw, &vh);
    EXPECT_FLOAT_EQ(vw, 0.785f);
    EXPECT_FLOAT_EQ(vh, 0.5f);
    EXPECT_EQ(_Quelm3DSetCameraProjection(camera, 1), 1);
    EXPECT_EQ(_Quelm3DSetCameraProjection(camera, 7), 0);
}

TEST_F(CameraConventions, LookRightSetsTheUpVector)
{
    // Look stays -z, so up follows as right x look: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0). Taking
    // look x up gives (0, 1, 0) again, which is the right vector read back below.
    _Quelm3DSetCameraLookRight(camera, 0, 1, 0); // rolled a quarter turn
    float x, y, z;
    _Quelm3DGetCameraLookUp(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, -1.0f, 0.0f, 0.0f, 1e-5f);
    _Quelm3DGetCameraLookRight(camera, &x, &y, &z);
    EXPECT_VEC3_NEAR(x, y, z, 0.0f, 1.0f, 0.0f, 1e-5f);
}
