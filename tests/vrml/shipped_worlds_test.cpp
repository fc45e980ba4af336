// The worlds the project writes: the sample world vokview shows, and the generated
// benchmark worlds. Each reads to the end and holds the nodes it is made of.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "vrml_test_support.h"
#include "tools/BenchWorld.h"
#include "vrml/QvAsciiText.h"
#include "vrml/QvCone.h"
#include "vrml/QvCoordinate3.h"
#include "vrml/QvCube.h"
#include "vrml/QvCylinder.h"
#include "vrml/QvFontStyle.h"
#include "vrml/QvIndexedFaceSet.h"
#include "vrml/QvLOD.h"
#include "vrml/QvMaterial.h"
#include "vrml/QvMaterialBinding.h"
#include "vrml/QvRotation.h"
#include "vrml/QvScale.h"
#include "vrml/QvSeparator.h"
#include "vrml/QvSphere.h"
#include "vrml/QvSwitch.h"
#include "vrml/QvTransform.h"
#include "vrml/QvTranslation.h"

namespace {

// The kinds counted, by the class that reads each.
struct NodeKind {
    // Also the key under which Census counts the kind.
    const char* name;
    std::function<bool(QvNode*)> is;
};

// Builds the test from a dynamic_cast, so it accepts classes derived from T too. A node whose
// class derives from another listed one would be counted under both names.
template <typename T> NodeKind Kind(const char* name)
{
    return {name, [](QvNode* node) { return dynamic_cast<T*>(node) != nullptr; }};
}

const std::vector<NodeKind>& Kinds()
{
    // Built once, on the first call, and shared by every node of every walk.
    static const std::vector<NodeKind> kinds = {
        Kind<QvCube>("Cube"),
        Kind<QvCone>("Cone"),
        Kind<QvCylinder>("Cylinder"),
        Kind<QvSphere>("Sphere"),
        Kind<QvIndexedFaceSet>("IndexedFaceSet"),
        Kind<QvCoordinate3>("Coordinate3"),
        Kind<QvMaterial>("Material"),
        Kind<QvMaterialBinding>("MaterialBinding"),
        Kind<QvAsciiText>("AsciiText"),
        Kind<QvSeparator>("Separator"),
        Kind<QvTranslation>("Translation"),
        Kind<QvRotation>("Rotation"),
        Kind<QvScale>("Scale"),
        Kind<QvTransform>("Transform"),
        Kind<QvSwitch>("Switch"),
        Kind<QvLOD>("LOD"),
        Kind<QvFontStyle>("FontStyle"),
    };
    return kinds;
}

// Counts the nodes under `node` by kind, and finds them by DEF name.
struct Census {
    // A kind gets its key when the first such node is met, so one that does not occur is missing
    // and not 0.
    std::map<std::string, int> counts;
    // Points into the tree that was walked and owns nothing, so it must not be used after the file
    // is gone. If a name occurs twice, the node met last is kept.
    std::map<std::string, QvNode*> named;

