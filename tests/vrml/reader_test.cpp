// Tokens, the header line and white space of the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "vrml/QvAtom.h"
#include "vrml/QvReader.h"
#include "vrml/QvText.h"

namespace {

// A reader over a memory copy of the text.
struct Input {
    // The stream is declared before the reader, so it is built first and destroyed last, and the
    // reader's pointer to it stays valid. Tests declare their atoms after the Input, so those go
    // out of scope before the destructor frees the atom table.
    explicit Input(const std::string& text)
        : stream(text.data(), static_cast<UINT>(text.size()))
    {
        reader.setStream(&stream);
    }
    ~Input() { QvAtomEntry::freeAll(); }
    QuelmStreamMemory stream;
    QvReader reader;
};

std::string WithHeader(const std::string& body) { return "#VRML V1.0 ascii\n" + body; }

}  // namespace

// The first four characters decide: "#VRM" is enough and "#VR" is not. The version written in the
// line is not read, so a V2.0 header also gives 1.0, and the comparison is case sensitive.
TEST(VrmlReader, HeaderTableComparesFourCharacters)
{
    struct Case {
        const char* line;
        float version;
    } cases[] = {
        {"#VRML V1.0 ascii", 1.0f},   {"#VRML V2.0 utf8", 1.0f},      {"#VRML V1.1 utf8", 1.0f},
        {"#Inventor V2.0 ascii", 1.0f}, {"#Inventor V1.0 binary", 1.0f}, {"#VRM", 1.0f},
        {"#VR", 0.0f},                 {"# VRML V1.0 ascii", 0.0f},    {"#vrml V1.0 ascii", 0.0f},
        {"", 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QvReader::isASCIIHeader(c.line), c.version) << c.line;
}

TEST(VrmlReader, HeaderCheckAcceptsAndRejects)
{
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"#VRML V2.0 utf8\nCube {}", true},
        {"#Inventor V2.0 ascii\r\nCube {}", true},
        {"VRML V1.0 ascii\n", false},
        {"", false},
        {"#X3D V3.0\n", false},
    };
    for (const Case& c : cases) {
        Input in(c.text);
        // The first skip is what reads and judges the header line, so it has to come before
        // isHeaderOK is asked. Empty input counts as a bad header.
        EXPECT_EQ(in.reader.skipWhiteSpace(), c.accepted) << c.text;
        EXPECT_EQ(in.reader.isHeaderOK(), c.accepted) << c.text;
    }
}

TEST(VrmlReader, LongHeaderLineIsConsumedWhole)
{
    // If the line were cut at some buffer length, the remaining x characters would be read as the
    // name.
    std::string text = "#VRML V1.0 ascii " + std::string(5000, 'x') + "\nName";
    Input in(text);
    QvAtom name;
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_STREQ(name.getString(), "Name");
    EXPECT_EQ(in.reader.getLineNumber(), 2);
}

TEST(VrmlReader, CountsLines)
{
    // CR LF counts two in white space, one at the end of the header and inside quotes.
    Input in("#VRML V1.0 ascii\r\n\r\nA \"x\r\ny\" # note\nB");
    QvAtom name;
    QvText text;
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_EQ(in.reader.getLineNumber(), 4);
    ASSERT_TRUE(in.reader.read(text));
    EXPECT_EQ(in.reader.getLineNumber(), 5);
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_STREQ(name.getString(), "B");
    EXPECT_EQ(in.reader.getLineNumber(), 6);
}

