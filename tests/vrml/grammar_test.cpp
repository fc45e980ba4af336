// The grammar: nodes, DEF and USE, unknown node types and recovery from errors.
#include <gtest/gtest.h>

#include <string>

#include "field_text.h"
#include "vrml_test_support.h"
#include "vrml/QvChildArray.h"
#include "vrml/QvCube.h"
#include "vrml/QvFieldTable.h"
#include "vrml/QvMaterial.h"
#include "vrml/QvSeparator.h"
#include "vrml/QvSphere.h"
#include "vrml/QvUnknownNode.h"

namespace {

std::string World(const std::string& body) { return std::string(kHeader) + body; }

QvFieldBase* FieldByName(QvNode* node, const char* name)
{
    QvFieldTable* table = node->getFieldData();
    int index = table->findField(QvAtom(name));
    return index < 0 ? nullptr : table->getField(node, index);
}

std::string Value(QvNode* node, const char* field)
{
    QvFieldBase* f = node ? FieldByName(node, field) : nullptr;
    return f ? FieldText(f) : "<none>";
}

// The tree as text: type letters by class and children in parentheses.
std::string Shape(QvNode* node)
{
    // The order of the tests matters: a separator is also a QvGroup and would print as "Group" if
    // that were asked first. A group class without a line of its own, such as that of WWWInline,
    // does print as "Group".
    std::string s;
    if (dynamic_cast<QvUnknownNode*>(node))
        s = "?";
    else if (dynamic_cast<QvSeparator*>(node))
        s = "Sep";
    else if (dynamic_cast<QvCube*>(node))
        s = "Cube";
    else if (dynamic_cast<QvSphere*>(node))
        s = "Sphere";
    else if (dynamic_cast<QvMaterial*>(node))
        s = "Mat";
    else if (dynamic_cast<QvGroup*>(node))
        s = "Group";
    else
        s = "Node";
    // A group without children gets no parentheses, so an empty separator is plain "Sep".
    if (auto* group = dynamic_cast<QvGroup*>(node); group && group->getNumChildren()) {
        s += "(";
        for (int i = 0; i < group->getNumChildren(); ++i)
            s += (i ? " " : "") + Shape(group->getChild(i));
        s += ")";
    }
    return s;
}

// Leaves out the root itself; a root without children gives an empty string.
std::string RootShape(const VrmlFile& file)
{
    std::string s;
    for (int i = 0; i < file.count(); ++i)
        s += (i ? " " : "") + Shape(file.child(i));
    return s;
}

}  // namespace

// Sets the two kinds of recovery side by side. A leaf with a bad field is closed early and reading
// goes on behind it, so the file still counts as read. An error in a group fails the group and
// with it the read, and the root keeps just the nodes finished before it.
TEST(VrmlGrammar, ReadsAndRecovers)
{
    // In "Cube {} Separator { Sphere {} Cube { } Cube x } Sphere {}" the x opens no body. The
    // separator is dropped with the two children it already had, the last sphere is not reached,
    // and the first cube is what remains. NULL ends the world, so it is fine as the last word and
    // an error with a node behind it.
    struct Case {
        const char* body;
        bool ok;
        const char* tree;
    } cases[] = {
        {"", true, ""},
        {"Separator { Cube {} }", true, "Sep(Cube)"},
        {"Cube C }", true, "Cube"},                                    // "C" opens a body
        {"Cube { width x depth 3 } Sphere {}", true, "Cube Sphere"},   // a leaf keeps going
        {"Cube { colour 1 } Sphere {}", true, "Cube Sphere"},
        {"Separator { Material { diffuseColor 1 x 0 } Cube {} }", true, "Sep(Mat Cube)"},
        {"Separator { renderCulling MAYBE Cube {} } Sphere {}", false, ""},   // a group fails
        {"Separator { renderCuling ON Cube {} } Sphere {}", false, ""},
        {"Cube {} Separator { Sphere {} Cube { } Cube x } Sphere {}", false, "Cube"},
        {"Cube {} }", false, "Cube"},                                  // extra characters
        {"Cube {} NULL", true, "Cube"},
        {"Cube {} NULL Sphere {}", false, "Cube"},
        {"Cube {", false, ""},
        {"Cube", false, ""},
        {"Cube [ ]", false, ""},
        {"Separator { Cube {} ", false, ""},
        {"Group { Cube {} Group { Sphere {} } }", true, "Group(Cube Group(Sphere))"},
        {"WWWInline { name \"x.wrl\" Cube {} }", true, "Group(Cube)"},
    };
    for (const Case& c : cases) {
        VrmlFile file(World(c.body));
        EXPECT_EQ(file.ok(), c.ok) << c.body;
        EXPECT_EQ(RootShape(file), c.tree) << c.body;
    }
}

