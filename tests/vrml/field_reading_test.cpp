// Reading field values: single values, lists, enumerations, bit masks, images, marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field_text.h"
#include "vrml_test_support.h"
#include "vrml/QvError.h"
#include "vrml/QvFieldTable.h"

namespace {

// Asks the node's field table for the index of the name, then for the field at that index in this
// node. A name the table lacks gives null, which Check reports as a failure.
QvFieldBase* FieldByName(QvNode* node, const char* name)
{
    QvFieldTable* table = node->getFieldData();
    int index = table->findField(QvAtom(name));
    return index < 0 ? nullptr : table->getField(node, index);
}

// One row of a table test. The node text goes in without a header, since Check adds that, and the
// expected value is compared as text, so it must be written just as FieldText prints it.
struct Case {
    const char* node;    // the node text
    const char* field;   // the field to look at
    // True demands that the field has lost its default mark. With false, Check accepts the mark
    // either way, so such a row rests on the expected value alone.
    bool read;           // whether the value was read (a leaf keeps its default otherwise)
    const char* value;   // FieldText of the field afterwards
};

// Puts a sphere with radius 7 after the node under test. Both must come back, so a row with a bad
// value also proves that the reader skipped to the end of the damaged node and no further. Whether
// the file as a whole read well is not checked.
void Check(const Case& c)
{
    VrmlFile file(std::string(kHeader) + c.node + " Sphere { radius 7 }");
    // A failed ASSERT returns from this helper alone, so the caller's loop goes on with its next
    // row.
    ASSERT_EQ(file.count(), 2) << c.node;
    QvFieldBase* field = FieldByName(file.child(0), c.field);
    ASSERT_NE(field, nullptr) << c.node;
    EXPECT_EQ(FieldText(field), c.value) << c.node;
    // A value that could not be read leaves the default mark cleared.
    EXPECT_FALSE(field->isDefault() && c.read) << c.node;
    EXPECT_EQ(FieldText(FieldByName(file.child(1), "radius")), "7") << c.node;
}

}  // namespace

