/*
 * Builds cubes, cones, cylinders, spheres and 3D text through a shape object and checks the
 * geometry that results. A test takes a fresh shape from the fixture, fills a state or text
 * record, calls one of the SetShape methods and reads vertices, polygons, nodes and materials back
 * through the returned handle. Polygon corners count vertices from 1, while the vertex vectors are
 * indexed from 0, so corner 4 is v[3]. The text tests also need glyph files on disk, which their
 * fixture writes before each test.
 */
#include <cmath>
#include <memory>

#include "world3d_fixture.h"

namespace {

using Corners = std::vector<std::vector<int32_t>>;

// Gives the length of the normal, not of the position, so a caller can check that it is a unit
// vector.
float Length(const Vertex3D& v) { return std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz); }

}  // namespace

using Primitives = World3DTest;

TEST_F(Primitives, ACubeHasFourVerticesAFaceInAFixedOrder)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    Quelm3dHandle cube = shape->SetShapeCube(2, 4, 6, &state);
    std::vector<Vertex3D> v = Vertices(cube);
    ASSERT_EQ(v.size(), 24u);
    // Sizes are full extents centred on the origin: 2, 4, 6 gives corners at ±1, ±2, ±3. Each face
    // has its own four vertices, because a corner shared by three faces needs three different
    // normals.
    EXPECT_VERTEX(v[0], -1, -2, 3);
    EXPECT_EQ(v[0].nz, 1);
    EXPECT_EQ(v[0].u, 0);
    EXPECT_EQ(v[2].u, 1);
    EXPECT_EQ(v[2].v, 1);
    EXPECT_VERTEX(v[4], 1, -2, -3);
    EXPECT_EQ(v[4].nz, -1);
    EXPECT_VERTEX(v[8], -1, -2, -3);
    EXPECT_EQ(v[8].nx, -1);
    EXPECT_VERTEX(v[16], -1, 2, 3);
    EXPECT_EQ(v[16].ny, 1);
    EXPECT_VERTEX(v[23], -1, -2, 3);
    EXPECT_EQ(v[23].ny, -1);
    Corners expected;
    // Face f owns the four consecutive vertices from 4 * f + 1, so face 2 is {9, 10, 11, 12} and
    // starts at v[8], the first vertex checked with normal -x.
    for (int32_t f = 0; f < 6; ++f)
        expected.push_back({4 * f + 1, 4 * f + 2, 4 * f + 3, 4 * f + 4});
    EXPECT_EQ(Polygons(cube), expected);
    EXPECT_EQ(Node(cube).parent, shape->pGetNode());
}

TEST_F(Primitives, ACubeWithoutStateHasVerticesButNoPolygons)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    // A null state is accepted: the vertices are still added, but polygons are made only when
    // there is a state.
    Quelm3dHandle cube = shape->SetShapeCube(1, 1, 1, nullptr);
    EXPECT_EQ(Vertices(cube).size(), 24u);
    EXPECT_TRUE(Polygons(cube).empty());
}

TEST_F(Primitives, ClockwiseShapeHintsTurnEveryPolygon)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    // The flag marks the shape hints as set, and vertexOrdering is the hint itself. Clockwise
    // reverses the corner list: the cube's {1, 2, 3, 4} becomes {4, 3, 2, 1}, and the cone's {1,
    // 4, 2} becomes {2, 4, 1}.
    state.flags = QUELM3D_STATE_SHAPEHINTS;
    state.vertexOrdering = QUELM3D_ORDERING_CLOCKWISE;
    EXPECT_EQ(Polygons(shape->SetShapeCube(1, 1, 1, &state))[0], (std::vector<int32_t>{4, 3, 2, 1}));
    EXPECT_EQ(Polygons(shape->SetShapeCone(1, 1, 1, &state))[0], (std::vector<int32_t>{2, 4, 1}));
}

struct PartsCase {
    const char* name;
    bool cylinder;
    // Selects what gets polygons. For a cone 1 is the sides and 3 the bottom; for a cylinder 1 is
    // the sides, 2 the top and 3 the bottom; 0xFF is everything. These are plain values and not
    // bits, as 3 builds the bottom alone rather than 1 and 2 together.
    int parts;
    // Does not depend on parts, since vertices for the whole shape are made even when few or no
    // polygons use them. There are 17 rim positions around 16 sides, with 3 vertices each for a
    // cone (51) and 4 for a cylinder (68).
    size_t vertices;
    size_t polygons;
    // Corner count of the first polygon: 3 or 4 for a side, 17 for a cap that runs through every
    // rim position. It is not checked when no polygon is expected.
    size_t firstCorners;
};

// Makes a failing case print its name; without it the test library would dump the raw bytes of the
// struct.
void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }

