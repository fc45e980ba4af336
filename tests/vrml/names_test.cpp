// Interned names, the hash dictionary and the pointer and node lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vrml_test_support.h"
#include "vrml/QvAtom.h"
#include "vrml/QvCube.h"
#include "vrml/QvHashTable.h"
#include "vrml/QvNodeArray.h"
#include "vrml/QvPointerList.h"
#include "vrml/QvText.h"

// Exercises the name support of the VRML library from the bottom up: interned atoms, the text
// hash, the hash table, the growing pointer list, the counted node array and the dictionary of
// named nodes. The atom table and the node dictionary are shared by the whole program, so tests
// that fill them mostly empty them again before returning.
TEST(VrmlNames, InterningIsIdentity)
{
    QvAtom a("Separator");
    QvAtom b(std::string("Separator").c_str());
    QvAtom c("separator");
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a.key(), b.key());
    EXPECT_EQ(QvAtom(), QvAtom(""));
    EXPECT_TRUE(QvAtom().isEmpty());
    QvAtomEntry::freeAll();
}

TEST(VrmlNames, LongTextsAreStoredApart)
{
    // With its terminator the first text takes 3999 bytes and the second 4000. The checks see only
    // that both come back whole, not where they are kept.
    std::string chunked(3998, 'a');
    std::string apart(3999, 'b');
    QvAtom x(chunked.c_str());
    QvAtom y(apart.c_str());
    EXPECT_EQ(std::strlen(x.getString()), 3998u);
    EXPECT_EQ(std::string(y.getString()), apart);
    EXPECT_EQ(QvAtom(apart.c_str()), y);
    QvAtomEntry::freeAll();
    EXPECT_FALSE(QvAtomEntry::tableExists());
    // Making an atom after freeAll brings the table back, so no separate set-up call is needed.
    QvAtom z("again");
    EXPECT_TRUE(QvAtomEntry::tableExists());
    QvAtomEntry::freeAll();
}

TEST(VrmlNames, HashFunction)
{
    // Each byte, sign-extended, XORed in at shifts 0, 5, 10, 15, 20, 1, 6, ...
    EXPECT_EQ(QvText::hash(""), 0u);
    EXPECT_EQ(QvText::hash("a"), 97u);
    // 98 << 5 is 3136, and 97 ^ 3136 is 3105. Both operands have bit 64 set, so adding instead of
    // XORing would give 3233.
    EXPECT_EQ(QvText::hash("ab"), 97u ^ (98u << 5));
    uint32_t expected = 0;
    unsigned shifts[] = {0, 5, 10, 15, 20, 1, 6};
    const char* text = "abcdefg";
    for (int i = 0; i < 7; ++i)
        expected ^= static_cast<uint32_t>(text[i]) << shifts[i];
    EXPECT_EQ(QvText::hash(text), expected);
    // Sign extension turns the byte into -1, hence all 32 bits; taken as unsigned it would hash to
    // 0xFF.
    EXPECT_EQ(QvText::hash("\xFF"), 0xFFFFFFFFu);
    EXPECT_EQ(QvText("abcdefg").hash(), expected);
}

TEST(VrmlNames, HashTable)
{
    QvHashTable table(251);
    int one = 1, two = 2;
    EXPECT_TRUE(table.enter(5, &one));
    EXPECT_TRUE(table.enter(5 + 251, &two));   // the same bucket
    // A false result means the key was already there, yet the new value replaces the old one, as
    // the find below shows.
    EXPECT_FALSE(table.enter(5, &two));
    void* value = nullptr;
    ASSERT_TRUE(table.find(5, value));
    EXPECT_EQ(value, &two);
    ASSERT_TRUE(table.find(256, value));
    EXPECT_EQ(value, &two);
    EXPECT_FALSE(table.find(7, value));
    // The variable still held &two, so a failed find must itself write null.
    EXPECT_EQ(value, nullptr);
    table.clear();
    EXPECT_FALSE(table.find(5, value));
}

