// Every node class: its fields in registration order with their types and defaults,
// and its enumerations, against one table.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "field_text.h"
#include "vrml_test_support.h"
#include "vrml/QvFieldTable.h"
#include "vrml/QvGravity.h"
#include "vrml/QvPointSound.h"
#include "vrml/QvRotor.h"
#include "vrml/QvBlinker.h"

namespace {

// Makes nodes by type name and compares what their classes register with the tables below: field
// names, types and defaults, then enumeration names and values. The expectations are plain text
// and numbers, so a field is turned into text before it is compared. kTypeNames drives the factory
// and field tests and kEnums the enumeration test, while the later tests look at parsing, at
// members outside the field table and at how long a class's table lives. NodeHolder owns each node
// made by name, and FieldByName finds a field through the table of the node's class.
struct FieldRow {
    // Name given to the factory. Rows are collected by it, so the rows of one type need not be
    // adjacent, but their order among themselves must be the registration order.
    const char* type;
    const char* field;
    // Compared as text with what FieldTypeName says of the field. Bit masks have a type name of
    // their own here, although they can also be reached as QvSFEnum.
    const char* fieldType;
    // Must match the output of FieldText character for character: brackets around multiple values,
    // quotes around strings, and enumerations and masks as numbers. Cone parts is therefore 3, not
    // ALL.
    const char* value;
};

// Type name, field, field type, default as FieldText writes it.
const FieldRow kFields[] = {
    {"AsciiText", "string", "MFString", "[\"\"]"},
    {"AsciiText", "spacing", "SFFloat", "1"},
    {"AsciiText", "justification", "SFEnum", "0"},
    {"AsciiText", "width", "MFFloat", "[0]"},
    {"Cone", "parts", "SFBitMask", "3"},
    {"Cone", "bottomRadius", "SFFloat", "1"},
    {"Cone", "height", "SFFloat", "2"},
    {"Coordinate3", "point", "MFVec3f", "[0 0 0]"},
    {"Cube", "width", "SFFloat", "2"},
    {"Cube", "height", "SFFloat", "2"},
    {"Cube", "depth", "SFFloat", "2"},
    {"Cylinder", "parts", "SFBitMask", "7"},
    {"Cylinder", "radius", "SFFloat", "1"},
    {"Cylinder", "height", "SFFloat", "2"},
    {"DirectionalLight", "on", "SFBool", "1"},
    {"DirectionalLight", "intensity", "SFFloat", "1"},
    {"DirectionalLight", "color", "SFColor", "1 1 1"},
    {"DirectionalLight", "direction", "SFVec3f", "0 0 -1"},
    {"FontStyle", "size", "SFFloat", "10"},
    {"FontStyle", "family", "SFEnum", "0"},
    {"FontStyle", "style", "SFBitMask", "0"},
    {"IndexedFaceSet", "coordIndex", "MFLong", "[0]"},
    {"IndexedFaceSet", "materialIndex", "MFLong", "[-1]"},
    {"IndexedFaceSet", "normalIndex", "MFLong", "[-1]"},
    {"IndexedFaceSet", "textureCoordIndex", "MFLong", "[-1]"},
    {"IndexedLineSet", "coordIndex", "MFLong", "[0]"},
    {"IndexedLineSet", "materialIndex", "MFLong", "[-1]"},
    {"IndexedLineSet", "normalIndex", "MFLong", "[-1]"},
    {"IndexedLineSet", "textureCoordIndex", "MFLong", "[-1]"},
    {"Info", "string", "SFString", "\"<Undefined info>\""},
    {"Material", "ambientColor", "MFColor", "[0.2 0.2 0.2]"},
    {"Material", "diffuseColor", "MFColor", "[0.8 0.8 0.8]"},
    {"Material", "specularColor", "MFColor", "[0 0 0]"},
    {"Material", "emissiveColor", "MFColor", "[0 0 0]"},
    {"Material", "shininess", "MFFloat", "[0.2]"},
    {"Material", "transparency", "MFFloat", "[0]"},
    {"MaterialBinding", "value", "SFEnum", "0"},
    {"MatrixTransform", "matrix", "SFMatrix", "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"},
    {"Normal", "vector", "MFVec3f", "[0 0 1]"},
    {"NormalBinding", "value", "SFEnum", "0"},
    {"OrthographicCamera", "position", "SFVec3f", "0 0 1"},
    {"OrthographicCamera", "orientation", "SFRotation", "0 0 1 0"},
    {"OrthographicCamera", "focalDistance", "SFFloat", "5"},
    {"OrthographicCamera", "height", "SFFloat", "2"},
    {"OrthographicCamera", "nearDistance", "SFFloat", "1"},
    {"OrthographicCamera", "farDistance", "SFFloat", "10"},
    {"PerspectiveCamera", "position", "SFVec3f", "0 0 1"},
    {"PerspectiveCamera", "orientation", "SFRotation", "0 0 1 0"},
    {"PerspectiveCamera", "focalDistance", "SFFloat", "5"},
    {"PerspectiveCamera", "heightAngle", "SFFloat", "0.785398"},
    {"PerspectiveCamera", "nearDistance", "SFFloat", "1"},
    {"PerspectiveCamera", "farDistance", "SFFloat", "10"},
    {"PointLight", "on", "SFBool", "1"},
    {"PointLight", "intensity", "SFFloat", "1"},
    {"PointLight", "color", "SFColor", "1 1 1"},
    {"PointLight", "location", "SFVec3f", "0 0 1"},
    {"PointSet", "startIndex", "SFLong", "0"},
    {"PointSet", "numPoints", "SFLong", "-1"},
    {"Rotation", "rotation", "SFRotation", "0 0 1 0"},
    {"Scale", "scaleFactor", "SFVec3f", "1 1 1"},
    {"ShapeHints", "vertexOrdering", "SFEnum", "0"},
    {"ShapeHints", "shapeType", "SFEnum", "0"},
    {"ShapeHints", "faceType", "SFEnum", "0"},
    {"ShapeHints", "creaseAngle", "SFFloat", "0.5"},
    {"Sphere", "radius", "SFFloat", "1"},
    {"SpotLight", "on", "SFBool", "1"},
    {"SpotLight", "intensity", "SFFloat", "1"},
    {"SpotLight", "color", "SFColor", "1 1 1"},
    {"SpotLight", "location", "SFVec3f", "0 0 1"},
    {"SpotLight", "direction", "SFVec3f", "0 0 -1"},
    {"SpotLight", "dropOffRate", "SFFloat", "0"},
    {"SpotLight", "cutOffAngle", "SFFloat", "0.785398"},
    {"Texture2", "filename", "SFString", "\"\""},
    {"Texture2", "image", "SFImage", "0 0 0"},
    {"Texture2", "wrapS", "SFEnum", "0"},
    {"Texture2", "wrapT", "SFEnum", "0"},
    {"Texture2Transform", "translation", "SFVec2f", "0 0"},
    {"Texture2Transform", "rotation", "SFFloat", "0"},
    {"Texture2Transform", "scaleFactor", "SFVec2f", "1 1"},
    {"Texture2Transform", "center", "SFVec2f", "0 0"},
    {"TextureCoordinate2", "point", "MFVec2f", "[0 0]"},
    {"Transform", "translation", "SFVec3f", "0 0 0"},
    {"Transform", "rotation", "SFRotation", "0 0 1 0"},
    {"Transform", "scaleFactor", "SFVec3f", "1 1 1"},
    {"Transform", "scaleOrientation", "SFRotation", "0 0 1 0"},
    {"Transform", "center", "SFVec3f", "0 0 0"},
    {"Translation", "translation", "SFVec3f", "0 0 0"},
    {"LOD", "range", "MFFloat", "[0]"},
    {"LOD", "center", "SFVec3f", "0 0 0"},
    {"Separator", "renderCulling", "SFEnum", "2"},
    {"Separator", "renderCaching", "SFEnum", "2"},
    {"Switch", "whichChild", "SFLong", "-1"},
    {"WWWAnchor", "name", "SFString", "\"\""},
    {"WWWAnchor", "description", "SFString", "\"\""},
    {"WWWAnchor", "map", "SFEnum", "0"},
    {"WWWAnchor", "target", "SFString", "\"\""},
    {"WWWAnchor", "renderCulling", "SFEnum", "2"},
    {"WWWAnchor", "renderCaching", "SFEnum", "2"},
    {"WWWInline", "name", "SFString", "\"\""},
    {"WWWInline", "bboxSize", "SFVec3f", "0 0 0"},
    {"WWWInline", "bboxCenter", "SFVec3f", "0 0 0"},
    {"Animator", "filename", "SFString", "\"\""},
    {"Animator", "objectname", "SFString", "\"\""},
    {"Animator", "playmode", "SFEnum", "0"},
    {"Animator", "defaultanimation", "SFBool", "0"},
    {"Animator", "startframe", "SFLong", "0"},
    {"Animator", "endframe", "SFLong", "0"},
    {"AnnotationText", "string", "MFString", "[\"\"]"},
    {"AnnotationText", "spacing", "SFFloat", "1"},
    {"AnnotationText", "justification", "SFEnum", "0"},
    {"AnnotationText", "width", "MFFloat", "[0]"},
    {"AxisAlignment", "alignment", "SFBitMask", "0"},
    {"Background", "groundColors", "MFColor", "[-1 -1 -1]"},
    {"Background", "skyColors", "MFColor", "[0.2 0.2 0.2]"},
    {"Background", "scenery", "SFString", "\"\""},
    {"BaseColor", "rgb", "MFColor", "[0.2 0.2 0.2]"},
    {"CollisionDetection", "collision", "SFBool", "0"},
    {"DirectedSound", "name", "MFString", "[\"\"]"},
    {"DirectedSound", "description", "SFString", "\"\""},
    {"DirectedSound", "intensity", "SFFloat", "1"},
    {"DirectedSound", "location", "SFVec3f", "0 0 0"},
    {"DirectedSound", "direction", "SFVec3f", "0 0 1"},
    {"DirectedSound", "minFrontRange", "SFFloat", "1"},
    {"DirectedSound", "maxFrontRange", "SFFloat", "0"},
    {"DirectedSound", "minBackRange", "SFFloat", "1"},
    {"DirectedSound", "maxBackRange", "SFFloat", "0"},
    {"DirectedSound", "loop", "SFBool", "1"},
    {"DirectedSound", "start", "SFFloat", "0"},
    {"DirectedSound", "pause", "SFFloat", "0"},
    {"ElevationGrid", "verticesPerRow", "SFLong", "0"},
    {"ElevationGrid", "verticesPerColumn", "SFLong", "0"},
    {"ElevationGrid", "gridStep", "SFVec2f", "0 0"},
    {"ElevationGrid", "height", "MFFloat", "[0]"},
    {"Environment", "ambientIntensity", "SFFloat", "0.2"},
    {"Environment", "ambientColor", "SFColor", "1 1 1"},
    {"Environment", "attenuation", "SFVec3f", "1 1 1"},
    {"Environment", "fogType", "SFEnum", "0"},
    {"Environment", "fogColor", "SFColor", "1 1 1"},
    {"Environment", "fogVisibility", "SFFloat", "0"},
    {"EnvironmentMap", "envmap", "SFBool", "0"},
    {"Gravity", "type", "SFEnum", "0"},
    {"Gravity", "value", "SFFloat", "9.8"},
    {"HiddenSurfaceRemoval", "hiddensurfaceremoval", "SFBool", "0"},
    {"IndexedTriangleStripSet", "coordIndex", "MFLong", "[0]"},
    {"IndexedTriangleStripSet", "materialIndex", "MFLong", "[-1]"},
    {"IndexedTriangleStripSet", "normalIndex", "MFLong", "[-1]"},
    {"IndexedTriangleStripSet", "textureCoordIndex", "MFLong", "[-1]"},
    {"MotionBlur", "on", "SFBool", "1"},
    {"NavigationInfo", "headlight", "SFBool", "1"},
    {"NavigationInfo", "type", "MFString", "[\"walk\"]"},
    {"NavigationInfo", "speed", "SFFloat", "1"},
    {"NavigationInfo", "collisionRadius", "SFFloat", "0"},
    {"PointSound", "name", "MFString", "[\"\"]"},
    {"PointSound", "description", "SFString", "\"\""},
    {"PointSound", "intensity", "SFFloat", "1"},
    {"PointSound", "location", "SFVec3f", "0 0 0"},
    {"PointSound", "minRange", "SFFloat", "1"},
    {"PointSound", "maxRange", "SFFloat", "0"},
    {"PointSound", "loop", "SFBool", "1"},
    {"PointSound", "start", "SFFloat", "0"},
    {"PointSound", "pause", "SFFloat", "0"},
    {"Rotor", "speed", "SFFloat", "30"},
    {"Rotor", "on", "SFBool", "1"},
    {"Spin", "objectname", "SFString", "\"\""},
    {"Spin", "axes", "SFBitMask", "0"},
    {"Spin", "xangle", "SFFloat", "0"},
    {"Spin", "yangle", "SFFloat", "0"},
    {"Spin", "zangle", "SFFloat", "0"},
    {"Sprite", "texture", "SFString", "\"\""},
    {"WorldInfo", "title", "SFString", "\"\""},
    {"WorldInfo", "info", "MFString", "[\"\"]"},
    {"Blinker", "speed", "SFFloat", "30"},
    {"Blinker", "on", "SFBool", "1"},
    {"HUD", "position", "SFVec3f", "0 0 0"},
    {"HUD", "size", "SFVec3f", "0 0 0"},
};

// Describes the enumeration behind one field. Two fields using the same enumeration get a row
// each, as wrapS and wrapT of Texture2 do with Wrap.
struct EnumRow {
    const char* type;
    const char* field;
    // Name under which the class registers the enumeration, which is separate from the field's
    // name and is looked up by itself through getEnumData.
    const char* enumType;
    // Pairs in registration order, which need not be the order of the values: renderCulling lists
    // ON 1, OFF 0, AUTO 2.
    std::vector<std::pair<const char*, int>> values;
};

// Each SFEnum and SFBitMask row of kFields has its partner here. A new field of those types needs
// a row in both tables, since no test notices one that is missing from this table. Values may have
// gaps, as in the material and normal bindings, which go from 0 to 2. In the masks of Cone and
// Cylinder, ALL is the OR of the parts, for example 1 | 2 | 4 = 7.
const EnumRow kEnums[] = {
    {"AsciiText", "justification", "Justification", {{"LEFT", 0}, {"CENTER", 1}, {"RIGHT", 2}}},
    {"Cone", "parts", "Part", {{"SIDES", 1}, {"BOTTOM", 2}, {"ALL", 3}}},
    {"Cylinder", "parts", "Part", {{"SIDES", 1}, {"TOP", 2}, {"BOTTOM", 4}, {"ALL", 7}}},
    {"FontStyle", "family", "Family", {{"SERIF", 0}, {"SANS", 1}, {"TYPEWRITER", 2}}},
    {"FontStyle", "style", "Style", {{"NONE", 0}, {"BOLD", 1}, {"ITALIC", 2}}},
    {"MaterialBinding", "value", "Binding", {{"DEFAULT", 0}, {"OVERALL", 2}, {"PER_PART", 3}, {"PER_PART_INDEXED", 4}, {"PER_FACE", 5}, {"PER_FACE_INDEXED", 6}, {"PER_VERTEX", 7}, {"PER_VERTEX_INDEXED", 8}}},
    {"NormalBinding", "value", "Binding", {{"DEFAULT", 0}, {"OVERALL", 2}, {"PER_PART", 3}, {"PER_PART_INDEXED", 4}, {"PER_FACE", 5}, {"PER_FACE_INDEXED", 6}, {"PER_VERTEX", 7}, {"PER_VERTEX_INDEXED", 8}}},
    {"ShapeHints", "vertexOrdering", "VertexOrdering", {{"UNKNOWN_ORDERING", 0}, {"CLOCKWISE", 1}, {"COUNTERCLOCKWISE", 2}}},
    {"ShapeHints", "shapeType", "ShapeType", {{"UNKNOWN_SHAPE_TYPE", 0}, {"SOLID", 1}}},
    {"ShapeHints", "faceType", "FaceType", {{"UNKNOWN_FACE_TYPE", 0}, {"CONVEX", 1}}},
    {"Texture2", "wrapS", "Wrap", {{"REPEAT", 0}, {"CLAMP", 1}}},
    {"Texture2", "wrapT", "Wrap", {{"REPEAT", 0}, {"CLAMP", 1}}},
    {"Separator", "renderCulling", "CullEnabled", {{"ON", 1}, {"OFF", 0}, {"AUTO", 2}}},
    {"Separator", "renderCaching", "CacheEnabled", {{"ON", 1}, {"OFF", 0}, {"AUTO", 2}}},
    {"WWWAnchor", "map", "Map", {{"NONE", 0}, {"POINT", 1}}},
    {"WWWAnchor", "renderCulling", "CullEnabled", {{"ON", 1}, {"OFF", 0}, {"AUTO", 2}}},
    {"WWWAnchor", "renderCaching", "CacheEnabled", {{"ON", 1}, {"OFF", 0}, {"AUTO", 2}}},
    {"Animator", "playmode", "Playmode", {{"NONE", 0}, {"ONCE", 1}, {"ONCEREVERSE", 2}, {"LOOP", 3}, {"LOOPREVERSE", 4}}},
    {"AnnotationText", "justification", "Justification", {{"LEFT", 0}, {"CENTER", 1}, {"RIGHT", 2}}},
    {"AxisAlignment", "alignment", "Alignment", {{"NOAXISALIGNMENT", 0}, {"ALIGNAXISZORIENTX", 1}, {"ALIGNAXISZORIENTY", 2}, {"ALIGNAXISXYZ", 3}}},
    {"Environment", "fogType", "FogType", {{"NONE", 0}, {"HAZE", 1}, {"FOG", 2}, {"SMOKE", 3}}},
    {"Gravity", "type", "Binding", {{"DEFAULT", 0}, {"NONE", 1}, {"PLANE", 2}, {"POINT", 3}}},
    {"Spin", "axes", "Axes", {{"GLOBAL", 0}, {"LOCAL", 1}, {"CENTER", 2}}},
};

// Rows of kFields are compared only for types named here, so a type left out, or spelled
// differently in the two tables, has its rows passed over in silence. Group and TransformSeparator
// have no rows on purpose: they must register no fields at all.
const char* const kTypeNames[] = {
    "AsciiText", "AnnotationText", "Cone", "Coordinate3", "Cube", "Cylinder", "DirectionalLight", "FontStyle",
    "Group", "IndexedFaceSet", "IndexedTriangleStripSet", "IndexedLineSet", "Info", "LOD", "BaseColor",
    "AxisAlignment", "Material", "MaterialBinding", "MatrixTransform", "Normal", "NormalBinding",
    "OrthographicCamera", "PerspectiveCamera", "PointLight", "PointSet", "Rotation", "Scale", "Separator",
    "ShapeHints", "Sphere", "SpotLight", "Sprite", "Switch", "Texture2", "Texture2Transform",
    "TextureCoordinate2", "Transform", "TransformSeparator", "Translation", "WWWAnchor", "WWWInline", "HUD",
    "CollisionDetection", "CollideStyle", "Gravity", "Blinker", "Rotor", "EnvironmentMap",
    "HiddenSurfaceRemoval", "NavigationInfo", "WorldInfo", "Environment", "MotionBlur", "Background",
    "PointSound", "DirectedSound", "ElevationGrid", "Spin", "Animator",
};

// Types whose nodes must be QvGroup objects, directly or by derivation. The factory test also
// checks the reverse, so a type that starts or stops deriving from QvGroup has to be entered or
// removed here.
const char* const kGroupTypes[] = {"Group", "LOD", "Separator", "Switch", "TransformSeparator", "WWWAnchor",
                                   "WWWInline", "HUD", "Blinker"};

// Owns one node made by name for the length of a scope. The node is null when the factory does not
// know the name, so tests that use it further rely on a known type. It is deleted directly, as the
// holder takes no reference to it.
struct NodeHolder {
    explicit NodeHolder(const char* type) : node(QvNode::createInstanceFromName(type)) {}
    ~NodeHolder()
    {
        // The node goes first, so its destructor, and the clean-up of its class when it is the
        // last instance, run while the atom table still exists.
        delete node;
        // This empties the table for the whole program, not just for this node. When two holders
        // are alive, the end of the inner one already frees the atoms.
        QvAtomEntry::freeAll();
    }
    QvNode* node;
};

// Finds a field in two steps: the class's table turns the name into an index, then the index and
// the node give that node's own field. The result is null when the class has no such field, and a
// dynamic_cast of it stays null, so callers either check the result or use names known to be
// registered.
QvFieldBase* FieldByName(QvNode* node, const char* name)
{
    QvFieldTable* table = node->getFieldData();
    // Interning the name anew yields an atom equal to the registered one, so no atom has to be
    // kept between calls.
    int index = table->findField(QvAtom(name));
    return index < 0 ? nullptr : table->getField(node, index);
}

}  // namespace

