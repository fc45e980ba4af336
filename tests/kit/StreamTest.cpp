/*
 * Pins down how the in-memory stream reads, seeks, detects file types and grows. Most tests build
 * a stream over a short byte string, make one or a few calls, and check both the result and the
 * position afterwards, because refused operations must leave the position alone. Several rules
 * differ from C's stdio: a zero byte reads like the end of data, and negative offsets are accepted
 * from the start.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/QuelmStreamMemory.h"

namespace {

// The length is passed explicitly so zero bytes inside the data count. The two-argument
// constructor copies the bytes, which matters because callers often pass a temporary string that
// is gone before the stream is read.
QuelmStreamMemory MakeMemory(const std::string& bytes)
{
    return QuelmStreamMemory(bytes.data(), static_cast<UINT>(bytes.size()));
}

}  // namespace

// A text header must match up to its version, with or without a following newline; "#VRML" alone
// is too short. For gzip two bytes suffice, 0x1F followed by 0x8B or 0x9E.
TEST(StreamFileType, DetectsContentFromTheFirstBytes)
{
    struct Case {
        std::string bytes;
        UINT type;
    } cases[] = {
        {"#VRML V1.0 ascii\nSeparator {}", QUELM_FILETYPE_VRML10},
        {"#VRML V1.0 ascii", QUELM_FILETYPE_VRML10},
        {"#VRML V2.0 utf8\nShape {}", QUELM_FILETYPE_OTHER},
        {"#Inventor V1.0 ascii\n", QUELM_FILETYPE_INVENTOR},
        {"#Inventor V2.0 ascii\n", QUELM_FILETYPE_INVENTOR},
        {"#Inventor V2.1 ascii\n", QUELM_FILETYPE_OTHER},
        {std::string("\x1f\x8b\x08\x00rest", 8), QUELM_FILETYPE_GZIP},
        {std::string("\x1f\x9e", 2), QUELM_FILETYPE_GZIP},
        {"#VRML", QUELM_FILETYPE_OTHER},
        {"", QUELM_FILETYPE_OTHER},
    };
    for (const Case& c : cases) {
        QuelmStreamMemory stream = MakeMemory(c.bytes);
        EXPECT_EQ(stream.uGetFileType(), c.type) << c.bytes;
    }
}

// Detection looks at the start of the data even when the position is 5, then puts the position
// back. A type set by hand wins over the content and is not detected again.
TEST(StreamFileType, RestoresThePositionAndCachesTheResult)
{
    QuelmStreamMemory stream = MakeMemory("#VRML V1.0 ascii\nSeparator {}");
    ASSERT_EQ(stream.Seek(5, QUELM_SEEK_SET), 0);
    EXPECT_EQ(stream.uGetFileType(), QUELM_FILETYPE_VRML10);
    EXPECT_EQ(stream.Tell(), 5);
    stream.uSetFileType(QUELM_FILETYPE_GZIP);
    EXPECT_EQ(stream.uGetFileType(), QUELM_FILETYPE_GZIP);
}

// A read is all or nothing: asking for 100 of 30 bytes returns 0 and moves nothing. Feof is
// already 1 once the last byte is consumed, without a further failed read.
TEST(StreamMemory, StreamInRefusesReadsPastTheData)
{
    std::string bytes(30, 'x');
    QuelmStreamMemory stream = MakeMemory(bytes);
    char buffer[100];
    EXPECT_EQ(stream.StreamIn(buffer, 100), 0);
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_EQ(stream.StreamIn(buffer, 30), 30);
    EXPECT_EQ(stream.Feof(), 1);
}

// Bytes come back sign-extended, so 0xFF reads as -1 and is data, not an end marker. Past the end
// Getc returns 0 and stays put, so callers need Feof or Tell to recognise the end.
TEST(StreamMemory, GetcStopsAtTheEndAndReturnsSignedBytes)
{
    QuelmStreamMemory stream = MakeMemory(std::string("a\xff\x80", 3));
    EXPECT_EQ(stream.Getc(), 'a');
    EXPECT_EQ(stream.Getc(), -1);
    EXPECT_EQ(stream.Getc(), -128);
    EXPECT_EQ(stream.Feof(), 1);
    EXPECT_EQ(stream.Getc(), 0);
    EXPECT_EQ(stream.Tell(), 3);
    EXPECT_EQ(stream.Ungetc('z'), 1);
    EXPECT_EQ(stream.Tell(), 2);
}

// A loop that reads until 0 stops here and would see the same zero again; getting beyond it takes
// a Seek.
TEST(StreamMemory, ZeroByteIsReturnedWithoutMoving)
{
    QuelmStreamMemory stream = MakeMemory(std::string("\0a", 2));
    EXPECT_EQ(stream.Getc(), 0);
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_EQ(stream.Ungetc(0), 0);
}

// With 10 bytes of data, positions 0 to 10 are valid. The sign of the offset matters only from the
// current position: -3 from the start lands on 3, and both 3 and -3 from the end would mean 7. A
// refused seek, including one with an unknown origin, returns -1 and stays at 4.
TEST(StreamMemory, SeekAcceptsEveryTargetFromStartToSize)
{
    struct Case {
        LONG start;
        LONG offset;
        int origin;
        int result;
        LONG position;
    } cases[] = {
        {4, 0, QUELM_SEEK_SET, 0, 0},
        {4, 10, QUELM_SEEK_SET, 0, 10},  // exactly the end
        {4, 11, QUELM_SEEK_SET, -1, 4},
        {4, -3, QUELM_SEEK_SET, 0, 3},   // from the start the offset counts forward
        {4, -4, QUELM_SEEK_CUR, 0, 0},
        {4, 6, QUELM_SEEK_CUR, 0, 10},
        {4, 7, QUELM_SEEK_CUR, -1, 4},
        {4, -5, QUELM_SEEK_CUR, -1, 4},
        {4, 0, QUELM_SEEK_END, 0, 10},
        {4, -10, QUELM_SEEK_END, 0, 0},
        {4, 3, QUELM_SEEK_END, 0, 7},    // from the end the offset counts backward
        {4, -11, QUELM_SEEK_END, -1, 4},
        {4, 0, 3, -1, 4},
    };
    for (const Case& c : cases) {
        QuelmStreamMemory stream = MakeMemory("0123456789");
        ASSERT_EQ(stream.Seek(c.start, QUELM_SEEK_SET), 0);
        EXPECT_EQ(stream.Seek(c.offset, c.origin), c.result) << c.offset << " from " << c.origin;
        EXPECT_EQ(stream.Tell(), c.position) << c.offset << " from " << c.origin;
    }
}

// The result is 1 only when a newline was consumed; it is not stored. With limit 2, "abcdef"
// yields "abc", so the buffer needs limit + 2 bytes including the terminator. A zero byte ends the
// line without being passed, leaving the position at 2.
TEST(StreamGets, ReadsLinesAndAlwaysTerminates)
{
    struct Case {
        std::string bytes;
        int limit;
        int result;
        std::string text;
        LONG position;
    } cases[] = {
        {"abc\ndef", 10, 1, "abc", 4},
        {"abc", 10, 0, "abc", 3},
        {"", 10, 0, "", 0},
        {"\n", 10, 1, "", 1},
        {"abcdef\n", 2, 0, "abc", 3},     // too long: limit + 1 characters kept
        {"ab\n", 2, 1, "ab", 3},
        {std::string("a\xff" "b\n", 4), 10, 1, "a\xff" "b", 4},  // 0xFF is data
        {std::string("ab\0cd\n", 6), 10, 0, "ab", 2},
    };
    for (const Case& c : cases) {
        QuelmStreamMemory stream = MakeMemory(c.bytes);
        char buffer[64];
        // Filling the buffer with a visible letter exposes a missing terminator, since the text
        // would then run on into Qs.
        std::memset(buffer, 'Q', sizeof buffer);
        EXPECT_EQ(stream.Gets(buffer, c.limit), c.result) << c.bytes;
        EXPECT_EQ(std::string(buffer), c.text) << c.bytes;
        EXPECT_EQ(stream.Tell(), c.position) << c.bytes;
    }
}

// The argument is an amount to add, not a new total: 3 + 5 gives a capacity of 8, while the stream
// size stays 3.
TEST(StreamMemory, ExtendBufferGrowsTheCapacityOnly)
{
    QuelmStreamMemory stream = MakeMemory("abc");
    EXPECT_EQ(stream.ExtendBuffer(5), 1);
    EXPECT_EQ(stream.uGetCapacity(), 8u);
    EXPECT_EQ(stream.lGetStreamSize(), 3);
    EXPECT_EQ(stream.StreamOut("x", 1), 0);  // read-only
}

// A borrowed block is read where the caller keeps it, as a copy is read; growing it takes a
// copy first, so the caller's bytes are never written or outgrown.
TEST(StreamMemory, ABorrowedBlockIsReadInPlaceAndCopiedOnlyToGrow)
{
    std::string bytes("ab\0cd", 5);
    QuelmStreamMemory copied(bytes.data(), 5);
    QuelmStreamMemory borrowed(bytes.data(), 5, QuelmStreamMemory::Borrow);
    // Changing the source after both streams exist is what tells them apart: the copy still reads
    // 'b', the borrowed one 'B'.
    bytes[1] = 'B';
    EXPECT_EQ(copied.lGetStreamSize(), 5);
    EXPECT_EQ(borrowed.lGetStreamSize(), 5);
    EXPECT_EQ(borrowed.uGetCapacity(), 5u);
    EXPECT_EQ(copied.Getc(), 'a');
    EXPECT_EQ(copied.Getc(), 'b') << "a copy keeps what it was given";
    EXPECT_EQ(borrowed.Getc(), 'a');
    EXPECT_EQ(borrowed.Getc(), 'B') << "the caller's bytes themselves";
    EXPECT_EQ(borrowed.Getc(), 0) << "a zero byte, without moving";
    EXPECT_EQ(borrowed.Tell(), 2);
    // Steps over the zero byte at index 2, which Getc will not pass.
    EXPECT_EQ(borrowed.Seek(3, QUELM_SEEK_SET), 0);
    char two[2] = {};
    EXPECT_EQ(borrowed.StreamIn(two, 2), 2);
    EXPECT_EQ(std::string(two, 2), "cd");
    EXPECT_EQ(borrowed.StreamIn(two, 1), 0) << "nothing past the data";

    // Growing by 3 takes the copy at this moment, so the later change of the first byte to 'A' is
    // not seen.
    EXPECT_EQ(borrowed.ExtendBuffer(3), 1);
    EXPECT_EQ(borrowed.uGetCapacity(), 8u);
    bytes[0] = 'A';
    EXPECT_EQ(borrowed.Seek(0, QUELM_SEEK_SET), 0);
    EXPECT_EQ(borrowed.Getc(), 'a') << "grown from a copy";
    EXPECT_EQ(bytes.size(), 5u);

    // A null block counts as empty whatever length is given with it.
    QuelmStreamMemory none(nullptr, 4, QuelmStreamMemory::Borrow);
    EXPECT_EQ(none.lGetStreamSize(), 0);
    EXPECT_EQ(none.Getc(), 0);
}