// Covers where a list may stop. Values need one comma between them, a comma before the closing
// bracket is allowed, and a single value may stand without brackets. Anything else ends the list
// at the last value that was both complete and reached by a proper comma.
TEST(VrmlFields, MultipleValueLists)
{
    // In [ 1 2 3 4 5 6 ] the missing comma stops the list after [1 2 3]. In [ 0, 1.5 ] the integer
    // reader takes 1 and then meets ".5", which leaves [0, 1]. When a field is given twice, the
    // second list replaces the first as soon as it has one good value: three points followed by [
    // 0 0 1, 5 ] end as [0 0 1], with none of the old points left behind it. Integers follow C
    // notation, so 0x3 is 3 and 010 is 8.
    const Case cases[] = {
        {"Coordinate3 { point [ 1 2 3, 4 5 6 ] }", "point", true, "[1 2 3, 4 5 6]"},
        {"Coordinate3 { point [ 1 2 3, 4 5 6, ] }", "point", true, "[1 2 3, 4 5 6]"},
        {"Coordinate3 { point [ 1 2 3,\n 4 5 6 ,\n ] }", "point", true, "[1 2 3, 4 5 6]"},
        {"Coordinate3 { point 7 8 9 }", "point", true, "[7 8 9]"},
        {"Coordinate3 { point [] }", "point", true, "[]"},
        {"Coordinate3 { point [ ] }", "point", true, "[]"},
        {"Coordinate3 { point [ 1 2 3 4 5 6 ] }", "point", false, "[1 2 3]"},
        // A failed list holds exactly the values read before the failure; one that fails
        // before its first value leaves the field as it was (its default).
        {"Coordinate3 { point [ 1 2 ] }", "point", false, "[0 0 0]"},
        {"Coordinate3 { point [ 1 2 3,, 4 5 6 ] }", "point", false, "[1 2 3]"},
        {"Coordinate3 { point [ 0 1 x ] }", "point", false, "[0 0 0]"},
        {"Coordinate3 { point [ 1 2 3, 4 5 x ] }", "point", false, "[1 2 3]"},
        {"Coordinate3 { point 1 2 x }", "point", false, "[0 0 0]"},
        {"Material { diffuseColor X 0 0 }", "diffuseColor", false, "[0.8 0.8 0.8]"},
        {"Material { diffuseColor [ 1 0 X ] }", "diffuseColor", false, "[0.8 0.8 0.8]"},
        {"Material { diffuseColor [ 1 0 0, 0 X ] }", "diffuseColor", false, "[1 0 0]"},
        {"Coordinate3 { point [ 1 2 3, 4 5 6 ] point [ x ] }", "point", false, "[1 2 3, 4 5 6]"},
        {"Coordinate3 { point [ 1 2 3, 4 5 6 ] point 7 8 x }", "point", false, "[1 2 3, 4 5 6]"},
        {"IndexedFaceSet { coordIndex [ 5, 6 ] coordIndex x }", "coordIndex", false, "[5, 6]"},
        {"Coordinate3 { point [ 1 2 3, 4 5 6, 7 8 9 ] point [ 0 0 1, 5 ] }", "point", false, "[0 0 1]"},
        {"IndexedFaceSet { coordIndex [ 0 1 x ] }", "coordIndex", false, "[0]"},
        {"IndexedFaceSet { coordIndex [ 5, 6, 7, 8, 9 ] coordIndex [ 0, x ] }", "coordIndex", false, "[0]"},
        {"IndexedFaceSet { coordIndex [ 5, 6, 7, 8, 9 ] coordIndex [ 0, 1 2 ] }", "coordIndex", false, "[0, 1]"},
        {"AsciiText { string [ \"a\", \"b\", \"c\" ] string [ \"x\" \"y\" ] }", "string", false, "[\"x\"]"},
        {"Material { diffuseColor [ 1 0 0, 0 1 0, 0 0 1 ] shininess [ .1, .2 ] }", "diffuseColor", true, "[1 0 0, 0 1 0, 0 0 1]"},
        {"Material { transparency [] }", "transparency", true, "[]"},
        {"IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0x3, 010, -1 ] }", "coordIndex", true, "[0, 1, 2, -1, 3, 8, -1]"},
        {"IndexedFaceSet { coordIndex 5 }", "coordIndex", true, "[5]"},
        {"IndexedFaceSet { coordIndex [ 0, 1.5 ] }", "coordIndex", false, "[0, 1]"},
        {"TextureCoordinate2 { point [ 0 0, 1 0, 1 1 ] }", "point", true, "[0 0, 1 0, 1 1]"},
        {"AsciiText { string [ \"one\", two , \"three four\" ] }", "string", true, "[\"one\", \"two\", \"three four\"]"},
        // A bare string ends only at a blank: the comma is part of it.
        {"AsciiText { string [ \"one\", two, \"three\" ] }", "string", false, "[\"one\", \"two,\"]"},
        {"AsciiText { string \"only\" }", "string", true, "[\"only\"]"},
        {"NavigationInfo { type [ \"fly\", \"walk\" ] }", "type", true, "[\"fly\", \"walk\"]"},
        {"LOD { range [ 1, 2, 3 ] }", "range", true, "[1, 2, 3]"},
    };
    for (const Case& c : cases)
        Check(c);
}

