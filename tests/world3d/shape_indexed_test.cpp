/*
 * Feeds point, line, strip, face and height lists to the shape builders and compares the vertices,
 * polygons and materials they leave in the renderer. Input arrays stay with the test, and a record
 * only points into them. Polygons name their corners by vertex numbers that start at 1, while the
 * lists count from 0 and close a face with -1. With culling off, vertices get a second copy for
 * the back faces, whose corners run in reverse. The later tests add texture coordinates, which
 * come from the record, from defaults or through the shape's texture matrix.
 */
#include <cmath>
#include <memory>

#include "world3d/QuelmUVMatrix.h"
#include "world3d_fixture.h"

namespace {

using Corners = std::vector<std::vector<int32_t>>;

// Six points: a unit square at z = 0 and two more above it.
std::vector<float> SixPoints() { return {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 2, 0, 1, 2, 0}; }

// The record borrows the vectors' storage, so they must outlive it and must not grow while it is
// in use. Counts are in points, not floats: the 18 floats of SixPoints() give 6.
_Quelm3dShapeIndexedPrimitive Record(std::vector<float>& points, std::vector<int32_t>& indices, int32_t kind = 0)
{
    _Quelm3dShapeIndexedPrimitive record{};
    record.kind = kind;
    record.coordinates = points.data();
    record.coordinateCount = static_cast<uint32_t>(points.size() / 3);
    record.coordinateIndices = indices.data();
    record.coordinateIndexCount = static_cast<uint32_t>(indices.size());
    return record;
}

}  // namespace

// Adds shapes with a fixed culling setting, so that the polygon lists expected do not depend on
// the session's options.
class IndexedSets : public World3DTest {
protected:
    std::unique_ptr<Quelm3DShape> Shape(int culling)
    {
        std::unique_ptr<Quelm3DShape> shape(NewShape());
        // Has to come before the build, since it decides whether back faces are made: 1 gives
        // front faces only, and 0 adds a reversed polygon for each front one.
        shape->bSetCulling(culling);
        return shape;
    }
};

struct FaceCase {
    const char* name;
    int builder;  // 1 or 2
    int culling;
    std::vector<int32_t> indices;
    // The total expected, including points that no face uses and the copies for back faces: six
    // points give 6 with culling and 12 without.
    size_t vertices;
    Corners polygons;
};

void PrintTo(const FaceCase& c, std::ostream* os) { *os << c.name; }

class FaceSets : public IndexedSets, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(FaceSets, BuildVerticesAndPolygonsAndLeaveTheListAlone)
{
    const FaceCase& c = GetParam();
    std::vector<float> points = SixPoints();
    std::vector<int32_t> indices = c.indices;
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
    _Quelm3dState state = State();
    auto shape = Shape(c.culling);
    Quelm3dHandle built = c.builder == 1 ? shape->SetShapeIndexedPrimitive(&record, &state)
                                         : shape->SetShapeIndexedPrimitive2(&record, &state);
    EXPECT_EQ(Vertices(built).size(), c.vertices);
    EXPECT_EQ(Polygons(built), c.polygons);
    // The builder must leave the caller's list as it was, and the default texture coordinates it
    // works with must not appear in the caller's record either.
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(record.textureCoordinateCount, 0u);
    EXPECT_EQ(record.textureCoordinates, nullptr);
    EXPECT_EQ(Quelm3DShapeFromShapeData(Node(built).data), shape.get());
}