TEST(VrmlReader, CountsLinesOverIndentsAndBlockEnds)
{
    // Numbers on lines of every indent up to 19 spaces, over several 64 KB blocks, one line
    // feed the last byte of the first block and an indent running across the second's end.
    std::string text = WithHeader("");
    std::vector<std::pair<int, int>> expected;   // value, line
    int line = 2;
    for (int i = 0; text.size() < 5 * 65536; ++i) {
        // The longest ordinary step is 26 bytes, 19 spaces, five digits and two more, so a window
        // of 40 cannot be jumped over. The padding brings the size to 65534; one digit then takes
        // byte 65534 and the line feed byte 65535. That is why the value is cut to i % 10.
        if (text.size() < 65535 && text.size() + 40 > 65535) {
            text.append(65535 - text.size() - 1, ' ');
            text += std::to_string(i % 10) + "\n";
            expected.push_back({i % 10, line++});
            continue;
        }
        // The line feed lands before the second block's end at byte 131072 and the spaces run on
        // to 131077, so the indent lies on both sides of the border. The size is then past the
        // window, so this happens once.
        if (text.size() < 2 * 65536 - 1 && text.size() + 40 > 2 * 65536 - 1) {
            text += "\n";
            ++line;
            text.append(2 * 65536 + 5 - text.size(), ' ');
        }
        text.append(static_cast<size_t>(i % 20), ' ');
        // Every third number is followed by an empty line and the others by a trailing blank, so
        // the line count moves on by 2 or 1 to match.
        text += std::to_string(i) + (i % 3 ? " \n" : "\n\n");
        expected.push_back({i, line});
        line += i % 3 ? 1 : 2;
    }
    // Checks the layout itself; without a line feed at this byte the test would no longer cover
    // the block border.
    ASSERT_EQ(text[65535], '\n');
    Input in(text);
    for (const auto& [value, at] : expected) {
        int32_t read = -1;
        ASSERT_TRUE(in.reader.read(read)) << value;
        ASSERT_EQ(read, value);
        // The reader stops right behind the number, so the line feed after it is not counted yet
        // and the line is the number's own.
        ASSERT_EQ(in.reader.getLineNumber(), at) << value;
    }
    // Running into the end while skipping is no failure: the call returns true and only eof tells.
    EXPECT_TRUE(in.reader.skipWhiteSpace());
    EXPECT_TRUE(in.reader.eof());
}

// Out-of-range values are clamped to the int32_t limits, not refused. A leading 0 means octal:
// 0178 stops at the 8 and gives 15, 09 gives 0, and both tokens are still used up. Only a
// lower-case x starts hex, so 0X1F gives 0 and leaves X1F.
TEST(VrmlReader, ReadsIntegers)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t value;
        const char* rest;   // the next identifier after the number
    } cases[] = {
        {"0x1F z", true, 31, "z"},
        {"017 z", true, 15, "z"},
        {"09 z", true, 0, "z"},
        {"0178 z", true, 15, "z"},
        {"+5 z", true, 5, "z"},
        {"-12 z", true, -12, "z"},
        {"0X1F", true, 0, "X1F"},
        {"2147483647 z", true, 2147483647, "z"},
        {"2147483648 z", true, 2147483647, "z"},
        {"99999999999999999999999 z", true, 2147483647, "z"},
        {"-2147483648 z", true, INT32_MIN, "z"},
        {"-2147483649 z", true, INT32_MIN, "z"},
        {"0xFFFFFFFF z", true, 2147483647, "z"},
        {"-0x80000000 z", true, INT32_MIN, "z"},
        {"1234567890123456789012345 z", true, 2147483647, "z"},
        {"00000000000000000000000000000000001 z", false, 0, "z"},   // longer than a number may be
        {"-12345678901234567890123456789012 z", false, 0, "z"},
        {"0x z", false, 0, "z"},
        {"- z", false, 0, "z"},
        {"z", false, 0, "z"},
    };
    for (const Case& c : cases) {
        Input in(WithHeader(c.text));
        int32_t value = 0;
        EXPECT_EQ(in.reader.read(value), c.ok) << c.text;
        // A failed read promises nothing about the value, so it is not checked.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        // Reading on shows where the number ended. Too long a number, or a bare sign or 0x, is
        // used up although it fails, while a plain z is left in place for this read.
        QvAtom rest;
        ASSERT_TRUE(in.reader.read(rest, true));
        EXPECT_STREQ(rest.getString(), c.rest) << c.text;
    }
}