// Single values of the plain types, with the last one given winning when a field is repeated:
// width 1 width 4 ends as 4.
TEST(VrmlFields, SingleValues)
{
    // A boolean takes 0, 1, TRUE or FALSE; 2 and lower-case true fail and leave on at 1. A
    // rotation cut short is not undone as a whole: the axis just read stays and the angle shows 0.
    // The backslashes of the quoted note are dropped on reading, and FieldText puts none back, so
    // the expected text has bare quotes inside its outer pair.
    const Case cases[] = {
        {"Cube { width 3.5 }", "width", true, "3.5"},
        {"Cube { width -1e2 }", "width", true, "-100"},
        {"Cube { width 1 width 4 }", "width", true, "4"},
        {"PointSet { numPoints 0x10 }", "numPoints", true, "16"},
        {"PointLight { on 0 }", "on", true, "0"},
        {"PointLight { on FALSE }", "on", true, "0"},
        {"PointLight { on TRUE }", "on", true, "1"},
        {"PointLight { on 2 }", "on", false, "1"},
        {"PointLight { on true }", "on", false, "1"},
        {"PointLight { color 1 .5 0 }", "color", true, "1 0.5 0"},
        {"Rotation { rotation 1 0 0 3.14159 }", "rotation", true, "1 0 0 3.14159"},
        {"Rotation { rotation 1 0 0 }", "rotation", false, "1 0 0 0"},
        {"Transform { translation 1 2 3 center 4 5 6 }", "center", true, "4 5 6"},
        {"Texture2Transform { scaleFactor 2 3 }", "scaleFactor", true, "2 3"},
        {"MatrixTransform { matrix 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 }", "matrix", true,
         "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"},
        {"Info { string \"a \\\"quoted\\\" note\" }", "string", true, "\"a \"quoted\" note\""},
        {"WWWAnchor { name \"http://x/y.wrl\" description hello }", "description", true, "\"hello\""},
    };
    for (const Case& c : cases)
        Check(c);
}

// Enumerations and masks are written by name, and the name must match in case. A number is refused
// even when it equals a valid value: playmode 3 fails although LOOP reads as 3.
TEST(VrmlFields, EnumerationsAndBitMasks)
{
    // A mask is one bare name or names joined by bars in parentheses, and its value is their bits
    // combined: BOTTOM alone gives 2 on a cone, SIDES with it gives 3. Empty parentheses are valid
    // and give 0. An unknown name or a missing bar also ends at 0, so the bits of names read
    // before the failure do not remain.
    const Case cases[] = {
        {"MaterialBinding { value PER_VERTEX }", "value", true, "7"},
        {"MaterialBinding { value 1 }", "value", false, "0"},
        {"MaterialBinding { value per_vertex }", "value", false, "0"},
        {"ShapeHints { vertexOrdering COUNTERCLOCKWISE faceType CONVEX }", "faceType", true, "1"},
        {"Animator { playmode LOOP }", "playmode", true, "3"},
        {"Animator { playmode 3 }", "playmode", false, "0"},
        {"Cone { parts BOTTOM }", "parts", true, "2"},
        {"Cone { parts (SIDES | BOTTOM) }", "parts", true, "3"},
        {"Cone { parts ( SIDES|BOTTOM ) }", "parts", true, "3"},
        {"Cylinder { parts (TOP | BOTTOM) }", "parts", true, "6"},
        {"Cylinder { parts () }", "parts", true, "0"},
        {"Cylinder { parts (TOP | LID) }", "parts", false, "0"},
        {"Cylinder { parts (TOP BOTTOM) }", "parts", false, "0"},
        {"FontStyle { style (BOLD | ITALIC) family TYPEWRITER }", "style", true, "3"},
        {"AxisAlignment { alignment (ALIGNAXISZORIENTX | ALIGNAXISZORIENTY) }", "alignment", true, "3"},
        {"Spin { axes LOCAL }", "axes", true, "1"},
    };
    for (const Case& c : cases)
        Check(c);
}

