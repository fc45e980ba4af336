// Layout records against files written by hand: every field at its offset, every
// version's form, counted strings, and malformed files refused without overrunning.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "layout_bytes.h"

namespace {

using layoutbytes::Bytes;

// Passes the size along, because a layout holds zero bytes and cannot be measured as a C string.
QuelmStreamMemory Memory(const std::string& bytes)
{
    return QuelmStreamMemory(bytes.data(), static_cast<UINT>(bytes.size()));
}

// Reads with the class of the container being loaded, 32 unless a test says otherwise; the class
// decides whether the children of an inline container are read too. The end position is filled in
// on failure as well.
int ReadLayout(const std::string& bytes, QkLayout* layout, LONG* end = nullptr, int classID = 32)
{
    QuelmStreamMemory stream = Memory(bytes);
    const int result = QkReadLayout(&stream, classID, layout);
    if (end)
        *end = stream.Tell();
    return result;
}

std::string WriteLayout(const QkLayout& layout, int classID = 32)
{
    // The writer is checked with EXPECT, since ASSERT cannot be used in a function that returns a
    // value; a failed write then shows again when the bytes are compared.
    QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 1024);
    EXPECT_EQ(QkWriteLayout(&stream, classID, &layout), 0);
    return std::string(stream.pGetData(), static_cast<size_t>(stream.lGetStreamSize()));
}

void ExpectRect(const RECT& r, int l, int t, int rr, int b)
{
    EXPECT_EQ(r.left, l);
    EXPECT_EQ(r.top, t);
    EXPECT_EQ(r.right, rr);
    EXPECT_EQ(r.bottom, b);
}

// The fields VariableChild writes.
void ExpectVariableChild(const QkChildRecord& c, int classID, int controlID)
{
    const OBJECTCTR_fstrUCT& r = c.record;
    EXPECT_EQ(r.reserved0, 0);
    EXPECT_EQ(r.classID, classID);
    EXPECT_EQ(r.controlID, controlID);
    EXPECT_EQ(r.groupID, -2);
    EXPECT_EQ(r.responderMessage, 0x4CA);
    EXPECT_EQ(r.state, 5);
    // The file word 0x8104 has its top bit set, so it reads back as the negative number -32508 and
    // the expected value needs the same cast.
    EXPECT_EQ(r.style, static_cast<int16_t>(0x8104));
    EXPECT_EQ(r.responderControlID, 202);
    EXPECT_EQ(r.iconIndex, 3);
    EXPECT_EQ(r.groupOrder, 9);
    EXPECT_EQ(r.useDefaultPaths, 0);
    EXPECT_EQ(r.resourceID, 700);
    EXPECT_EQ(r.titleAlignment, 0x21);
    EXPECT_EQ(r.fieldSpecifier, 'T');
    EXPECT_EQ(r.geometryHint, 4);
    EXPECT_EQ(r.responderParam1, -5);
    EXPECT_EQ(r.responderParam2, 0x12345678);
    ExpectRect(r.desiredImageArea, 1, 2, 33, 34);
    ExpectRect(r.desiredTitleArea, 0, 36, 40, 50);
    ExpectRect(r.imageArea, -10, 20, 22, 52);
    ExpectRect(r.titleArea, 4, 54, 60, 70);
    ExpectRect(r.reservedRect, 9, 8, 7, 6);
    EXPECT_EQ(r.reserved284, 0x11);
    EXPECT_EQ(r.reserved291, 0x22);
    EXPECT_EQ(r.reserved1932, 0x33);
    EXPECT_EQ(r.openMethod, -1);
    EXPECT_EQ(r.positionMethod, 3);
    EXPECT_STREQ(r.params, "-p");
    EXPECT_STREQ(r.workingDirectory, "C:\\WORK");
    EXPECT_STREQ(r.imageFile, "IMG.BMP");
    EXPECT_STREQ(r.objectLink, "link");
    EXPECT_STREQ(r.soundFile, "s.wav");
}