// Without culling, point i has its twin at i + 6, so {1, 2, 6, 5} returns reversed as {11, 12, 8,
// 7}. The first use of a point by the second builder takes the point's own vertex, and later uses
// add one: in the twin case points 0 and 2 come again in the second face and get 13 and 15, with
// twins 14 and 16, while point 3 is new and stays 4 with twin 10. An index outside the six points
// ends the whole walk, so later faces are lost too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaceSets,
    ::testing::Values(
        FaceCase{"OneSided", 1, 1, {0, 1, 2, 3, -1, 0, 1, 5, 4, -1}, 6, {{1, 2, 3, 4}, {1, 2, 6, 5}}},
        FaceCase{"WithBackFaces", 1, 0, {0, 1, 2, 3, -1, 0, 1, 5, 4, -1}, 12,
                 {{1, 2, 3, 4}, {10, 9, 8, 7}, {1, 2, 6, 5}, {11, 12, 8, 7}}},
        FaceCase{"InvalidIndexEndsTheWalk", 1, 1, {0, 1, 2, -1, 0, 9, 5, -1, 3, 2, 1, -1}, 6, {{1, 2, 3}}},
        FaceCase{"NegativeIndexEndsTheWalk", 1, 1, {0, 1, 2, -1, 0, -7, 5, -1}, 6, {{1, 2, 3}}},
        FaceCase{"LastFaceWithoutEndMarker", 1, 1, {0, 1, 2, -1, 3, 4, 5}, 6, {{1, 2, 3}, {4, 5, 6}}},
        // The face an invalid entry falls in is not built, however many corners it has.
        FaceCase{"FaceOpenAtAnInvalidIndexIsDropped", 1, 1, {0, 1, 2, -1, 3, 4, 5, 9}, 6, {{1, 2, 3}}},
        FaceCase{"SecondBuilderDropsTheFaceOpenAtAnInvalidIndex", 2, 1, {0, 1, 2, -1, 3, 4, 5, 9}, 6, {{1, 2, 3}}},
        FaceCase{"FaceOpenAtANegativeIndexIsDropped", 1, 0, {0, 1, 2, -1, 3, 4, 5, -2}, 12, {{1, 2, 3}, {9, 8, 7}}},
        FaceCase{"SecondBuilderGivesSharedCornersOwnVertices", 2, 1, {0, 1, 2, 3, -1, 0, 1, 5, 4, -1}, 8,
                 {{1, 2, 3, 4}, {7, 8, 6, 5}}},
        // A vertex made for a face is followed by its back-face twin.
        FaceCase{"SecondBuilderBackFacesPairWithTwins", 2, 0, {0, 1, 2, -1, 0, 2, 3, -1}, 16,
                 {{1, 2, 3}, {9, 8, 7}, {13, 15, 4}, {10, 16, 14}}}),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });

TEST_F(IndexedSets, StripsAlternateTheirTurnAndNumberTheirTriangles)
{
    std::vector<float> points = SixPoints();
    // The first strip gives triangles from entries 0, 1 and 2. The odd one is turned round, {4, 3,
    // 2}, so that all face the same way. The turn starts afresh with the second strip, whose only
    // triangle is {6, 5, 4}.
    std::vector<int32_t> indices = {0, 1, 2, 3, 4, -1, 5, 4, 3, -1};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices, QUELM3D_INDEXED_STRIPS);
    // Seven colours, so that a colour number is the material number itself.
    std::vector<float> colours;
    for (int i = 0; i < 7; ++i)
        colours.insert(colours.end(), {0.1f * static_cast<float>(i + 1), 0, 0});
    for (int32_t binding : {QUELM3D_BINDING_PER_FACE, QUELM3D_BINDING_PER_VERTEX}) {
        _Quelm3dState state = State();
        state.flags = QUELM3D_STATE_MATERIALBINDING;
        state.materialBinding = binding;
        state.diffuseList = colours.data();
        state.diffuseCount = 7;
        auto shape = Shape(1);
        Quelm3dHandle built = shape->SetShapeIndexedPrimitive(&record, &state);
        EXPECT_EQ(Polygons(built), (Corners{{1, 2, 3}, {4, 3, 2}, {3, 4, 5}, {6, 5, 4}}));
        // Per face, the triangle number runs on across strips, 0 to 3. Per vertex, the material is
        // the place in the index list where the triangle starts. The second strip starts at place
        // 6, because the end marker at place 5 is counted.
        const std::vector<int> expected =
            binding == QUELM3D_BINDING_PER_FACE ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 1, 2, 6};
        for (int t = 0; t < 4; ++t)
            EXPECT_NEAR(Material(built, t).diffuse[0], 0.1f * static_cast<float>(expected[t] + 1), 1e-6) << t;
    }
}

