/*
 * Checks the reader of RWX model files: a file goes through _Quelm3DCreateShapeFromFile, and the
 * node tree it returns is then inspected through the Quelm3DTest functions. The earlier tests
 * compare geometry, materials and texture lookup with known files; the later ones feed broken,
 * cut, very long and altered text, partly written to temporary files. A refused file has to give
 * handle 0, and after a refusal or a deletion the node list and the build depth have to be back at
 * zero before the next round. Corner numbers in the model text count from 1, while the indices
 * given to the Quelm3DTest functions count from 0.
 */
#include "render3d/render3d_fixture.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

using RwxModels = Render3d;

namespace {
// The node and all below it, depth first.
void Collect(Quelm3dHandle n, std::vector<Quelm3dHandle>& out)
{
    // The node goes in before its children, so index 0 is the node passed in and a parent precedes
    // what lies below it. The tests pick clumps by these positions.
    out.push_back(n);
    for (Quelm3dHandle c = _Quelm3DGetFirstChildShape(n); c; c = _Quelm3DGetNextSiblingShape(c))
        Collect(c, out);
}
}

TEST_F(RwxModels, CubeGivesItsVerticesPolygonsAndMaterials)
{
    Quelm3dHandle model = _Quelm3DCreateShapeFromFile(Data("cube.rwx").c_str());
    ASSERT_NE(model, 0u);
    std::vector<Quelm3dHandle> nodes;
    Collect(model, nodes);
    ASSERT_EQ(nodes.size(), 2u); // the model and its clump
    Quelm3dHandle clump = nodes[1];
    Quelm3dTestNode info;
    Quelm3DTestGetNode(clump, &info);
    EXPECT_EQ(info.vertexCount, 8);
    EXPECT_EQ(info.polygonCount, 7);
    Quelm3dTestMaterial m;
    Quelm3DTestGetPolygonMaterial(clump, 0, &m);
    EXPECT_FLOAT_EQ(m.color[0], 1.0f);
    EXPECT_FLOAT_EQ(m.diffuse[0], 0.8f);
    EXPECT_FLOAT_EQ(m.ambient[0], 0.2f);
    EXPECT_FLOAT_EQ(m.transparency, 0.0f);
    // Materials belong to single polygons: this one differs in colour and transparency from
    // polygon 0 of the same clump.
    Quelm3DTestGetPolygonMaterial(clump, 4, &m);
    EXPECT_FLOAT_EQ(m.color[2], 1.0f);
    EXPECT_FLOAT_EQ(m.transparency, 0.5f);
    float v[8];
    Quelm3DTestGetVertex(clump, 3, v);
    EXPECT_FLOAT_EQ(v[0], 0.5f);
    EXPECT_FLOAT_EQ(v[6], 1.0f);
    EXPECT_FLOAT_EQ(v[7], 1.0f);
    float x0, y0, z0, x1, y1, z1;
    // The box is asked of the model while the eight vertices sit in the clump below it, so it has
    // to take in the children.
    _Quelm3DGetShapeBBox(model, &x0, &y0, &z0, &x1, &y1, &z1, 0);
    EXPECT_FLOAT_EQ(x0, -0.5f);
    EXPECT_FLOAT_EQ(z1, 0.5f);
}

TEST_F(RwxModels, PrototypesAndNestedClumpsWithTransforms)
{
    Quelm3dHandle model = _Quelm3DCreateShapeFromFile(Data("protos.rwx").c_str());
    ASSERT_NE(model, 0u);
    std::vector<Quelm3dHandle> nodes;
    Collect(model, nodes);
    ASSERT_EQ(nodes.size(), 4u); // model, outer clump, two inner clumps
    Quelm3dTestNode a, b;
    Quelm3DTestGetNode(nodes[2], &a);
    Quelm3DTestGetNode(nodes[3], &b);
    EXPECT_EQ(a.vertexCount, 3);
    EXPECT_EQ(a.polygonCount, 1);
    EXPECT_EQ(b.vertexCount, 6);
    EXPECT_EQ(b.polygonCount, 2);
    float v[8];
    Quelm3DTestGetVertex(nodes[2], 2, v);
    EXPECT_FLOAT_EQ(v[0], 6.0f); // translated by 5
    Quelm3DTestGetVertex(nodes[3], 4, v);
    EXPECT_FLOAT_EQ(v[1], 5.0f);
    Quelm3dTestMaterial m;
    Quelm3DTestGetPolygonMaterial(nodes[2], 0, &m);
    EXPECT_FLOAT_EQ(m.color[1], 1.0f); // the prototype's own colour
    // The file's prototypes stay its own.
    EXPECT_EQ(Quelm3DTestGetPrototype("leaf", nullptr, nullptr), 0);
}