// Checks the raw record, before a container adjusts it: focusable is still 0 here and the area
// still ends at -200. Title and control ID are left to the caller, because the outer and the
// inline header differ there.
void ExpectVariableHeader(const QkHeaderRecord& h, int version, int childCount)
{
    const CONTAINERCTR_fstrUCT& r = h.record;
    EXPECT_EQ(r.version, version);
    EXPECT_EQ(r.windowType, 5);
    EXPECT_EQ(r.mappedToDirectory, 1);
    EXPECT_EQ(r.resourceID, -2);
    EXPECT_EQ(r.viewType, 3);
    EXPECT_EQ(r.showIcons, 2);
    EXPECT_EQ(r.showText, 1);
    EXPECT_EQ(r.sortType, 4);
    EXPECT_EQ(r.borderStyle, 1);
    EXPECT_EQ(r.sortAscending, 1);
    EXPECT_EQ(r.replaceOnOpening, 1);
    EXPECT_EQ(r.reserved608, 0);  // offset 12 is not taken
    EXPECT_EQ(r.reserved1363, 9);
    EXPECT_EQ(r.bottomMargin, -3);
    EXPECT_EQ(r.rightMargin, 7);
    EXPECT_EQ(r.reserved1382[0], 1);
    EXPECT_EQ(r.reserved1382[2], 3);
    EXPECT_EQ(r.backgroundColor, 12);
    EXPECT_EQ(r.font, 3);
    EXPECT_EQ(r.focusable, 0);
    EXPECT_EQ(r.leftMargin, -4);
    EXPECT_EQ(r.topMargin, 6);
    EXPECT_EQ(r.backgroundType, 2);
    EXPECT_EQ(r.searchSpecKinds[0], 1);
    EXPECT_EQ(r.reserved609, 0x1234);
    EXPECT_EQ(r.reserved611, 0x5678);
    EXPECT_EQ(r.persistentChildCount, childCount);
    EXPECT_EQ(r.searchSpecCount, 1);
    EXPECT_EQ(r.cellHeight, 40);
    EXPECT_EQ(r.cellWidth, -80);
    EXPECT_EQ(r.reserved1368[0], 1);
    EXPECT_EQ(r.reserved1368[5], 6);
    ExpectRect(r.imageArea, 10, 20, 330, -200);
    EXPECT_EQ(r.containerClassFlags, -16);
    EXPECT_STREQ(r.secondString, "second");
    EXPECT_STREQ(r.thirdString, "");
    EXPECT_STREQ(r.filter, "*.TXT");
    EXPECT_STREQ(r.imageFile, "C:\\PICS\\BACK.BMP");
    EXPECT_STREQ(r.searchSpecs[0], "C:\\DATA\\*.*");
    EXPECT_STREQ(r.searchSpecs[1], "");
}

// Covers the three shapes of a child record: one with an extension block, one with a negative
// extension count and one of class 32 that carries a whole container inline.
TEST(LayoutRecords, ReadsAHandWrittenVersion6File)
{
    const std::string bytes = layoutbytes::HandWrittenV6();
    QkLayout layout;
    LONG end = 0;
    ASSERT_EQ(ReadLayout(bytes, &layout, &end), 0);
    // The end is at the last byte only if the extension block and the inline container were
    // consumed in full. A wrong length for either would shift each record after it.
    EXPECT_EQ(end, static_cast<LONG>(bytes.size()));

    ExpectVariableHeader(layout.header, 6, 3);
    EXPECT_EQ(layout.header.controlID, 0x9001);
    EXPECT_STREQ(layout.header.record.title, "Hand made");
    // Must hold before the children are indexed below, or the test would read past the vector.
    ASSERT_EQ(layout.children.size(), 3u);

    const QkChildRecord& first = layout.children[0].child;
    ExpectVariableChild(first, 267, 101);
    EXPECT_STREQ(first.record.title, "First");
    EXPECT_STREQ(first.record.file, "C:\\A.TXT");
    EXPECT_EQ(first.restrictedOp, static_cast<int16_t>(0x8008));
    EXPECT_EQ(first.extensionCount, 40);  // its 500-byte block was skipped
    EXPECT_FALSE(layout.children[0].inlineContainer);

    const QkChildRecord& second = layout.children[1].child;
    ExpectVariableChild(second, 1, 102);
    EXPECT_STREQ(second.record.title, "Second");
    EXPECT_EQ(second.extensionCount, -1);  // no block follows a negative count

    const QkLayoutChild& third = layout.children[2];
    ExpectVariableChild(third.child, 32, 103);
    // The pointer is followed right after this, so a missing inline container has to stop the test
    // here.
    ASSERT_TRUE(third.inlineContainer);
    ExpectVariableHeader(third.inlineContainer->header, 6, 1);
    EXPECT_STREQ(third.inlineContainer->header.record.title, "Inner header");
    EXPECT_EQ(third.inlineContainer->header.controlID, 5);
    ASSERT_EQ(third.inlineContainer->children.size(), 1u);
    EXPECT_STREQ(third.inlineContainer->children[0].child.record.title, "Deep");
}