TEST_F(IndexedSets, StripsWithBackFacesAddTheReversedTriangles)
{
    std::vector<float> points = SixPoints();
    // No end marker: the end of the list closes the strip. Both builders must give the same result
    // here, so the second adds no vertices for the corners that the two triangles share.
    std::vector<int32_t> indices = {0, 1, 2, 3};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices, QUELM3D_INDEXED_STRIPS);
    _Quelm3dState state = State();
    for (int builder : {1, 2}) {
        auto shape = Shape(0);
        Quelm3dHandle built = builder == 1 ? shape->SetShapeIndexedPrimitive(&record, &state)
                                           : shape->SetShapeIndexedPrimitive2(&record, &state);
        // Each front triangle is followed by its own back one. The turned triangle {4, 3, 2} has
        // the twins 10, 9, 8, which reversed are {8, 9, 10}.
        EXPECT_EQ(Polygons(built), (Corners{{1, 2, 3}, {9, 8, 7}, {4, 3, 2}, {8, 9, 10}})) << builder;
    }
}

TEST_F(IndexedSets, MaterialByCoordinateIndexUsesTheFilesOwnIndex)
{
    std::vector<float> points = SixPoints();
    std::vector<int32_t> indices = {2, 1, 0, -1, 5, 4, 3, -1};
    const float colours[] = {0.1f, 0, 0, 0.2f, 0, 0, 0.3f, 0, 0, 0.4f, 0, 0, 0.5f, 0, 0, 0.6f, 0, 0};
    // A material index list made of a single -1 tells the builder to use the coordinate indices in
    // its place. These count from 0, as in the record, and not from 1 as in the stored polygons:
    // index 2 picks 0.3, not 0.2.
    const int32_t byCoordinates[] = {-1};
    for (int builder : {1, 2}) {
        for (int32_t binding : {QUELM3D_BINDING_PER_FACE_INDEXED, QUELM3D_BINDING_PER_VERTEX_INDEXED}) {
            _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
            _Quelm3dState state = State();
            state.flags = QUELM3D_STATE_MATERIALBINDING;
            state.materialBinding = binding;
            state.materialIndices = byCoordinates;
            state.materialIndexCount = 1;
            state.diffuseList = colours;
            state.diffuseCount = 6;
            auto shape = Shape(1);
            Quelm3dHandle built = builder == 1 ? shape->SetShapeIndexedPrimitive(&record, &state)
                                               : shape->SetShapeIndexedPrimitive2(&record, &state);
            // Per face: the entry at the face number (2, then 1); per vertex: the entry at the
            // face's first corner (2, then 5).
            const float first = 0.3f;
            const float second = binding == QUELM3D_BINDING_PER_FACE_INDEXED ? 0.2f : 0.6f;
            EXPECT_NEAR(Material(built, 0).diffuse[0], first, 1e-6) << builder << " " << binding;
            EXPECT_NEAR(Material(built, 1).diffuse[0], second, 1e-6) << builder << " " << binding;
        }
    }
}

