// Worlds written by others, some with extension nodes of other browsers, and the
// small fixtures: every one reads without a crash or a hang.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "vrml_test_support.h"
#include "tests/TestCorpus.h"
#include "kit/QuelmStreamFile.h"
#include "vrml/QvCube.h"

namespace {

// A missing folder gives an empty list instead of an exception, and the tests assert on that
// emptiness so they cannot pass by checking nothing. The extension is compared exactly, so a name
// ending in .WRL is not picked up.
std::vector<std::filesystem::path> WorldsUnder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> worlds;
    if (!std::filesystem::is_directory(folder))
        return worlds;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".wrl")
            worlds.push_back(entry.path());
    // The iterator promises no order. Sorting keeps DamagedWorldsReadSafely repeatable, because
    // one random sequence runs on from world to world.
    std::sort(worlds.begin(), worlds.end());
    return worlds;
}

std::string Contents(const std::filesystem::path& path)
{
    // Binary mode hands over line ends and odd bytes as stored. A file that cannot be opened gives
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the node itself and then recurses into groups, so a bare root gives 1 and a node shared
// through USE counts once for each place it appears.
int CountNodes(QvNode* node)
{
    int count = 1;
    if (auto* group = dynamic_cast<QvGroup*>(node))
        for (int i = 0; i < group->getNumChildren(); ++i)
            count += CountNodes(group->getChild(i));
    return count;
}

}  // namespace

TEST(VrmlCorpus, EveryWorldReads)
{
    VOK_CORPUS_FOLDER_OR_SKIP(corpus, "vrml1");
    auto worlds = WorldsUnder(corpus);
    ASSERT_FALSE(worlds.empty()) << "no worlds under " << corpus;
    // Incomplete reads are tolerated up to a tenth: with 20 worlds, 18 complete ones pass (180 >=
    // 180) and 17 do not.
    int complete = 0;
    for (const auto& path : worlds) {
        VrmlFile file(Contents(path));
        EXPECT_TRUE(file.reader().isHeaderOK()) << path;
        complete += file.ok();
        if (file.ok()) {
            EXPECT_GT(CountNodes(file.root()), 1) << path;
        }
    }
    // The corpus is VRML 1.0: nearly all of it reads to the end.
    EXPECT_GE(complete * 10, static_cast<int>(worlds.size()) * 9);
}

TEST(VrmlCorpus, ValidFixturesReadToTheEnd)
{
    auto worlds = WorldsUnder(std::filesystem::path(VOK_TEST_DATA) / "vrml");
    ASSERT_FALSE(worlds.empty());
    for (const auto& path : worlds) {
        // The search goes down into subfolders, so the fixtures meant to fail turn up here too;
        // MalformedFixturesFailSafely covers them.
        if (path.parent_path().filename() == "malformed")
            continue;
        VrmlFile file(Contents(path));
        EXPECT_TRUE(file.ok()) << path;
        EXPECT_GT(file.count(), 0) << path;
    }
}

TEST(VrmlCorpus, MalformedFixturesFailSafely)
{
    auto worlds = WorldsUnder(std::filesystem::path(VOK_TEST_DATA) / "vrml" / "malformed");
    ASSERT_FALSE(worlds.empty());
    for (const auto& path : worlds) {
        VrmlFile file(Contents(path));
        EXPECT_FALSE(file.ok()) << path;
    }
}

TEST(VrmlCorpus, DamagedWorldsReadSafely)
{
    // Deterministic damage to every corpus world: truncations, flipped bytes, stray
    // braces, brackets, quotes and zero bytes. Nothing may crash or hang.
    VOK_CORPUS_FOLDER_OR_SKIP(corpus, "vrml1");
    auto worlds = WorldsUnder(corpus);
    ASSERT_FALSE(worlds.empty()) << "no worlds under " << corpus;
    // The start value must not be zero, since xorshift would then give zero forever.
    uint32_t seed = 2166136261u;
    // Each call advances the shared seed, so adding or dropping a call changes the damage that
    // follows it.
    auto next = [&]() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return seed;
    };
    const char damage[] = {'{', '}', '[', ']', '"', ',', '~', '#', '(', '|', ')', '\0', '\xFF', '\n', '-', '.', 'e'};
    int reads = 0;
    for (const auto& path : worlds) {
        const std::string original = Contents(path);
        if (original.empty())
            continue;
        for (int round = 0; round < 40; ++round) {
            std::string text = original;
            int edits = 1 + static_cast<int>(next() % 8);
            for (int e = 0; e < edits; ++e) {
                // The remainder needs a text that is not empty: empty worlds are skipped above,
                // and a text erased to nothing becomes "#" below.
                size_t at = next() % text.size();
                switch (next() % 4) {
                case 0: text[at] = damage[next() % sizeof damage]; break;
                case 1: text.insert(at, 1, damage[next() % sizeof damage]); break;
                case 2: text.erase(at, 1 + next() % 16); break;
                default: text[at] = static_cast<char>(next()); break;
                }
                if (text.empty())
                    text = "#";
            }
            if (round == 0)
                text.resize(next() % text.size());
            VrmlFile file(text);
            if (file.ok())
                CountNodes(file.root());
            ++reads;
        }
    }
    // Holds when no world was skipped as empty and 40 reads came back for each.
    EXPECT_EQ(reads, static_cast<int>(worlds.size()) * 40);
}

