/*
 * Drives single shapes through a session and compares what the renderer then holds. A state goes
 * into a SetShape call, and the result is read back as a material by face number, a node by
 * handle, or the number of live textures. The state is output as well as input, since the cube
 * builder writes its drawing choices into it. Textures are shared by key and counted by use, so
 * the order of getting a texture, destroying the shape and releasing the key decides the counts
 * expected. Tests that need a node take their shape from NewShape().
 */
#include <cmath>
#include <cstring>
#include <memory>

#include "world3d/QuelmTextureMgr.h"
#include "world3d_fixture.h"

namespace {

// The largest finite float. An empty box has its minima at +kLargest and its maxima at -kLargest,
// so on each axis the minimum lies above the maximum.
const float kLargest = 3.402823466e38f;

}  // namespace

using ShapeCore = World3DTest;

TEST_F(ShapeCore, CullingFollowsTheBackFaceOption)
{
    // The options are set before each shape is built, because the flag is read from a new shape
    // straight after construction. Clearing the back-face bit turns the expected culling from 0 to
    // 1.
    extension->lSetOptions(QUELM3D_DEFAULT_OPTIONS);
    EXPECT_EQ(std::make_unique<Quelm3DShape>(session)->bGetCulling(), 0);
    extension->lSetOptions(QUELM3D_DEFAULT_OPTIONS & ~QUELM3D_OPTION_BACKFACES);
    EXPECT_EQ(std::make_unique<Quelm3DShape>(session)->bGetCulling(), 1);
}

TEST_F(ShapeCore, AStateWithoutFlagsGetsSolidLitDrawingWrittenBack)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    Quelm3dHandle cube = shape->SetShapeCube(2, 2, 2, &state);
    // The builder names the two choices it made in the flags, so a caller who passes the same
    // state on hands them over as explicit settings.
    EXPECT_EQ(state.flags, QUELM3D_STATE_GEOMETRYSAMPLING | QUELM3D_STATE_LIGHTSAMPLING);
    EXPECT_EQ(state.geometrySampling, Quelm3dSolid);
    EXPECT_EQ(state.lightSampling, Quelm3dLit);
    Quelm3dTestMaterial material = Material(cube, 0);
    // Solid reads back from the material as 3 and lit as 2. The same geometry field reads 2 for
    // the wireframe state in the next test.
    EXPECT_EQ(material.geometrySampling, 3);
    EXPECT_EQ(material.lightSampling, 2);
    EXPECT_EQ(material.textureModes, 2);
    // No diffuse flag was set, so the material has to say that it has no diffuse colour.
    EXPECT_EQ(material.hasDiffuse, 0);
}

TEST_F(ShapeCore, StateColoursReachThePolygons)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_COLOR | QUELM3D_STATE_AMBIENT | QUELM3D_STATE_DIFFUSE | QUELM3D_STATE_TRANSPARENCY |
                  QUELM3D_STATE_GEOMETRYSAMPLING;
    state.geometrySampling = Quelm3dWireframe;
    // Each colour puts its value in a different component, so an exchange of base, ambient and
    // diffuse would show. Face 5 is the one read because it is the last of the six, which a loop
    // that stopped early would miss.
    state.color[0] = 1;
    state.ambient[1] = 0.5f;
    state.diffuse[2] = 0.25f;
    state.transparency = 0.5f;
    Quelm3dTestMaterial m = Material(shape->SetShapeCube(1, 1, 1, &state), 5);
    EXPECT_FLOAT_EQ(m.color[0], 1);
    EXPECT_FLOAT_EQ(m.ambient[1], 0.5f);
    EXPECT_FLOAT_EQ(m.diffuse[2], 0.25f);
    EXPECT_FLOAT_EQ(m.transparency, 0.5f);
    EXPECT_EQ(m.geometrySampling, 2);
}