TEST_F(IndexedSets, EmptyFacesTakeAFaceNumber)
{
    std::vector<float> points = SixPoints();
    // Each -1 closes a face, even one with no corners. The second marker in a row closes empty
    // face 1, then {3, 4, 5} is face 2, two more markers close 3 and 4, and {0, 2, 3} is face 5.
    // Six colours are given so that number 5 does not wrap.
    std::vector<int32_t> indices = {0, 1, 2, -1, -1, 3, 4, 5, -1, -1, -1, 0, 2, 3, -1};
    const float colours[] = {0.1f, 0, 0, 0.2f, 0, 0, 0.3f, 0, 0, 0.4f, 0, 0, 0.5f, 0, 0, 0.6f, 0, 0};
    for (int builder : {1, 2}) {
        _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
        _Quelm3dState state = State();
        state.flags = QUELM3D_STATE_MATERIALBINDING;
        state.materialBinding = QUELM3D_BINDING_PER_FACE;
        state.diffuseList = colours;
        state.diffuseCount = 6;
        auto shape = Shape(1);
        Quelm3dHandle built = builder == 1 ? shape->SetShapeIndexedPrimitive(&record, &state)
                                           : shape->SetShapeIndexedPrimitive2(&record, &state);
        ASSERT_EQ(Polygons(built).size(), 3u) << builder;
        // Faces 0, 2 and 5: the empty ones between are counted.
        EXPECT_NEAR(Material(built, 0).diffuse[0], 0.1f, 1e-6) << builder;
        EXPECT_NEAR(Material(built, 1).diffuse[0], 0.3f, 1e-6) << builder;
        EXPECT_NEAR(Material(built, 2).diffuse[0], 0.6f, 1e-6) << builder;
    }
}

TEST_F(IndexedSets, DefaultTextureCoordinatesSpanTheLargestExtent)
{
    // The extents are 6 in x, 2 in y and 1 in z. Both coordinates are divided by the largest,
    // which keeps the proportions: u = (x + 2) / 6 and v = (y - 1) / 6, so y = 3 gives 1/3, not 1.
    std::vector<float> points = {-2, 1, 5, 4, 1, 5, 4, 3, 5, -2, 3, 6};
    std::vector<int32_t> indices = {0, 1, 2, 3, -1};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
    _Quelm3dState state = State();
    auto shape = Shape(1);
    std::vector<Vertex3D> v = Vertices(shape->SetShapeIndexedPrimitive(&record, &state));
    ASSERT_EQ(v.size(), 4u);
    const float expected[4][2] = {{0, 0}, {1, 0}, {1, 1.0f / 3}, {0, 1.0f / 3}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(v[i].u, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(v[i].v, expected[i][1], 1e-6) << i;
    }
    // The state is left as it came: it has no texture coordinates of its own.
    EXPECT_EQ(state.flags & QUELM3D_STATE_TEXTURECOORDINATES, 0u);
}

TEST_F(IndexedSets, CoincidentPointsAndEmptyListsGiveFiniteCoordinates)
{
    // All extents are 0 here, so dividing by the largest would give NaN. The expected result is a
    // plain 0.
    std::vector<float> same = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<int32_t> indices = {0, 1, 2, -1};
    _Quelm3dShapeIndexedPrimitive record = Record(same, indices);
    _Quelm3dState state = State();
    auto shape = Shape(1);
    for (const Vertex3D& v : Vertices(shape->SetShapeIndexedPrimitive(&record, &state))) {
        EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v));
        EXPECT_EQ(v.u, 0);
    }
    // All pointers are null and all counts 0. The build gives no vertices, and the default
    // coordinates write nothing, so the 7 put in the output stays.
    _Quelm3dShapeIndexedPrimitive empty{};
    std::vector<Vertex3D> none = Vertices(shape->SetShapeIndexedPrimitive(&empty, &state));
    EXPECT_TRUE(none.empty());
    float out[2] = {7, 7};
    shape->MakeDefaultTextureCoordinates(&empty, out);
    EXPECT_EQ(out[0], 7);
}