// Compares the whole file, so a field that is dropped, moved or written with another width shows
// up even if no other test names it.
TEST(LayoutRecords, WritesAVersion6FileBackByteForByte)
{
    const std::string bytes = layoutbytes::HandWrittenV6(true);
    QkLayout layout;
    ASSERT_EQ(ReadLayout(bytes, &layout), 0);
    EXPECT_EQ(WriteLayout(layout), bytes);
}

TEST(LayoutRecords, ReadsAndWritesVersion2FixedRecords)
{
    const std::string bytes = layoutbytes::HandWrittenV2();
    // The sizes are part of the format: a header of 1391 bytes and three children of 1935 each,
    // 7196 in all. The offsets patched in other tests count on these sizes.
    ASSERT_EQ(bytes.size(), 1391u + 3 * 1935u);
    QkLayout layout;
    LONG end = 0;
    ASSERT_EQ(ReadLayout(bytes, &layout, &end), 0);
    EXPECT_EQ(end, static_cast<LONG>(bytes.size()));

    const CONTAINERCTR_fstrUCT& h = layout.header.record;
    EXPECT_EQ(h.version, 2);
    EXPECT_STREQ(h.title, "Old layout");
    EXPECT_STREQ(h.secondString, "two");
    EXPECT_STREQ(h.thirdString, "three");
    EXPECT_STREQ(h.filter, "*.*");
    EXPECT_STREQ(h.imageFile, "BACK.BMP");
    EXPECT_EQ(h.windowType, 5);
    EXPECT_EQ(h.mappedToDirectory, 1);
    EXPECT_EQ(h.resourceID, -1);
    EXPECT_EQ(h.viewType, 11);
    EXPECT_EQ(h.showIcons, 2);
    EXPECT_EQ(h.sortType, 4);
    EXPECT_EQ(h.replaceOnOpening, 1);
    // This byte is kept from a fixed header, while the check for variable headers above expects 0
    // for the same field.
    EXPECT_EQ(h.reserved608, 8);
    EXPECT_EQ(h.reserved609, 0x1111);
    EXPECT_EQ(h.reserved611, 0x2222);
    EXPECT_EQ(h.persistentChildCount, 3);
    EXPECT_EQ(h.searchSpecCount, 1);
    EXPECT_STREQ(h.searchSpecs[0], "C:\\*.*");
    EXPECT_EQ(h.searchSpecKinds[0], 1);
    // The file names only one search spec, yet the second kind is read too: a fixed header fills
    // the whole array whatever the count says.
    EXPECT_EQ(h.searchSpecKinds[1], 9);
    ExpectRect(h.imageArea, 5, 6, 205, 106);
    EXPECT_EQ(h.containerClassFlags, 3);
    EXPECT_EQ(h.reserved1363, 0x44);
    EXPECT_EQ(h.cellHeight, 24);
    EXPECT_EQ(h.cellWidth, 80);
    EXPECT_EQ(h.reserved1368[0], 7);
    EXPECT_EQ(h.reserved1368[5], 8);
    EXPECT_EQ(h.bottomMargin, 2);
    EXPECT_EQ(h.rightMargin, -2);
    EXPECT_EQ(h.reserved1382[0], 1);
    EXPECT_EQ(h.reserved1382[2], 3);
    EXPECT_EQ(h.backgroundColor, 20);
    EXPECT_EQ(h.font, 4);
    EXPECT_EQ(h.focusable, 0);
    EXPECT_EQ(h.leftMargin, -5);
    EXPECT_EQ(h.topMargin, 9);
    EXPECT_EQ(h.backgroundType, 1);

    ASSERT_EQ(layout.children.size(), 3u);
    const char* titles[] = {"one", "two", "three"};
    const int classes[] = {267, 1, 256};
    for (int i = 0; i < 3; ++i) {
        const OBJECTCTR_fstrUCT& c = layout.children[i].child.record;
        EXPECT_EQ(c.classID, classes[i]);
        EXPECT_STREQ(c.title, titles[i]);
        // An unsigned field, so the word of all ones stays 65535 and does not become -1. The
        // resource ID of 65000 below is unsigned in the same way.
        EXPECT_EQ(c.controlID, 0xFFFF);
        EXPECT_EQ(c.groupID, -3);
        EXPECT_EQ(c.responderMessage, 0x4CA);
        EXPECT_EQ(c.responderParam1, 77);
        EXPECT_EQ(c.responderParam2, -9);
        ExpectRect(c.desiredImageArea, 1, 2, 3, 4);
        EXPECT_STREQ(c.objectLink, "obj-link");
        EXPECT_STREQ(c.soundFile, "ding.wav");
        ExpectRect(c.desiredTitleArea, 5, 6, 7, 8);
        EXPECT_EQ(c.reserved284, 0x11);
        EXPECT_EQ(c.state, 0x10);
        EXPECT_EQ(c.style, 0x904);
        EXPECT_EQ(c.responderControlID, 5);
        EXPECT_EQ(c.reserved291, 0x22);
        EXPECT_STREQ(c.file, "README.TXT");
        EXPECT_STREQ(c.params, "params here");
        EXPECT_STREQ(c.workingDirectory, "C:\\WORK");
        EXPECT_STREQ(c.imageFile, "ICON.BMP");
        EXPECT_EQ(c.iconIndex, -1);
        ExpectRect(c.imageArea, 10, 11, 42, 43);
        ExpectRect(c.titleArea, 0, 44, 52, 60);
        ExpectRect(c.reservedRect, 1, 1, 1, 1);
        EXPECT_EQ(c.groupOrder, 3);
        EXPECT_EQ(c.useDefaultPaths, 4);
        EXPECT_EQ(c.resourceID, 65000);
        EXPECT_EQ(c.titleAlignment, 0x24);
        EXPECT_EQ(c.fieldSpecifier, 'D');
        EXPECT_EQ(c.geometryHint, 2);
        EXPECT_EQ(c.reserved1932, 0x33);
        EXPECT_EQ(c.openMethod, 18);
        EXPECT_EQ(c.positionMethod, -12);
        // Fixed records carry no restricted word, so the reader has to leave it at 0.
        EXPECT_EQ(layout.children[i].child.restrictedOp, 0);
    }
    // The reserved bytes must survive too, or the file written back would differ from the one
    // read.
    EXPECT_EQ(WriteLayout(layout), bytes);
}