class PrimitiveParts : public World3DTest, public ::testing::WithParamInterface<PartsCase> {};

TEST_P(PrimitiveParts, BuildTheirParts)
{
    const PartsCase& c = GetParam();
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    Quelm3dHandle built = c.cylinder ? shape->SetShapeCylinder(c.parts, 2, 3, &state)
                                     : shape->SetShapeCone(c.parts, 2, 3, &state);
    EXPECT_EQ(Vertices(built).size(), c.vertices);
    Corners polygons = Polygons(built);
    ASSERT_EQ(polygons.size(), c.polygons);
    if (!polygons.empty()) {
        EXPECT_EQ(polygons[0].size(), c.firstCorners);
    }
    // The node centres the geometry, which runs from y = 0 to the height.
    EXPECT_FLOAT_EQ(Node(shape->pGetNode()).modeling[13], -1.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrimitiveParts,
                         ::testing::Values(PartsCase{"ConeSides", false, 1, 51, 16, 3},
                                           PartsCase{"ConeBottom", false, 3, 51, 1, 17},
                                           PartsCase{"ConeTopIsNothing", false, 2, 51, 0, 0},
                                           PartsCase{"ConeAll", false, 0xFF, 51, 17, 3},
                                           PartsCase{"CylinderSides", true, 1, 68, 16, 4},
                                           PartsCase{"CylinderTop", true, 2, 68, 1, 17},
                                           PartsCase{"CylinderBottom", true, 3, 68, 1, 17},
                                           PartsCase{"CylinderAll", true, 0xFF, 68, 18, 4},
                                           PartsCase{"CylinderOtherValue", true, 4, 68, 0, 0}),
                         [](const ::testing::TestParamInfo<PartsCase>& info) { return std::string(info.param.name); });

TEST_F(Primitives, ConeCornersAndTextureCoordinates)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    Quelm3dHandle cone = shape->SetShapeCone(0xFF, 2, 3, &state);
    std::vector<Vertex3D> v = Vertices(cone);
    Corners polygons = Polygons(cone);
    // Rim position i owns vertices 3i + 1 (rim), 3i + 2 (apex) and 3i + 3 (bottom cap). The first
    // side therefore joins rim 1, the next rim 4 and apex 2.
    EXPECT_EQ(polygons[0], (std::vector<int32_t>{1, 4, 2}));
    // The bottom follows the 16 sides and runs backwards through the cap vertices, from 51 down to
    // 3.
    EXPECT_EQ(polygons[16].front(), 51);
    EXPECT_EQ(polygons[16].back(), 3);
    // The first rim point lies at -z, the apex above the centre.
    EXPECT_VERTEX(v[0], 0, 0, -2);
    EXPECT_VERTEX(v[1], 0, 3, 0);
    EXPECT_EQ(v[0].nx, 0);
    // v[48] is the rim vertex of the last position, 16 * 3, which closes the circle at u = 16 / 16
    // instead of sharing the vertex with u = 0.
    EXPECT_NEAR(v[48].u, 1.0f, 1e-6);
    EXPECT_NEAR(v[49].u, 16.0f / 15.0f, 1e-5);  // the apex u runs past 1
    EXPECT_EQ(v[49].v, 1);
    // v[2] is the cap vertex of the first rim point. That point lies at -z, so its cap coordinate
    // is halfway across in u and on the edge in v.
    EXPECT_NEAR(v[2].u, 0.5f, 1e-6);
    EXPECT_NEAR(v[2].v, 0.0f, 1e-6);
}

TEST_F(Primitives, CylinderNormalsAndCapCoordinates)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    Quelm3dHandle cylinder = shape->SetShapeCylinder(0xFF, 2, 3, &state);
    std::vector<Vertex3D> v = Vertices(cylinder);
    // The first two vertices at each of the 17 positions carry the side normals, which must have
    // unit length; the other two belong to the caps.
    for (int i = 0; i < 17; ++i) {
        EXPECT_NEAR(Length(v[4 * i]), 1, 1e-5);
        EXPECT_NEAR(Length(v[4 * i + 1]), 1, 1e-5);
    }
    EXPECT_NEAR(v[2].u, 0.5f, 1e-6);
    // The same rim point has v = 1 on the cylinder's top cap, where the cone's bottom cap has 0.
    EXPECT_NEAR(v[2].v, 1.0f, 1e-6);
    EXPECT_EQ(v[2].ny, 1);
    EXPECT_EQ(v[3].ny, -1);
    Corners polygons = Polygons(cylinder);
    // Position i owns vertices 4i + 1 to 4i + 4, the last two for top and bottom. The top polygon
    // climbs from 3 to 67 and the bottom one descends from 68 to 4, so that the caps face opposite
    // ways.
    EXPECT_EQ(polygons[0], (std::vector<int32_t>{1, 5, 6, 2}));
    EXPECT_EQ(polygons[16].front(), 3);
    EXPECT_EQ(polygons[16].back(), 67);
    EXPECT_EQ(polygons[17].front(), 68);
    EXPECT_EQ(polygons[17].back(), 4);
}