TEST_F(IndexedSets, TheTextureMatrixCombinesScaleRotationAndTranslation)
{
    auto shape = Shape(1);
    float u = 1, v = 0.5f;
    // The arguments are changed in place, which is why u and v are set again before later calls.
    shape->TransformUV(u, v);
    EXPECT_EQ(u, 1);  // no matrix: identity
    // The angle is in radians and the turn is about the centre (0.5, 0.5), which stays fixed. The
    // point (1, 0.5) lies 0.5 to its right and ends 0.5 above it, at (0.5, 1).
    shape->UVRotate(static_cast<float>(M_PI / 2), 0.5f, 0.5f, 1);
    struct Case {
        float u, v, eu, ev;
    } rotations[] = {{0.5f, 0.5f, 0.5f, 0.5f}, {1, 0.5f, 0.5f, 1}};
    for (const Case& c : rotations) {
        float a = c.u, b = c.v;
        shape->TransformUV(a, b);
        EXPECT_NEAR(a, c.eu, 1e-6);
        EXPECT_NEAR(b, c.ev, 1e-6);
    }
    shape->ResetUVMatrix();
    EXPECT_EQ(shape->pGetUVMatrix(), nullptr);
    shape->UVScale(2, 3, 0, 0, 1);
    // Combine 1 adds the step after those already there: 1 * 2 + 1 = 3 and 1 * 3 + 1 = 4. Moving
    // first and scaling afterwards would give 4 and 6.
    shape->UVTranslate(1, 1, 1);
    u = 1, v = 1;
    shape->TransformUV(u, v);
    EXPECT_FLOAT_EQ(u, 3);
    EXPECT_FLOAT_EQ(v, 4);
    // Combine 2 writes the entries and keeps the rest.
    shape->UVTranslate(0, 0, 2);
    u = 1, v = 1;
    shape->TransformUV(u, v);
    EXPECT_FLOAT_EQ(u, 2);
    EXPECT_FLOAT_EQ(v, 3);
    // Any other combine resets.
    shape->UVTranslate(5, 5, 7);
    u = 1, v = 1;
    shape->TransformUV(u, v);
    EXPECT_FLOAT_EQ(u, 1);
    EXPECT_FLOAT_EQ(v, 1);
    // A cube's corner coordinates pass through the matrix too.
    shape->ResetUVMatrix();
    shape->UVTranslate(0.5f, 0, 1);
    _Quelm3dState state = State();
    // The corner's u is 1 without a matrix, and the shift of 0.5 makes it 1.5. The matrix has to
    // be set before the cube is built for this.
    EXPECT_FLOAT_EQ(Vertices(shape->SetShapeCube(1, 1, 1, &state))[1].u, 1.5f);
}