TEST(VrmlNodeClasses, FactoryMakesEveryTypeNameAndNothingElse)
{
    // Pins the number of types, so adding one means changing this figure along with the table.
    EXPECT_EQ(std::size(kTypeNames), 59u);
    for (const char* type : kTypeNames) {
        // The holder ends with each pass, so each type is made after the atoms of the previous one
        // were freed, and no type can lean on names left by another.
        NodeHolder made(type);
        ASSERT_NE(made.node, nullptr) << type;
        EXPECT_EQ(made.node->isBuiltIn(), 1) << type;
        // The expected answer comes from a search of kGroupTypes. Turning one side into
        // std::string makes the comparison one of text rather than of pointers.
        bool group = false;
        for (const char* g : kGroupTypes)
            group = group || std::string(g) == type;
        EXPECT_EQ(dynamic_cast<QvGroup*>(made.node) != nullptr, group) << type;
    }
    // Names must match exactly: a different case, an extra character, a trailing space or an empty
    // name gives null. Nothing is made, so there is nothing to delete.
    for (const char* type : {"cube", "Cube2", "", "VRML", "Shape", "Separator "})
        EXPECT_EQ(QvNode::createInstanceFromName(type), nullptr) << type;
    NodeHolder a("CollisionDetection");
    NodeHolder b("CollideStyle");
    // Two names lead to one class. Dereferencing the pointers makes typeid report the class of the
    // object rather than QvNode.
    EXPECT_EQ(typeid(*a.node), typeid(*b.node));
}

