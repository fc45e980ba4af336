/*
 * Checks that picking agrees with drawing, and that boxes and viewport rectangles follow a shape's
 * transforms. A pick sends a ray through the centre of a pixel and reports the nearest shape it
 * meets, with the hit point in world space. Most tests place squares at known depths, so the
 * expected hits follow from the fixture's scale; some also render a frame and compare the pick
 * with the pixel. Picks need no rendered frame.
 */
#include "render3d/render3d_fixture.h"

#include <cmath>

using Picking = Render3d;

TEST_F(Picking, ReturnsTheFrontShapeAndItsHitPoint)
{
    Quelm3dHandle back = Square(0, 0, -1, 2, 1, 1, 1);
    Quelm3dHandle front = Square(0, 0, 1, 1, 1, 1, 1);
    _Quelm3DAddShapeToScene(scene, back);
    _Quelm3DAddShapeToScene(scene, front);
    _Quelm3dPick pick;
    ASSERT_EQ(_Quelm3DPickScene(scene, 32, 32, camera, &pick), 1);
    EXPECT_EQ(pick.hit, 1);
    EXPECT_EQ(pick.shape, front);
    EXPECT_NEAR(pick.z, 1, 1e-4f);
    // Pixel 32 has its centre at 32.5, half a pixel right of the middle: 0.5 / 32 of the half
    // width 0.5 * 4 = 2 is 0.03125.
    EXPECT_NEAR(pick.x, 0.5f / 32 * 0.5f * 4, 1e-4f); // pixel centre offset at distance 4
    // Beside the front square only the back one is there.
    ASSERT_EQ(_Quelm3DPickScene(scene, 32 + 20, 32, camera, &pick), 1);
    // At pixel 52 the ray is 20.5 / 32 * 2 = 1.28 off the axis at the front square's distance of
    // 4, beyond its half width of 1, but 1.92 off at the back square's distance of 6, still inside
    // its 2.
    EXPECT_EQ(pick.shape, back);
    EXPECT_NEAR(pick.z, -1, 1e-4f);
    EXPECT_NEAR(pick.x, 20.5f / 32 * 0.5f * 6, 1e-4f);
    EXPECT_NEAR(_Quelm3DGetPointDistance(0, 0, 5, pick.x, pick.y, pick.z), std::sqrt(36 + pick.x * pick.x + pick.y * pick.y), 1e-4f);
    // Nothing there.
    EXPECT_EQ(_Quelm3DPickScene(scene, 1, 1, camera, &pick), 0);
    // The struct still holds the previous hit, so a miss has to clear this field.
    EXPECT_EQ(pick.hit, 0);
}

TEST_F(Picking, UsesTheTransformedGeometryThatIsDrawn)
{
    Quelm3dHandle parent = _Quelm3DCreateNode();
    Quelm3dHandle sq = Square(0, 0, 0, 0.5f, 1, 1, 1);
    _Quelm3DShapeAddChild(parent, sq);
    _Quelm3DTranslate(parent, 1.5f, 0, 0, 1);
    // The child's scale acts before the parent's move: x from -0.5 to 0.5 becomes -1 to 1, then
    // 0.5 to 2.5, which is image columns 38.4 to 64.
    _Quelm3DScale(sq, 2, 1, 1, 0);
    _Quelm3DAddShapeToScene(scene, parent);
    Frame();
    // Every pixel the shape covers picks it, and no other.
    for (int y = 0; y < 64; y += 3)
        for (int x = 0; x < 64; x += 3) {
            _Quelm3dPick pick;
            int hit = _Quelm3DPickScene(scene, x, y, camera, &pick);
            // The background is black, so a nonzero pixel means the shape covers it.
            EXPECT_EQ(hit == 1, Pixel(x, y) != 0) << x << "," << y;
        }
}

