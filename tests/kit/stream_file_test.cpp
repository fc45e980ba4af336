/*
 * Exercises a stream over a file on disk: the choice of open mode, the answers without a file, and
 * reading, seeking, writing and copying. The fixture gives each test a temporary folder. Write
 * puts bytes there directly and returns the path in Windows form, the stream works on that path,
 * and Read fetches the result without going through the stream. Streams that write live in an
 * inner block, so they are destroyed before Read looks at the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kit/QuelmStreamFile.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "win32/testing.h"

namespace {

// The platform maps drive C: to the POSIX root.
std::string WindowsPath(const std::filesystem::path& path)
{
    std::string text = "C:" + path.string();
    // Turns "C:/tmp/a.bin" into "C:\tmp\a.bin".
    for (char& c : text) {
        if (c == '/')
            c = '\\';
    }
    return text;
}

}  // namespace

class StreamFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // The test's name is part of the folder name, so tests running side by side do not remove
        // each other's files.
        m_dir = std::filesystem::temp_directory_path() / ("kitstream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        // The temporary ofstream is destroyed at the end of this statement, so the bytes are
        // flushed and the file closed before a stream opens it.
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return WindowsPath(m_dir / name);
    }
    std::string Read(const std::string& name)
    {
        std::ifstream in(m_dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path m_dir;
};

TEST(StreamFileModes, ChoosesTheBufferedModeFromTheFlags)
{
    // The rows fix the precedence: the write flag wins over read/write, create alone means
    // writing, and a value matching none of the flags falls back to reading.
    struct Case {
        UINT flags;
        const char* mode;
    } cases[] = {
        {0, "rb"},
        {QUELM_OF_WRITE, "wb"},
        {QUELM_OF_WRITE | QUELM_OF_CREATE, "wb"},
        {QUELM_OF_WRITE | QUELM_OF_READWRITE, "wb"},
        {QUELM_OF_READWRITE | QUELM_OF_CREATE, "w+b"},
        {QUELM_OF_READWRITE, "r+b"},
        {QUELM_OF_CREATE, "wb"},
        {0x20, "rb"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(QuelmStreamFile::ModeForFlags(c.flags), c.mode) << c.flags;
}

TEST_F(StreamFile, WithoutAFileEveryOperationAnswersZero)
{
    QuelmStreamFile stream;
    char buffer[4];
    EXPECT_EQ(stream.uGetStreamType(), QUELM_STREAM_FILE);
    EXPECT_EQ(stream.StreamIn(buffer, 4), 0);
    EXPECT_EQ(stream.StreamOut("ab", 2), 0);
    // Without a file this is 0, whereas an open file stream answers -1 at its end.
    EXPECT_EQ(stream.Getc(), 0);
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_EQ(stream.Seek(2, QUELM_SEEK_SET), 0);
    EXPECT_EQ(stream.lGetStreamSize(), 0);
    // Zero means "not at the end", so a loop waiting for Feof would not finish on a stream without
    // a file.
    EXPECT_EQ(stream.Feof(), 0);
    std::string missing = WindowsPath(m_dir / "missing.flr");
    EXPECT_EQ(stream.Open(missing.data(), 0, 0), 0);
}

TEST_F(StreamFile, ReadsDetectsAndReportsItsSize)
{
    std::string path = Write("world.wrl", "#VRML V1.0 ascii\nCube {}\n");
    QuelmStreamFile stream;
    ASSERT_EQ(stream.Open(path.data(), 0, 0), 1);
    // The lines hold 17 and 8 bytes with their newlines. Finding the size and the type must leave
    // the position at 0, or the first Gets would miss the header.
    EXPECT_EQ(stream.lGetStreamSize(), 25);
    EXPECT_EQ(stream.uGetFileType(), QUELM_FILETYPE_VRML10);
    EXPECT_EQ(stream.Tell(), 0);
    char line[64];
    EXPECT_EQ(stream.Gets(line, 60), 1);
    EXPECT_STREQ(line, "#VRML V1.0 ascii");
    EXPECT_EQ(stream.Gets(line, 60), 1);
    EXPECT_STREQ(line, "Cube {}");
    EXPECT_EQ(stream.Gets(line, 60), 0);
    EXPECT_EQ(stream.Getc(), -1);
    EXPECT_NE(stream.Feof(), 0);
}

TEST_F(StreamFile, GzipIsRecognised)
{
    // The length is explicit because the bytes contain zeros; built from the literal alone, the
    // string would end after three bytes.
    std::string path = Write("world.wrz", std::string("\x1f\x8b\x08\x00\x00", 5));
    QuelmStreamFile stream;
    ASSERT_EQ(stream.Open(path.data(), 0, 0), 1);
    EXPECT_EQ(stream.uGetFileType(), QUELM_FILETYPE_GZIP);
}

TEST_F(StreamFile, OpenModesCreateTruncateOrKeep)
{
    std::string path = Write("layout.flr", "0123456789");
    {
        QuelmStreamFile stream;
        ASSERT_EQ(stream.Open(path.data(), QUELM_OF_READWRITE, 0), 1);  // r+b keeps the data
        // Seek answers 0 for success, not the new offset.
        EXPECT_EQ(stream.Seek(2, QUELM_SEEK_SET), 0);
        EXPECT_EQ(stream.StreamOut("ab", 2), 2);
    }
    EXPECT_EQ(Read("layout.flr"), "01ab456789");
    {
        QuelmStreamFile stream;
        ASSERT_EQ(stream.Open(path.data(), QUELM_OF_READWRITE | QUELM_OF_CREATE, 0), 1);  // w+b truncates
        EXPECT_EQ(stream.lGetStreamSize(), 0);
        EXPECT_EQ(stream.StreamOut("xyz", 3), 3);
        // Besides going back to the start, a seek is what stdio requires between writing and
        // reading on the same update stream.
        EXPECT_EQ(stream.Seek(0, QUELM_SEEK_SET), 0);
        EXPECT_EQ(stream.Getc(), 'x');
    }
    EXPECT_EQ(Read("layout.flr"), "xyz");
    std::string fresh = WindowsPath(m_dir / "new.flr");
    {
        QuelmStreamFile stream;
        ASSERT_EQ(stream.Open(fresh.data(), QUELM_OF_CREATE, 0), 1);
        EXPECT_EQ(stream.StreamOut("new", 3), 3);
        char buffer[4];
        EXPECT_EQ(stream.StreamIn(buffer, 3), 0);  // "wb" cannot read
    }
    EXPECT_EQ(Read("new.flr"), "new");
}

TEST_F(StreamFile, CopyFromTheMiddleWritesOnlyWhatFollows)
{
    std::string path = Write("data.bin", "0123456789");
    QuelmStreamFile source;
    ASSERT_EQ(source.Open(path.data(), 0, 0), 1);
    ASSERT_EQ(source.Seek(4, QUELM_SEEK_SET), 0);

    std::string target = WindowsPath(m_dir / "copy.bin");
    {
        QuelmStreamFile destination;
        ASSERT_EQ(destination.Open(target.data(), QUELM_OF_WRITE, 0), 1);
        // Ten bytes less the four skipped by the seek leaves 6.
        EXPECT_EQ(source.Copy(&destination), 6);
    }
    EXPECT_EQ(Read("copy.bin"), "456789");

    // Into downloaded data: the huge-memory stream takes writes through its own slot.
    source.Seek(0, QUELM_SEEK_SET);
    QuelmStreamHugeMemory memory(4, 0);
    EXPECT_EQ(source.Copy(&memory), 10);
    EXPECT_EQ(std::string(memory.pGetData(), 10), "0123456789");
}