TEST(VrmlNodeClasses, FieldsAndDefaults)
{
    // Holds pointers into kFields, which outlives the map. Appending in table order keeps each
    // type's rows in their expected registration order.
    std::map<std::string, std::vector<const FieldRow*>> byType;
    for (const FieldRow& row : kFields)
        byType[row.type].push_back(&row);
    for (const char* type : kTypeNames) {
        NodeHolder made(type);
        QvFieldTable* table = made.node->getFieldData();
        // CollideStyle makes the same class as CollisionDetection and has no rows of its own, so
        // it borrows those of the other name. Without this it would be expected to have no fields.
        const std::string key = std::string(type) == "CollideStyle" ? "CollisionDetection" : type;
        // The index operator adds an empty list for a type without rows, which turns into the
        // demand for zero fields.
        const auto& rows = byType[key];
        // Stops the test on a mismatch, because the loop below uses the row index as the field
        // index and would otherwise ask the table for fields it does not have.
        ASSERT_EQ(table->getNumFields(), static_cast<int>(rows.size())) << type;
        for (size_t i = 0; i < rows.size(); ++i) {
            const FieldRow& row = *rows[i];
            // Comparing by position rather than looking the name up is what makes the order part
            // of the test.
            EXPECT_STREQ(table->getFieldName(static_cast<int>(i)).getString(), row.field) << type;
            QvFieldBase* field = table->getField(made.node, static_cast<int>(i));
            EXPECT_STREQ(FieldTypeName(field), row.fieldType) << type << "." << row.field;
            EXPECT_EQ(FieldText(field), row.value) << type << "." << row.field;
            // Nothing was read into the node, so its fields must still count as default, and the
            // flag has to agree with the value compared above.
            EXPECT_TRUE(field->isDefault()) << type << "." << row.field;
            EXPECT_FALSE(field->isIgnored()) << type << "." << row.field;
            // Each field must point back to the node that holds it, and this has to be so from
            // construction, without the parser taking part.
            EXPECT_EQ(field->getContainer(), made.node) << type << "." << row.field;
        }
    }
}