TEST(VrmlNames, PointerList)
{
    QvPointerList list;
    int items[20];
    int capacities[20];
    for (int i = 0; i < 20; ++i) {
        list.append(&items[i]);
        // Capacity is noted after each append: it starts at 4 and doubles when the 5th, 9th and
        // 17th items arrive.
        capacities[i] = list.getCapacity();
    }
    EXPECT_EQ(capacities[0], 4);
    EXPECT_EQ(capacities[4], 8);
    EXPECT_EQ(capacities[8], 16);
    EXPECT_EQ(capacities[16], 32);
    list.remove(1);
    EXPECT_EQ(list.getLength(), 19);
    EXPECT_EQ(list[0], &items[0]);
    EXPECT_EQ(list[1], &items[2]);
    EXPECT_EQ(list.find(&items[1]), -1);
    // Removal closes the gap, so the last item moves from index 19 to 18.
    EXPECT_EQ(list.find(&items[19]), 18);
}

TEST(VrmlNames, NodeArrayHoldsReferences)
{
    QvNodeArray array;
    QvCube* cube = new QvCube;
    array.append(cube);
    array.append(cube);
    EXPECT_EQ(cube->getRefCount(), 2);
    // The array holds one reference per slot, so this makes three. Without it truncate would drop
    // the last reference and delete the cube before its count is read.
    cube->ref();
    array.truncate(0);
    EXPECT_EQ(cube->getRefCount(), 1);
    EXPECT_EQ(array.getLength(), 0);
    cube->unref();   // deletes it
    QvAtomEntry::freeAll();
}

TEST(VrmlNames, NameDictionary)
{
    QvParser::init();
    QvCube* cube = new QvCube;
    cube->ref();
    cube->setName(QvAtom("Box"));
    EXPECT_EQ(QvNode::countNamed(QvAtom("Box")), 1);
    cube->setName(QvAtom("Crate"));
    EXPECT_EQ(QvNode::countNamed(QvAtom("Box")), 0);
    EXPECT_EQ(QvNode::countNamed(QvAtom("Crate")), 1);
    // Removing a node that is not listed changes nothing.
    QvNode::removeName(cube, QvAtom("Nothing"));
    EXPECT_EQ(QvNode::countNamed(QvAtom("Crate")), 1);
    cube->unref();
    EXPECT_EQ(QvNode::countNamed(QvAtom("Crate")), 0);
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

TEST(VrmlNames, NodesOfOneNameLeaveTheDictionaryInAnyOrder)
{
    QvParser::init();
    std::vector<QvCube*> cubes;
    for (int i = 0; i < 6; ++i) {
        cubes.push_back(new QvCube);
        cubes.back()->ref();
        cubes.back()->setName(QvAtom("Same"));
    }
    EXPECT_EQ(QvNode::countNamed(QvAtom("Same")), 6);
    int left = 6;
    // By creation order this removes from the middle, the front and the end.
    for (int i : {2, 0, 5, 3, 1, 4}) {
        cubes[static_cast<size_t>(i)]->unref();
        EXPECT_EQ(QvNode::countNamed(QvAtom("Same")), --left);
    }
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

TEST(VrmlNames, ManyNamesInOneFile)
{
    std::string text = kHeader;
    for (int i = 0; i < 20000; ++i)
        text += "DEF N" + std::to_string(i) + " Cube {} DEF Same Sphere {}\n";
    text += "USE N19999 USE N0 USE Same";
    VrmlFile file(text);
    ASSERT_TRUE(file.ok());
    // Each of the 20000 lines adds two children, N<i> at 2i and its sphere at 2i + 1, and the
    // three USEs add one each.
    ASSERT_EQ(file.count(), 40003);
    EXPECT_EQ(file.child(40000), file.child(39998));
    EXPECT_EQ(file.child(40001), file.child(0));
    // With many nodes of one name, USE picks the latest definition, the sphere at 2 * 19999 + 1.
    EXPECT_EQ(file.child(40002), file.child(39999));
    EXPECT_EQ(QvNode::countNamed(QvAtom("Same")), 20000);
    EXPECT_EQ(QvNode::countNamed(QvAtom("N123")), 1);
}