TEST_F(Primitives, RadiusZeroGivesFiniteCapCoordinates)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    // A cap coordinate found by dividing by the radius would be 0 / 0, which is not a number. Both
    // shapes are built before the loop body first runs, so the cone is read after the cylinder was
    // added to the same object.
    for (Quelm3dHandle built : {shape->SetShapeCone(0xFF, 0, 1, &state), shape->SetShapeCylinder(0xFF, 0, 1, &state)}) {
        for (const Vertex3D& v : Vertices(built))
            EXPECT_TRUE(std::isfinite(v.u) && std::isfinite(v.v));
    }
}

TEST_F(Primitives, PartsTakeTheirMaterials)
{
    // Three colours of three floats: red, green and blue. Bound per part, red goes to the sides
    // (polygons 0 to 15), green to the top (16) and blue to the bottom (17).
    const float diffuse[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_MATERIALBINDING;
    state.materialBinding = QUELM3D_BINDING_PER_PART;
    state.diffuseList = diffuse;
    state.diffuseCount = 3;
    Quelm3dHandle cylinder = shape->SetShapeCylinder(0xFF, 1, 1, &state);
    EXPECT_EQ(Material(cylinder, 0).diffuse[0], 1);
    EXPECT_EQ(Material(cylinder, 16).diffuse[1], 1);
    EXPECT_EQ(Material(cylinder, 17).diffuse[2], 1);
}

TEST_F(Primitives, ASphereIsTheRenderersWithTheStateTexture)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_TEXTURE | QUELM3D_STATE_COLOR;
    state.color[1] = 1;
    std::snprintf(state.texture.file, sizeof state.texture.file, "marble.gif");
    Quelm3dHandle sphere = shape->SetShapeSphere(2, &state);
    EXPECT_GT(Vertices(sphere).size(), 12u);
    EXPECT_EQ(Material(sphere, 0).color[1], 1);
    char name[1024];
    shape->GetTexture(name);
    EXPECT_STREQ(name, "marble.gif");
    float b[6];
    shape->GetShapeBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 1);
    // The tolerance allows for a sphere made of flat polygons, whose box need not reach the radius
    // of 2 exactly.
    EXPECT_NEAR(b[3], 2, 0.05);
}

class Text3D : public World3DTest {
protected:
    void SetUp() override
    {
        World3DTest::SetUp();
        struct Glyph {
            const char* file;
            const char* advance;
        } glyphs[] = {{"065", "0.8"}, {"098", "0.6"}, {"099", "0.5"}, {"120", "0.7"}, {"089", "0.9"}};
        // A file is named by the three-digit decimal code of its character: 065 is A, 098 b, 099
        // c, 120 x and 089 Y. The "x offset" line is the distance to the next character. The space
        // has no file here.
        for (const Glyph& g : glyphs) {
            WriteFile(std::string("data/") + g.file + ".rwx",
                      std::string("# glyph\nVertex 0 0 0\nVertex 0.5 0 0\nVertex 0.5 1 0\nPolygon 3 1 2 3\n"
                                  "x offset = ") +
                          g.advance + "\n");
        }
    }

    _Quelm3dShapeText Record(char* text, int justification, float size = 1)
    {
        _Quelm3dShapeText record{};
        record.text = text;
        // Stays 2 even for the tests whose text has a single line. The record points at the
        // caller's buffer, which must outlive it.
        record.lineCount = 2;
        record.spacing = 1.5f;
        record.size = size;
        record.justification = justification;
        return record;
    }

    // Translations of the glyph clumps under the text's node, in order.
    std::vector<std::pair<float, float>> GlyphPlaces(Quelm3dHandle child)
    {
        std::vector<std::pair<float, float>> places;
        for (Quelm3dHandle clump : Children(child)) {
            Quelm3dTestNode node = Node(clump);
            // The backdrop is known only by its form, one polygon with four vertices and no
            // children. A test glyph must not have that form or it would be dropped from the list;
            // the ones written here are triangles.
            if (node.polygonCount == 1 && node.vertexCount == 4 && node.childCount == 0)
                continue;  // the backdrop
            places.emplace_back(node.modeling[12], node.modeling[13]);
        }
        return places;
    }
};

