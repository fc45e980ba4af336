/*
 * Tests a 3D library through its C-style calls: building geometry, transforming nodes, and
 * refusing bad input. Building, NodeTransforms and Robustness are aliases of one fixture, which
 * supplies the scene, camera and context, so the names merely group the tests. Geometry is made
 * between a Begin and its matching End; vertices, polygons and material settings go to the build
 * that is open, and the End hands back the handle used from then on. Results are read back through
 * Quelm3DTest calls, bounding boxes or rendered pixels. In most calls a result of 0 means refusal.
 */
#include "render3d/render3d_fixture.h"

#include <cmath>

using Building = Render3d;

TEST_F(Building, VertexAnswersItsOneBasedNumberAndPolygonsKeepTheirCorners)
{
    // Zero is the refusal, which is why vertex numbers start at 1.
    EXPECT_EQ(_Quelm3DVertex(0, 0, 0, 0, 0, 0, 0, 0), 0); // no build open
    _Quelm3DShapeBegin(0);
    EXPECT_EQ(_Quelm3DVertex(0, 0, 0, 0, 0, 1, 0.25f, 0.5f), 1);
    EXPECT_EQ(_Quelm3DVertex(1, 0, 0, 0, 0, 0, 0, 0), 2);
    EXPECT_EQ(_Quelm3DVertex(1, 1, 0, 0, 0, 0, 0, 0), 3);
    int32_t tri[3] = { 1, 2, 3 };
    EXPECT_EQ(_Quelm3DPolygon(3, tri, 0), 1);
    // The same corners with the last argument 1 are given clockwise. They are stored reversed, so
    // 1, 2, 3 reads back as 3, 2, 1 below.
    EXPECT_EQ(_Quelm3DPolygon(3, tri, 1), 1);
    Quelm3dHandle shape = _Quelm3DShapeEnd(0);
    ASSERT_NE(shape, 0u);
    Quelm3dTestNode info;
    ASSERT_EQ(Quelm3DTestGetNode(shape, &info), 1);
    EXPECT_EQ(info.vertexCount, 3);
    EXPECT_EQ(info.polygonCount, 2);
    EXPECT_EQ(_Quelm3DGetShapeNumVertices(shape), 3);
    int32_t corners[3];
    // Polygons are read by a zero-based index, while the corners inside them and the vertices keep
    // their one-based numbers.
    ASSERT_EQ(Quelm3DTestGetPolygon(shape, 0, corners, 3), 3);
    EXPECT_EQ(corners[0], 1);
    EXPECT_EQ(corners[2], 3);
    Quelm3DTestGetPolygon(shape, 1, corners, 3); // clockwise: stored reversed
    EXPECT_EQ(corners[0], 3);
    EXPECT_EQ(corners[2], 1);
    // The eight floats follow the order of the arguments to _Quelm3DVertex: position in 0 to 2,
    // normal in 3 to 5, texture coordinates in 6 and 7.
    float v[8];
    Quelm3DTestGetVertex(shape, 1, v);
    EXPECT_FLOAT_EQ(v[5], 1.0f);
    EXPECT_FLOAT_EQ(v[6], 0.25f);
    EXPECT_FLOAT_EQ(v[7], 0.5f);
}

// Shapes of many sizes one after another, the large ones grown vertex by vertex: each
// keeps exactly its own geometry, with no room past it, whatever was built before it.
TEST_F(Building, EachShapeHoldsItsOwnGeometryAndNoRoomPastIt)
{
    // Vertex counts go 900, 4, 289, 900, 25. Small shapes after large ones would show leftovers of
    // an earlier build, and the repeated 30 shows that a large one still works after smaller ones.
    for (int side : {30, 2, 17, 30, 5}) {
        _Quelm3DShapeBegin(0);
        // Lays out a grid row by row. The y value is the side itself, so a vertex left from a
        // build of another size would be recognised by it.
        for (int row = 0; row < side; ++row)
            for (int col = 0; col < side; ++col)
                _Quelm3DVertex(float(col), float(side), float(row), 0, 0, 0, 0, 0);
        for (int row = 0; row + 1 < side; ++row)
            for (int col = 0; col + 1 < side; ++col) {
                // Turns row and column into the one-based vertex number. With side 5, row 1 and
                // column 2 this is 1 * 5 + 2 + 1 = 8, and the quad is 8, 13, 14, 9.
                const int32_t a = row * side + col + 1;
                int32_t quad[4] = {a, a + side, a + side + 1, a + 1};
                ASSERT_EQ(_Quelm3DPolygon(4, quad, 0), 1);
            }
        Quelm3dHandle shape = _Quelm3DShapeEnd(0);
        ASSERT_NE(shape, 0u);
        Quelm3dTestNode info;
        ASSERT_EQ(Quelm3DTestGetNode(shape, &info), 1);
        EXPECT_EQ(info.vertexCount, side * side) << side;
        EXPECT_EQ(info.polygonCount, (side - 1) * (side - 1)) << side;
        float v[8];
        // The last vertex has the number side * side and sits at column side - 1.
        ASSERT_EQ(Quelm3DTestGetVertex(shape, side * side, v), 1);
        EXPECT_EQ(v[0], float(side - 1));
        EXPECT_EQ(v[1], float(side));
        int32_t corners[4];
        ASSERT_EQ(Quelm3DTestGetPolygon(shape, info.polygonCount - 1, corners, 4), 4);
        // The last quad starts at row and column side - 2, and its third corner is the last
        // vertex. With side 5 it starts at 19, and 19 + 5 + 1 = 25.
        EXPECT_EQ(corners[2], side * side);
        size_t room = 0, used = 0;
        ASSERT_EQ(Quelm3DTestGetNodeListBytes(shape, &room, &used), 1);
        // Room and use must match to the byte: space gained while growing is given up when the
        // build ends.
        EXPECT_EQ(room, used) << side;
    }
}