TEST(LayoutRecords, CutsFixedStringsWithoutATerminatorAtTheirField)
{
    // A title that fills its 145 bytes and a filter that fills its 15, with no zero.
    std::string header = layoutbytes::FixedHeader(1, 1);
    // Each replacement is as long as what it replaces, which keeps the later offsets valid. The
    // filter has 15 bytes, so 14 characters are left once the terminator is in place.
    header.replace(437, 15, std::string(15, 'F'));
    std::string child = layoutbytes::FixedChild(267, "");
    // The title takes 145 bytes from offset 292, so it ends right where the file name starts at
    // 437. A copy that ran on past the field would pick up README.TXT.
    child.replace(292, 145, std::string(145, 'T'));
    child.replace(582, 1024, std::string(1024, 'P'));
    QkLayout layout;
    ASSERT_EQ(ReadLayout(header + child, &layout), 0);
    EXPECT_EQ(std::string(layout.header.record.filter), std::string(14, 'F'));
    const OBJECTCTR_fstrUCT& c = layout.children[0].child.record;
    EXPECT_EQ(std::string(c.title), std::string(144, 'T'));
    EXPECT_EQ(std::string(c.params), std::string(1023, 'P'));
    EXPECT_STREQ(c.file, "README.TXT");  // the next field is untouched
}

// One child of version 3 with the given object strings, read back through a header.
std::string VersionFile(int version, const Bytes& strings, int restricted = 0x0102)
{
    Bytes b;
    b.Raw(layoutbytes::VariableHeader(version, 1, 0).str());
    if (version >= 5)
        b.U16(0x0A0B);
    b.Raw(layoutbytes::HeaderStrings().str());
    b.Raw(layoutbytes::VariableChild(267, 101, 0).str());
    if (version >= 4)
        b.U16(restricted);
    b.Raw(strings.str());
    // Only version 6 has the extension count. Versions 7 and up leave it out, so this test is for
    // equality and not for a minimum.
    if (version == 6)
        b.U16(0);
    return b.str();
}