TEST(VrmlNodeClasses, Enumerations)
{
    for (const EnumRow& row : kEnums) {
        NodeHolder made(row.type);
        // This cast also has to succeed for the bit masks, such as Cone parts, so one loop serves
        // both kinds. A null result means a wrong field name or a field without an enumeration.
        auto* field = dynamic_cast<QvSFEnum*>(FieldByName(made.node, row.field));
        ASSERT_NE(field, nullptr) << row.type << "." << row.field;
        // Equal sizes are needed before the loop, which indexes the field's two arrays by row
        // position.
        ASSERT_EQ(field->numEnums, static_cast<int>(row.values.size())) << row.type << "." << row.field;
        for (size_t i = 0; i < row.values.size(); ++i) {
            EXPECT_STREQ(field->enumNames[i].getString(), row.values[i].first) << row.type;
            EXPECT_EQ(field->enumValues[i], row.values[i].second) << row.type;
        }
        // Starts at 0, which no row could match since each lists at least two values, so the count
        // must really come from the lookup.
        int count = 0;
        const int* values = nullptr;
        const QvAtom* names = nullptr;
        // Asks the class's table by the name of the enumeration instead of going through the
        // field. Only the number of entries is compared; names and values were checked on the
        // field above.
        made.node->getFieldData()->getEnumData(row.enumType, count, values, names);
        EXPECT_EQ(count, field->numEnums) << row.type << " " << row.enumType;
    }
}