    // Depth first, each node before its children. A node reached by USE is counted once for each
    // place it stands in, and the children of a group are walked whether or not they would be
    // shown.
    void Walk(QvNode* node)
    {
        for (const NodeKind& kind : Kinds())
            if (kind.is(node))
                ++counts[kind.name];
        if (!node->getName().isEmpty())
            named[node->getName().getString()] = node;
        if (auto* group = dynamic_cast<QvGroup*>(node))
            for (int i = 0; i < group->getNumChildren(); ++i)
                Walk(group->getChild(i));
    }
};

std::string Contents(const std::filesystem::path& path)
{
    // Binary mode keeps the line ends as the file has them. A file that cannot be opened gives an
    // empty string, which the caller has to test for.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SampleWorld, ReadsWithEveryNodeKindItShows)
{
    const std::filesystem::path path = std::filesystem::path(VOK_TEST_DATA) / ".." / ".." / "host" / "data" / "sample.wrl";
    const std::string text = Contents(path);
    // Tells a missing or misplaced file from a world that fails to read.
    ASSERT_FALSE(text.empty()) << path;
    VrmlFile file(text);
    ASSERT_TRUE(file.ok()) << path;
    EXPECT_TRUE(file.reader().isHeaderOK());
    Census census;
    census.Walk(file.root());

    const std::map<std::string, int> expected = {
        {"Cube", 4},        {"Cone", 3},        {"Cylinder", 2},      {"Sphere", 1},
        {"IndexedFaceSet", 1}, {"Coordinate3", 1}, {"Material", 12},  {"MaterialBinding", 1},
        {"AsciiText", 1},   {"FontStyle", 1},   {"Separator", 14},  {"Translation", 11},  {"Rotation", 2},
        {"Scale", 1},       {"Transform", 1},   {"Switch", 1},        {"LOD", 1},
    };
    // Compares whole maps, so a listed kind that turns up unexpectedly fails just as a missing one
    // does.
    EXPECT_EQ(census.counts, expected);

    // The fields that make each one what the world says it is.
    auto* allParts = dynamic_cast<QvCone*>(dynamic_cast<QvGroup*>(census.named["ConeAllParts"])->getChild(1));
    auto* sidesOnly = dynamic_cast<QvCone*>(dynamic_cast<QvGroup*>(census.named["ConeSidesOnly"])->getChild(2));
    auto* open = dynamic_cast<QvCylinder*>(dynamic_cast<QvGroup*>(census.named["OpenCylinder"])->getChild(1));
    ASSERT_TRUE(allParts && sidesOnly && open);
    // The value is a bit mask: 3 holds both of the cone's bits, 1 is the sides alone, and the
    // cylinder's 1 | 4 leaves out bit 2.
    EXPECT_EQ(allParts->parts.value, 3);
    EXPECT_EQ(sidesOnly->parts.value, 1);
    EXPECT_EQ(open->parts.value, 1 | 4);

    auto* pyramid = dynamic_cast<QvGroup*>(census.named["Pyramid"]);
    ASSERT_NE(pyramid, nullptr);
    // Has to hold before children 2 to 4 are fetched: the materials, their binding and the faces,
    // in the order the world lists them.
    ASSERT_EQ(pyramid->getNumChildren(), 5);
    auto* colours = dynamic_cast<QvMaterial*>(pyramid->getChild(2));
    auto* binding = dynamic_cast<QvMaterialBinding*>(pyramid->getChild(3));
    auto* faces = dynamic_cast<QvIndexedFaceSet*>(pyramid->getChild(4));
    ASSERT_TRUE(colours && binding && faces);
    EXPECT_EQ(colours->diffuseColor.getNum(), 5) << "a material per face";
    EXPECT_EQ(binding->value.value, 5) << "PER_FACE";
    // Every face is closed by a -1: four triangles take 4 entries each and the square base 5, so
    // 16 + 5 = 21 for the five faces that the five materials above colour.
    EXPECT_EQ(faces->coordIndex.getNum(), 21);

    auto* choice = dynamic_cast<QvSwitch*>(census.named["Choice"]);
    ASSERT_NE(choice, nullptr);
    // Counted from 0, so this picks the second and last of the two children.
    EXPECT_EQ(choice->whichChild.value, 1);
    EXPECT_EQ(choice->getNumChildren(), 2);
    auto* tower = dynamic_cast<QvLOD*>(census.named["Tower"]);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->range.getNum(), 2);
    EXPECT_EQ(tower->getNumChildren(), 3) << "one child per range and one beyond";

    auto* title = dynamic_cast<QvGroup*>(census.named["Title"]);
    ASSERT_NE(title, nullptr);
    auto* font = dynamic_cast<QvFontStyle*>(title->getChild(2));
    ASSERT_NE(font, nullptr);
    EXPECT_FLOAT_EQ(font->size.value, 1.2f) << "text a little taller than the primitives";
    auto* text3 = dynamic_cast<QvAsciiText*>(title->getChild(3));
    ASSERT_NE(text3, nullptr);
    ASSERT_EQ(text3->string.getNum(), 2);
    EXPECT_STREQ(text3->string.values[1].getString(), "sample world");
    EXPECT_EQ(text3->justification.value, 1) << "CENTER";
}

// The small world checks the structure patch by patch, where the large one below is only counted.
TEST(BenchWorld, ASmallOneReadsWithItsGridsQuadsAndCubes)
{
    const std::string text = benchworld::World(3);
    VrmlFile file(text);
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 1);
    auto* top = file.childAs<QvSeparator>(0);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->getNumChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* patch = dynamic_cast<QvSeparator*>(top->getChild(i));
        ASSERT_NE(patch, nullptr) << i;
        // Patch 0 always meets the condition, so the longer form with a cube is covered whatever
        // the interval is. The cube brings one more node with it, which makes 6 children instead
        // of 4.
        const int expectedChildren = i % benchworld::CUBE_EVERY == 0 ? 6 : 4;
        ASSERT_EQ(patch->getNumChildren(), expectedChildren) << i;
        EXPECT_NE(dynamic_cast<QvMaterial*>(patch->getChild(0)), nullptr);
        EXPECT_NE(dynamic_cast<QvTransform*>(patch->getChild(1)), nullptr);
        auto* points = dynamic_cast<QvCoordinate3*>(patch->getChild(2));
        auto* faces = dynamic_cast<QvIndexedFaceSet*>(patch->getChild(3));
        ASSERT_TRUE(points && faces) << i;
        EXPECT_EQ(points->point.getNum(), 20 * 20);
        // A grid of 20 by 20 points has 19 * 19 = 361 quads, and each takes four corners and a
        // closing -1, so 1805 entries.
        ASSERT_EQ(faces->coordIndex.getNum(), 361 * 5);
        int ends = 0;
        for (int k = 0; k < faces->coordIndex.getNum(); ++k) {
            const int32_t index = faces->coordIndex.values[k];
            // The comparison adds 1 for each end mark. Together with the total this shows one mark
            // per quad.
            ends += index == -1;
            // Points are numbered from 0 to 399; -1 is the end mark and the only value allowed
            // below 0.
            EXPECT_TRUE(index >= -1 && index < 400) << index;
        }
        EXPECT_EQ(ends, 361);
        if (expectedChildren == 6) {
            EXPECT_NE(dynamic_cast<QvCube*>(patch->getChild(5)), nullptr);
        }
    }
}