TEST(LayoutRecords, ReadsEachVersionInItsOwnForm)
{
    struct Case {
        int version;
        bool controlID;
        bool restricted;
    } cases[] = {{3, false, false}, {4, false, true}, {5, true, true}, {6, true, true},
                 {7, true, true},   {100, true, true}, {127, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("version " + std::to_string(c.version));
        const std::string bytes = VersionFile(c.version, layoutbytes::ObjectStrings("Child"));
        QkLayout layout;
        LONG end = 0;
        ASSERT_EQ(ReadLayout(bytes, &layout, &end), 0);
        EXPECT_EQ(end, static_cast<LONG>(bytes.size()));
        // Below version 5 the file has no control ID, and the field must then read as 0 and not
        // hold something left over.
        EXPECT_EQ(layout.header.controlID, c.controlID ? 0x0A0B : 0);
        ASSERT_EQ(layout.children.size(), 1u);
        EXPECT_EQ(layout.children[0].child.restrictedOp, c.restricted ? 0x0102 : 0);
        EXPECT_STREQ(layout.children[0].child.record.title, "Child");
        EXPECT_STREQ(layout.children[0].child.record.soundFile, "s.wav");
        EXPECT_EQ(WriteLayout(layout), bytes);
    }
}

// A child has seven strings, and each case supplies exactly seven, counting each zero byte from
// Fill as an empty one. A length byte up to 254 gives the length; 255 starts the long form, where
// 1023 bytes follow however short the text is.
TEST(LayoutRecords, ReadsCountedStringsByTheirLengthByte)
{
    const std::string p300(300, 'p');
    const std::string p1023(1023, 'q');
    const std::string t1023(1023, 't');
    struct Case {
        const char* name;
        Bytes strings;
        std::string title;
        std::string params;
        std::string soundFile;
    } cases[] = {
        {"empty strings", Bytes().Fill(7, 0), "", "", ""},
        {"short strings", layoutbytes::ObjectStrings("abc"), "abc", "-p", "s.wav"},
        {"params of 300 in the long form", Bytes().Counted("t").Counted("").Long(p300, 0x7E).Fill(3).Counted("snd"),
         "t", p300, "snd"},
        {"params of exactly 1023", Bytes().Counted("t").Counted("").Long(p1023).Fill(3).Counted("snd"),
         "t", p1023, "snd"},
        {"title in the long form is cut at its field",
         Bytes().Long(t1023).Counted("f").Counted("").Fill(3).Counted("snd"), std::string(144, 't'), "", "snd"},
        {"title of 200 is cut at its field", Bytes().Counted(std::string(200, 'u')).Fill(5).Counted("snd"),
         std::string(144, 'u'), "", "snd"},
        {"sound file of 254 is cut at its field", Bytes().Fill(6).Counted(std::string(254, 's')), "", "",
         std::string(120, 's')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Version 6 is used so that the extension count follows the strings: a string read too
        // short or too long would put the reader out of step there.
        const std::string bytes = VersionFile(6, c.strings);
        QkLayout layout;
        LONG end = 0;
        ASSERT_EQ(ReadLayout(bytes, &layout, &end), 0);
        EXPECT_EQ(end, static_cast<LONG>(bytes.size()));  // every announced byte was consumed
        const OBJECTCTR_fstrUCT& r = layout.children[0].child.record;
        EXPECT_EQ(std::string(r.title), c.title);
        EXPECT_EQ(std::string(r.params), c.params);
        EXPECT_EQ(std::string(r.soundFile), c.soundFile);
    }
}

// 254 characters are the most the short form can hold, giving 255 bytes with the length byte. From
// 255 characters on, the string takes 1 + 1023 = 1024 bytes, so 255 and 1023 characters need the
// same space.
TEST(LayoutRecords, WritesLongStringsInTheLongForm)
{
    struct Case {
        std::string params;
        size_t bytes;  // of the params string in the file
    } cases[] = {{"", 1}, {std::string(254, 'a'), 255}, {std::string(255, 'b'), 1024},
                 {std::string(300, 'c'), 1024}, {std::string(1023, 'd'), 1024}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params.size());
        VARIABLESTRINGSOBJECTCTR_fstrUCT strings;
        // No terminator is copied, so the test relies on the struct starting out filled with
        // zeros. With 1023 characters only the last byte of a 1024-byte field remains for it.
        std::memcpy(strings.params, c.params.data(), c.params.size());
        QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 64);
        ASSERT_EQ(QkWriteObjectStrings(&stream, &strings), 0);
        // The other six strings are empty and take one length byte each, so params of 300
        // characters give 6 + 1024 = 1030 bytes.
        ASSERT_EQ(stream.lGetStreamSize(), static_cast<LONG>(6 + c.bytes));
        const std::string written(stream.pGetData(), 6 + c.bytes);
        if (c.params.size() >= 255) {
            // Title and file come first with one zero byte each, which puts the params at index 2
            // and their text at index 3. The cast is needed where char is signed, as 255 would
            // otherwise compare as -1.
            EXPECT_EQ(static_cast<unsigned char>(written[2]), 255);
            EXPECT_EQ(written.substr(3, c.params.size()), c.params);
        }
        // Writing left the position at the end, so the stream is rewound before the same strings
        // are read back.
        stream.Seek(0, QUELM_SEEK_SET);
        VARIABLESTRINGSOBJECTCTR_fstrUCT back;
        ASSERT_EQ(QkReadObjectStrings(&stream, &back), 0);
        EXPECT_EQ(std::string(back.params), c.params);
    }
}