// Each number after the three sizes is one pixel, split into as many bytes as there are
// components, the highest first.
TEST(VrmlFields, ImagesPackComponentsMostSignificantFirst)
{
    // With three components 16711680, which is 0xFF0000, gives 255 0 0. With one component just
    // the low byte is kept, so 300 gives 300 - 256 = 44. 0xFFFFFFFF gives 127 255 255 255 because
    // the number is held to the largest signed 32-bit value, 0x7FFFFFFF, before it is split. The
    // sizes -2 and -2 multiply to 4 and four pixels follow, so a check on the product alone would
    // let them through. 32767 x 32767 x 4 bytes is beyond a signed 32-bit count.
    const Case cases[] = {
        {"Texture2 { image 2 1 3 16711680 65280 }", "image", true, "2 1 3 255 0 0 0 255 0"},
        {"Texture2 { image 2 1 3 0xFF0000 0x00FF00 }", "image", true, "2 1 3 255 0 0 0 255 0"},
        {"Texture2 { image 1 2 1 0x7F 300 }", "image", true, "1 2 1 127 44"},
        {"Texture2 { image 1 1 4 0xFFFFFFFF }", "image", true, "1 1 4 127 255 255 255"},
        {"Texture2 { image 1 1 2 0xABCD }", "image", true, "1 1 2 171 205"},
        {"Texture2 { image 0 0 0 }", "image", true, "0 0 0"},
        {"Texture2 { image 0 5 3 }", "image", true, "0 5 3"},
        // A failed image is empty: its sizes never promise bytes it does not hold.
        {"Texture2 { image 1 1 5 1 }", "image", false, "0 0 0"},
        {"Texture2 { image 0 0 7 }", "image", false, "0 0 0"},
        {"Texture2 { image 1 1 0 1 }", "image", false, "0 0 0"},
        {"Texture2 { image 32767 32767 4 1 }", "image", false, "0 0 0"},
        {"Texture2 { image -2 -2 1 1 2 3 4 }", "image", false, "0 0 0"},
        {"Texture2 { image 2 2 1 1 2 3 }", "image", false, "0 0 0"},
        {"Texture2 { image 1 1 1 9 image 4 x }", "image", false, "0 0 0"},
        {"Texture2 { image 1 1 3 0xFF0000 image 2 1 3 7 x }", "image", false, "0 0 0"},
    };
    for (const Case& c : cases)
        Check(c);
}

// A tilde marks the field it follows as ignored, with or without a value before it. Width has the
// mark alone and keeps its default of 2, height has a value and the mark, and depth has a value
// alone, which shows that the mark does not carry over to the next field.
TEST(VrmlFields, IgnoreMarks)
{
    VrmlFile file(std::string(kHeader) + "Cube { width ~ height 3 ~ depth 4 }");
    ASSERT_EQ(file.count(), 1);
    QvNode* cube = file.child(0);
    QvFieldBase* width = FieldByName(cube, "width");
    QvFieldBase* height = FieldByName(cube, "height");
    QvFieldBase* depth = FieldByName(cube, "depth");
    EXPECT_EQ(FieldText(width), "2");
    EXPECT_TRUE(width->isDefault());
    EXPECT_TRUE(width->isIgnored());
    EXPECT_EQ(FieldText(height), "3");
    EXPECT_FALSE(height->isDefault());
    EXPECT_TRUE(height->isIgnored());
    EXPECT_EQ(FieldText(depth), "4");
    EXPECT_FALSE(depth->isDefault());
    EXPECT_FALSE(depth->isIgnored());
}

// Creates a field from each type name and asks FieldTypeName for the name of its class, so a
// factory entry that builds the wrong class is caught. The caller owns the field it gets and
// deletes it.
TEST(VrmlFields, FieldFactory)
{
    for (const char* type : {"SFBitMask", "SFBool", "SFColor", "SFEnum", "SFFloat", "SFImage", "SFLong", "SFMatrix",
                             "SFRotation", "SFString", "SFVec2f", "SFVec3f", "MFColor", "MFFloat", "MFLong",
                             "MFString", "MFVec2f", "MFVec3f"}) {
        QvFieldBase* field = QvFieldBase::createInstanceFromName(type);
        ASSERT_NE(field, nullptr) << type;
        EXPECT_STREQ(FieldTypeName(field), type);
        delete field;
    }
    // Names outside VRML 1.0, such as SFInt32 and MFNode, and names in the wrong case give null.
    for (const char* type : {"SFInt32", "sffloat", "MFNode", ""})
        EXPECT_EQ(QvFieldBase::createInstanceFromName(type), nullptr) << type;
}

TEST(VrmlFields, LongListsGrowGeometrically)
{
    // Value i is written as i.25, 0 and -1.5e0, so plain digits, fractions and exponents are
    // mixed, and the last value leaves a comma before the bracket.
    std::string text = std::string(kHeader) + "Coordinate3 { point [";
    const int count = 100000;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + ".25 0 -1.5e0,";
    text += "] }";
    VrmlFile file(text);
    ASSERT_TRUE(file.ok());
    auto* point = dynamic_cast<QvMFVec3f*>(FieldByName(file.child(0), "point"));
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(point->num, count);
    // Room for twice the values or more would mean that the array grew too far ahead of its
    // contents.
    EXPECT_LT(point->maxNum, 2 * count);
    // Mistakes are added up and checked once, since a check per value could print 100000 failures.
    // The values lie flat, three floats to a point, so point i starts at 3 * i. Both numbers fit a
    // float exactly, which makes the plain comparison valid.
    int wrong = 0;
    for (int i = 0; i < count; ++i)
        wrong += point->values[3 * i] != static_cast<float>(i) + 0.25f || point->values[3 * i + 2] != -1.5f;
    EXPECT_EQ(wrong, 0);
}