TEST(VrmlNodeClasses, EnumerationsBelongToTheirClass)
{
    // "Part" of cones and of cylinders, and the three "Binding"s, are separate.
    VrmlFile file(std::string(kHeader) +
                  "Cone { parts (SIDES | BOTTOM) } Cylinder { parts (TOP | BOTTOM) } Cylinder { parts SIDES }"
                  " Gravity { type PLANE } MaterialBinding { value PER_VERTEX } NormalBinding { value PER_FACE }"
                  " Cone { parts TOP }");
    // The last cone holds a part name that its class lacks, yet the file as a whole still reads as
    // good.
    EXPECT_TRUE(file.ok());
    // The cone with the bad field is kept as a child too, which makes seven. The test stops here
    // on any other count, as the lines below index the children.
    ASSERT_EQ(file.count(), 7);
    // SIDES | BOTTOM is 1 | 2 = 3 for a cone.
    EXPECT_EQ(dynamic_cast<QvSFEnum*>(FieldByName(file.child(0), "parts"))->value, 3);
    // TOP | BOTTOM is 2 | 4 = 6 for a cylinder. BOTTOM is 2 for a cone, so taking the cone's value
    // would leave 2 | 2 = 2.
    EXPECT_EQ(dynamic_cast<QvSFEnum*>(FieldByName(file.child(1), "parts"))->value, 6);
    EXPECT_EQ(dynamic_cast<QvSFEnum*>(FieldByName(file.child(2), "parts"))->value, 1);
    // PLANE exists only in Gravity's Binding. The binding nodes that follow use the same
    // enumeration name with other entries, and PER_VERTEX and PER_FACE must still give 7 and 5.
    EXPECT_EQ(dynamic_cast<QvSFEnum*>(FieldByName(file.child(3), "type"))->value, 2);
    EXPECT_EQ(dynamic_cast<QvSFEnum*>(FieldByName(file.child(4), "value"))->value, 7);
    EXPECT_EQ(dynamic_cast<QvSFEnum*>(FieldByName(file.child(5), "value"))->value, 5);
    // TOP is no cone part: the field fails, and a mask starts from 0.
    EXPECT_EQ(dynamic_cast<QvSFEnum*>(FieldByName(file.child(6), "parts"))->value, 0);
}