// A negative minimum is first shifted to 0: -1, 3, 1 become 0, 4, 2. A span that is too large is
// scaled down so that its top lands on 31: 64 becomes 31, and 32 becomes 32 * 31 / 64 = 15.5.
// Values already in range pass unchanged.
TEST_F(IndexedSets, PreparedCoordinatesStayWithinThirtyTwo)
{
    struct Case {
        std::vector<float> uv;
        std::vector<float> expected;
    } cases[] = {
        {{-1, 0, 3, 0, 1, 0}, {0, 0, 4, 0, 2, 0}},
        {{0, 0, 64, 0, 32, 0}, {0, 0, 31, 0, 15.5f, 0}},
        {{0.5f, 0.25f, 1, 1, 0, 0}, {0.5f, 0.25f, 1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<float> points = SixPoints();
        std::vector<int32_t> indices = {0, 1, 2, -1};
        std::vector<float> uv = c.uv;
        _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
        record.textureCoordinates = uv.data();
        record.textureCoordinateCount = 3;
        // Room for exactly the record's three pairs. The -99 shows up any value that was not
        // written.
        std::vector<float> out(6, -99);
        auto shape = Shape(1);
        shape->PrepareTextureCoordinates(&record, out.data());
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-5) << i;
    }
}

TEST_F(IndexedSets, PerCornerTextureIndicesAreCheckedAgainstTheirList)
{
    std::vector<float> points = SixPoints();
    std::vector<int32_t> indices = {0, 1, 2, -1, 0, 2, 3, -1};
    // Runs in step with the coordinate list, markers included, so the second face reads 2, -5 and
    // 99. Only 2 is inside the list of three pairs; the other two must not be used to read from
    // it.
    std::vector<int32_t> textureIndices = {0, 1, 2, -1, 2, -5, 99, -1};
    std::vector<float> uv = {0, 0, 1, 0, 1, 1};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
    record.textureCoordinates = uv.data();
    record.textureCoordinateCount = 3;
    record.textureCoordinateIndices = textureIndices.data();
    record.textureCoordinateIndexCount = static_cast<uint32_t>(textureIndices.size());
    record.textureCoordinateIndexMode = QUELM3D_TEXCOORD_INDEX_PER_CORNER;
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_TEXTURECOORDINATES;
    auto shape = Shape(1);
    // The first builder hands a per-corner set to the second.
    Quelm3dHandle built = shape->SetShapeIndexedPrimitive(&record, &state);
    std::vector<Vertex3D> v = Vertices(built);
    // Two triangles with three corners each. Points 0 and 2 occur in both faces, yet are not
    // shared, because the same point may need other texture coordinates in each face.
    ASSERT_EQ(v.size(), 6u);  // every corner its own vertex
    EXPECT_EQ(Polygons(built), (Corners{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_FLOAT_EQ(v[1].u, 1);
    EXPECT_FLOAT_EQ(v[3].u, 1);  // index 2
    EXPECT_FLOAT_EQ(v[3].v, 1);
    EXPECT_FLOAT_EQ(v[4].u, 0);  // -5 is refused
    EXPECT_FLOAT_EQ(v[5].u, 0);  // 99 is refused
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, -1, 0, 2, 3, -1}));
}

TEST_F(IndexedSets, PerCornerCornersPastTheTextureIndexListUseTheirCoordinatesOwn)
{
    std::vector<float> points = SixPoints();
    std::vector<int32_t> indices = {0, 1, 2, -1, 1, 3, 2, -1};
    // Ends at place 4, the first corner of the second face, which still takes pair 0. Places 5 and
    // 6 have no entry and fall back on their coordinate indices 3 and 2, giving (0.5, 0.25) and
    // (1, 1). The fourth pair is there so that index 3 has something to find.
    std::vector<int32_t> textureIndices = {2, 1, 0, -1, 0};
    std::vector<float> uv = {0, 0, 1, 0, 1, 1, 0.5f, 0.25f};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
    record.textureCoordinates = uv.data();
    record.textureCoordinateCount = 4;
    record.textureCoordinateIndices = textureIndices.data();
    record.textureCoordinateIndexCount = static_cast<uint32_t>(textureIndices.size());
    record.textureCoordinateIndexMode = QUELM3D_TEXCOORD_INDEX_PER_CORNER;
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_TEXTURECOORDINATES;
    auto shape = Shape(1);
    std::vector<Vertex3D> v = Vertices(shape->SetShapeIndexedPrimitive2(&record, &state));
    ASSERT_EQ(v.size(), 6u);
    const float expected[6][2] = {{1, 1}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0.25f}, {1, 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].u, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].v, expected[i][1]) << i;
    }
}

TEST_F(IndexedSets, PerCornerBackFacesPairEachCornerWithItsTwin)
{
    std::vector<float> points = SixPoints();
    std::vector<int32_t> indices = {0, 1, 2, -1};
    std::vector<int32_t> textureIndices = {0, 1, 2, -1};
    std::vector<float> uv = {0, 0, 1, 0, 1, 1};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
    record.textureCoordinates = uv.data();
    record.textureCoordinateCount = 3;
    record.textureCoordinateIndices = textureIndices.data();
    record.textureCoordinateIndexCount = 4;
    record.textureCoordinateIndexMode = QUELM3D_TEXCOORD_INDEX_PER_CORNER;
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_TEXTURECOORDINATES;
    auto shape = Shape(0);
    Quelm3dHandle built = shape->SetShapeIndexedPrimitive2(&record, &state);
    std::vector<Vertex3D> v = Vertices(built);
    ASSERT_EQ(v.size(), 6u);
    // In this mode twins lie side by side, not a whole point count apart: corner k has front
    // vertex 2k + 1 and twin 2k + 2. The front is {1, 3, 5}, and the back takes the even numbers
    // in reverse.
    EXPECT_EQ(Polygons(built), (Corners{{1, 3, 5}, {6, 4, 2}}));
    for (int i = 0; i < 6; i += 2) {
        EXPECT_EQ(v[i].x, v[i + 1].x);
        EXPECT_EQ(v[i].u, v[i + 1].u);
    }
}