TEST(LayoutRecords, ReadsHeaderStringsLongerThanTheirFields)
{
    // A filter of 40 characters: 14 are kept, all 40 are consumed, the image file follows.
    Bytes b;
    b.Raw(layoutbytes::VariableHeader(3, 0, 0).str());
    // Ten strings make up a header, the last five being the search specs, which Fill leaves empty.
    // Version 3 has no control ID, so they follow the fixed part at once.
    b.Counted(std::string(255, 'T')).Counted("").Counted("").Counted(std::string(40, 'F')).Counted("I.BMP");
    b.Fill(5);
    QkLayout layout;
    LONG end = 0;
    ASSERT_EQ(ReadLayout(b.str(), &layout, &end), 0);
    EXPECT_EQ(end, static_cast<LONG>(b.size()));
    // The title of a header keeps 145 characters, one more than the title of a child record.
    EXPECT_EQ(std::string(layout.header.record.title), std::string(145, 'T'));
    EXPECT_EQ(std::string(layout.header.record.filter), std::string(14, 'F'));
    EXPECT_STREQ(layout.header.record.imageFile, "I.BMP");
}

// Each shorter length must fail, down to the empty file and up to one byte less than the whole, so
// no record may be accepted before its last byte is there.
TEST(LayoutRecords, RefusesEveryTruncation)
{
    for (const std::string& whole : {layoutbytes::HandWrittenV6(), layoutbytes::HandWrittenV2()}) {
        for (size_t length = 0; length < whole.size(); ++length) {
            QkLayout layout;
            // Each prefix is its own heap block, so a read past it is caught by the sanitizers.
            const std::string prefix = whole.substr(0, length);
            ASSERT_EQ(ReadLayout(prefix, &layout), -1) << "prefix of " << length << " bytes";
        }
    }
}

TEST(LayoutRecords, RefusesCountsThatClaimMoreRecordsThanFollow)
{
    const std::string six = layoutbytes::HandWrittenV6();
    const std::string two = layoutbytes::HandWrittenV2();
    struct Case {
        const char* name;
        std::string bytes;
        // The offset of the low byte of the child count: 34 in a version 6 header and 613 in a
        // version 2 header.
        size_t countAt;
        int count;
    } cases[] = {
        {"version 6, one record more", six, 34, 4},
        {"version 6, the largest count", six, 34, 0x7FFF},
        {"version 6 inline container, one more", six, 0, 0},  // patched below
        {"version 2, one record more", two, 613, 4},
        {"version 2, the largest count", two, 613, 0x7FFF},
    };
    // The inline header of the third child of the version 6 file.
    const std::string inner = layoutbytes::VariableHeader(6, 1, 0x77).str();
    const size_t innerAt = six.rfind(inner);
    ASSERT_NE(innerAt, std::string::npos);
    // Found by index, so the inline case has to stay third in the table. Its count goes from 1 to
    // 2.
    cases[2].countAt = innerAt + 34;
    cases[2].count = 2;
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is stored low byte first: 4 becomes 04 00 and 0x7FFF becomes FF 7F.
        c.bytes[c.countAt] = static_cast<char>(c.count & 0xFF);
        c.bytes[c.countAt + 1] = static_cast<char>(c.count >> 8);
        QkLayout layout;
        EXPECT_EQ(ReadLayout(c.bytes, &layout), -1);
    }
}

