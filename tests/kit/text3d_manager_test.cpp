// The 3D text manager over small glyph files of tests/data/text3d.
#include <cmath>
#include <map>

#include "text3d_fixture.h"

namespace {

// What a row expects of one built prototype: its name and the vertex and polygon counts that
// HasPrototype reports for it.
struct Prototype {
    const char* name;
    int vertices;
    int polygons;
};

class TextMgr : public Text3dTest {
protected:
    void SetUp() override
    {
        Text3dTest::SetUp();
        UseDataFolder(std::string(VOK_TEST_DATA) + "/text3d");
    }

    // Every advance is -1.0 but those named.
    void ExpectAdvances(const std::map<char, float>& expected, const std::string& label)
    {
        // The whole table is walked, not just the expected codes, so a character that wrongly got
        // an advance fails too. Entry 0 of the table belongs to QK_TEXT_FIRST_CODE, hence the
        // subtraction.
        for (int code = QK_TEXT_FIRST_CODE; code < QK_TEXT_FIRST_CODE + QK_TEXT_ADVANCE_COUNT; ++code) {
            auto it = expected.find(char(code));
            float want = it == expected.end() ? -1.0f : it->second;
            EXPECT_FLOAT_EQ(text->pGetAdvances()[code - QK_TEXT_FIRST_CODE], want) << label << ": code " << code;
        }
    }
};

TEST_F(TextMgr, TheAdvancesStartUnknown)
{
    ExpectAdvances({}, "new manager");
    EXPECT_FLOAT_EQ(text->fGetAdvance(32), -1.0f);
    EXPECT_FLOAT_EQ(text->fGetAdvance(133), -1.0f);
    text->LoadFonts();
    ExpectAdvances({}, "after LoadFonts");
}

TEST_F(TextMgr, StringsMakeOnePrototypePerPrintableCharacter)
{
    // An advance missing from a row's map is itself an expectation. The row for "e" lists none, so
    // 'e' has to stay at -1.0 although its prototype gets 3 vertices.
    struct Case {
        const char* label;
        std::string text;
        std::vector<Prototype> made;
        std::vector<const char*> notMade;
        std::map<char, float> advances;
    } cases[] = {
        {"AA is one prototype from 065.rwx", "AA", {{"065Text", 3, 1}}, {"032Text"}, {{'A', 0.8f}}},
        {"a b skips the blank", "a b", {{"097Text", 3, 1}, {"098Text", 4, 1}}, {"032Text"}, {{'a', 0.5f}, {'b', 0.55f}}},
        {"code 200 is taken as 72", "\xC8", {{"072Text", 4, 1}}, {"200Text"}, {{'H', 0.72f}}},
        {"control characters and blanks only", "\t \n\x01 ", {}, {"009Text", "010Text", "032Text"}, {}},
        {"code 160 is taken as the blank", "\xA0", {}, {"032Text", "160Text"}, {}},
        {"a missing file gives an empty prototype", "Z", {{"090Text", 0, 0}}, {}, {}},
        {"a polygon of 130 corners", "W", {{"087Text", 130, 1}}, {}, {{'W', 0.94f}}},
        {"x offset = 0.8", "o", {{"111Text", 3, 1}}, {}, {{'o', 0.8f}}},
        {"x offset=0.8 has no number after a blank", "e", {{"101Text", 3, 1}}, {}, {}},
        {"the last number after the equals sign", "u", {{"117Text", 0, 0}}, {}, {{'u', 0.45f}}},
        {"a line without an equals sign changes nothing", "n", {{"110Text", 0, 0}}, {}, {{'n', 0.7f}}},
        {"an equals sign without a number sets -1.0", "m", {{"109Text", 0, 0}}, {}, {}},
        {"text that is no number is 0", "j", {{"106Text", 0, 0}}, {}, {{'j', 0.0f}}},
        {"the last line counts without its line feed", "L", {{"076Text", 3, 1}}, {}, {{'L', 0.55f}}},
        {"a line too long for the buffer ends the reading", "T", {{"084Text", 2, 0}}, {}, {}},
    };
    for (const Case& c : cases) {
        // The renderer is emptied and started again for each row, otherwise prototypes of earlier
        // rows would still answer to HasPrototype. The text manager is not renewed: the advances
        // of the row before must be cleared by the next Proto call itself.
        Quelm3DTestReset();
        ASSERT_NE(_Quelm3DInit(0, 0, nullptr), 0u);
        Proto(c.text);
        for (const Prototype& p : c.made) {
            // Starting at -1 keeps a lookup that wrote nothing apart from an empty prototype,
            // which reports 0 and 0.
            int vertices = -1, polygons = -1;
            EXPECT_TRUE(HasPrototype(p.name, &vertices, &polygons)) << c.label << ": " << p.name;
            EXPECT_EQ(vertices, p.vertices) << c.label << ": " << p.name;
            EXPECT_EQ(polygons, p.polygons) << c.label << ": " << p.name;
        }
        for (const char* name : c.notMade)
            EXPECT_FALSE(HasPrototype(name)) << c.label << ": " << name;
        ExpectAdvances(c.advances, c.label);
        // A depth of 0 means that no build is left open, also in the rows whose file is missing or
        // whose reading ends early.
        EXPECT_EQ(Quelm3DTestBuildDepth(), 0) << c.label;
    }
}

TEST_F(TextMgr, PolygonLinesDropTheirCountAndNeedThreeNumbers)
{
    // Polygon 4 1 2 3 4, Polygon 2 1 2 (two corners, refused by the renderer), Polygon 1 1
    // (nothing), Polygon 9 1 2 4 (the written count is not used).
    Proto("P");
    // A prototype's name is the character code in three digits plus "Text"; 'P' is code 80.
    ProtoGeometry g = Instance("080Text");
    ASSERT_EQ(g.vertices.size(), 4u);
    ASSERT_EQ(g.polygons.size(), 2u);
    EXPECT_EQ(g.polygons[0], (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(g.polygons[1], (std::vector<int32_t>{1, 2, 4}));
    EXPECT_FLOAT_EQ(Advance('P'), 0.6f);
}

TEST_F(TextMgr, VertexLinesTakeTheFirstThreeNumbers)
{
    // Vertex 1.5 2 -3 0.5 0.5; # Vertex 1 1 1; Vertex 7 8 (too few); Vertex 1 abc 3;
    // vertex 9 9 9 (the word is matched with its case).
    Proto("V");
    ProtoGeometry g = Instance("086Text");
    ASSERT_EQ(g.vertices.size(), 3u);
    // Each vertex holds eight values, and only the first three come from the file. The 0.5 0.5 on
    // the first line is therefore expected as 0, the line behind the # still counts as the second
    // vertex, and abc reads as 0 in the third.
    const std::array<float, 8> expected[] = {
        {1.5f, 2, -3, 0, 0, 0, 0, 0},
        {1, 1, 1, 0, 0, 0, 0, 0},
        {1, 0, 3, 0, 0, 0, 0, 0},
    };
    for (size_t i = 0; i < 3; ++i)
        for (size_t k = 0; k < 8; ++k)
            EXPECT_FLOAT_EQ(g.vertices[i][k], expected[i][k]) << "vertex " << i + 1 << " value " << k;
    ASSERT_EQ(g.polygons.size(), 1u);
    EXPECT_EQ(g.polygons[0], (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(TextMgr, EachCallResetsTheAdvancesAndMakesItsPrototypesAgain)
{
    Proto("Ab");
    ExpectAdvances({{'A', 0.8f}, {'b', 0.55f}}, "first call");

    // Replace the prototype behind the manager's back: the second call makes it anew.
    _Quelm3DProtoBegin("065Text");
    // Begin and End with nothing between them leave an empty prototype under the same name. The
    // check for 0 vertices proves the replacement took hold, so the 3 found later can come only
    // from the second call.
    _Quelm3DProtoEnd(0);
    int vertices = -1;
    ASSERT_TRUE(HasPrototype("065Text", &vertices));
    ASSERT_EQ(vertices, 0);

    Proto("A");
    ASSERT_TRUE(HasPrototype("065Text", &vertices));
    EXPECT_EQ(vertices, 3);
    // 'b' is not in the second text, so its advance must be back at -1.0 rather than keep the 0.55
    // of the first call.
    ExpectAdvances({{'A', 0.8f}}, "second call");
}

TEST_F(TextMgr, ALongTextIsWalkedOnce)
{
    // 1 << 22 is 4,194,304 characters. Measuring the string anew at every character would take on
    // the order of 10^13 steps, which would show as a test that does not come to an end. The 'b'
    // at the very end gets its advance only if the walk reaches it.
    std::string s(size_t(1) << 22, 'A');
    s += 'b';
    Proto(s);
    ExpectAdvances({{'A', 0.8f}, {'b', 0.55f}}, "4 MiB of A, then b");
}

TEST_F(TextMgr, WithoutAResourceManagerTheFilesAreLookedForByTheirNamesAlone)
{
    // This session gets no SetupSession call. It is declared before the text manager that is given
    // its address, so it is destroyed after it.
    QuelmSessionMgr bare;
    QuelmTextMgr alone(&bare);
    char s[] = "A";
    alone.ProtoString(s);
    // The prototype exists although no advance was read: a file that is not found still gives a
    // prototype, as in the row for "Z".
    EXPECT_TRUE(HasPrototype("065Text"));
    EXPECT_FLOAT_EQ(alone.fGetAdvance('A'), -1.0f);
    // A null text has to be accepted, and the advances stay unknown.
    alone.ProtoString(nullptr);
    EXPECT_FLOAT_EQ(alone.fGetAdvance('A'), -1.0f);
}

}  // namespace