TEST(VrmlCorpus, ReadsThroughAFileStream)
{
    // The file entry point's road: a kit file stream opened on a Windows path.
    std::string path = std::string("C:") + VOK_TEST_DATA + "/vrml/shapes.wrl";
    std::replace(path.begin(), path.end(), '/', '\\');
    QuelmStreamFile stream(QUELM_STREAM_FILE);
    ASSERT_NE(stream.Open(path.data(), 0, 0), 0) << path;
    // Set up and torn down by hand here: init comes before the reader and the root, and the root
    // is deleted before the atom table and the name dictionary are freed.
    QvParser::init();
    QvReader reader;
    reader.setStream(&stream);
    QvGroup* root = new QvGroup;
    EXPECT_TRUE(QvParser::read(&reader, root));
    ASSERT_EQ(root->getNumChildren(), 1);
    EXPECT_EQ(CountNodes(root), 11);
    // The reader must have consumed the stream to its very end.
    EXPECT_EQ(stream.Tell(), stream.lGetStreamSize());
    delete root;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

namespace {

// A stream that hands out bytes only one at a time, as a stream without block reads
// would; -1 at the end, like a file.
class ByteStream : public QuelmStream {
public:
    explicit ByteStream(std::string text) : m_text(std::move(text)) {}
    // The cast keeps byte 0xFF apart from the end mark: as a signed char it would come back as -1
    // and look like the end of the input.
    int Getc() override { return m_at < m_text.size() ? static_cast<unsigned char>(m_text[m_at++]) : -1; }
    int Feof() override { return m_at >= m_text.size(); }
    LONG Tell() override { return static_cast<LONG>(m_at); }
    int Seek(LONG offset, int origin) override
    {
        m_at = static_cast<size_t>(offset);
        return 0;
    }

private:
    std::string m_text;
    size_t m_at = 0;
};

}  // namespace

TEST(VrmlCorpus, ReadsAStreamWithoutBlockReads)
{
    // The 0xFF byte stands where a radius should be. The sphere, a leaf, survives the bad value,
    // and the cone after it is still read: root, separator, cube, sphere and cone make the 5
    // counted below.
    ByteStream stream(std::string(kHeader) + "Separator { Cube { width 4 } Sphere { radius \xFF } } Cone {}");
    QvParser::init();
    QvReader reader;
    reader.setStream(&stream);
    QvGroup* root = new QvGroup;
    EXPECT_TRUE(QvParser::read(&reader, root));
    EXPECT_EQ(root->getNumChildren(), 2);
    EXPECT_EQ(CountNodes(root), 5);
    delete root;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

TEST(VrmlStreams, AZeroByteEndsTheInputWhateverTheStream)
{
    std::string text = std::string(kHeader) + "Cube {}";
    // Appended on its own, because a zero inside a literal would end it when joined as a C string.
    text.push_back('\0');
    text += " Sphere {}";
    for (bool byteByByte : {false, true}) {
        SCOPED_TRACE(byteByByte ? "byte by byte" : "memory stream");
        ByteStream bytes(text);
        QuelmStreamMemory memory(text.data(), static_cast<UINT>(text.size()));
        QvParser::init();
        QvReader reader;
        reader.setStream(byteByByte ? static_cast<QuelmStream*>(&bytes) : &memory);
        QvGroup* root = new QvGroup;
        EXPECT_TRUE(QvParser::read(&reader, root));
        ASSERT_EQ(root->getNumChildren(), 1);
        EXPECT_NE(dynamic_cast<QvCube*>(root->getChild(0)), nullptr);
        delete root;
        QvAtomEntry::freeAll();
        QvNode::freeNameDictionary();
    }
}
