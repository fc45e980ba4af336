/*
 * Packs known text with GzipMember, runs it through GzipInflater and compares what reaches a
 * StringSink. The Inflate helper reads from a whole string in memory, while TrickleSource feeds
 * the same inflater a few bytes per call so that member boundaries fall across reads. Damaged
 * inputs are made by cutting or altering a valid stream at offsets fixed by the gzip layout.
 */
#include <gtest/gtest.h>

#include "picture/GzipInflater.h"
#include "test_images.h"

using namespace picture;
using testimages::GzipMember;

namespace {

// The same seed gives the same bytes on each run. The word index comes from bits 16 to 18 of the
// seed because the low bits of such a generator repeat after a short period. The last word may
// overshoot n, so the resize trims to the exact length.
std::string Text(size_t n, unsigned seed)
{
    std::string s;
    static const char* words[] = {"Separator ", "{ ", "} ", "Cube ", "width 2 ", "\n", "Material ", "0.5 "};
    while (s.size() < n) {
        seed = seed * 1103515245 + 12345;
        s += words[(seed >> 16) % 8];
    }
    s.resize(n);
    return s;
}

// A source that hands out at most a few bytes per read, as a slow download would.
class TrickleSource final : public ByteSource {
public:
    TrickleSource(const std::string& bytes, size_t piece)
        : m_bytes(bytes)
        , m_piece(piece)
    {
    }
    size_t Read(void* buffer, size_t n) override
    {
        // Drops to 0 at the end of the bytes, so m_at cannot pass the size and the subtraction
        // cannot wrap.
        size_t count = std::min({n, m_piece, m_bytes.size() - m_at});
        std::memcpy(buffer, m_bytes.data() + m_at, count);
        m_at += count;
        return count;
    }

private:
    std::string m_bytes;
    size_t m_piece;
    size_t m_at = 0;
};

Status Inflate(const std::string& gz, std::string& out, uint64_t limit = kDefaultGzipOutputLimit)
{
    MemorySource source(gz);
    StringSink sink;
    GzipInflater inflater(limit);
    Status status = inflater.Inflate(source, sink);
    // Copied on failure too, so callers can check how much came out before an error.
    out = sink.Bytes();
    return status;
}

}  // namespace

TEST(GzipInflater, UnpacksOneMember)
{
    std::string text = Text(100000, 1);
    std::string out;
    ASSERT_TRUE(Inflate(GzipMember(text), out).ok());
    EXPECT_EQ(out, text);
}

TEST(GzipInflater, UnpacksConcatenatedMembersInOrder)
{
    std::string a = Text(40000, 2), b = Text(70000, 3);
    std::string out;
    ASSERT_TRUE(Inflate(GzipMember(a) + GzipMember(b, 0), out).ok());
    EXPECT_EQ(out, a + b);

    // The same when the input arrives a few bytes at a time, splitting the magic.
    TrickleSource trickle(GzipMember(a) + GzipMember(b), 7);
    StringSink sink;
    GzipInflater inflater;
    ASSERT_TRUE(inflater.Inflate(trickle, sink).ok());
    EXPECT_EQ(sink.Bytes(), a + b);
}

TEST(GzipInflater, TakesTheOldSecondMagicByte)
{
    std::string text = Text(500, 4);
    std::string gz = GzipMember(text);
    // The trailer's CRC covers only the unpacked data, so it still matches after this header
    // change.
    gz[1] = char(0x9E);
    std::string second = GzipMember("more");
    second[1] = char(0x9E);
    std::string out;
    ASSERT_TRUE(Inflate(gz + second, out).ok());
    EXPECT_EQ(out, text + "more");
}

TEST(GzipInflater, IgnoresBytesAfterTheLastMember)
{
    std::string out;
    ASSERT_TRUE(Inflate(GzipMember("abc") + std::string(10, '\0'), out).ok());
    EXPECT_EQ(out, "abc");
}

TEST(GzipInflater, RefusesDataThatIsNotGzip)
{
    std::string out;
    EXPECT_FALSE(Inflate("#VRML V1.0 ascii\n", out).ok());
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Inflate("", out).ok());
    EXPECT_FALSE(Inflate("\x1F", out).ok());
}

TEST(GzipInflater, RefusesTruncatedAndCorruptMembers)
{
    std::string text = Text(20000, 5);
    std::string gz = GzipMember(text);
    std::string out;
    // The trailer is four CRC bytes and four length bytes, so this cuts into the length only.
    EXPECT_FALSE(Inflate(gz.substr(0, gz.size() - 3), out).ok());
    EXPECT_FALSE(Inflate(gz.substr(0, 12), out).ok());
    std::string crc = gz;
    // The CRC occupies bytes size - 8 to size - 5; this flips one bit in its third byte.
    crc[crc.size() - 6] ^= 1;
    EXPECT_FALSE(Inflate(crc, out).ok());
    std::string method = gz;
    // Byte 2 is the compression method, where 8 means deflate.
    method[2] = 7;
    EXPECT_FALSE(Inflate(method, out).ok());
}

TEST(GzipInflater, StopsAtTheOutputLimit)
{
    // A megabyte of zeros packs into about a kilobyte.
    std::string zeros(1 << 20, '\0');
    std::string gz = GzipMember(zeros, 9);
    ASSERT_LT(gz.size(), 4096u);
    std::string out;
    EXPECT_FALSE(Inflate(gz, out, 100000).ok());
    EXPECT_LE(out.size(), 100000u);
    // A limit equal to the unpacked size is enough.
    ASSERT_TRUE(Inflate(gz, out, 1 << 20).ok());
    EXPECT_EQ(out.size(), size_t(1) << 20);
}

TEST(GzipInflater, RecognisesBothMagics)
{
    EXPECT_TRUE(IsGzipMagic(reinterpret_cast<const uint8_t*>("\x1F\x8B"), 2));
    EXPECT_TRUE(IsGzipMagic(reinterpret_cast<const uint8_t*>("\x1F\x9E"), 2));
    EXPECT_FALSE(IsGzipMagic(reinterpret_cast<const uint8_t*>("\x1F\x8C"), 2));
    EXPECT_FALSE(IsGzipMagic(reinterpret_cast<const uint8_t*>("\x1F"), 1));
}