// A list read whole, cut short by a bad value, or read again holds no room past its values,
// and its values are where the field says they are.
TEST(VrmlFields, ListsKeepNoRoomPastTheirValuesOnceRead)
{
    struct ListCase {
        const char* text;
        int values;
        float last;
    };
    // 17, 5 and the 9 strings below each lie one past a power of two, where an array grown by
    // doubling would have the most room to spare. The third row first reads 20 points, so it also
    // shows that a shorter second list gives up the room of the longer one.
    const ListCase cases[] = {
        {"Coordinate3 { point [ 0 0 0, 1 1 1, 2 2 2, 3 3 3, 4 4 4, 5 5 5, 6 6 6, 7 7 7, 8 8 8, 9 9 9, "
         "10 0 0, 11 0 0, 12 0 0, 13 0 0, 14 0 0, 15 0 0, 16 0 0 ] }",
         17, 16},
        {"Coordinate3 { point [ 0 0 0, 1 1 1, 2 2 2, 3 3 3, 4 4 4, 5 5 5, 6 6 6, 7 7 7, 8 8 8, 9 9 9, "
         "10 0 0, 11 0 0, 12 0 0, 13 0 0, 14 0 0, 15 0 0, 16 0 0, x ] }",
         17, 16},
        {"Coordinate3 { point [ 0 0 0, 1 1 1, 2 2 2, 3 3 3, 4 4 4, 5 5 5, 6 6 6, 7 7 7, 8 8 8, 9 9 9, "
         "10 0 0, 11 0 0, 12 0 0, 13 0 0, 14 0 0, 15 0 0, 16 0 0, 17 0 0, 18 0 0, 19 0 0 ] "
         "point [ 0 0 0, 1 0 0, 2 0 0, 3 0 0, 4 0 0 ] }",
         5, 4},
    };
    for (const ListCase& c : cases) {
        VrmlFile file(std::string(kHeader) + c.text);
        ASSERT_GE(file.count(), 1) << c.text;
        auto* point = dynamic_cast<QvMFVec3f*>(FieldByName(file.child(0), "point"));
        ASSERT_NE(point, nullptr) << c.text;
        ASSERT_EQ(point->num, c.values) << c.text;
        EXPECT_EQ(point->maxNum, c.values) << c.text;
        // Reads the x of the last point, for 17 points at index 48, through the field's own
        // pointer.
        EXPECT_EQ(point->values[3 * (c.values - 1)], c.last) << c.text;
        EXPECT_EQ(point->values[0], 0.0f) << c.text;
    }
    // Strings as well.
    VrmlFile strings(std::string(kHeader) +
                     "AsciiText { string [ \"a\", \"b\", \"c\", \"d\", \"e\", \"f\", \"g\", \"h\", \"i\" ] }");
    ASSERT_GE(strings.count(), 1);
    auto* text = dynamic_cast<QvMFString*>(FieldByName(strings.child(0), "string"));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->num, 9);
    EXPECT_EQ(text->maxNum, 9);
    EXPECT_STREQ(text->values[8].getString(), "i");
}