// These members hold values but are absent from the field rows, so FieldByName would return null
// for them. They are read straight from the class, and the casts are right because the type name
// given to the holder decides the class.
TEST(VrmlNodeClasses, MembersThatAreNoFields)
{
    NodeHolder gravity("Gravity");
    // Points into the node, so it is good only while the holder lives.
    const float* g = static_cast<QvGravity*>(gravity.node)->direction;
    EXPECT_EQ(Floats(g, 3), "0 1 0");
    NodeHolder sound("PointSound");
    EXPECT_EQ(Floats(static_cast<QvPointSound*>(sound.node)->direction, 3), "0 0 1");
    NodeHolder rotor("Rotor");
    // Unlike the two directions above, this is a field object, so FieldText can print it although
    // Rotor registers only speed and on.
    EXPECT_EQ(FieldText(&static_cast<QvRotor*>(rotor.node)->rotation), "0 0 1 0");
    NodeHolder blinker("Blinker");
    // Starts at -1, the same default that Switch gives its registered whichChild.
    EXPECT_EQ(static_cast<QvBlinker*>(blinker.node)->whichChild.value, -1);
}

TEST(VrmlNodeClasses, ClassTablesFollowTheirInstances)
{
    {
        NodeHolder first("Cube");
        QvFieldTable* table = first.node->getFieldData();
        NodeHolder second("Cube");
        // Same pointer, not just equal contents: the table belongs to the class and is shared by
        // its nodes.
        EXPECT_EQ(second.node->getFieldData(), table);
    }
    // The last instance took the table along; a new one registers again, after the
    // name table was freed in between.
    NodeHolder again("Cube");
    // Must hold before index 2 is read. Finding depth there shows that the new table has its
    // fields in the usual order, after width and height.
    ASSERT_EQ(again.node->getFieldData()->getNumFields(), 3);
    EXPECT_STREQ(again.node->getFieldData()->getFieldName(2).getString(), "depth");
}