// A digit is needed before or after the point, and again after an e. Too large a value becomes the
// greatest float with its sign, and too small a one becomes 0.
TEST(VrmlReader, ReadsReals)
{
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"1.", true, 1.0f},      {".5", true, 0.5f},       {"-.5e+3", true, -500.0f}, {"1e5", true, 1e5f},
        {"+2.25", true, 2.25f},  {"3E-2", true, 0.03f},    {"42", true, 42.0f},       {".", false, 0},
        {"1e ", false, 0},       {"-", false, 0},          {"e5", false, 0},          {"1e999", true, 3.40282347e38f},
        {"-1e999", true, -3.40282347e38f}, {"1e-999", true, 0.0f},
        {"0.0000000000000000000000000000001", false, 0},   // longer than a number may be
    };
    for (const Case& c : cases) {
        Input in(WithHeader(c.text));
        // A start value no case expects. Starting from 0, the 1e-999 case would pass even if
        // nothing were stored.
        float value = -7.0f;
        EXPECT_EQ(in.reader.read(value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(value, c.value) << c.text;
        }
    }
}

// A bare string runs to white space, so brackets, commas and a closing brace belong to it. Within
// quotes only the escaped quote is shown to lose its backslash; backslash and n stay two
// characters. A missing end quote is accepted at the end of the input.
TEST(VrmlReader, ReadsStrings)
{
    struct Case {
        const char* text;
        const char* value;
    } cases[] = {
        {"abc}", "abc}"},
        {"a,b[c] next", "a,b[c]"},
        {"\"two words\" x", "two words"},
        {"\"say \\\"hi\\\"\"", "say \"hi\""},
        {"\"a\\nb\"", "a\\nb"},
        {"\"{ , }\"", "{ , }"},
        {"\"unterminated", "unterminated"},
        {"\"\xFF\xC3\xA9\"", "\xFF\xC3\xA9"},
    };
    for (const Case& c : cases) {
        Input in(WithHeader(c.text));
        QvText text;
        ASSERT_TRUE(in.reader.read(text)) << c.text;
        EXPECT_STREQ(text.getString(), c.value) << c.text;
    }
}

TEST(VrmlReader, LongStringsAreCutAtTheirBound)
{
    // Longer than one 64 KB block, so both the quoted and the bare string have to be put together
    // from more than one.
    std::string body(100000, 'q');
    Input in(WithHeader("\"" + body + "\" " + body));
    QvText text;
    ASSERT_TRUE(in.reader.read(text));
    EXPECT_EQ(text.getLength(), 100000);
    ASSERT_TRUE(in.reader.read(text));
    EXPECT_EQ(std::string(text.getString()), body);
    // Beyond the bound the rest of the token is read and dropped, quoted or bare; a
    // line feed inside the dropped part still counts.
    std::string endless(QvReader::kMaxString + 1000, 'z');
    endless[QvReader::kMaxString + 10] = '\n';
    Input big(WithHeader("\"" + endless + "\" " + std::string(QvReader::kMaxString + 5, 'y') + " after"));
    ASSERT_TRUE(big.reader.read(text));
    EXPECT_EQ(text.getLength(), QvReader::kMaxString);
    EXPECT_EQ(big.reader.getLineNumber(), 3);
    ASSERT_TRUE(big.reader.read(text));
    EXPECT_EQ(text.getLength(), QvReader::kMaxString);
    ASSERT_TRUE(big.reader.read(text));
    // Had any of the two dropped tails been left in the input, it would come out here instead.
    EXPECT_STREQ(text.getString(), "after");
}