TEST_F(IndexedSets, StripsWithPerCornerTextureIndicesStandOnRealVertices)
{
    std::vector<float> points = SixPoints();
    std::vector<int32_t> indices = {0, 1, 2, 3};
    std::vector<int32_t> textureIndices = {0, 1, 2, 0};
    std::vector<float> uv = {0, 0, 1, 0, 1, 1};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices, QUELM3D_INDEXED_STRIPS);
    record.textureCoordinates = uv.data();
    record.textureCoordinateCount = 3;
    record.textureCoordinateIndices = textureIndices.data();
    record.textureCoordinateIndexCount = 4;
    record.textureCoordinateIndexMode = QUELM3D_TEXCOORD_INDEX_PER_CORNER;
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_TEXTURECOORDINATES;
    auto shape = Shape(1);
    Quelm3dHandle built = shape->SetShapeIndexedPrimitive2(&record, &state);
    // Strips keep one vertex per point even with per-corner texture indices, so the six points
    // give six vertices and the triangles must name numbers from 1 to 6.
    EXPECT_EQ(Vertices(built).size(), 6u);
    EXPECT_EQ(Polygons(built), (Corners{{1, 2, 3}, {4, 3, 2}}));
}

TEST_F(IndexedSets, PointSetsDrawTwoSidedSquares)
{
    struct Case {
        std::vector<float> points;
        float half;
    } cases[] = {
        {{0, 0, 0, 1, 0, 0}, 0.01f},
        {{0, 0, 0, -1, 0, 0}, -0.01f},
        {{0, 0, 0, 1, -1, 0}, 0.01f},
        {{3, 3, 3}, 0.01f},
    };
    for (Case& c : cases) {
        std::vector<int32_t> none;
        _Quelm3dShapeIndexedPrimitive record = Record(c.points, none, QUELM3D_INDEXED_POINTS);
        _Quelm3dState state = State();
        auto shape = Shape(1);
        Quelm3dHandle built = shape->SetShapePointSet(&record, &state);
        std::vector<Vertex3D> v = Vertices(built);
        const size_t n = c.points.size() / 3;
        // Each point becomes a square with four vertices of its own. It has two polygons, one for
        // each side, even though the shape culls back faces.
        ASSERT_EQ(v.size(), 4 * n);
        EXPECT_NEAR(v[0].x, c.points[0] - c.half, 1e-6);
        EXPECT_NEAR(v[2].y, c.points[1] + c.half, 1e-6);
        ASSERT_EQ(Polygons(built).size(), 2 * n);
        EXPECT_EQ(Material(built, 0).geometrySampling, 3);
    }
}