TEST(BenchWorld, IsTheSameEveryTime)
{
    // Benchmark results can be compared only if equal sizes give equal text.
    EXPECT_EQ(benchworld::World(7), benchworld::World(7));
    // Needed for the next check: with no cube at all, find and rfind would both give npos and
    // compare equal.
    EXPECT_NE(benchworld::World(7).find("Cube {"), std::string::npos);
    EXPECT_EQ(benchworld::World(7).rfind("Cube {"), benchworld::World(7).find("Cube {")) << "one cube in 7";
}

TEST(BenchWorld, TheTwoSizesComeOutNearTheirMegabytesAndTheSmallerReads)
{
    const std::string small = benchworld::World(400);
    // About 21.5 KB a patch, so five times the patches give five times the size: 8.6 to 43.0
    // million bytes. A megabyte is 1e6 bytes here, not 2 to the 20th.
    EXPECT_NEAR(static_cast<double>(small.size()) / 1e6, 8.6, 0.1);
    EXPECT_NEAR(static_cast<double>(benchworld::World(2000).size()) / 1e6, 43.0, 0.5);

    // Only the smaller world is parsed; the larger one is checked by its size alone.
    VrmlFile file(small);
    ASSERT_TRUE(file.ok());
    Census census;
    census.Walk(file.root());
    // One for each of the 400 patches and one for the separator around them. The file's root is
    // walked as well but is not counted as a Separator.
    EXPECT_EQ(census.counts["Separator"], 401);
    EXPECT_EQ(census.counts["IndexedFaceSet"], 400);
    EXPECT_EQ(census.counts["Cube"], 8);
}

}  // namespace
