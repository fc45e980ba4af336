// The glyph models of 3D text that the build draws from Liberation Sans into its data folder,
// read by the 3D text manager and by the renderer's model reader.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "picture/QuelmPicture.h"
#include "text3d_fixture.h"

namespace fs = std::filesystem;

namespace {

// The tests compare z with these using ==, so the model reader has to produce exactly the same
// float values; there is no tolerance.
constexpr float kFront = 0.05f;
constexpr float kBack = -0.05f;
const char* const kFont = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// The build folder: the test programs live in its bin/.
fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path().parent_path(); }
fs::path GlyphFolder() { return VOK_BUILD_DATA; }

std::string ModelName(int code)
{
    // Three digits with leading zeros, so code 33 gives "033.rwx".
    char name[16];
    std::snprintf(name, sizeof name, "%03d.rwx", code);
    return name;
}

std::string ProtoName(int code)
{
    // This has to match the name under which the manager registers a prototype: 'A' is code 65 and
    // becomes "065Text".
    char name[16];
    std::snprintf(name, sizeof name, "%03dText", code);
    return name;
}

std::string WindowsPath(const fs::path& path)
{
    char windows[MAX_PATH] = {};
    Win32WindowsPathOf(path.c_str(), windows, sizeof windows);
    return windows;
}