TEST_F(Text3D, GlyphsAreSetOutLineByLine)
{
    char text[] = "Ab c\nxY";
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dShapeText record = Record(text, 0);
    Quelm3dHandle child = shape->SetShapeText(&record);
    ASSERT_NE(child, 0u);
    EXPECT_EQ(shape->pGetShape(), child);
    EXPECT_EQ(Node(child).parent, shape->pGetNode());
    std::vector<std::pair<float, float>> places = GlyphPlaces(child);
    // b starts after A at 0.8. The space makes no clump but moves on by 0.25, so c starts at 1.65.
    // The second line starts again at x = 0, one spacing of 1.5 lower.
    const std::pair<float, float> expected[] = {{0, 0}, {0.8f, 0}, {0.8f + 0.6f + 0.25f, 0}, {0, -1.5f}, {0.7f, -1.5f}};
    ASSERT_EQ(places.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(places[i].first, expected[i].first, 1e-5) << i;
        EXPECT_NEAR(places[i].second, expected[i].second, 1e-5) << i;
    }
    int prototypeVertices = 0, prototypePolygons = 0;
    EXPECT_EQ(Quelm3DTestGetPrototype("065Text", &prototypeVertices, &prototypePolygons), 1);
    EXPECT_EQ(prototypeVertices, 3);
    // A backdrop covers the text.
    EXPECT_EQ(Children(child).size(), 6u);
}

TEST_F(Text3D, CentredLinesMoveLeftByHalfTheirOwnWidth)
{
    char text[] = "Ab c\nxY";
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dShapeText record = Record(text, 1);
    std::vector<std::pair<float, float>> places = GlyphPlaces(shape->SetShapeText(&record));
    ASSERT_EQ(places.size(), 5u);
    // Each line is shifted by its own half width: 2.15 / 2 = 1.075 for the first and 1.6 / 2 = 0.8
    // for the second. So c lands at 1.65 - 1.075 = 0.575 and Y at 0.7 - 0.8 = -0.1.
    const float first = (0.8f + 0.6f + 0.25f + 0.5f) / 2;
    const float second = (0.7f + 0.9f) / 2;
    EXPECT_NEAR(places[0].first, -first, 1e-5);
    EXPECT_NEAR(places[2].first, 0.8f + 0.6f + 0.25f - first, 1e-5);
    EXPECT_NEAR(places[3].first, -second, 1e-5);
    EXPECT_NEAR(places[4].first, 0.7f - second, 1e-5);
}

TEST_F(Text3D, ATopBitCharacterIsPlacedAndMeasuredAsItsLowCode)
{
    // 0xC1 is A with its top bit set; right justified, its width is A's.
    char text[] = "\xC1\x01";
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dShapeText record = Record(text, 2);
    std::vector<std::pair<float, float>> places = GlyphPlaces(shape->SetShapeText(&record));
    // 0xC1 without its top bit is 0x41, the code 65 of glyph file 065. The character 0x01 has no
    // file and adds neither a clump nor width, so the line is 0.8 wide and starts at -0.8.
    ASSERT_EQ(places.size(), 1u);
    EXPECT_NEAR(places[0].first, -0.8f, 1e-5);
}

TEST_F(Text3D, EmptyTextBuildsNothingAndSizeZeroHasNoBackdrop)
{
    char empty[] = "";
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dShapeText record = Record(empty, 0);
    EXPECT_EQ(shape->SetShapeText(&record), 0u);
    EXPECT_TRUE(Children(shape->pGetNode()).empty());

    char text[] = "A";
    record = Record(text, 0, 0);
    Quelm3dHandle child = shape->SetShapeText(&record);
    for (Quelm3dHandle c : Children(child)) {
        for (const Vertex3D& v : Vertices(c))
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    // The single child is the glyph; a backdrop would have made it two.
    EXPECT_EQ(Children(child).size(), 1u);
}

TEST_F(Text3D, AFaceViewerTextIsOnlyItsFiniteBackdrop)
{
    char text[] = "Ab\nx";
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dShapeText record = Record(text, 0);
    record.faceViewer = 1;
    Quelm3dHandle child = shape->SetShapeText(&record);
    std::vector<Quelm3dHandle> children = Children(child);
    ASSERT_EQ(children.size(), 1u);
    std::vector<Vertex3D> v = Vertices(children[0]);
    ASSERT_EQ(v.size(), 4u);
    // The width comes from the longest line, Ab with 0.8 + 0.6 = 1.4 against 0.7 for x, and is
    // scaled by 10 to 14. The height counts lines: two of 6.8 reach down to -13.6.
    EXPECT_NEAR(v[2].x, (0.8f + 0.6f) * 10, 1e-4);
    EXPECT_NEAR(v[2].y, -6.8f * 2, 1e-4);
    for (const Vertex3D& corner : v)
        EXPECT_TRUE(std::isfinite(corner.x) && std::isfinite(corner.y));
}