TEST_F(RwxModels, PrototypesKeepTheirSamplingStatements)
{
    Quelm3dHandle model = _Quelm3DCreateShapeFromFile(Data("sampling.rwx").c_str());
    ASSERT_NE(model, 0u);
    Quelm3dTestMaterial m;
    // Asserted, because the fields of m hold nothing useful unless the call fills them.
    ASSERT_EQ(Quelm3DTestGetPolygonMaterial(_Quelm3DGetFirstChildShape(model), 0, &m), 1);
    EXPECT_EQ(m.geometrySampling, 2);
    EXPECT_EQ(m.lightSampling, 3);
}

TEST_F(RwxModels, TexturesAreFoundBesideTheModel)
{
    Quelm3dHandle model = _Quelm3DCreateShapeFromFile(Data("textured.rwx").c_str());
    ASSERT_NE(model, 0u);
    Quelm3dHandle clump = _Quelm3DGetFirstChildShape(model);
    Quelm3dTestMaterial m;
    Quelm3DTestGetPolygonMaterial(clump, 0, &m);
    ASSERT_NE(m.texture, 0u);
    EXPECT_EQ(_Quelm3DGetRasterWidth(m.texture), 4);
}

TEST_F(RwxModels, ShapePathIsSearchedForBareNames)
{
    _Quelm3DSetShapePath(Data("").c_str());
    EXPECT_NE(_Quelm3DCreateShapeFromFile("cube.rwx"), 0u);
}

TEST_F(RwxModels, GlyphModelsWithoutModelBeginAreOneModel)
{
    Quelm3dHandle model = _Quelm3DCreateShapeFromFile(Data("065.rwx").c_str());
    ASSERT_NE(model, 0u);
    Quelm3dTestNode info;
    // The geometry is read from the returned node itself, not from a child clump as in the other
    // tests.
    Quelm3DTestGetNode(model, &info);
    EXPECT_EQ(info.vertexCount, 3);
    EXPECT_EQ(info.polygonCount, 1);
}

TEST_F(RwxModels, MalformedModelsAreRefusedLeavingNothingBehind)
{
    const char* files[] = {
        "rwx_index_zero.rwx", "rwx_index_past_end.rwx", "rwx_truncated.rwx", "rwx_unbalanced_clump.rwx",
        "rwx_bad_number.rwx", "rwx_unknown_proto.rwx", "rwx_short_polygon.rwx", "rwx_short_uv.rwx",
        "rwx_huge_number.rwx", "rwx_deep_nesting.rwx", "rwx_binary.rwx", "missing.rwx",
        // Five levels of prototypes, each instancing the one below 64 times: 6.4e9 corners.
        "rwx_proto_explosion.rwx",
        // Pictures are not models.
        "bmp_truncated_pixels.bmp",
    };
    // The zero checks run after each file, so a node or an open build left behind is reported
    // under the name of the file that caused it.
    for (const char* f : files) {
        SCOPED_TRACE(f);
        EXPECT_EQ(_Quelm3DCreateShapeFromFile(Data(std::string("malformed/") + f).c_str()), 0u);
        EXPECT_EQ(Quelm3DTestListNodes(nullptr, 0), 0);
        EXPECT_EQ(Quelm3DTestBuildDepth(), 0);
    }
}

