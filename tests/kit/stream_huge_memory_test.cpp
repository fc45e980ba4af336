/*
 * Exercises a growable memory stream, whose capacity, data size and position are tracked
 * separately. StreamOut writes at the position and enlarges the block when the data and one spare
 * zero byte no longer fit. Writing leaves the position behind the new data, so the tests seek back
 * before they read. A refused seek or growth has to leave the stream as it was. QuelmStreamMemory
 * serves as a read-only copy target and repeats some of the growth checks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmStreamMemory.h"
#include "win32/testing.h"

class StreamHugeMemory : public ::testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }
};

TEST_F(StreamHugeMemory, StartsEmptyWithTheAskedCapacity)
{
    QuelmStreamHugeMemory stream;
    EXPECT_EQ(stream.uGetStreamType(), QUELM_STREAM_HUGEMEMORY);
    EXPECT_EQ(stream.dwGetCapacity(), 32000u);
    EXPECT_EQ(stream.lGetStreamSize(), 0);
    EXPECT_EQ(stream.Feof(), 1);
    EXPECT_EQ(stream.Getc(), 0);
}

TEST_F(StreamHugeMemory, AppendingToAnEmptyBlockGrowsToTheDataAndOneSpareByte)
{
    QuelmStreamHugeMemory stream(4, 0);
    EXPECT_EQ(stream.StreamOut("0123456789", 10), 10);
    EXPECT_EQ(stream.dwGetCapacity(), 11u);
    EXPECT_EQ(stream.lGetStreamSize(), 10);
    ASSERT_EQ(stream.Seek(0, QUELM_SEEK_SET), 0);
    std::string read;
    // Zero marks the end here, so this loop suits only data without zero bytes; the digit '0' is
    // 0x30 and passes.
    for (int c; (c = stream.Getc()) != 0;)
        read += static_cast<char>(c);
    EXPECT_EQ(read, "0123456789");
    EXPECT_EQ(stream.Getc(), 0);
    // The reads refused at the end did not move the position.
    EXPECT_EQ(stream.Tell(), 10);
}

TEST_F(StreamHugeMemory, AppendsKeepEarlierDataAndGrowOnlyWhenNeeded)
{
    QuelmStreamHugeMemory stream(4, 8);
    EXPECT_EQ(stream.StreamOut("abcd", 4), 4);
    // Four bytes and the spare one fit into 8. The next six make 10 + 1 = 11, so the block has to
    // grow.
    EXPECT_EQ(stream.dwGetCapacity(), 8u);
    EXPECT_EQ(stream.StreamOut("efghij", 6), 6);
    EXPECT_EQ(stream.dwGetCapacity(), 11u);
    EXPECT_EQ(std::string(stream.pGetData(), 10), "abcdefghij");
    EXPECT_EQ(stream.pGetData()[10], '\0');
}

TEST_F(StreamHugeMemory, StreamInGivesAShortCountThenMinusOne)
{
    QuelmStreamHugeMemory stream(4, 64);
    std::string bytes(30, 'q');
    stream.StreamOut(bytes.data(), 30);
    stream.Seek(0, QUELM_SEEK_SET);
    char buffer[100];
    EXPECT_EQ(stream.StreamIn(buffer, 100), 30);
    EXPECT_EQ(stream.StreamIn(buffer, 100), -1);
    // The stream is at its end, yet a null buffer gives 0 rather than -1.
    EXPECT_EQ(stream.StreamIn(nullptr, 10), 0);
}

TEST_F(StreamHugeMemory, GetcReturnsHighBytesUnsigned)
{
    QuelmStreamHugeMemory stream(4, 4);
    stream.StreamOut("\xff\x80", 2);
    stream.Seek(0, QUELM_SEEK_SET);
    // Passed on as a signed char, 0xFF would become -1 and look like an end-of-file mark.
    EXPECT_EQ(stream.Getc(), 0xFF);
    EXPECT_EQ(stream.Getc(), 0x80);
    EXPECT_EQ(stream.Getc(), 0);
}

TEST_F(StreamHugeMemory, GetsReadsLinesOfDownloadedData)
{
    QuelmStreamHugeMemory stream(4, 16);
    const char text[] = "#VRML V1.0 ascii\nSeparator {\n}";
    stream.StreamOut(text, sizeof text - 1);
    stream.Seek(0, QUELM_SEEK_SET);
    EXPECT_EQ(stream.uGetFileType(), QUELM_FILETYPE_VRML10);
    char line[64];
    EXPECT_EQ(stream.Gets(line, 60), 1);
    EXPECT_STREQ(line, "#VRML V1.0 ascii");
    EXPECT_EQ(stream.Gets(line, 60), 1);
    EXPECT_STREQ(line, "Separator {");
    // The last line has no newline, so Gets answers 0 although it filled the buffer. A caller that
    // looks only at the result would lose the "}".
    EXPECT_EQ(stream.Gets(line, 60), 0);
    EXPECT_STREQ(line, "}");
}

TEST_F(StreamHugeMemory, SeekReportsRefusals)
{
    QuelmStreamHugeMemory stream(4, 16);
    stream.StreamOut("0123456789", 10);
    // The position may stand just behind the last byte, at 10, but no further; the refused seek to
    // 11 leaves it there.
    EXPECT_EQ(stream.Seek(10, QUELM_SEEK_SET), 0);
    EXPECT_EQ(stream.Seek(11, QUELM_SEEK_SET), -1);
    EXPECT_EQ(stream.Tell(), 10);
    EXPECT_EQ(stream.Seek(-10, QUELM_SEEK_CUR), 0);
    EXPECT_EQ(stream.Tell(), 0);
}

TEST_F(StreamHugeMemory, CopyWritesWhatItReadFromThePosition)
{
    QuelmStreamHugeMemory source(4, 16);
    // 70000 bytes are more than a 16-bit count can hold, and the repeating alphabet exposes a copy
    // that starts at the wrong offset.
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    source.StreamOut(bytes.data(), static_cast<UINT>(bytes.size()));
    source.Seek(5, QUELM_SEEK_SET);

    QuelmStreamHugeMemory destination(4, 0);
    EXPECT_EQ(source.Copy(&destination), 69995);
    ASSERT_EQ(destination.lGetStreamSize(), 69995);
    EXPECT_EQ(std::memcmp(destination.pGetData(), bytes.data() + 5, 69995), 0);
    EXPECT_EQ(source.Feof(), 1);

    // A read-only destination takes nothing, and the copy says so.
    source.Seek(0, QUELM_SEEK_SET);
    QuelmStreamMemory readOnly("x", 1);
    EXPECT_EQ(source.Copy(&readOnly), 0);
}

TEST_F(StreamHugeMemory, AFailedGrowthIsReportedAndTheDataKept)
{
    QuelmStreamHugeMemory stream(4, 8);
    stream.StreamOut("abc", 3);
    EXPECT_EQ(stream.ExtendBuffer(0x7FFFFFFF), 0);
    EXPECT_EQ(stream.dwGetCapacity(), 8u);
    EXPECT_EQ(std::string(stream.pGetData(), 3), "abc");
    EXPECT_EQ(stream.lGetStreamSize(), 3);
    // The argument is the amount to add, not the new total: 8 + 4 = 12.
    EXPECT_EQ(stream.ExtendBuffer(4), 1);
    EXPECT_EQ(stream.dwGetCapacity(), 12u);
    EXPECT_EQ(stream.pGetData()[11], '\0');

    QuelmStreamMemory memory("abc", 3);
    // In 32 bits, 3 + 0xFFFFFFFF wraps round to 2, so the sum must not be taken for a small valid
    // size.
    EXPECT_EQ(memory.ExtendBuffer(0xFFFFFFFF), 0);
    EXPECT_EQ(memory.uGetCapacity(), 3u);
}

TEST_F(StreamHugeMemory, ManySmallAppendsMoveTheBlockOnlyNowAndThen)
{
    // 32 MiB in 4 KiB writes: growing by exactly each write would move the block 8,000 times.
    QuelmStreamHugeMemory stream(4, 32000);
    std::string piece(4096, '\0');
    const UINT pieces = 8192;
    for (UINT i = 0; i < pieces; ++i) {
        // The two marks together identify the piece: number 300 gets 44 in its first byte and 1 in
        // its last.
        piece[0] = static_cast<char>(i);
        piece[4095] = static_cast<char>(i >> 8);
        ASSERT_EQ(stream.StreamOut(piece.data(), 4096), 4096);
        // What is reported stays as with exact growth: the data and one spare zero byte.
        if (i == 0 || i == pieces - 1) {
            // The first 4096 bytes and the spare one fit into the initial 32000; the last write
            // must report 33554432 + 1.
            EXPECT_EQ(stream.dwGetCapacity(), i == 0 ? 32000u : (i + 1) * 4096u + 1);
            EXPECT_EQ(stream.lGetStreamSize(), LONG((i + 1) * 4096));
            EXPECT_EQ(stream.Tell(), LONG((i + 1) * 4096));
        }
    }
    // Growth by a factor stays well below this limit: doubling 32000 passes 33554433 after 11
    // steps.
    EXPECT_LE(stream.uGetBlockGrowths(), 40u);
    EXPECT_EQ(stream.pGetData()[pieces * 4096], '\0');
    for (UINT i = 0; i < pieces; i += 1021) {
        EXPECT_EQ(stream.pGetData()[i * 4096], static_cast<char>(i));
        EXPECT_EQ(stream.pGetData()[i * 4096 + 4095], static_cast<char>(i >> 8));
    }
    // Capacity grown by hand inside the block reads as zero, as a fresh block would.
    EXPECT_EQ(stream.ExtendBuffer(100), 1);
    EXPECT_EQ(stream.dwGetCapacity(), pieces * 4096u + 101);
    for (UINT i = 0; i < 101; ++i)
        ASSERT_EQ(stream.pGetData()[pieces * 4096 + i], '\0');

    QuelmStreamMemory memory("abc", 3);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(memory.ExtendBuffer(7), 1);
    EXPECT_EQ(memory.uGetCapacity(), 7003u);
}