// However values are spaced, broken over lines, commented or written, a list holds the same
// numbers; and a bad value after many plain lines is reported on its own line.
TEST(VrmlFields, ListsReadTheSameWhateverTheirSpacing)
{
    // A comment or line break may stand wherever a blank may. 1e400 is too large for a float and
    // becomes the largest one, printed as 3.40282e+38, instead of infinity or a failure. 0x
    // without digits is no number and ends the list, and a last colour with two parts out of three
    // is dropped whole.
    const Case cases[] = {
        {"Coordinate3 { point [ 1 2 3, 4 5 6, 7 8 9 ] }", "point", true, "[1 2 3, 4 5 6, 7 8 9]"},
        {"Coordinate3 { point [\n        1 2 3,\n        4 5 6,\n        7 8 9\n      ] }", "point", true,
         "[1 2 3, 4 5 6, 7 8 9]"},
        {"Coordinate3 { point [\n1\n2\n3\n,\n4 5 6,7 8 9,\n] }", "point", true, "[1 2 3, 4 5 6, 7 8 9]"},
        {"Coordinate3 { point [ 1\t2 3,\t4 5 6 ,\r\n 7 8 9 ] }", "point", true, "[1 2 3, 4 5 6, 7 8 9]"},
        {"Coordinate3 { point [ 1 2 3, # one\n 4 5 6, #two\n7 8 9 # three\n ] }", "point", true,
         "[1 2 3, 4 5 6, 7 8 9]"},
        {"Coordinate3 { point [ 1 2 3, 4 5 6, 7 8 9, ] }", "point", true, "[1 2 3, 4 5 6, 7 8 9]"},
        {"Coordinate3 { point [ 1 2 3 , 4 5 6 ,\n ] }", "point", true, "[1 2 3, 4 5 6]"},
        {"Coordinate3 { point [ 1.0 2e0 .3e1, -4 +5 6., 7.000 8 9 ] }", "point", true, "[1 2 3, -4 5 6, 7 8 9]"},
        {"Coordinate3 { point [ 1 2 3, 4 5 6, 1e400 8 9 ] }", "point", true, "[1 2 3, 4 5 6, 3.40282e+38 8 9]"},
        {"IndexedFaceSet { coordIndex [ 0, 1, 2, -1, 0, -0, +0, 00, 0x0, 0x10, 010, 7 ] }", "coordIndex", true,
         "[0, 1, 2, -1, 0, 0, 0, 0, 0, 16, 8, 7]"},
        {"IndexedFaceSet { coordIndex [ 0,1,2,-1,\n 3 , 4 ,5, -1, ] }", "coordIndex", true,
         "[0, 1, 2, -1, 3, 4, 5, -1]"},
        {"IndexedFaceSet { coordIndex [ 1, 2, 3, 0x ] }", "coordIndex", false, "[1, 2, 3]"},
        {"IndexedFaceSet { coordIndex [ 1, 2, 3, 4 5 ] }", "coordIndex", false, "[1, 2, 3, 4]"},
        {"IndexedFaceSet { coordIndex [ 1, 2, 3, 4,, 5 ] }", "coordIndex", false, "[1, 2, 3, 4]"},
        {"Material { diffuseColor [ 1 0 0, 0 1 0, 0 0 1, 1 1 ] }", "diffuseColor", false, "[1 0 0, 0 1 0, 0 0 1]"},
    };
    for (const Case& c : cases)
        Check(c);

    struct Message {
        int line;
        std::string text;
    };
    // Collects what the reader reports. The vector is declared outside the block so that it
    // outlives the file being read.
    std::vector<Message> messages;
    // The lambda captures nothing, so it can serve as a plain function, and the vector reaches it
    // through the context pointer. The text is copied into a string of its own.
    QvSetMessageSink(
        [](const char*, int line, const char* text, void* context) {
            static_cast<std::vector<Message>*>(context)->push_back({line, text});
        },
        &messages);
    {
        std::string text = std::string(kHeader) + "Coordinate3 { point [\n";
        for (int i = 0; i < 5000; ++i)
            text += "        " + std::to_string(i) + " 0.5 -1,\n";
        text += "        1 2 x\n] }\n";
        VrmlFile file(text);
        auto* point = dynamic_cast<QvMFVec3f*>(FieldByName(file.child(0), "point"));
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(point->num, 5000);
        EXPECT_EQ(point->values[3 * 4999], 4999.0f);
    }
    // The sink must go before the vector does, or a message from a later test would be written to
    // a dead object.
    QvSetMessageSink(nullptr, nullptr);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().line, 5003) << messages.front().text;
    EXPECT_NE(messages.front().text.find("value 5001"), std::string::npos) << messages.front().text;
}