TEST(LayoutRecords, TakesANegativeCountAsNoRecords)
{
    // A count of -1 must not be taken as the unsigned 65535. The header alone is then a complete
    // file, and the read ends at its 1391 bytes.
    std::string bytes = layoutbytes::FixedHeader(2, -1);
    QkLayout layout;
    LONG end = 0;
    ASSERT_EQ(ReadLayout(bytes, &layout, &end), 0);
    EXPECT_TRUE(layout.children.empty());
    EXPECT_EQ(end, 1391);
}

// A chain of child containers, each the only child of the one before.
std::string NestedFile(int depth)
{
    Bytes b;
    for (int i = 0; i <= depth; ++i) {
        b.Raw(layoutbytes::VariableHeader(6, i < depth ? 1 : 0, 0).str()).U16(0).Raw(layoutbytes::HeaderStrings().str());
        if (i < depth)
            b.Raw(layoutbytes::VariableChild(32, 1, 0).str()).U16(0).Raw(layoutbytes::ObjectStrings("c").str()).U16(0);
    }
    return b.str();
}

// The greatest depth allowed is read and written back, and one level more is refused as a whole,
// as is a chain far beyond the limit.
TEST(LayoutRecords, BoundsTheNestingOfInlineContainers)
{
    QkLayout layout;
    EXPECT_EQ(ReadLayout(NestedFile(QK_LAYOUT_MAX_DEPTH), &layout), 0);
    // Compared before the next read, which uses the same layout object again.
    EXPECT_EQ(WriteLayout(layout), NestedFile(QK_LAYOUT_MAX_DEPTH));
    EXPECT_EQ(ReadLayout(NestedFile(QK_LAYOUT_MAX_DEPTH + 1), &layout), -1);
    EXPECT_EQ(ReadLayout(NestedFile(2000), &layout), -1);
}

TEST(LayoutRecords, ReadsAnInlineHeaderWithoutChildrenForAnotherClass)
{
    // Loaded into a container of class 34, the class-32 child's header comes inline but
    // its child records do not: the deep record is then left over.
    const std::string bytes = layoutbytes::HandWrittenV6();
    QkLayout layout;
    LONG end = 0;
    ASSERT_EQ(ReadLayout(bytes, &layout, &end, 34), 0);
    ASSERT_TRUE(layout.children[2].inlineContainer);
    // This flag tells an inline container whose children were not read from one that has none;
    // both have an empty list.
    EXPECT_FALSE(layout.children[2].inlineContainer->childrenInline);
    EXPECT_TRUE(layout.children[2].inlineContainer->children.empty());
    EXPECT_LT(end, static_cast<LONG>(bytes.size()));
}

TEST(LayoutRecords, NeverTakesAFailedReadForAFullRecord)
{
    // A huge-memory stream answers -1 at its end; read as an unsigned 16-bit count that
    // would pass for a whole fixed record.
    QuelmStreamHugeMemory stream(QUELM_STREAM_HUGEMEMORY, 64);
    OBJECTCTR_fstrUCT record;
    // The raw record reader answers 0 bytes at the end of the stream and not -1. Cut to 16
    // unsigned bits, -1 would be 65535, more than the 1935 bytes of a fixed record.
    EXPECT_EQ(QkReadObjectRecord16(&stream, &record), 0);
    QkChildRecord child;
    // Version 2 takes the path for fixed records and version 6 the one for variable records, so
    // both have to notice that nothing was read.
    EXPECT_EQ(QkReadChildRecord(&stream, 2, &child), -1);
    EXPECT_EQ(QkReadChildRecord(&stream, 6, &child), -1);
    QkHeaderRecord header;
    EXPECT_EQ(QkReadHeaderRecord(&stream, &header), -1);
}

}  // namespace