std::string ReadBytes(const fs::path& path)
{
    // Opened as binary for comparing byte for byte. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a command, giving its exit status and what it wrote to either stream.
int RunCommand(const std::string& command, std::string& output)
{
    output.clear();
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[256];
    // The output is drained until the command closes it; closing the pipe earlier could cut off a
    // command that is still writing.
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so it has to be unpacked. A command ended by
    // a signal yields -1, which no exit code from 0 to 255 can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// All printable codes, 33 to 127, as one string.
std::string AllCodes()
{
    std::string s;
    for (int code = 33; code <= 127; ++code)
        s += char(code);
    return s;
}

class GlyphModels : public Text3dTest {
protected:
    void SetUp() override
    {
        // The base class comes first because it starts the session whose resources UseDataFolder
        // writes the path to.
        Text3dTest::SetUp();
        ASSERT_TRUE(fs::exists(GlyphFolder() / "033.rwx"))
            << "the glyph models are made by the build (target glyph_models) in " << GlyphFolder();
        UseDataFolder(GlyphFolder().string());
    }
};

TEST_F(GlyphModels, TheRendererReadsEveryModel)
{
    // The range goes five codes beyond the printable ones, up to 132, as the build writes models
    // for those too.
    for (int code = 33; code <= 132; ++code) {
        fs::path file = GlyphFolder() / ModelName(code);
        ASSERT_TRUE(fs::exists(file)) << file;
        Quelm3dHandle shape = _Quelm3DCreateShapeFromFile(WindowsPath(file).c_str());
        ASSERT_NE(shape, 0u) << file;
        Quelm3dTestNode node{};
        ASSERT_TRUE(Quelm3DTestGetNode(shape, &node));
        EXPECT_GT(node.vertexCount, 0) << file;
        EXPECT_GT(node.polygonCount, 0) << file;
        _Quelm3DDestroyShape(shape);
    }
}

TEST_F(GlyphModels, TheManagerMakesEveryPrototypeWithItsAdvance)
{
    Proto(AllCodes());
    for (int code = 33; code <= 127; ++code) {
        int vertices = 0, polygons = 0;
        EXPECT_TRUE(HasPrototype(ProtoName(code), &vertices, &polygons)) << code;
        EXPECT_GT(vertices, 0) << code;
        EXPECT_GT(polygons, 0) << code;
        EXPECT_GT(text->fGetAdvance(code), 0.1f) << code;
        EXPECT_LT(text->fGetAdvance(code), 1.1f) << code;
    }
    // Codes are taken modulo 128: the last five entries are never filled.
    for (int code = 128; code <= 132; ++code)
        EXPECT_FLOAT_EQ(text->fGetAdvance(code), -1.0f) << code;

    // The advances of Liberation Sans in em.
    const std::map<char, float> advances = {
        {'A', 0.667f}, {'W', 0.9438f}, {'i', 0.2222f}, {'m', 0.833f}, {'0', 0.5562f}, {'!', 0.2778f},
    };
    // The tolerance covers the rounding of the table, whose values have only three or four
    // decimals.
    for (const auto& [c, advance] : advances)
        EXPECT_NEAR(Advance(c), advance, 0.0005f) << c;
}

TEST_F(GlyphModels, TheModelsWithoutAPrintableGlyphAreTheFontsMissingGlyphBox)
{
    // Code 127 is the reference that the five models after it are compared with.
    std::string del = ReadBytes(GlyphFolder() / "127.rwx");
    for (int code = 128; code <= 132; ++code) {
        std::string model = ReadBytes(GlyphFolder() / ModelName(code));
        // The same box; only the code in the first line differs.
        EXPECT_EQ(model.substr(model.find('\n')), del.substr(del.find('\n'))) << code;
    }
    Proto("\x7F");
    ProtoGeometry box = Instance("127Text");
    ASSERT_FALSE(box.vertices.empty());
    EXPECT_GT(Advance('\x7F'), 0.3f);
}

// Each model is a solid between z = -0.05 and z = +0.05: every side of every face is met by
// the reverse side of exactly one other face; the front triangles turn counter-clockwise and
// cover each point of the glyph's outline exactly once, holes left open.
TEST_F(GlyphModels, EachModelIsAClosedSolidWhoseFrontFillsItsOutline)
{
    // The prototypes must exist before Instance can copy them by name, so all of them are made in
    // one go.
    Proto(AllCodes());
    for (int code = 33; code <= 127; ++code) {
        ProtoGeometry g = Instance(ProtoName(code));
        ASSERT_FALSE(g.vertices.empty()) << code;
        // Polygon corners count from 1, the vector from 0.
        auto at = [&](int32_t v) { return g.vertices[size_t(v - 1)]; };

        // Keys are directed, from corner to corner, so 3-7 and 7-3 are separate entries. Two
        // neighbouring faces that turn the same way run along their common side in opposite
        // directions.
        std::map<std::pair<int32_t, int32_t>, int> sides;
        std::vector<std::array<int32_t, 3>> front;
        std::vector<std::pair<int32_t, int32_t>> outline;  // front edges of the side faces
        float minY = 1e9f, maxY = -1e9f;
        for (const auto& v : g.vertices) {
            EXPECT_TRUE(v[2] == kFront || v[2] == kBack) << code << ": z " << v[2];
            minY = std::min(minY, v[1]);
            maxY = std::max(maxY, v[1]);
        }
        for (const auto& p : g.polygons) {
            ASSERT_GE(p.size(), 3u) << code;
            for (size_t i = 0; i < p.size(); ++i)
                ++sides[{p[i], p[(i + 1) % p.size()]}];
            bool allFront = std::all_of(p.begin(), p.end(), [&](int32_t v) { return at(v)[2] == kFront; });
            // Only triangles lying wholly at the front are kept; those at the back have another z,
            // and the side faces have four corners.
            if (allFront && p.size() == 3)
                front.push_back({p[0], p[1], p[2]});
            if (p.size() == 4)
                outline.push_back({p[0], p[3]});  // side (a, a', b', b): the outline runs a to b
        }
        for (const auto& [side, count] : sides) {
            auto back = sides.find({side.second, side.first});
            // A count of 2 would mean two faces using the side in the same direction, so one is
            // doubled or turned over. A missing reverse side would mean a gap in the surface.
            ASSERT_EQ(count, 1) << code << ": side " << side.first << "-" << side.second;
            ASSERT_TRUE(back != sides.end() && back->second == 1) << code << ": side " << side.first << "-" << side.second;
        }
        ASSERT_FALSE(front.empty()) << code;
        EXPECT_GE(minY, -0.25f) << code;
        EXPECT_LE(maxY, 1.0f) << code;

        // Twice the signed area of the triangle a, b, (x, y): positive when the point lies to the
        // left of the way from a to b. For (0,0), (1,0) and (0,1) it is 1.
        auto cross = [](const std::array<float, 8>& a, const std::array<float, 8>& b, float x, float y) {
            return double(b[0] - a[0]) * (y - a[1]) - double(b[1] - a[1]) * (x - a[0]);
        };
        for (const auto& t : front)
            EXPECT_GT(cross(at(t[0]), at(t[1]), at(t[2])[0], at(t[2])[1]), 0.0) << code;

        // Sample points off the grid of the outline's coordinates.
        for (int i = 0; i < 40; ++i)
            for (int j = 0; j < 40; ++j) {
                // The 40 by 40 points lie within x -0.05 to 1.05 and y -0.25 to 1.0, the height
                // range asserted above. The odd fractions keep them off the edges, where the
                // strict tests below would count a point in neither of two adjoining triangles.
                float x = -0.05f + 1.1f * (float(i) + 0.3719f) / 40.0f;
                float y = -0.25f + 1.25f * (float(j) + 0.6173f) / 40.0f;
                int covered = 0;
                for (const auto& t : front)
                    if (cross(at(t[0]), at(t[1]), x, y) > 0 && cross(at(t[1]), at(t[2]), x, y) > 0 &&
                        cross(at(t[2]), at(t[0]), x, y) > 0)
                        ++covered;
                // Counts the outline edges that a ray from the point towards +x crosses: upward
                // edges add one, downward edges take one away. Inside a counter-clockwise contour
                // the sum is 1; within a clockwise hole the hole's edge brings it back to 0.
                int winding = 0;
                for (const auto& [a, b] : outline) {
                    const auto &pa = at(a), &pb = at(b);
                    // Including one end of the height range and excluding the other makes a corner
                    // shared by two edges count once instead of twice or not at all.
                    if (pa[1] <= y && pb[1] > y && cross(pa, pb, x, y) > 0)
                        ++winding;
                    else if (pa[1] > y && pb[1] <= y && cross(pa, pb, x, y) < 0)
                        --winding;
                }
                // Both are 1 in the solid part and 0 outside or in a hole. Overlapping triangles
                // would give 2 covered, and a filled hole 1 against 0.
                ASSERT_EQ(covered, winding) << code << " at (" << x << ", " << y << ")";
            }
    }
}

TEST_F(GlyphModels, TheLettersStandOnTheBaselineOneEmHigh)
{
    struct Case {
        char c;
        float minY, maxY;
    } cases[] = {
        {'A', 0.0f, 0.688f},   // cap height
        {'x', 0.0f, 0.519f},   // x height
        {'p', -0.210f, 0.530f}, // descender
    };
    Proto("Axp");
    for (const Case& c : cases) {
        // The character serves as its own code here, so 'x' looks up "120Text".
        ProtoGeometry g = Instance(ProtoName(c.c));
        float minY = 1e9f, maxY = -1e9f;
        for (const auto& v : g.vertices) {
            minY = std::min(minY, v[1]);
            maxY = std::max(maxY, v[1]);
        }
        EXPECT_NEAR(minY, c.minY, 0.01f) << c.c;
        EXPECT_NEAR(maxY, c.maxY, 0.01f) << c.c;
    }
}

TEST_F(GlyphModels, TheGeneratorWritesTheSameBytesOnEveryRun)
{
    fs::path tool = BuildFolder() / "bin" / "make_glyphs";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    fs::path out = fs::temp_directory_path() / ("glyphs-" + std::to_string(::getpid()));
    for (int run = 0; run < 2; ++run) {
        // Emptied before each run, so that a model left by the first run cannot pass for one the
        // second failed to write.
        fs::remove_all(out);
        fs::create_directories(out);
        std::string output;
        ASSERT_EQ(RunCommand(tool.string() + " " + kFont + " " + out.string(), output), 0) << output;
        for (int code = 33; code <= 132; ++code)
            ASSERT_EQ(ReadBytes(out / ModelName(code)), ReadBytes(GlyphFolder() / ModelName(code)))
                << "run " << run << ": " << ModelName(code);
    }
    fs::remove_all(out);
}

TEST_F(GlyphModels, AMissingFontIsNamedWithItsPackage)
{
    fs::path tool = BuildFolder() / "bin" / "make_glyphs";
    fs::path out = fs::temp_directory_path() / ("glyphs-missing-" + std::to_string(::getpid()));
    // The folder must exist, because is_empty throws on a missing path. It has to stay empty: a
    // failed run may not leave some of the models behind.
    fs::create_directories(out);
    std::string output;
    EXPECT_NE(RunCommand(tool.string() + " /nonexistent/LiberationSans-Regular.ttf " + out.string(), output), 0);
    EXPECT_NE(output.find("/nonexistent/LiberationSans-Regular.ttf"), std::string::npos) << output;
    EXPECT_NE(output.find("fonts-liberation"), std::string::npos) << output;
    EXPECT_TRUE(fs::is_empty(out));
    fs::remove_all(out);
}

// Pixels of a 24-bit BMP as the converters write it (bottom row first, blue, green, red).
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;  // top row first
};

bool ReadBmp(const std::string& bytes, Picture& picture)
{
    auto u32 = [&](size_t at) {
        // Each byte goes through uint8_t first; a char of 0x80 or more could be negative, and its
        // sign bits would spill over the higher bytes.
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    // The file and info headers take 14 + 40 = 54 bytes, so the fixed offsets read below, up to
    // 28, are inside the data.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    size_t offset = u32(10);
    int width = int(u32(18)), height = int(u32(22));
    // A negative height, which marks a BMP stored top row first, is refused as well, since the
    // loop below assumes the bottom row comes first.
    if (uint8_t(bytes[28]) != 24 || width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return false;
    // Rows are padded to a multiple of four bytes: a width of 5 needs 15 and takes 16, while 160
    // needs exactly 480.
    size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    if (offset + stride * size_t(height) > bytes.size())
        return false;
    // The picture is filled only after all checks have passed, so a refused file leaves it as it
    // was.
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Flips the rows: with a height of 60, row 0 of the picture is row 59 in the file.
            size_t at = offset + size_t(height - 1 - y) * stride + size_t(x) * 3;
            picture.pixels[size_t(y) * size_t(width) + size_t(x)] =
                RGB(uint8_t(bytes[at + 2]), uint8_t(bytes[at + 1]), uint8_t(bytes[at]));
        }
    return true;
}

TEST_F(GlyphModels, TheWordVOKRendersFromThePrototypes)
{
    constexpr int kWidth = 160, kHeight = 60;
    // The screen gets the size of the camera image, so that screen pixels and picture pixels can
    // be compared one to one.
    ASSERT_TRUE(Win32TestSetScreenSize(kWidth, kHeight));
    Quelm3dHandle scene = _Quelm3DCreateScene(nullptr);
    Quelm3dHandle camera = _Quelm3DCreateCamera(kWidth, kHeight, nullptr);
    ASSERT_NE(camera, 0u);
    _Quelm3DSetCameraPosition(camera, 0.95f, 0.34f, 3.0f);
    _Quelm3DSetCameraLookAt(camera, 0, 0, -1);
    _Quelm3DSetCameraLookUp(camera, 0, 1, 0);
    _Quelm3DSetCameraViewWindow(camera, 0.4f, 0.15f);
    _Quelm3DSetCameraNearClipping(camera, 0.1f);
    _Quelm3DSetCameraFarClipping(camera, 100);
    _Quelm3DSetCameraBackColor(camera, 0.1f, 0.1f, 0.3f);
    Quelm3dHandle light = _Quelm3DCreateLight(nullptr, 1, 0, 0, 0, 0.4f, -0.5f, -1, 1, 1, 1, 0, 0, 1);
    _Quelm3DAddLightToScene(scene, light);

    // As the 3D text shape builds a line: one clump per character, placed by the advances.
    const char word[] = "VOK";
    Proto(word);
    _Quelm3DModelBegin(0);
    Quelm3dHandle line = _Quelm3DCreateNode();
    Quelm3dHandle previous = 0;
    float x = 0;
    for (const char* c = word; *c; ++c) {
        _Quelm3DClumpBegin(line);
        _Quelm3DShapeSetColor(0, 1.0f, 0.85f, 0.3f);
        _Quelm3DShapeSetLightSampling(0, 2);
        ASSERT_EQ(_Quelm3DProtoInstanceShape(ProtoName(*c).c_str()), 1) << *c;
        Quelm3dHandle clump = _Quelm3DClumpEnd(previous);
        // x is the sum of the advances so far: V stands at 0, O at the advance of V, and K at the
        // advances of V and O together. The turn is applied afterwards to the whole line, so the
        // letters keep their spacing.
        _Quelm3DTranslate(clump, x, 0, 0, 1);
        _Quelm3DShapeAddChild(line, clump);
        previous = clump;
        x += Advance(*c);
    }
    _Quelm3DModelEnd(line);
    // Turned a little, so that the sides show.
    _Quelm3DRotate(line, 0, 1, 0, 25, 1);
    _Quelm3DAddShapeToScene(scene, line);

    _Quelm3DBeginCameraUpdate(camera, nullptr);
    _Quelm3DClearCameraViewport(camera);
    _Quelm3DRenderScene(scene);
    _Quelm3DEndCameraUpdate(camera);
    HDC screen = GetDC(nullptr);
    // The image is finished when the update ends; showing it copies it to the screen, which is
    // where the comparison reads its pixels.
    _Quelm3DShowCameraImage(camera, screen);
    ReleaseDC(nullptr, screen);

    fs::path expected = fs::path(VOK_TEST_DATA) / "expected" / "text3d_vok.png";
    fs::path actual = fs::path(VOK_TEST_DATA) / "expected" / "text3d_vok.actual.png";
    fs::path bmp = fs::temp_directory_path() / ("text3d_vok-" + std::to_string(::getpid()) + ".bmp");
    Picture want;
    // The steps depend on one another, and && stops at the first that fails. Read then stays
    // false, which is reported below like a differing picture.
    bool read = fs::exists(expected) &&
                ConvertPngToBmp(WindowsPath(expected).c_str(), WindowsPath(bmp).c_str()) == 0 &&
                ReadBmp(ReadBytes(bmp), want);
    fs::remove(bmp);
    int differing = 0;
    // The index into want uses kWidth, so pixels are compared only when the sizes agree; another
    // size counts as a failure below even with differing at 0.
    if (read && want.width == kWidth && want.height == kHeight) {
        for (int py = 0; py < kHeight; ++py)
            for (int px = 0; px < kWidth; ++px)
                if (Win32TestGetScreenPixel(px, py) != want.pixels[size_t(py) * kWidth + size_t(px)])
                    ++differing;
    }
    if (!read || want.width != kWidth || want.height != kHeight || differing != 0) {
        Win32TestSaveScreenPng(actual.c_str());
        ADD_FAILURE() << "the picture differs from " << expected << " in " << differing
                      << " pixels (or could not be read); it is written to " << actual;
    } else {
        // Removes the picture an earlier failing run may have left, so that an actual image on
        // disk belongs to a current failure.
        fs::remove(actual);
    }
}

}  // namespace