TEST(VrmlReader, IdentifiersAreBounded)
{
    Input in(WithHeader(std::string(300, 'a') + " next 9x {"));
    QvAtom name;
    ASSERT_TRUE(in.reader.read(name, true));
    // Of the 300 letters 255 are kept. The other 45 are dropped with the token, as the next read
    // gives "next" and not the remaining letters.
    EXPECT_EQ(std::strlen(name.getString()), 255u);
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_STREQ(name.getString(), "next");
    // A digit starts no identifier: the name is empty and the digit stays.
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_TRUE(name.isEmpty());
    int32_t value = 0;
    EXPECT_TRUE(in.reader.read(value));
    EXPECT_EQ(value, 9);
}

TEST(VrmlReader, PutBackTokenIsReadAgainByNumberReaders)
{
    Input in(WithHeader(" rest"));
    // Gets past the header and the blank first, so the put-back text stands directly before
    // "rest". The number must then end at the r without any white space between them.
    ASSERT_TRUE(in.reader.skipWhiteSpace());
    in.reader.putBack("-12.5e1");
    float value = 0;
    ASSERT_TRUE(in.reader.read(value));
    EXPECT_FLOAT_EQ(value, -125.0f);
    QvAtom name;
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_STREQ(name.getString(), "rest");
}

TEST(VrmlReader, ZeroByteEndsTheInput)
{
    std::string text = WithHeader("one");
    // Added by push_back because appending the literal "\0" would add nothing: it counts as an
    // empty C string.
    text.push_back('\0');
    text += " two";
    Input in(text);
    QvAtom name;
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_STREQ(name.getString(), "one");
    ASSERT_TRUE(in.reader.read(name, true));
    // At the end of input an optional name still succeeds and comes back empty, so a caller has to
    // test for that and not for false.
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(in.reader.eof());
}

// A byte 0xFF held in a signed char is -1, the same as EOF, so a reader that mixes the two would
// stop at the first one.
TEST(VrmlReader, HighBytesNeverEndTheInput)
{
    // 0xFF in a comment and between tokens is a blank, not the end.
    Input in(WithHeader("# caf\xE9 \xFF\n\xFF one \xFF\xFE two"));
    QvAtom name;
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_STREQ(name.getString(), "one");
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_STREQ(name.getString(), "two");
}

TEST(VrmlReader, CommentAtTheEnd)
{
    Input in(WithHeader("A # last line\n"));
    QvAtom name;
    ASSERT_TRUE(in.reader.read(name, true));
    // The comment and its line feed are skipped as white space, and the end of input behind them
    // leaves the name empty.
    ASSERT_TRUE(in.reader.read(name, true));
    EXPECT_TRUE(name.isEmpty());
    EXPECT_TRUE(in.reader.eof());
}

TEST(VrmlReader, ReadsThroughAGrowableStream)
{
    // More than one block of input, from the stream the browser fills.
    QuelmStreamHugeMemory stream;
    std::string text = WithHeader("");
    // The numbers and blanks come to 168,890 bytes, which spreads them over three 64 KB blocks,
    // with some of them split at a border.
    for (int i = 0; i < 30000; ++i)
        text += std::to_string(i) + " ";
    stream.StreamOut(text.data(), static_cast<UINT>(text.size()));
    // Writing leaves the position at the end, so the stream has to be rewound before the reader
    // can find the header.
    stream.Seek(0, 0);
    QvReader reader;
    reader.setStream(&stream);
    for (int i = 0; i < 30000; ++i) {
        int32_t value = -1;
        ASSERT_TRUE(reader.read(value)) << i;
        ASSERT_EQ(value, i);
    }
    EXPECT_TRUE(reader.skipWhiteSpace());
    EXPECT_TRUE(reader.eof());
    // The reader fetches whole blocks ahead of what it has parsed; this brings the stream's own
    // position in line with it, here the end of the text.
    reader.syncStream();
    EXPECT_EQ(stream.Tell(), static_cast<LONG>(text.size()));
    // Input does this in its destructor; this test has its own stream and reader.
    QvAtomEntry::freeAll();
}