// The six faces of a cube under a material binding with three diffuse colours.
struct BindingCase {
    // Also becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    int32_t binding;
    // One material number per face or part. Left empty, it reaches the state as a null pointer
    // with a count of 0.
    std::vector<int32_t> indices;
    std::vector<int> expected;  // diffuse colour number per face
};

// GoogleTest calls this to describe a failing parameter; without it the struct would be printed as
// raw bytes.
void PrintTo(const BindingCase& c, std::ostream* os) { *os << c.name; }

class ShapeBinding : public World3DTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(ShapeBinding, FacesTakeTheirMaterials)
{
    const BindingCase& c = GetParam();
    const float diffuse[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_MATERIALBINDING;
    state.materialBinding = c.binding;
    state.diffuseList = diffuse;
    // Per-face binding gets only two of the three colours so that six faces have to wrap: face f
    // takes colour f % 2, so face 3 takes colour 1.
    state.diffuseCount = c.binding == QUELM3D_BINDING_PER_FACE ? 2 : 3;
    state.materialIndices = c.indices.empty() ? nullptr : c.indices.data();
    state.materialIndexCount = static_cast<uint32_t>(c.indices.size());
    Quelm3dHandle cube = shape->SetShapeCube(1, 1, 1, &state);
    for (int f = 0; f < 6; ++f) {
        Quelm3dTestMaterial m = Material(cube, f);
        // A colour number becomes an offset of three floats: colour 2 starts at diffuse[6] and is
        // 0, 0, 1.
        const float* want = diffuse + 3 * c.expected[static_cast<size_t>(f)];
        EXPECT_FLOAT_EQ(m.diffuse[0], want[0]) << "face " << f;
        EXPECT_FLOAT_EQ(m.diffuse[1], want[1]) << "face " << f;
        EXPECT_FLOAT_EQ(m.diffuse[2], want[2]) << "face " << f;
        // The base colour follows a diffuse colour that is not the default grey.
        EXPECT_FLOAT_EQ(m.color[0], want[0]) << "face " << f;
    }
}

// A plain per-face binding uses the face number modulo the colour count. An indexed one looks the
// face up in the list: {1, 0} gives face 0 colour 1 and face 1 colour 0, and faces 2 to 5 stay at
// 0. Bound per part, each face of the cube counts as a part, so all six entries are used. With the
// list empty, the face number wraps over three colours, and face 4 takes 4 % 3 = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeBinding,
    ::testing::Values(BindingCase{"PerFaceWrapsAround", QUELM3D_BINDING_PER_FACE, {}, {0, 1, 0, 1, 0, 1}},
                      // Past the index list a face keeps the material before it.
                      BindingCase{"PerFaceIndexedKeepsTheLast", QUELM3D_BINDING_PER_FACE_INDEXED, {1, 0},
                                  {1, 0, 0, 0, 0, 0}},
                      BindingCase{"PerPartIndexed", QUELM3D_BINDING_PER_PART_INDEXED, {2, 1, 0, 2, 1, 0},
                                  {2, 1, 0, 2, 1, 0}},
                      // With no index list and no geometry record the face number is the material.
                      BindingCase{"EmptyIndexListIsTheDefault", QUELM3D_BINDING_PER_FACE_INDEXED, {},
                                  {0, 1, 2, 0, 1, 2}}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

TEST_F(ShapeCore, OnlyTheExactDefaultGreyLeavesTheBaseColourAlone)
{
    struct Case {
        float diffuse[3];
        bool coloured;
    } cases[] = {
        {{0.8f, 0.8f, 0.8f}, false},
        // Sums to 2.4 like the default grey, but is another colour.
        {{0.81f, 0.8f, 0.79f}, true},
        {{0.2f, 0.9f, 0.1f}, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Quelm3DShape> shape(NewShape());
        _Quelm3dState state = State();
        state.flags = QUELM3D_STATE_MATERIALBINDING;
        state.materialBinding = QUELM3D_BINDING_PER_FACE;
        state.diffuseList = c.diffuse;
        state.diffuseCount = 1;
        Quelm3dTestMaterial m = Material(shape->SetShapeCube(1, 1, 1, &state), 0);
        // The diffuse colour arrives in all three cases; only the base colour depends on whether
        // it is the default grey.
        EXPECT_FLOAT_EQ(m.diffuse[1], c.diffuse[1]);
        if (c.coloured)
            EXPECT_FLOAT_EQ(m.color[0], c.diffuse[0]) << c.diffuse[0];
        else
            EXPECT_FLOAT_EQ(m.color[0], 0.8f) << "the renderer's default colour stays";
        // The two sides must differ: the helper says default exactly when the case is not
        // coloured. This ties the helper's answer to what the builder did with the same values.
        EXPECT_TRUE(Quelm3DIsDefaultColor(c.diffuse, 0.8f) != c.coloured);
    }
}

TEST_F(ShapeCore, ShininessDoesNotWrapAroundButTransparencyDoes)
{
    const float shininess[] = {0.3f};
    const float transparency[] = {0.1f, 0.6f};
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    state.flags = QUELM3D_STATE_MATERIALBINDING;
    state.materialBinding = QUELM3D_BINDING_PER_FACE;
    state.shininessList = shininess;
    state.shininessCount = 1;
    state.transparencyList = transparency;
    state.transparencyCount = 2;
    Quelm3dHandle cube = shape->SetShapeCube(1, 1, 1, &state);
    EXPECT_FLOAT_EQ(Material(cube, 0).shininess, 0.3f);
    // Two transparencies over six faces wrap: face 2 takes entry 2 % 2 = 0, which is 0.1, and face
    // 3 takes entry 1, which is 0.6.
    EXPECT_FLOAT_EQ(Material(cube, 2).transparency, 0.1f);
    EXPECT_FLOAT_EQ(Material(cube, 3).transparency, 0.6f);
    // Face 1 has no shininess of its own and keeps face 0's.
    EXPECT_FLOAT_EQ(Material(cube, 1).shininess, 0.3f);
}

TEST_F(ShapeCore, ABoxWithoutNodeOrShapeIsEmpty)
{
    // Built straight from the session, not by NewShape(), so there is no node and no geometry to
    // measure.
    Quelm3DShape shape(session);
    float b[6] = {};
    // The call reports 1 even for an empty box, so a caller has to compare the limits to find out
    // that there is nothing inside. The minima come first, b[0] to b[2], then the maxima.
    EXPECT_EQ(shape.GetShapeBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0), 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(b[i], kLargest);
        EXPECT_FLOAT_EQ(b[i + 3], -kLargest);
    }
    _Quelm3dPoint origin{0, 0, 0};
    // Even the origin is outside, as no point can lie between a minimum above the maximum.
    EXPECT_EQ(shape.CheckCollision(&origin), 0);
}

TEST_F(ShapeCore, CollisionBoxGrowsByAFifthBelowAndMoreAbove)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    shape->SetShapeCube(10, 10, 10, &state);
    // Moving the node after the cube is built still moves the box: a cube of edge 10 centred on 5
    // spans 0 to 10 on each axis, so the box takes the node's position into account.
    shape->Position3D(5, 5, 5);
    float b[6];
    shape->GetShapeBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    EXPECT_NEAR(b[0], 0, 1e-4);
    EXPECT_NEAR(b[5], 10, 1e-4);
    // The limits fit a lower side moved first, 0 - 0.2 * 10 = -2, and an upper side moved by a
    // fifth of the box already grown, 10 + 0.2 * 12 = 12.4. Both limits count as inside. One axis
    // beyond its limit is enough to be outside, as 12.5 and -2.1 show.
    struct Case {
        _Quelm3dPoint point;
        int inside;
    } cases[] = {
        {{-2, -2, -2}, 1}, {{12.4f, 12.4f, 12.4f}, 1}, {{12.5f, 5, 5}, 0}, {{-2.1f, 5, 5}, 0}, {{5, 5, 5}, 1},
    };
    for (Case& c : cases)
        EXPECT_EQ(shape->CheckCollision(&c.point), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST_F(ShapeCore, TransformsReachTheNode)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    shape->Position3D(1, 2, 3);
    // The node is read into a local copy, so it has to be fetched again after each transform. The
    // translation sits in elements 12 to 14 of the matrix.
    Quelm3dTestNode node = Node(shape->pGetNode());
    EXPECT_FLOAT_EQ(node.modeling[12], 1);
    EXPECT_FLOAT_EQ(node.modeling[13], 2);
    EXPECT_FLOAT_EQ(node.modeling[14], 3);
    _Quelm3dTranslation t{1, 0, 0};
    // This translation goes to the joint matrix and leaves the modeling matrix at 1, so the two
    // have to be read separately.
    shape->Translate(&t, 1, 1);
    node = Node(shape->pGetNode());
    EXPECT_FLOAT_EQ(node.joint[12], 1);
    EXPECT_FLOAT_EQ(node.modeling[12], 1);
    shape->TransformByIdentity();
    node = Node(shape->pGetNode());
    EXPECT_FLOAT_EQ(node.modeling[12], 0);
    float m[4][4];
    EXPECT_EQ(shape->GetModelingMatrix(m), 1);
    EXPECT_FLOAT_EQ(m[0][0], 1);
    // A right angle about z, then about x: the rotations come in the order x, y, z.
    shape->RotateRPY(0, 0, 90, 1, 0);
    node = Node(shape->pGetNode());
    // Angles are in degrees here. A quarter turn about z takes the x axis onto y, so element 1,
    // the sine, becomes 1.
    EXPECT_NEAR(node.modeling[1], 1, 1e-5);
}

TEST_F(ShapeCore, TexturesAreAskedForByNameAnywhereInTheFileName)
{
    // The same helper writes all three files, so the names decide: pic.txt has no .bmp in it and
    // is refused, while tex.bmp.txt has it in the middle and is accepted.
    WriteBmp("data/tex.bmp");
    WriteBmp("data/tex.bmp.txt");
    WriteBmp("data/pic.txt");
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    // The cube comes first so that there are polygons for the texture to reach; its face 0 is read
    // back below.
    Quelm3dHandle cube = shape->SetShapeCube(1, 1, 1, &state);
    const int before = Quelm3DTestTextureCount();
    EXPECT_EQ(shape->TextureMe(WindowsPath("data/pic.txt").c_str(), "pic", nullptr, nullptr), 0u);
    EXPECT_EQ(Quelm3DTestTextureCount(), before);
    Quelm3dHandle texture = shape->TextureMe(WindowsPath("data/tex.bmp.txt").c_str(), "tex", nullptr, nullptr);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(Material(cube, 0).texture, texture);
    // The same key gives the cached texture whatever the file.
    EXPECT_EQ(shape->TextureMe(WindowsPath("data/tex.bmp").c_str(), "TEX", nullptr, nullptr), texture);
}

// A shape gives back, with itself, the use of the texture it got, by the key it got it by;
// a name the state gave it that never brought a texture gives back nobody's use.
TEST_F(ShapeCore, AShapeReleasesTheTextureItGotByItsKeyAndNoOther)
{
    WriteBmp("data/wall.bmp");
    QuelmTextureMgr* textures = extension->pGetQuelmTextureMgr();
    ASSERT_NE(textures, nullptr);
    // The test takes a use of its own first. It keeps the texture alive through both blocks, so a
    // release too many by a shape would show as a lower count.
    Quelm3dHandle texture = textures->GetTexture(WindowsPath("data/wall.bmp").c_str(), "wall.bmp", nullptr, nullptr);
    ASSERT_NE(texture, 0u);
    const int live = Quelm3DTestTextureCount();
    {
        std::unique_ptr<Quelm3DShape> shape(NewShape());
        _Quelm3dState state = State();
        state.flags = QUELM3D_STATE_TEXTURE;
        // The same key in another case. The name is stored and can be read back, but no texture
        // was obtained through it, so the shape's end must not touch the use held above.
        std::snprintf(state.texture.file, sizeof state.texture.file, "Wall.BMP");
        shape->SetShapeSphere(1, &state);
        char name[1024];
        shape->GetTexture(name);
        EXPECT_STREQ(name, "Wall.BMP");
        EXPECT_EQ(Quelm3DTestTextureCount(), live);
    }
    EXPECT_EQ(Quelm3DTestTextureCount(), live) << "the use held here is not given back by the shape";
    {
        std::unique_ptr<Quelm3DShape> shape(NewShape());
        _Quelm3dState state = State();
        shape->SetShapeSphere(1, &state);
        EXPECT_EQ(shape->TextureMe(WindowsPath("data/wall.bmp").c_str(), "WALL.bmp", nullptr, nullptr), texture);
        // Textured again by the same key: still one use held.
        EXPECT_EQ(shape->TextureMe(WindowsPath("data/wall.bmp").c_str(), "wall.BMP", nullptr, nullptr), texture);
    }
    EXPECT_EQ(Quelm3DTestTextureCount(), live) << "the shape gave back its own use";
    // Gives back the test's own use, now the last. Had the shape kept a second use from its
    // repeated call, the texture would survive this and the count would stay at live.
    textures->ReleaseTexture("wall.bmp");
    EXPECT_EQ(Quelm3DTestTextureCount(), live - 1);
    EXPECT_EQ(textures->hGetEntry(0), 0u);
}

TEST_F(ShapeCore, ATextureFileNameIsCutAtItsFieldWidth)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dTexture texture{};
    // With the field full to its last byte, the copy has to stop by width and add its own
    // terminator. Otherwise strlen would run on past the name.
    std::memset(texture.file, 'a', sizeof texture.file);  // no terminator
    shape->ApplyTexture(&texture);
    char name[1024];
    shape->GetTexture(name);
    EXPECT_EQ(std::strlen(name), static_cast<size_t>(QUELM3D_TEXTURE_FILE_SIZE));
}

TEST_F(ShapeCore, ASpriteHangsUnderTheNodeWithItsTexture)
{
    WriteBmp("data/sprite.bmp");
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    Quelm3dHandle texture = 0;
    Quelm3dHandle sprite =
        shape->CreateSprite(WindowsPath("data/sprite.bmp").c_str(), "sprite", nullptr, nullptr, &texture);
    ASSERT_NE(sprite, 0u);
    EXPECT_NE(texture, 0u);
    EXPECT_EQ(Node(sprite).isSprite, 1);
    EXPECT_EQ(Node(sprite).parent, shape->pGetNode());
    // The sprite's node data leads back to the shape that made it, and asking the same data for an
    // object gives null, so the two kinds are told apart.
    EXPECT_EQ(Quelm3DShapeFromShapeData(Node(sprite).data), shape.get());
    EXPECT_EQ(Quelm3DObjectFromShapeData(Node(sprite).data), nullptr);
}

TEST_F(ShapeCore, DestroyingTheShapeLeavesTheNode)
{
    std::unique_ptr<Quelm3DShape> shape(NewShape());
    _Quelm3dState state = State();
    Quelm3dHandle cube = shape->SetShapeCube(1, 1, 1, &state);
    // Six faces with four corners each: the cube does not share corners between faces, or there
    // would be 8.
    EXPECT_EQ(shape->GetNumVertices(), 24u);
    EXPECT_EQ(shape->DestroyShape(), 0u);
    Quelm3dTestNode gone{};
    // The cube's handle no longer finds a node, while the shape's own node above it still does.
    // The vertex count falls to 0 with the geometry.
    EXPECT_EQ(Quelm3DTestGetNode(cube, &gone), 0);
    EXPECT_NE(Node(shape->pGetNode()).handle, 0u);
    EXPECT_EQ(shape->GetNumVertices(), 0u);
}