// After a bad value the rest of the leaf's body is skipped, not searched for the next field. In
// the first cube height keeps 5, width keeps its default, and depth stays at 2 although the text
// says 3. In the second, the braces after height are counted as a pair while skipping; otherwise
// the body would seem to end one brace early and the sphere would be lost.
TEST(VrmlGrammar, LeafRecoveryKeepsWhatWasRead)
{
    VrmlFile file(World("Cube { height 5 width x depth 3 } Cube { depth 4 height { } } Sphere { radius 2 }"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 3);
    EXPECT_EQ(Value(file.child(0), "height"), "5");
    EXPECT_EQ(Value(file.child(0), "width"), "2");
    EXPECT_EQ(Value(file.child(0), "depth"), "2");
    EXPECT_EQ(Value(file.child(1), "depth"), "4");
    EXPECT_EQ(Value(file.child(2), "radius"), "2");
}

TEST(VrmlGrammar, HeaderOnlyGivesAnEmptyRoot)
{
    // Given without World, since the header is part of what is tested. Comments alone make a
    // valid, empty world, while a sound body without the header is refused before a node is made.
    VrmlFile file("#VRML V1.0 ascii\n# nothing else\n");
    EXPECT_TRUE(file.ok());
    EXPECT_EQ(file.count(), 0);
    VrmlFile bad("Separator { Cube {} }");
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(bad.count(), 0);
}

TEST(VrmlGrammar, DefAndUseShareNodes)
{
    VrmlFile file(World("DEF Box Cube { width 3 } Separator { USE Box USE Box }"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 2);
    // One reference from the root and two from the separator: USE puts the same node in the tree
    // again and makes no copy.
    EXPECT_EQ(file.child(0)->getRefCount(), 3);
    auto* sep = dynamic_cast<QvGroup*>(file.child(1));
    ASSERT_NE(sep, nullptr);
    EXPECT_EQ(sep->getChild(0), file.child(0));
    EXPECT_EQ(sep->getChild(1), file.child(0));
    EXPECT_STREQ(file.child(0)->getName().getString(), "Box");
    // Using a node adds no further entry under its name.
    EXPECT_EQ(QvNode::countNamed(QvAtom("Box")), 1);
}

TEST(VrmlGrammar, RedefinedNameRefersToTheLastNode)
{
    VrmlFile file(World("DEF A Cube { width 1 } DEF A Cube { width 2 } USE A"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 3);
    // Both cubes stay in the tree and keep the name, hence the count of 2 below, but a reference
    // leads to the newer one.
    EXPECT_EQ(file.child(2), file.child(1));
    EXPECT_EQ(QvNode::countNamed(QvAtom("A")), 2);
}

TEST(VrmlGrammar, FailedNodesAreFreedAndForgotten)
{
    // The failed separator and its cube are freed (the sanitizers see any leak); no
    // name of the failed read still leads to a node.
    VrmlFile file(World("DEF Kept Sphere {} DEF Outer Separator { DEF Inner Cube {} Cube x }"));
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(RootShape(file), "Sphere");
    // The reader's references and the name dictionary are separate records, and a freed node has
    // to leave both, or a later lookup would return a dangling pointer. Kept was finished before
    // the error, so its name stays.
    EXPECT_EQ(file.reader().findReference(QvAtom("Inner")), nullptr);
    EXPECT_EQ(file.reader().findReference(QvAtom("Outer")), nullptr);
    EXPECT_EQ(QvNode::countNamed(QvAtom("Inner")), 0);
    EXPECT_EQ(QvNode::countNamed(QvAtom("Kept")), 1);
}

// A name is looked up when USE is read, among the nodes defined so far. The definition further on
// does not help, and the read stops before it.
TEST(VrmlGrammar, UseBeforeDefinitionFails)
{
    VrmlFile file(World("Cube {} USE Later DEF Later Sphere {}"));
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(RootShape(file), "Cube");
}

TEST(VrmlGrammar, UseOfAnOpenNodeIsRefused)
{
    // A node cannot become its own descendant, directly or through a child.
    for (const char* body : {"DEF Loop Separator { USE Loop }", "DEF Outer Group { Separator { Cube {} USE Outer } }",
                             "DEF Self Cube { } Separator { DEF Self Group { USE Self } }"}) {
        // A cycle would keep its own reference counts above zero and send recursive walks such as
        // Shape round without end. In the third text a finished cube already bears the name Self,
        // but the group being read has taken the name over, so USE means the open group and is
        // refused; the cube is all that is left at the top.
        VrmlFile file(World(body));
        EXPECT_FALSE(file.ok()) << body;
        for (int i = 0; i < file.count(); ++i)
            EXPECT_EQ(dynamic_cast<QvGroup*>(file.child(i)), nullptr) << body;
    }
}

TEST(VrmlGrammar, QuotedDefNamesAreRepairedOnTheNode)
{
    // The blank in "my box" becomes an underscore, a leading digit gets one in front, and {x ends
    // as __x. USE with the original spelling still finds the node, so the author of a world need
    // not know the repaired name.
    VrmlFile file(World("DEF \"my box\" Cube {} USE \"my box\" DEF 9lives Sphere {} DEF {x Cube {}"));
    ASSERT_EQ(file.count(), 4);
    EXPECT_EQ(file.child(1), file.child(0));
    EXPECT_STREQ(file.child(0)->getName().getString(), "my_box");
    EXPECT_STREQ(file.child(2)->getName().getString(), "_9lives");
    EXPECT_STREQ(file.child(3)->getName().getString(), "__x");
}

// The closing brace is taken as part of the name, so the lookup is for "A}", which nobody defined.
// The separator fails and the cube before it stays.
TEST(VrmlGrammar, UseNameEndsOnlyAtABlank)
{
    VrmlFile file(World("DEF A Cube {} Separator { USE A}"));
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(RootShape(file), "Cube");
}

// The text ends after DEF, ends after the name, or has a brace or a number where the node type
// belongs. None of them may leave a half-made node in the root.
TEST(VrmlGrammar, DefErrors)
{
    for (const char* body : {"DEF", "DEF A", "DEF A {", "DEF A 5 {}"}) {
        VrmlFile file(World(body));
        EXPECT_FALSE(file.ok()) << body;
        EXPECT_EQ(file.count(), 0) << body;
    }
}

// Without a fields list nothing is known about the contents, so the body is skipped by matching
// braces, however deeply they nest. The node keeps its place in the tree, with no class name and
// no fields, and the cube behind it is read as usual.
TEST(VrmlGrammar, UnknownNodeWithoutDeclarationIsAPlaceholder)
{
    VrmlFile file(World("Fancy { size 3 inner { deep { } } } Cube { width 4 } Weird {}"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 3);
    auto* unknown = dynamic_cast<QvUnknownNode*>(file.child(0));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->getClassName(), nullptr);
    EXPECT_EQ(unknown->isBuiltIn(), 0);
    EXPECT_EQ(unknown->getFieldData()->getNumFields(), 0);
    EXPECT_EQ(Value(file.child(1), "width"), "4");
    EXPECT_NE(dynamic_cast<QvUnknownNode*>(file.child(2)), nullptr);
}

// A fields list gives the node its class name and real fields of the declared types, and what
// follows them can be child nodes as in a group. The comma after the last declaration is allowed.
TEST(VrmlGrammar, UnknownNodeWithDeclarationReadsItsFieldsAndChildren)
{
    VrmlFile file(World("Glow { fields [ SFFloat strength, MFVec3f spots, ] strength 2.5 spots [1 2 3, 4 5 6]"
                        " Cube {} } Sphere {}"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 2);
    auto* unknown = dynamic_cast<QvUnknownNode*>(file.child(0));
    ASSERT_NE(unknown, nullptr);
    EXPECT_STREQ(unknown->getClassName(), "Glow");
    EXPECT_EQ(Value(unknown, "strength"), "2.5");
    EXPECT_EQ(Value(unknown, "spots"), "[1 2 3, 4 5 6]");
    EXPECT_EQ(unknown->getNumChildren(), 1);
}

TEST(VrmlGrammar, LongDeclarationsFindEveryField)
{
    std::string declaration = "Wide { fields [ ";
    std::string values;
    // Declared upwards and given downwards, so a lookup that just tries the next field would not
    // do. Field f(499 - i) receives i: f0 gets 499, f499 gets 0 and f7 gets 492.
    for (int i = 0; i < 500; ++i) {
        declaration += "SFLong f" + std::to_string(i) + ", ";
        values += " f" + std::to_string(499 - i) + " " + std::to_string(i);
    }
    declaration += "SFLong f7 ]";
    VrmlFile file(World(declaration + values + " }"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(file.child(0)->getFieldData()->getNumFields(), 501);
    EXPECT_EQ(Value(file.child(0), "f0"), "499");
    EXPECT_EQ(Value(file.child(0), "f499"), "0");
    EXPECT_EQ(Value(file.child(0), "f7"), "492");   // the first of two f7 takes the value
}

// The list has no brackets, names an unknown type, or lacks a comma. Such a node is not turned
// into a placeholder: the read ends there and the cube after it is not reached.
TEST(VrmlGrammar, BadDeclarationFailsTheNode)
{
    for (const char* body : {"Glow { fields SFFloat a }", "Glow { fields [ SFNumber a ] }", "Glow { fields [ SFFloat a SFLong b ] }"}) {
        VrmlFile file(World(std::string(body) + " Cube {}"));
        EXPECT_FALSE(file.ok()) << body;
        EXPECT_EQ(file.count(), 0) << body;
    }
}

// The list has to be read past without adding to the cube's table, which is why the count stays at
// its own three fields and width is set as usual.
TEST(VrmlGrammar, DeclarationInABuiltInNodeIsIgnored)
{
    VrmlFile file(World("Cube { fields [ SFFloat width, SFFloat depth ] width 5 }"));
    ASSERT_TRUE(file.ok());
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(file.child(0)->getFieldData()->getNumFields(), 3);
    EXPECT_EQ(Value(file.child(0), "width"), "5");
}

TEST(VrmlGrammar, ExtensionGroupsAndLeaves)
{
    // The first blinker takes a field and children. whichChild is not one of its fields, so the
    // second one, being a group, fails the read.
    VrmlFile file(World("Blinker { speed 2 Cube {} Sphere {} } Blinker { whichChild 0 Cube {} } "));
    EXPECT_FALSE(file.ok());
    ASSERT_EQ(file.count(), 1);
    EXPECT_EQ(Value(file.child(0), "speed"), "2");
    VrmlFile rotor(World("Rotor { speed 5 rotation 1 0 0 1 on FALSE } HUD { Cube {} }"));
    ASSERT_TRUE(rotor.ok());
    ASSERT_EQ(rotor.count(), 2);
    EXPECT_EQ(Value(rotor.child(0), "speed"), "5");
    // rotation is not a field of this leaf, so the rest of its body is skipped. The FALSE is not
    // read, and on keeps its default of 1.
    EXPECT_EQ(Value(rotor.child(0), "on"), "1");
    EXPECT_EQ(dynamic_cast<QvGroup*>(rotor.child(1))->getNumChildren(), 1);
}

// The image is parsed in both nodes, but beside a file name it gets its default mark back, so code
// that asks isDefault will prefer the file.
TEST(VrmlGrammar, TextureImageNextToAFileNameCountsAsNotGiven)
{
    VrmlFile file(World("Texture2 { filename \"a.gif\" image 1 1 1 255 } Texture2 { image 1 1 1 255 }"));
    ASSERT_EQ(file.count(), 2);
    EXPECT_TRUE(FieldByName(file.child(0), "image")->isDefault());
    EXPECT_FALSE(FieldByName(file.child(1), "image")->isDefault());
    EXPECT_EQ(Value(file.child(1), "image"), "1 1 1 255");
}

// The reader has to give up at its depth limit before the call stack runs out. 200 properly closed
// levels must still fit below that limit.
TEST(VrmlGrammar, DeepNestingFailsInsteadOfOverflowing)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "Group {";
    VrmlFile file(World(deep));
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.count(), 0);
    std::string fine;
    for (int i = 0; i < 200; ++i)
        fine += "Group { ";
    for (int i = 0; i < 200; ++i)
        fine += "} ";
    VrmlFile ok(World(fine));
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.count(), 1);
}

TEST(VrmlGrammar, ChainsOfUsesCannotBuildAnUnboundedTree)
{
    // Each group holds the one before it: nesting in the text stays 1 deep, but the
    // tree would grow one level per group and its deletion and traversal recurse.
    std::string chain = "DEF N0 Group {}\n";
    for (int i = 1; i < 200000; ++i)
        chain += "DEF N" + std::to_string(i) + " Group { USE N" + std::to_string(i - 1) + " }\n";
    VrmlFile file(World(chain));
    EXPECT_FALSE(file.ok());
    ASSERT_GT(file.count(), 0);
    int depth = 0;
    // Follows first children down from the last node that was kept, counting each level, so a
    // group with nothing in it counts as 1. The USE is the first thing in its group, which puts
    // the rest of the chain at child 0.
    for (QvNode* node = file.child(file.count() - 1); node; ++depth) {
        auto* group = dynamic_cast<QvGroup*>(node);
        node = group && group->getNumChildren() ? group->getChild(0) : nullptr;
    }
    EXPECT_LE(depth, QvReader::kMaxNodeDepth);
    // A chain that stays within the bound reads whole.
    std::string shortChain = "DEF N0 Group {}\n";
    // Stays below the bound: N0 and the 299 separators after it are all top-level nodes, which
    // gives 300.
    for (int i = 1; i < 300; ++i)
        shortChain += "DEF N" + std::to_string(i) + " Separator { USE N" + std::to_string(i - 1) + " Cube {} }\n";
    VrmlFile fine(World(shortChain));
    EXPECT_TRUE(fine.ok());
    EXPECT_EQ(fine.count(), 300);
}

// Separator, Cube and the unknown node count when they are made, and the failure at the end does
// not take them back. USE makes no node, and the root is not included.
TEST(VrmlGrammar, CountsNodesCreated)
{
    VrmlFile file(World("Separator { Cube {} Unknown { x 1 } USE Nothing }"));
    EXPECT_EQ(file.reader().getNodeCount(), 3);
}

TEST(VrmlGrammar, TablesStayConsistentFromFileToFile)
{
    // The second file reads its field names against tables made in the first.
    for (int round = 0; round < 3; ++round) {
        VrmlFile file(World("Separator { renderCulling ON Material { diffuseColor 1 0 0 } Cube { width 7 } }"));
        ASSERT_TRUE(file.ok()) << round;
        auto* sep = dynamic_cast<QvGroup*>(file.child(0));
        ASSERT_NE(sep, nullptr);
        EXPECT_EQ(Value(sep, "renderCulling"), "1");
        // Child 1, because the material is child 0 and renderCulling is a field, not a child.
        EXPECT_EQ(Value(sep->getChild(1), "width"), "7");
    }
}

TEST(VrmlGrammar, NodeOutlivingTheNameTableStillReads)
{
    // A cube kept past the end of a file keeps its class table alive; the next file
    // must still match the table's names.
    QvNode* kept = nullptr;
    {
        VrmlFile first(World("Cube { width 3 }"));
        kept = first.child(0);
        // Without this reference the cube would go with the first file's tree at the end of the
        // block.
        kept->ref();
    }
    {
        VrmlFile second(World("Cube { depth 9 }"));
        ASSERT_TRUE(second.ok());
        EXPECT_EQ(Value(second.child(0), "depth"), "9");
    }
    // Gives up the last reference, which frees the cube, so kept must not be used after this.
    kept->unref();
}

TEST(VrmlGrammar, NestedReadLeavesTheOuterTablesAlone)
{
    // A read started while another is open (from its message pump) frees nothing the
    // outer read still uses.
    QvParser::init();
    std::string outerText = World("DEF Outer Cube { width 5 }");
    QuelmStreamMemory outerStream(outerText.data(), static_cast<UINT>(outerText.size()));
    QvReader outer;
    outer.setStream(&outerStream);
    QvGroup* outerRoot = new QvGroup;
    ASSERT_TRUE(QvParser::read(&outer, outerRoot));
    {
        // This file is opened and closed while the outer root and reader are still in use, so its
        // cleanup must leave the shared atoms and names in place.
        VrmlFile inner(World("DEF Inner Sphere { radius 2 }"));
        EXPECT_TRUE(inner.ok());
    }
    QvAtom name("Outer");
    // The lookup works with an atom made after the inner read ended, so the name must still lead
    // to the same atom as before.
    EXPECT_EQ(outer.findReference(name), outerRoot->getChild(0));
    EXPECT_EQ(QvNode::countNamed(name), 1);
    EXPECT_STREQ(outerRoot->getChild(0)->getName().getString(), "Outer");
    delete outerRoot;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
    // With the outer root gone and no read open, the same two calls do release both tables.
    EXPECT_FALSE(QvNode::hasNameDictionary());
    EXPECT_FALSE(QvAtomEntry::tableExists());
}