TEST_F(RwxModels, EveryTruncationIsAModelOrNothing)
{
    std::string work = std::string(::testing::TempDir()) + "render3d_cut.rwx";
    for (const char* name : { "cube.rwx", "protos.rwx" }) {
        SCOPED_TRACE(name);
        FILE* in = fopen(Data(name).c_str(), "rb");
        ASSERT_NE(in, nullptr);
        std::string text;
        // An int, so that EOF stays distinct from every byte value.
        int ch;
        while ((ch = fgetc(in)) != EOF)
            text += char(ch);
        fclose(in);
        int models = 0;
        // Cuts advance by 3 until the end is near, then by 1. With 100 bytes they are 0, 3, ...
        // 96, then 97, 98, 99 and 100, so no cut around the closing statement is skipped and the
        // whole text is tried too.
        for (size_t cut = 0; cut <= text.size(); cut += cut + 4 < text.size() ? 3 : 1) {
            FILE* out = fopen(work.c_str(), "wb");
            fputs(text.substr(0, cut).c_str(), out);
            fclose(out);
            Quelm3dHandle m = _Quelm3DCreateShapeFromFile(work.c_str());
            models += m != 0;
            // Runs for refused cuts as well, with handle 0. The node count after it must be zero
            // in both cases.
            _Quelm3DDeleteShape(m);
            EXPECT_EQ(Quelm3DTestListNodes(nullptr, 0), 0) << cut;
            EXPECT_EQ(Quelm3DTestBuildDepth(), 0);
        }
        // Only the cuts after the closing ModelEnd keep the model.
        EXPECT_GE(models, 1);
        // For a text ending in a single line end, the two are the whole text and the text without
        // that last byte.
        EXPECT_LE(models, 2);
    }
    remove(work.c_str());
}

TEST_F(RwxModels, LongLinesAreReadUpToTheLargestPolygon)
{
    // A polygon of 4096 corners, the most there may be, and a triangle trailed by four
    // million numbers no statement uses.
    std::string text = "ModelBegin\nClumpBegin\n";
    // Lays the vertices on a 64 by 64 grid so that no two coincide: i = 65 gives (1, 1) and i =
    // 4095 gives (63, 63).
    for (int i = 0; i < 4096; ++i)
        text += "Vertex " + std::to_string(i % 64) + " " + std::to_string(i / 64) + " 0\n";
    text += "Polygon 4096";
    for (int i = 1; i <= 4096; ++i)
        text += " " + std::to_string(i);
    text += "\nTriangle 1 2 3";
    for (int i = 0; i < 4000000; ++i)
        text += " 1";
    text += "\nClumpEnd\nModelEnd\n";
    std::string work = std::string(::testing::TempDir()) + "render3d_long.rwx";
    FILE* out = fopen(work.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
    Quelm3dHandle model = _Quelm3DCreateShapeFromFile(work.c_str());
    ASSERT_NE(model, 0u);
    Quelm3dTestNode info;
    Quelm3DTestGetNode(_Quelm3DGetFirstChildShape(model), &info);
    EXPECT_EQ(info.vertexCount, 4096);
    EXPECT_EQ(info.polygonCount, 2);
    // One slot more than the largest polygon needs, which leaves room for a corner too many to
    // show up in the count.
    int32_t corners[4097];
    EXPECT_EQ(Quelm3DTestGetPolygon(_Quelm3DGetFirstChildShape(model), 0, corners, 4097), 4096);
}

TEST_F(RwxModels, ChangedBytesNeverBreakTheReader)
{
    std::string work = std::string(::testing::TempDir()) + "render3d_changed.rwx";
    FILE* in = fopen(Data("protos.rwx").c_str(), "rb");
    ASSERT_NE(in, nullptr);
    std::string text;
    int ch;
    while ((ch = fgetc(in)) != EOF)
        text += char(ch);
    fclose(in);
    // A fixed sequence of changes: digits, signs, keywords' letters, line ends.
    const char replacements[] = { '0', '9', '-', '.', 'e', ' ', '\n', '#', 'X', '\t' };
    // A fixed start value makes each run try the same changes, so a failure can be repeated. It
    // carries over from round to round, which gives the rounds different changes.
    uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        std::string changed = text;
        for (int k = 0; k < 3; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The unsigned product wraps at 32 bits, and the shifts avoid the low bits, which
            // repeat quickly in such a generator. The first seed is 3554416254; shifted by 20 it
            // is 3389, and modulo the ten replacements that picks index 9, the tab. Two changes
            // may hit the same byte, so a round alters at most three.
            changed[(seed >> 8) % changed.size()] = replacements[(seed >> 20) % sizeof replacements];
        }
        FILE* out = fopen(work.c_str(), "wb");
        fputs(changed.c_str(), out);
        fclose(out);
        Quelm3dHandle m = _Quelm3DCreateShapeFromFile(work.c_str());
        // Some changes still leave a readable model. Drawing it takes its odd numbers through the
        // renderer too.
        if (m) {
            _Quelm3DAddShapeToScene(scene, m);
            Frame();
        }
        // The shape is deleted while still in the scene, and later rounds draw that same scene
        // again.
        _Quelm3DDeleteShape(m);
        ASSERT_EQ(Quelm3DTestListNodes(nullptr, 0), 0);
        ASSERT_EQ(Quelm3DTestBuildDepth(), 0);
    }
    remove(work.c_str());
}