TEST(VrmlNodeClasses, KindsSharingFieldsKeepTablesOfTheirOwn)
{
    // The two kinds of a pair have fields in common, in some pairs all of them: AsciiText and
    // AnnotationText have the same four rows. Equal contents must still not lead to one table.
    const std::pair<const char*, const char*> pairs[] = {
        {"AsciiText", "AnnotationText"},
        {"IndexedFaceSet", "IndexedLineSet"},
        {"IndexedLineSet", "IndexedTriangleStripSet"},
        {"OrthographicCamera", "PerspectiveCamera"},
        {"MaterialBinding", "NormalBinding"},
        {"DirectionalLight", "PointLight"},
        {"PointLight", "SpotLight"},
        {"PointSound", "DirectedSound"},
    };
    for (const auto& [first, second] : pairs) {
        // Lives through the whole pass, so the first kind always has an instance and its table has
        // no reason to go.
        NodeHolder a(first);
        QvFieldTable* table = a.node->getFieldData();
        {
            // As the only node of the second kind, b takes that kind's table with it when this
            // block ends. Its holder frees the atoms as well, and the checks after the block read
            // the table pointer and the field count but no field names.
            NodeHolder b(second);
            EXPECT_NE(b.node->getFieldData(), table) << first << " " << second;
        }
        // The other kind's last instance leaves this table alone.
        EXPECT_EQ(a.node->getFieldData(), table) << first;
        // Two null pointers would pass the comparison above, and the count below needs a real
        // table.
        ASSERT_NE(table, nullptr) << first;
        const std::string kind = first;
        // Works out the expected count from the name: 6 for a camera, 1 for a binding, 9 for
        // PointSound and 4 for the remaining first entries, which are AsciiText, the face and line
        // sets and two lights. A new pair whose first kind has another number of fields needs a
        // case here.
        int fields = kind.find("Camera") != std::string::npos ? 6 : kind.find("Binding") != std::string::npos ? 1
                     : kind == "PointSound"                    ? 9
                                                               : 4;
        EXPECT_EQ(table->getNumFields(), fields) << first;
    }
}