TEST_F(Picking, SeesInvisibleButNotHiddenShapes)
{
    Quelm3dHandle glass = Square(0, 0, 0, 1, 1, 1, 1, 5.0f); // clamped to fully transparent
    _Quelm3DAddShapeToScene(scene, glass);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0u);
    _Quelm3dPick pick;
    EXPECT_EQ(_Quelm3DPickScene(scene, 32, 32, camera, &pick), 1);
    _Quelm3DHideObject(glass);
    EXPECT_EQ(_Quelm3DPickScene(scene, 32, 32, camera, &pick), 0);
}

TEST_F(Picking, FindsSprites)
{
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    Quelm3dHandle sprite = _Quelm3DCreateSprite(tex);
    int container = 0;
    // Only the address matters: read back from the picked shape, it ties the hit to its owner.
    _Quelm3DShapeSetData(sprite, &container);
    _Quelm3DAddShapeToScene(scene, sprite);
    _Quelm3dPick pick;
    ASSERT_EQ(_Quelm3DPickScene(scene, 32, 32, camera, &pick), 1);
    EXPECT_EQ(_Quelm3DShapeGetData(pick.shape), &container);
}

TEST_F(Picking, SeesThroughTheClearTexelsOfMaskedTextures)
{
    // The mask clears the left half of the picture: there the square behind is hit, as it is
    // what is drawn; on the right the masked square itself.
    Quelm3dHandle tex = _Quelm3DReadTexture(Data("quad24.bmp").c_str());
    ASSERT_EQ(_Quelm3DMaskTexture(tex, _Quelm3DReadMaskRaster(Data("quadmask.bmp").c_str())), tex);
    Quelm3dHandle behind = Square(0, 0, -1, 2, 1, 1, 1);
    _Quelm3DAddShapeToScene(scene, behind);
    Quelm3dHandle front = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DForAllPolygonsInShapeSetPolygonTexture(front, tex);
    _Quelm3DAddShapeToScene(scene, front);
    _Quelm3dPick pick;
    // The front square spans columns 19.2 to 44.8, so column 24 falls in the left half of the
    // picture and column 40 in the right. The larger square behind covers both.
    ASSERT_EQ(_Quelm3DPickScene(scene, 24, 24, camera, &pick), 1);
    EXPECT_EQ(pick.shape, behind);
    ASSERT_EQ(_Quelm3DPickScene(scene, 40, 24, camera, &pick), 1);
    EXPECT_EQ(pick.shape, front);
    // A sprite of the same picture, in front of both.
    _Quelm3DHideObject(front);
    Quelm3dHandle sprite = _Quelm3DCreateSprite(tex);
    _Quelm3DTranslate(sprite, 0, 0, 1, 1);
    _Quelm3DAddShapeToScene(scene, sprite);
    Frame();
    ASSERT_EQ(Pixel(28, 28), 0xFFFFFFu); // drawn: the square behind shows through
    ASSERT_EQ(_Quelm3DPickScene(scene, 28, 28, camera, &pick), 1);
    EXPECT_EQ(pick.shape, behind);
    // The square behind is plain white, so another colour here has to come from the sprite itself.
    ASSERT_NE(Pixel(36, 28), 0xFFFFFFu);
    ASSERT_EQ(_Quelm3DPickScene(scene, 36, 28, camera, &pick), 1);
    EXPECT_EQ(pick.shape, sprite);
}

TEST_F(Picking, IgnoresWhatIsOutsideTheClippingRange)
{
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 1, 1));
    _Quelm3DSetCameraFarClipping(camera, 4);
    _Quelm3dPick pick;
    EXPECT_EQ(_Quelm3DPickScene(scene, 32, 32, camera, &pick), 0);
    // Far goes up first, so that only the near plane at 6 can cut off the square at distance 5.
    _Quelm3DSetCameraFarClipping(camera, 10);
    _Quelm3DSetCameraNearClipping(camera, 6);
    EXPECT_EQ(_Quelm3DPickScene(scene, 32, 32, camera, &pick), 0);
}

using Bounds = Render3d;