namespace {

// A folder of its own holding `models/` (the model's folder, with one texture and a
// subfolder), and one texture beside `models/`, outside it.
class TextureFolders {
public:
    TextureFolders()
    {
        // The process id keeps test runs going on at the same time out of each other's folders.
        m_root = std::filesystem::temp_directory_path() / ("vok_rwx_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same id may have left; copy_file would fail on a
        // file that already exists.
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "models" / "sub");
        std::filesystem::create_directories(m_root / "shapes");
        // The same picture is copied to all four places, so only its location can decide whether a
        // texture is found.
        const std::filesystem::path bmp = std::string(VOK_TEST_DATA) + "/render3d/quad24.bmp";
        std::filesystem::copy_file(bmp, m_root / "models" / "inside.bmp");
        std::filesystem::copy_file(bmp, m_root / "models" / "sub" / "deeper.bmp");
        std::filesystem::copy_file(bmp, m_root / "shapes" / "shaped.bmp");
        std::filesystem::copy_file(bmp, m_root / "outside.bmp");
    }
    ~TextureFolders() { std::filesystem::remove_all(m_root); }

    std::string Path(const std::string& relative) const { return (m_root / relative).string(); }

    // Writes a one-quad model naming the texture and reads it; the texture handle it got.
    Quelm3dHandle TextureOf(const std::string& texture) const
    {
        std::string model = Path("models/model.rwx");
        // The stream is a temporary that closes at the end of this statement, so the model is
        // completely written before it is read. Each call overwrites the previous model.
        std::ofstream(model) << "ModelBegin\nClumpBegin\nTexture " << texture
                             << "\nVertex 0 0 0 UV 0 0\nVertex 1 0 0 UV 1 0\nVertex 1 1 0 UV 1 1\n"
                                "Triangle 1 2 3\nClumpEnd\nModelEnd\n";
        Quelm3dHandle shape = _Quelm3DCreateShapeFromFile(model.c_str());
        // A refused model and a model without its texture both come back as 0.
        if (!shape)
            return 0;
        Quelm3dTestMaterial m;
        Quelm3DTestGetPolygonMaterial(_Quelm3DGetFirstChildShape(shape), 0, &m);
        return m.texture;
    }

private:
    std::filesystem::path m_root;
};

}  // namespace

TEST_F(RwxModels, TextureNamesResolveOnlyUnderTheModelFolderAndTheShapePath)
{
    TextureFolders folders;
    _Quelm3DSetShapePath(folders.Path("shapes").c_str());
    // The refused names that climb with two dots or give the full path point at pictures that do
    // exist, so a plain file lookup would find them. For example, sub\..\..\outside.bmp goes down
    // one folder and up two, landing beside models. Going up is allowed while the result stays
    // inside, as in sub/../inside.bmp. Names without an extension must still find the .bmp file,
    // and backslashes count as separators.
    struct Case {
        std::string texture;
        bool found;
    } cases[] = {
        {"inside", true},
        {"sub\\deeper", true},
        {"sub/../inside.bmp", true},
        {"shaped", true},
        {"..\\outside", false},
        {"sub\\..\\..\\outside.bmp", false},
        {"../shapes/shaped", false},
        {folders.Path("outside.bmp"), false},
        {"C:" + folders.Path("outside.bmp"), false},
        {"C:outside.bmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folders.TextureOf(c.texture) != 0, c.found) << c.texture;

    // A bare name is never taken relative to the current directory.
    std::filesystem::path previous = std::filesystem::current_path();
    // outside.bmp lies directly in this folder, so a lookup relative to the current directory
    // would succeed.
    std::filesystem::current_path(folders.Path(""));
    EXPECT_EQ(folders.TextureOf("outside"), 0u);
    EXPECT_EQ(folders.TextureOf("outside.bmp"), 0u);
    // The current directory is shared by the whole process, so it is put back for later tests and
    // before the destructor of folders removes the directory. The checks above do not stop the
    // test when they fail, so this line is still reached.
    std::filesystem::current_path(previous);
}