TEST_F(IndexedSets, LineSetsColourEachPolylineAndStopAtAForeignIndex)
{
    std::vector<float> points = SixPoints();
    // Three polylines with four segments: 0-1 and 1-2, then 3-4, then 5-0, which the end of the
    // list closes. The colour belongs to the polyline and wraps over two colours, so the third is
    // red again.
    std::vector<int32_t> indices = {0, 1, 2, -1, 3, 4, -1, 5, 0};
    const float colours[] = {1, 0, 0, 0, 1, 0};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices, QUELM3D_INDEXED_LINES);
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_MATERIALBINDING;
    state.materialBinding = QUELM3D_BINDING_PER_FACE;
    state.diffuseList = colours;
    state.diffuseCount = 2;
    auto shape = Shape(1);
    Quelm3dHandle built = shape->SetShapeIndexedLineSet(&record, &state);
    // The six points are followed by six copies raised by 0.01 in z. A segment is drawn as the
    // thin strip between its two points and their copies: points 0 and 1 give {1, 2, 8, 7}.
    ASSERT_EQ(Vertices(built).size(), 12u);
    EXPECT_NEAR(Vertices(built)[6].z, 0.01f, 1e-6);
    Corners polygons = Polygons(built);
    ASSERT_EQ(polygons.size(), 8u);  // four segments, two sides each
    EXPECT_EQ(polygons[0], (std::vector<int32_t>{1, 2, 8, 7}));
    const float expected[4] = {1, 1, 0, 1};  // red, red, green, red
    // A segment has two polygons, so its material is read at the even number 2 * s.
    for (int s = 0; s < 4; ++s)
        EXPECT_FLOAT_EQ(Material(built, 2 * s).diffuse[0], expected[s]) << s;
    EXPECT_EQ(Material(built, 0).geometrySampling, 2);

    // Index 7 is outside the six points. The segment 0-1 before it is kept, with its two sides,
    // and nothing after it is drawn.
    std::vector<int32_t> foreign = {0, 1, 7, 2};
    record = Record(points, foreign, QUELM3D_INDEXED_LINES);
    EXPECT_EQ(Polygons(shape->SetShapeIndexedLineSet(&record, &state)).size(), 2u);
}

TEST_F(IndexedSets, ElevationGridsBuildACellAtATimeAndNeverReadPastTheHeights)
{
    float heights[6] = {0, 1, 2, 3, 4, 5};
    _Quelm3dShapeElevationGrid grid{};
    // The count along x, despite its name: the height of a vertex is heights[z * 3 + x]. For v[2]
    // at x index 1 and z index 1 that is heights[4] = 4, placed at x = 1 and z = 2.
    grid.verticesPerColumn = 3;
    grid.verticesPerRow = 2;
    grid.stepX = 1;
    grid.stepZ = 2;
    grid.heights = heights;
    grid.heightCount = 6;
    _Quelm3dState state = State();
    auto shape = Shape(1);
    Quelm3dHandle built = shape->SetShapeElevationGrid(&grid, &state);
    std::vector<Vertex3D> v = Vertices(built);
    // Two cells with four vertices each: the edge between them is not shared.
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(Polygons(built), (Corners{{1, 2, 3, 4}, {5, 6, 7, 8}}));
    EXPECT_VERTEX(v[2], 1, 4, 2);
    EXPECT_VERTEX(v[6], 2, 5, 2);

    grid.heightCount = 4;  // the last two heights are missing: taken as 0
    v = Vertices(shape->SetShapeElevationGrid(&grid, &state));
    EXPECT_VERTEX(v[2], 1, 4 * 0, 2);
    EXPECT_VERTEX(v[3], 0, 3, 2);

    // One row of vertices encloses no cell, so nothing is built.
    grid.verticesPerRow = 1;
    EXPECT_TRUE(Vertices(shape->SetShapeElevationGrid(&grid, &state)).empty());
}

TEST_F(IndexedSets, ASolidShapeHintCullsBackFaces)
{
    std::vector<float> points = SixPoints();
    std::vector<int32_t> indices = {0, 1, 2, -1};
    _Quelm3dShapeIndexedPrimitive record = Record(points, indices);
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_SHAPEHINTS;
    state.shapeType = QUELM3D_SHAPETYPE_SOLID;
    state.vertexOrdering = QUELM3D_ORDERING_CLOCKWISE;
    auto shape = Shape(0);
    Quelm3dHandle built = shape->SetShapeIndexedPrimitive(&record, &state);
    // The shape started with culling off, so it is the solid hint in the state that turned it on,
    // and it stays on afterwards. That is also why a single polygon is expected below, with no
    // back face.
    EXPECT_EQ(shape->bGetCulling(), 1);
    // Clockwise polygons are stored turned round.
    EXPECT_EQ(Polygons(built), (Corners{{3, 2, 1}}));
}