TEST_F(Building, RefusesBadPolygons)
{
    // Three valid vertices are in the open build, so each refusal below is due to the polygon's
    // own arguments. Index 4 is the first one past the end.
    _Quelm3DShapeBegin(0);
    for (int i = 0; i < 3; ++i)
        _Quelm3DVertex(float(i), float(i * i), 0, 0, 0, 0, 0, 0);
    struct Case {
        const char* what;
        int count;
        int32_t corners[4];
    } cases[] = {
        { "zero index", 3, { 0, 1, 2 } },
        { "past the vertex count", 3, { 1, 2, 4 } },
        { "negative index", 3, { -1, 1, 2 } },
        { "two corners", 2, { 1, 2 } },
        { "negative count", -3, { 1, 2, 3 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(_Quelm3DPolygon(c.count, c.corners, 0), 0) << c.what;
    EXPECT_EQ(_Quelm3DPolygon(3, nullptr, 0), 0);
    Quelm3dHandle shape = _Quelm3DShapeEnd(0);
    Quelm3dTestNode info;
    Quelm3DTestGetNode(shape, &info);
    // A refused polygon leaves nothing behind, and the build can still be ended after several of
    // them.
    EXPECT_EQ(info.polygonCount, 0);
}

TEST_F(Building, EachPolygonTakesTheMaterialInForce)
{
    _Quelm3DShapeBegin(0);
    // Bit 0 of i gives x and bit 1 gives y, so vertices 1 to 4 are (0,0), (1,0), (0,1) and (1,1).
    // The triangles 1, 2, 4 and 1, 4, 3 cover the square, both counterclockwise.
    for (int i = 0; i < 4; ++i)
        _Quelm3DVertex(float(i & 1), float(i >> 1), 0, 0, 0, 0, 0, 0);
    int32_t a[3] = { 1, 2, 4 }, b[3] = { 1, 4, 3 };
    // Creating a node in the middle of a build does not disturb it; the polygons below still go to
    // the open shape.
    Quelm3dHandle someNode = _Quelm3DCreateNode();
    _Quelm3DShapeSetDiffuseColor(someNode, 1, 0, 0); // any handle: the build's state
    _Quelm3DShapeSetTransparency(0, 0.25f);
    _Quelm3DPolygon(3, a, 0);
    // Changes diffuse colour, samplings and shininess for the second polygon. Transparency is not
    // set again, so 0.25 stays in force, and the first polygon keeps the material it was made
    // with.
    _Quelm3DShapeSetDiffuseColor(someNode, 0, 1, 0);
    _Quelm3DShapeSetGeometrySampling(0, 2);
    _Quelm3DShapeSetLightSampling(0, 1);
    _Quelm3DShapeSetShininess(0, 0.7f);
    _Quelm3DPolygon(3, b, 0);
    Quelm3dHandle shape = _Quelm3DShapeEnd(0);
    Quelm3dTestMaterial m0, m1;
    Quelm3DTestGetPolygonMaterial(shape, 0, &m0);
    Quelm3DTestGetPolygonMaterial(shape, 1, &m1);
    EXPECT_FLOAT_EQ(m0.diffuse[0], 1.0f);
    EXPECT_FLOAT_EQ(m0.transparency, 0.25f);
    // The build had set no geometry sampling before the first polygon, so 3 is the starting value.
    EXPECT_EQ(m0.geometrySampling, 3);
    EXPECT_FLOAT_EQ(m1.diffuse[1], 1.0f);
    EXPECT_FLOAT_EQ(m1.transparency, 0.25f);
    EXPECT_EQ(m1.geometrySampling, 2);
    EXPECT_EQ(m1.lightSampling, 1);
    EXPECT_FLOAT_EQ(m1.shininess, 0.7f);
    // Outside a build the calls change the named shape's polygons.
    _Quelm3DShapeSetColor(shape, 0, 0, 1);
    Quelm3DTestGetPolygonMaterial(shape, 0, &m0);
    EXPECT_FLOAT_EQ(m0.color[2], 1.0f);
    // Reaches the polygons already made: the second one goes from light sampling 1, set during the
    // build, to 2.
    _Quelm3DForAllPolygonsInShapeChangeLightSampling(shape, 2);
    Quelm3DTestGetPolygonMaterial(shape, 1, &m1);
    EXPECT_EQ(m1.lightSampling, 2);
}

TEST_F(Building, SphereIsClosedAndFacesOut)
{
    _Quelm3DShapeBegin(0);
    EXPECT_EQ(_Quelm3DSphere(2, 5, 0), 1);
    Quelm3dHandle sphere = _Quelm3DShapeEnd(0);
    float x0, y0, z0, x1, y1, z1;
    // The poles lie exactly on the y axis at the radius, so y is checked tightly. Flat facets may
    // fall a little short of the radius in x, so that check allows 0.05.
    _Quelm3DGetShapeBBox(sphere, &x0, &y0, &z0, &x1, &y1, &z1, 1);
    EXPECT_NEAR(y0, -2, 1e-5f);
    EXPECT_NEAR(y1, 2, 1e-5f);
    EXPECT_NEAR(x1, 2, 0.05f);
    _Quelm3DShapeSetLightSampling(sphere, 1);
    _Quelm3DShapeSetColor(sphere, 1, 1, 1);
    _Quelm3DAddShapeToScene(scene, sphere);
    // From z = 10 the camera sees the sphere from outside, in the middle of the picture. The
    // centre pixel and one 12 rows away must be white, while the corner stays background.
    _Quelm3DSetCameraPosition(camera, 0, 0, 10);
    Frame();
    EXPECT_EQ(Pixel(32, 32), 0xFFFFFFu);
    EXPECT_EQ(Pixel(32, 20), 0xFFFFFFu);
    EXPECT_EQ(Pixel(5, 5), 0u);
}

TEST_F(Building, GlyphPrototypesInstanceIntoClumps)
{
    // As the kit makes 3D text: prototypes of glyphs, then a model of clumps, one a glyph.
    ASSERT_EQ(_Quelm3DProtoBegin("065Text"), 1);
    _Quelm3DVertex(0, 0, 0, 0, 0, 0, 0, 0);
    _Quelm3DVertex(0.8f, 0, 0, 0, 0, 0, 0, 0);
    _Quelm3DVertex(0.4f, 1, 0, 0, 0, 0, 0, 0);
    int32_t tri[3] = { 1, 2, 3 };
    _Quelm3DPolygon(3, tri, 0);
    // A polygon with two corners is refused inside a prototype too, and the prototype still ends
    // with its one triangle.
    int32_t two[2] = { 1, 2 };
    EXPECT_EQ(_Quelm3DPolygon(2, two, 0), 0);
    ASSERT_EQ(_Quelm3DProtoEnd(0), 1);
    int vertices = 0, polygons = 0;
    // The prototype was begun as "065Text", so this lookup shows that the case of the name does
    // not matter.
    ASSERT_EQ(Quelm3DTestGetPrototype("065text", &vertices, &polygons), 1);
    EXPECT_EQ(vertices, 3);
    EXPECT_EQ(polygons, 1);

    // The root is made before the model begins and carries no geometry of its own; child is hung
    // below it, and the clumps go below child.
    Quelm3dHandle node = _Quelm3DCreateNode();
    ASSERT_EQ(_Quelm3DModelBegin(0), 1);
    Quelm3dHandle child = _Quelm3DCreateNode();
    _Quelm3DScale(child, 2, 2, 2, 1);
    _Quelm3DShapeAddChild(node, child);
    Quelm3dHandle previous = 0;
    // Each pass opens a clump, sets the colour, and only then instances the glyph, so the new
    // polygons take that colour. The closed clump is moved and hung under child.
    for (int i = 0; i < 2; ++i) {
        _Quelm3DClumpBegin(child);
        _Quelm3DShapeSetColor(0, 0, 1, 0);
        EXPECT_EQ(_Quelm3DProtoInstanceShape("065Text"), 1);
        Quelm3dHandle clump = _Quelm3DClumpEnd(previous);
        ASSERT_NE(clump, 0u);
        // The glyph is 0.8 wide, so the second clump starts where the first one ends.
        _Quelm3DTranslate(clump, 0.8f * float(i), 0, 0, 1);
        _Quelm3DShapeAddChild(child, clump);
        previous = clump;
    }
    EXPECT_EQ(_Quelm3DProtoInstanceShape("nope"), 0);
    // Ending the model hands back the handle it was given, and the depth of 0 below shows that no
    // clump or prototype was left open.
    EXPECT_EQ(_Quelm3DModelEnd(child), child);
    EXPECT_EQ(Quelm3DTestBuildDepth(), 0);

    // The walk over the children meets both glyphs once.
    Quelm3dHandle first = _Quelm3DGetFirstChildShape(child);
    Quelm3dHandle second = _Quelm3DGetNextSiblingShape(first);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_EQ(_Quelm3DGetNextSiblingShape(second), 0u);
    Quelm3dTestMaterial m;
    // The colour was set with handle 0 inside the clump; reading green from the second glyph shows
    // that it went to the open build.
    Quelm3DTestGetPolygonMaterial(second, 0, &m);
    EXPECT_FLOAT_EQ(m.color[1], 1.0f);
    // World box: the scale of the child and the glyph's translation.
    float x0, y0, z0, x1, y1, z1;
    _Quelm3DGetShapeBBox(node, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    EXPECT_NEAR(x0, 0, 1e-5f);
    // The second glyph ends at 0.8 + 0.8 = 1.6, and the child's scale of 2 makes that 3.2. The
    // height of 1 becomes 2 in the same way. The root has no geometry, so the box comes from its
    // descendants.
    EXPECT_NEAR(x1, 3.2f, 1e-5f);
    EXPECT_NEAR(y1, 2, 1e-5f);
    // Every glyph leads back to the object.
    int object = 0;
    // The address serves as a mark to compare. It is set at the root and must arrive two levels
    // down, at the clump.
    _Quelm3DForAllShapesInHierarchySetDataPointer(node, &object);
    EXPECT_EQ(_Quelm3DShapeGetData(second), &object);
}

TEST_F(Building, RedefinedPrototypeReplacesTheOldOne)
{
    // Defines "X" twice, first with three vertices and then with four. A count of 4 shows
    // replacement: keeping the old one would give 3, adding to it 7.
    for (int n = 3; n <= 4; ++n) {
        _Quelm3DProtoBegin("X");
        for (int i = 0; i < n; ++i)
            _Quelm3DVertex(float(i), float(i % 2), 0, 0, 0, 0, 0, 0);
        _Quelm3DProtoEnd(0);
    }
    int vertices = 0;
    Quelm3DTestGetPrototype("X", &vertices, nullptr);
    EXPECT_EQ(vertices, 4);
}

TEST_F(Building, EndsMustMatchTheirBegins)
{
    // With no build open, each kind of End answers 0.
    EXPECT_EQ(_Quelm3DShapeEnd(0), 0u);
    EXPECT_EQ(_Quelm3DClumpEnd(0), 0u);
    EXPECT_EQ(_Quelm3DProtoEnd(0), 0);
    EXPECT_EQ(_Quelm3DModelEnd(0), 0u);
    _Quelm3DShapeBegin(0);
    // The wrong End is refused without closing the shape build, which its own End then closes on
    // the next line.
    EXPECT_EQ(_Quelm3DClumpEnd(0), 0u);
    EXPECT_NE(_Quelm3DShapeEnd(0), 0u);
    // Builds nest only so deep.
    int begun = 0;
    // Begin answers 0 at the nesting limit. The bound of 1000 ends the loop should no limit apply,
    // and the check after it would then fail.
    while (begun < 1000 && _Quelm3DShapeBegin(0))
        ++begun;
    EXPECT_LT(begun, 1000);
    // Each call closes the innermost build, and an empty shape still yields a handle, so the loop
    // runs until nothing is open.
    while (_Quelm3DShapeEnd(0))
        ;
    EXPECT_EQ(Quelm3DTestBuildDepth(), 0);
}

TEST_F(Building, UserDataHidingAndDeletion)
{
    Quelm3dHandle parent = _Quelm3DCreateNode();
    Quelm3dHandle shape = Square(0, 0, 0, 1, 1, 1, 1);
    int object = 0;
    EXPECT_EQ(_Quelm3DShapeSetData(shape, &object), 1);
    EXPECT_EQ(_Quelm3DShapeGetData(shape), &object);
    _Quelm3DShapeAddChild(parent, shape);
    // The shape enters the scene through its parent, so the scene counts one top node, not two.
    _Quelm3DAddShapeToScene(scene, parent);
    Quelm3dTestScene s;
    Quelm3DTestGetScene(scene, &s);
    EXPECT_EQ(s.topNodeCount, 1);
    // Adding again does not duplicate; hiding unhooks, showing hooks it back.
    _Quelm3DAddShapeToScene(scene, parent);
    Quelm3DTestGetScene(scene, &s);
    EXPECT_EQ(s.topNodeCount, 1);
    _Quelm3DHideObject(parent);
    Quelm3DTestGetScene(scene, &s);
    EXPECT_EQ(s.topNodeCount, 0);
    // Hooked in again on purpose: the deletion below then has to take the node out of the scene as
    // well, which the final count of 0 shows.
    _Quelm3DAddShapeToScene(scene, parent);
    // A node cannot become its own descendant.
    EXPECT_EQ(_Quelm3DShapeAddChild(shape, parent), 0);
    // Deleting answers 0 on success too, so the result cannot tell success from refusal; the
    // checks that follow do.
    EXPECT_EQ(_Quelm3DDeleteShape(parent), 0u);
    EXPECT_EQ(_Quelm3DShapeGetData(shape), nullptr); // gone with its parent
    // With no array and no room the call just returns the number of nodes. Zero means that both
    // parent and child are gone.
    EXPECT_EQ(Quelm3DTestListNodes(nullptr, 0), 0);
    Quelm3DTestGetScene(scene, &s);
    EXPECT_EQ(s.topNodeCount, 0);
}

TEST_F(Building, SetAndGetVerticesMoveTheGeometry)
{
    Quelm3dHandle shape = Square(0, 0, 0, 1, 1, 1, 1);
    float xyz[12];
    EXPECT_EQ(_Quelm3DGetVertices(shape, 4, xyz), 4);
    EXPECT_FLOAT_EQ(xyz[0], -1.0f);
    for (int i = 0; i < 4; ++i)
        xyz[i * 3 + 2] = 2;
    // Asks for 10 vertices, but the shape has 4, so 4 are written and the 12 floats of xyz are
    // enough.
    EXPECT_EQ(_Quelm3DSetVertices(shape, 10, xyz), 4);
    float x0, y0, z0, x1, y1, z1;
    _Quelm3DGetShapeBBox(shape, &x0, &y0, &z0, &x1, &y1, &z1, 1);
    // The box is asked for after the change and must follow the new z, not one worked out for the
    // old positions.
    EXPECT_FLOAT_EQ(z0, 2.0f);
    EXPECT_FLOAT_EQ(z1, 2.0f);
}

TEST_F(Building, TexturizeGeneratesPlanarCoordinates)
{
    Quelm3dHandle shape = Square(0, 0, 0, 1, 1, 1, 1);
    // The square runs from -1 to 1, and its extent is spread over 0 to 1. So the corner (1, 1)
    // gets (1, 1), and x = -1 gets 0.
    _Quelm3DShapeTexturize(shape, 1);
    float v[8];
    Quelm3DTestGetVertex(shape, 3, v); // (1, 1)
    EXPECT_FLOAT_EQ(v[6], 1.0f);
    EXPECT_FLOAT_EQ(v[7], 1.0f);
    Quelm3DTestGetVertex(shape, 1, v); // (-1, -1)
    EXPECT_FLOAT_EQ(v[6], 0.0f);
}

using NodeTransforms = Render3d;

TEST_F(NodeTransforms, CombineModesPreAndPostMultiplyOrReplace)
{
    Quelm3dHandle n = _Quelm3DCreateNode();
    float m[16];
    // Post-multiply: rotate then translate, the translation stays along x.
    _Quelm3DRotate(n, 0, 0, 1, 90, 1);
    // The last argument picks the mode: 1 multiplies after, 0 before, 2 replaces. Elements 12 and
    // 13 of the matrix hold the x and y translation.
    _Quelm3DTranslate(n, 1, 0, 0, 1);
    _Quelm3DGetModelingMatrix(n, m);
    EXPECT_NEAR(m[12], 1, 1e-6f);
    EXPECT_NEAR(m[13], 0, 1e-6f);
    // Pre-multiply: the translation happens first and is turned by the rotation.
    _Quelm3DTransformByIdentity(n);
    _Quelm3DRotate(n, 0, 0, 1, 90, 1);
    // With mode 0 the step (1, 0) is taken first, and the quarter turn about z then carries it to
    // (0, 1). That is why the 1 now shows up in element 13.
    _Quelm3DTranslate(n, 1, 0, 0, 0);
    _Quelm3DGetModelingMatrix(n, m);
    EXPECT_NEAR(m[12], 0, 1e-6f);
    EXPECT_NEAR(m[13], 1, 1e-6f);
    // Replace.
    const float t[16] = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 7, 8, 9, 1 };
    // The matrix still holds a turn and a translation from above. Each element must equal t
    // afterwards, so nothing of them may remain.
    _Quelm3DTransformByMatrix(n, t, 2);
    _Quelm3DGetModelingMatrix(n, m);
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], t[i]);
    // An unknown mode and a value that is not a number are both refused before anything changes:
    // the x translation below is still 7, not 8.
    EXPECT_EQ(_Quelm3DTranslate(n, 1, 0, 0, 5), 0);
    EXPECT_EQ(_Quelm3DTranslate(n, NAN, 0, 0, 1), 0);
    _Quelm3DGetModelingMatrix(n, m);
    EXPECT_FLOAT_EQ(m[12], 7);
}

TEST_F(NodeTransforms, LocalFormsActBeforeTheModellingMatrix)
{
    Quelm3dHandle n = Square(0, 0, 0, 0.5f, 1, 1, 1);
    _Quelm3DScale(n, 2, 2, 2, 1);
    // The local translation is added after the scale, yet it acts before it: the right edge is
    // (0.5 + 1) * 2 = 3. Acting after the scale, it would give 0.5 * 2 + 1 = 2.
    _Quelm3DTranslateLocal(n, 1, 0, 0, 1);
    float m[16];
    _Quelm3DGetModelingMatrix(n, m);
    EXPECT_FLOAT_EQ(m[12], 0.0f); // the modelling matrix holds only the scale
    float x0, y0, z0, x1, y1, z1;
    _Quelm3DGetShapeBBox(n, &x0, &y0, &z0, &x1, &y1, &z1, 1);
    EXPECT_FLOAT_EQ(x0, 1.0f); // (-0.5 + 1) * 2
    EXPECT_FLOAT_EQ(x1, 3.0f);
    // Mode 2 replaces the whole local transform, so the translation by 1 goes and just the quarter
    // turn stays.
    _Quelm3DRotateLocal(n, 0, 0, 1, 90, 2);
    _Quelm3DScaleLocal(n, 1, 1, 1, 1);
    // Drops the scale by 2 from the modelling matrix. A square turned by 90 degrees fills the same
    // box, so the left edge is back at -0.5.
    _Quelm3DTransformByIdentity(n);
    _Quelm3DGetShapeBBox(n, &x0, &y0, &z0, &x1, &y1, &z1, 1);
    EXPECT_FLOAT_EQ(x0, -0.5f);
}

using Robustness = Render3d;

TEST_F(Robustness, EveryCallIsHarmlessWithZeroHandles)
{
    // One array stands in for all the matrix and float pointers, even several in one call, since
    // its contents do not matter here.
    float f[16] = {};
    int i4[4];
    int32_t corners[3] = { 1, 2, 3 };
    _Quelm3dPick pick;
    EXPECT_EQ(_Quelm3DDestroyScene(0), 0);
    EXPECT_EQ(_Quelm3DAddLightToScene(0, 0), 0);
    EXPECT_EQ(_Quelm3DRemoveLightFromScene(0, 0), 0);
    EXPECT_EQ(_Quelm3DAddShapeToScene(0, 0), 0);
    EXPECT_EQ(_Quelm3DRenderScene(0), 0);
    EXPECT_EQ(_Quelm3DRenderStereoScene(0), 0);
    EXPECT_EQ(_Quelm3DPickScene(0, 1, 1, 0, &pick), 0);
    // The pick was never initialised, so this holds because the call clears the hit even when it
    // refuses.
    EXPECT_EQ(pick.hit, 0);
    EXPECT_EQ(_Quelm3DSetSceneFogState(0, 1), 0);
    EXPECT_EQ(_Quelm3DSetSceneFogDistance(0, 1), 0);
    EXPECT_EQ(_Quelm3DSetSceneFogColor(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DDestroyCamera(0), 0);
    EXPECT_EQ(_Quelm3DDestroyStereoCamera(0), 0);
    EXPECT_EQ(_Quelm3DBeginCameraUpdate(0, nullptr), 0);
    EXPECT_EQ(_Quelm3DBeginStereoCameraUpdate(0, nullptr), 0);
    EXPECT_EQ(_Quelm3DClearCameraViewport(0), 0);
    EXPECT_EQ(_Quelm3DClearStereoCameraViewport(0), 0);
    EXPECT_EQ(_Quelm3DEndCameraUpdate(0), 0);
    EXPECT_EQ(_Quelm3DEndStereoCameraUpdate(0), 0);
    EXPECT_EQ(_Quelm3DGetCameraImage(0), nullptr);
    EXPECT_EQ(_Quelm3DShowCameraImage(0, nullptr), 0);
    EXPECT_EQ(_Quelm3DShowStereoCameraImage(0, nullptr), 0);
    EXPECT_EQ(_Quelm3DDamageCameraViewport(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(_Quelm3DInvalidateCameraViewport(0), 0);
    EXPECT_EQ(_Quelm3DSetCameraPosition(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraPosition(0, f, f, f), 0);
    EXPECT_EQ(_Quelm3DSetCameraLookAt(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraLookAt(0, f, f, f), 0);
    EXPECT_EQ(_Quelm3DSetCameraLookUp(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraLookUp(0, f, f, f), 0);
    EXPECT_EQ(_Quelm3DSetCameraLookRight(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraLookRight(0, f, f, f), 0);
    EXPECT_EQ(_Quelm3DSetCameraNearClipping(0, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraNearClipping(0), 0.0f);
    EXPECT_EQ(_Quelm3DSetCameraFarClipping(0, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraFarClipping(0), 0.0f);
    EXPECT_EQ(_Quelm3DSetCameraViewport(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraViewport(0, i4, i4, i4, i4), 0);
    EXPECT_EQ(_Quelm3DSetCameraViewWindow(0, 1, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraViewWindow(0, f, f), 0);
    EXPECT_EQ(_Quelm3DSetCameraProjection(0, 2), 0);
    EXPECT_EQ(_Quelm3DPanCamera(0, 1), 0);
    EXPECT_EQ(_Quelm3DTiltCamera(0, 1), 0);
    EXPECT_EQ(_Quelm3DRevolveCamera(0, 1), 0);
    EXPECT_EQ(_Quelm3DPointCamera(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DVCMoveCamera(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DTransformCamera(0, f, 2), 0);
    EXPECT_EQ(_Quelm3DTransformCameraOrientation(0, 0, 1, 0, 1), 0);
    EXPECT_EQ(_Quelm3DGetCameraLTM(0, f), 0);
    EXPECT_EQ(_Quelm3DSetCameraBackColor(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DSetCameraBackdrop(0, "x", 0), 0);
    EXPECT_EQ(_Quelm3DGetCameraBackdrop(0), 0u);
    EXPECT_EQ(_Quelm3DDestroyCameraBackdrop(0), 0);
    EXPECT_EQ(_Quelm3DSetCameraBackdropOffset(0, 1, 1), 0);
    EXPECT_EQ(_Quelm3DSetCameraBackdropViewportRect(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(_Quelm3DDestroyLight(0), 0);
    EXPECT_EQ(_Quelm3DSetLightDirection(0, 0, 0, 1), 0);
    // Calls that return a handle answer 0u here, and getters for pointers or floats give null or
    // 0.0f.
    EXPECT_EQ(_Quelm3DDeleteShape(0), 0u);
    EXPECT_EQ(_Quelm3DDestroyShape(0), 0u);
    EXPECT_EQ(_Quelm3DCreateSprite(0), 0u);
    EXPECT_EQ(_Quelm3DShapeAddChild(0, 0), 0);
    EXPECT_EQ(_Quelm3DHideObject(0), 0);
    EXPECT_EQ(_Quelm3DShapeSetData(0, f), 0);
    EXPECT_EQ(_Quelm3DShapeGetData(0), nullptr);
    EXPECT_EQ(_Quelm3DForAllShapesInHierarchySetDataPointer(0, f), 0);
    EXPECT_EQ(_Quelm3DGetShapeBBox(0, f, f, f, f, f, f, 0), 0);
    EXPECT_EQ(_Quelm3DGetShapeNumVertices(0), 0);
    EXPECT_EQ(_Quelm3DSetVertices(0, 1, f), 0);
    EXPECT_EQ(_Quelm3DGetVertices(0, 1, f), 0);
    EXPECT_EQ(_Quelm3DGetShapeViewportRect(0, 0, i4, i4, i4, i4), 0);
    EXPECT_EQ(_Quelm3DGetFirstChildShape(0), 0u);
    EXPECT_EQ(_Quelm3DGetNextSiblingShape(0), 0u);
    // With no build open, handle 0 names no shape, so the material calls refuse. Inside a build
    // the same handle would have changed the build's state.
    EXPECT_EQ(_Quelm3DShapeSetColor(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetDiffuseColor(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetAmbientColor(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetSpecularColor(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetEmissiveColor(0, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetShininess(0, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetTransparency(0, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetGeometrySampling(0, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetLightSampling(0, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetHints(0, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetTextureModes(0, 1), 0);
    EXPECT_EQ(_Quelm3DShapeSetTexture(0, "x"), 0);
    EXPECT_EQ(_Quelm3DShapeSetAxisAlignment(0, 1), 0);
    EXPECT_EQ(_Quelm3DShapeEnvMap(0), 0);
    EXPECT_EQ(_Quelm3DShapeTexturize(0, 1), 0);
    EXPECT_EQ(_Quelm3DForAllPolygonsInShapeChangeGeometrySampling(0, 1), 0);
    EXPECT_EQ(_Quelm3DForAllPolygonsInShapeChangeLightSampling(0, 1), 0);
    EXPECT_EQ(_Quelm3DForAllPolygonsInShapeChangeTransparency(0, 1), 0);
    EXPECT_EQ(_Quelm3DForAllPolygonsInShapeSetPolygonTexture(0, 0), 0);
    EXPECT_EQ(_Quelm3DTranslate(0, 1, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DTranslateLocal(0, 1, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DScale(0, 1, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DScaleLocal(0, 1, 1, 1, 1), 0);
    EXPECT_EQ(_Quelm3DRotate(0, 0, 1, 0, 1, 1), 0);
    EXPECT_EQ(_Quelm3DRotateLocal(0, 0, 1, 0, 1, 1), 0);
    EXPECT_EQ(_Quelm3DTransformByMatrix(0, f, 2), 0);
    EXPECT_EQ(_Quelm3DTransformByIdentity(0), 0);
    EXPECT_EQ(_Quelm3DGetModelingMatrix(0, f), 0);
    EXPECT_EQ(_Quelm3DMaskTexture(0, 0), 0u);
    EXPECT_EQ(_Quelm3DDestroyTexture(0), 0);
    EXPECT_EQ(_Quelm3DGetTextureNumFrames(0), 0);
    EXPECT_EQ(_Quelm3DTextureNextFrame(0), 0);
    EXPECT_EQ(_Quelm3DGetRasterWidth(0), 0);
    EXPECT_EQ(_Quelm3DGetRasterHeight(0), 0);
    // The corner list is a proper one; what is lacking here and in the two calls below is an open
    // build.
    EXPECT_EQ(_Quelm3DPolygon(3, corners, 0), 0);
    EXPECT_EQ(_Quelm3DSphere(1, 5, 0), 0);
    EXPECT_EQ(_Quelm3DProtoInstanceShape("x"), 0);
    EXPECT_EQ(_Quelm3DCreateShapeFromFile(nullptr), 0u);
    EXPECT_EQ(_Quelm3DUninit(0), 0);
    // A handle of one kind is not taken for another.
    EXPECT_EQ(_Quelm3DTranslate(camera, 1, 0, 0, 1), 0);
    // Scene and camera are live handles, so these refusals come from their kind and not from a
    // missing object.
    EXPECT_EQ(_Quelm3DSetCameraPosition(scene, 1, 0, 0), 0);
}

TEST_F(Robustness, FailedInitLeavesEveryCallANoOp)
{
    // Takes down what the fixture had started, so that the failing start below does not meet a
    // library already running.
    Quelm3DTestReset();
    // The failure applies to one start: the second _Quelm3DInit at the end of the test succeeds.
    Quelm3DTestFailNextInit();
    int32_t start = 7;
    EXPECT_EQ(_Quelm3DInit(0, 0, &start), 0u);
    EXPECT_EQ(_Quelm3DCreateScene(nullptr), 0u);
    EXPECT_EQ(_Quelm3DCreateCamera(10, 10, nullptr), 0u);
    EXPECT_EQ(_Quelm3DCreateStereoCamera(10, 10, nullptr), 0u);
    EXPECT_EQ(_Quelm3DCreateNode(), 0u);
    EXPECT_EQ(_Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0, 0, -1, 1, 1, 1, 0, 3.14159f, 1), 0u);
    EXPECT_EQ(_Quelm3DReadTexture(Data("quad24.bmp").c_str()), 0u);
    EXPECT_EQ(_Quelm3DReadRaster(Data("quad24.bmp").c_str()), 0u);
    EXPECT_EQ(_Quelm3DCreateShapeFromFile(Data("cube.rwx").c_str()), 0u);
    // Begins refuse as well, so the vertex and End calls that follow find no build, and the depth
    // stays 0.
    EXPECT_EQ(_Quelm3DShapeBegin(0), 0);
    EXPECT_EQ(_Quelm3DVertex(0, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(_Quelm3DShapeEnd(0), 0u);
    EXPECT_EQ(_Quelm3DProtoBegin("A"), 0);
    EXPECT_EQ(_Quelm3DClumpBegin(0), 0);
    EXPECT_EQ(_Quelm3DModelBegin(0), 0);
    EXPECT_EQ(_Quelm3DSetShapePath("C:\\"), 0);
    EXPECT_EQ(_Quelm3DShapeSetColor(0, 1, 1, 1), 0);
    EXPECT_EQ(Quelm3DTestListNodes(nullptr, 0), 0);
    EXPECT_EQ(Quelm3DTestBuildDepth(), 0);
    // A later successful start works normally.
    EXPECT_NE(_Quelm3DInit(0, 0, &start), 0u);
    EXPECT_NE(_Quelm3DCreateNode(), 0u);
}

TEST_F(Robustness, UninitDestroysEverything)
{
    Square(0, 0, 0, 1, 1, 1, 1);
    // A wrong context is refused and must leave the library running, because the right one still
    // has to succeed on the next line.
    EXPECT_EQ(_Quelm3DUninit(context + 1), 0);
    EXPECT_EQ(_Quelm3DUninit(context), 1);
    EXPECT_EQ(Quelm3DTestListNodes(nullptr, 0), 0);
    // The camera handle was valid before the shutdown. It must now be refused like any unknown
    // handle.
    EXPECT_EQ(_Quelm3DSetCameraPosition(camera, 0, 0, 0), 0);
}

TEST_F(Robustness, RefusesUnreasonableCameraImages)
{
    // A negative width and one of 100000 give no camera, while a size of 0 by 0 below is accepted.
    EXPECT_EQ(_Quelm3DCreateCamera(-1, 10, nullptr), 0u);
    EXPECT_EQ(_Quelm3DCreateCamera(100000, 10, nullptr), 0u);
    Quelm3dHandle empty = _Quelm3DCreateCamera(0, 0, nullptr);
    ASSERT_NE(empty, 0u);
    // Puts a shape in the scene, so that rendering into the empty image has something to draw.
    _Quelm3DAddShapeToScene(scene, Square(0, 0, 0, 1, 1, 1, 1));
    // A full update in the usual order of begin, clear, render and end has to get through without
    // a single pixel to write. The pick afterwards finds nothing.
    _Quelm3DBeginCameraUpdate(empty, nullptr);
    _Quelm3DClearCameraViewport(empty);
    _Quelm3DRenderScene(scene);
    _Quelm3DEndCameraUpdate(empty);
    _Quelm3dPick pick;
    EXPECT_EQ(_Quelm3DPickScene(scene, 0, 0, empty, &pick), 0);
}

TEST_F(Robustness, DeviceInfoHasNoPaletteOnA32BitSurface)
{
    // Starts as a non-null value, so that finding null afterwards shows that the call wrote it,
    // although it answers 0.
    void* palette = reinterpret_cast<void*>(1);
    EXPECT_EQ(_Quelm3DGetDeviceInfo(4, &palette, int(sizeof palette)), 0);
    EXPECT_EQ(palette, nullptr);
}