TEST_F(Bounds, BoxesOfAShapeAloneOrWithItsChildren)
{
    Quelm3dHandle parent = Square(0, 0, 0, 1, 1, 1, 1);
    Quelm3dHandle child = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DTranslate(child, 5, 0, 0, 1);
    _Quelm3DShapeAddChild(parent, child);
    _Quelm3DTranslate(parent, 0, 0, 3, 1);
    float x0, y0, z0, x1, y1, z1;
    // A last argument of 1 leaves the children out. The shape's own transform still counts, hence
    // z = 3.
    ASSERT_EQ(_Quelm3DGetShapeBBox(parent, &x0, &y0, &z0, &x1, &y1, &z1, 1), 1);
    EXPECT_FLOAT_EQ(x0, -1);
    EXPECT_FLOAT_EQ(x1, 1);
    EXPECT_FLOAT_EQ(z0, 3);
    ASSERT_EQ(_Quelm3DGetShapeBBox(parent, &x0, &y0, &z0, &x1, &y1, &z1, 0), 1);
    // The child spans x from 4 to 6 in its parent's space.
    EXPECT_FLOAT_EQ(x1, 6);
    // An empty node has an empty box: minima above maxima.
    Quelm3dHandle empty = _Quelm3DCreateNode();
    EXPECT_EQ(_Quelm3DGetShapeBBox(empty, &x0, &y0, &z0, &x1, &y1, &z1, 0), 0);
    EXPECT_GT(x0, x1);
}

TEST_F(Bounds, ViewportRectangleIsTheProjectedBox)
{
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DAddShapeToScene(scene, sq);
    int x, y, w, h;
    ASSERT_EQ(_Quelm3DGetShapeViewportRect(sq, camera, &x, &y, &w, &h), 1);
    // 12.8 pixels either side of the centre.
    EXPECT_EQ(x, 19);
    EXPECT_EQ(y, 19);
    // The edges at 19.2 and 44.8 are rounded outwards to 19 and 45, and 45 - 19 = 26.
    EXPECT_EQ(w, 26);
    EXPECT_EQ(h, 26);
    // Behind the camera there is no rectangle.
    _Quelm3DSetCameraLookAt(camera, 0, 0, 1);
    EXPECT_EQ(_Quelm3DGetShapeViewportRect(sq, camera, &x, &y, &w, &h), 0);
    EXPECT_EQ(w, 0);
}

TEST_F(Picking, ShapesScaledToNothingAreNotHit)
{
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    // A zero scale flattens the square to a point and leaves its matrix without an inverse, so
    // there is no way to carry a ray into the shape's own space.
    _Quelm3DScale(sq, 0, 0, 0, 1);
    _Quelm3DAddShapeToScene(scene, sq);
    _Quelm3dPick pick;
    EXPECT_EQ(_Quelm3DPickScene(scene, 32, 32, camera, &pick), 0);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0u);
}

TEST_F(Picking, PointsAndRectanglesAreInViewportPixels)
{
    // A 32x32 viewport at (16, 8) of the 64x64 image, as a container with margins has it.
    _Quelm3DSetCameraViewport(camera, 16, 8, 32, 32);
    Quelm3dHandle sq = Square(0, 0, 0, 1, 1, 1, 1);
    _Quelm3DAddShapeToScene(scene, sq);
    Frame();
    EXPECT_EQ(Pixel(16 + 16, 8 + 16), 0xFFFFFFu);
    _Quelm3dPick pick;
    // The pixel read above is (32, 24) in the image but (16, 16) in the viewport. Pixel takes
    // image coordinates, while picks and rectangles leave out the viewport's offset.
    EXPECT_EQ(_Quelm3DPickScene(scene, 16, 16, camera, &pick), 1);
    EXPECT_EQ(_Quelm3DPickScene(scene, 1, 1, camera, &pick), 0);
    int x, y, w, h;
    ASSERT_EQ(_Quelm3DGetShapeViewportRect(sq, camera, &x, &y, &w, &h), 1);
    EXPECT_EQ(x, 9); // 6.4 pixels either side of 16
    EXPECT_EQ(y, 9);
    // From 9.6 to 22.4, rounded outwards to 9 and 23.
    EXPECT_EQ(w, 14);
}
