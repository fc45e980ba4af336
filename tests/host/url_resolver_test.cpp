/*
 * Checks how a reference is resolved against a base URL, how a path becomes a file: URL, and how
 * http: and file: URLs map onto two local folders. The resolving and encoding tests use static
 * functions and need no folder. The others share a fixture that lays out a small tree before each
 * test and removes it afterwards, build a resolver from the two folder paths, and ask it for a
 * URL's local path or for its bytes up to a limit. Resolve, LocalFile and Fetch answer with either
 * a value or an error, so ok() comes first.
 */
#include "host/UrlResolver.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using host::UrlResolver;

struct ResolveCase {
    const char* base;
    const char* reference;
    const char* expected;
};

TEST(UrlResolver, ResolvesReferencesAgainstTheBase)
{
    // A relative path replaces what follows the base's last slash, so "g" drops "d;p?q" and gives
    // /b/c/g, while "?y" keeps "d;p" and "#s" keeps the query too. Surplus ".." stop at the root:
    // "../../../../g" gives /g. In file: URLs backslashes become slashes, and a plain path such as
    // C:\worlds\a.wrl serves as a base.
    const ResolveCase cases[] = {
        {"http://a/b/c/d;p?q", "g", "http://a/b/c/g"},
        {"http://a/b/c/d;p?q", "./g", "http://a/b/c/g"},
        {"http://a/b/c/d;p?q", "g/", "http://a/b/c/g/"},
        {"http://a/b/c/d;p?q", "/g", "http://a/g"},
        {"http://a/b/c/d;p?q", "//g", "http://g"},
        {"http://a/b/c/d;p?q", "?y", "http://a/b/c/d;p?y"},
        {"http://a/b/c/d;p?q", "#s", "http://a/b/c/d;p?q#s"},
        {"http://a/b/c/d;p?q", "", "http://a/b/c/d;p?q"},
        {"http://a/b/c/d;p?q", "..", "http://a/b/"},
        {"http://a/b/c/d;p?q", "../g", "http://a/b/g"},
        {"http://a/b/c/d;p?q", "../../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "../../../../g", "http://a/g"},
        {"http://a/b/c/d;p?q", "g;x=1/../y", "http://a/b/c/y"},
        {"http://a/b/c/d;p?q", "ftp://x/y/../z", "ftp://x/z"},
        {"http://a", "w.wrl", "http://a/w.wrl"},
        {"file:///worlds/room/a.wrl", "inline/chair.wrl", "file:///worlds/room/inline/chair.wrl"},
        {"file:///worlds/room/a.wrl", "tex\\wood.gif", "file:///worlds/room/tex/wood.gif"},
        {"file:///worlds/room/a.wrl", "C:\\other\\b.wrl", "file:///C:/other/b.wrl"},
        {"FILE:///worlds/a.wrl", "b.wrl#Entry", "file:///worlds/b.wrl#Entry"},
        {"C:\\worlds\\a.wrl", "b.wrl", "file:///C:/worlds/b.wrl"},
        {"/worlds/a b.wrl", "c.wrl", "file:///worlds/c.wrl"},
    };
    for (const ResolveCase& c : cases) {
        auto result = UrlResolver::Resolve(c.base, c.reference);
        ASSERT_TRUE(result.ok()) << c.base << " + " << c.reference << ": " << result.error();
        EXPECT_EQ(result.value(), c.expected) << c.base << " + " << c.reference;
    }
}

TEST(UrlResolver, RefusesARelativeBase)
{
    auto result = UrlResolver::Resolve("worlds/a.wrl", "b.wrl");
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("not absolute"), std::string::npos) << result.error();
    // The base is absolute here, so it is the 70000 characters of the reference that get it
    // refused.
    EXPECT_FALSE(UrlResolver::Resolve("http://a/", std::string(70000, 'x')).ok());
}

TEST(UrlResolver, EncodesFileUrls)
{
    // An unescaped # would start a fragment and cut the name short, so it becomes %23; the slashes
    // stay as separators.
    EXPECT_EQ(UrlResolver::FileUrlOf("/tmp/my world#1.wrl"), "file:///tmp/my%20world%231.wrl");
    EXPECT_EQ(UrlResolver::FileUrlOf("/a/b-c_d.wrl"), "file:///a/b-c_d.wrl");
}

// A served tree: <tmp>/site (http:), <tmp>/files (file:), and a secret beside them.
class ServedFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_top = fs::temp_directory_path() / ("vok_host_urls_" + std::to_string(getpid()));
        fs::remove_all(m_top);
        fs::create_directories(m_top / "site" / "worlds");
        fs::create_directories(m_top / "files" / "room");
        Write(m_top / "site" / "worlds" / "cube.wrl", "#VRML V1.0 ascii\nCube {}\n");
        Write(m_top / "site" / "my world.wrl", "#VRML V1.0 ascii\n");
        Write(m_top / "files" / "room" / "a.wrl", "#VRML V1.0 ascii\nSphere {}\n");
        Write(m_top / "secret.txt", "secret");
        // The link's own path is inside the http: folder and only its target is outside, so the
        // text of the path alone does not tell them apart.
        fs::create_symlink(m_top / "secret.txt", m_top / "site" / "link.txt");
        fs::create_directories(m_top / "site" / "folder.wrl");
    }
    void TearDown() override
    {
        fs::remove_all(m_top);
        Win32TestReset();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call; binary mode keeps its bytes as given.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    UrlResolver Resolver() const { return UrlResolver({(m_top / "files").string(), (m_top / "site").string()}); }
    // Canonical because the temporary folder may itself be reached through a link, and the paths
    // compared with it have their links resolved. The tree must exist by then.
    std::string Top() const { return fs::canonical(m_top).string(); }

    fs::path m_top;
};

TEST_F(ServedFolders, ServesHttpUrlsFromTheFolderWhateverTheHost)
{
    UrlResolver resolver = Resolver();
    struct {
        const char* url;
        const char* file;
    } cases[] = {
        {"http://example.com/worlds/cube.wrl", "/site/worlds/cube.wrl"},
        {"HTTP://other.org/worlds/cube.wrl?x=1#view", "/site/worlds/cube.wrl"},
        {"http://h/my%20world.wrl", "/site/my world.wrl"},
        {"http://h//worlds//cube.wrl", "/site/worlds/cube.wrl"},
    };
    // The host plays no part, the query and fragment fall away, %20 is decoded and doubled slashes
    // count as one.
    for (const auto& c : cases) {
        auto file = resolver.LocalFile(c.url);
        ASSERT_TRUE(file.ok()) << c.url << ": " << file.error();
        EXPECT_EQ(file.value(), Top() + c.file) << c.url;
    }
    auto data = resolver.Fetch("http://example.com/worlds/cube.wrl", 1000);
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(data.value(), "#VRML V1.0 ascii\nCube {}\n");
}

TEST_F(ServedFolders, ServesFileUrlsUnderTheFileFolder)
{
    UrlResolver resolver = Resolver();
    const std::string url = UrlResolver::FileUrlOf(Top() + "/files/room/a.wrl");
    auto data = resolver.Fetch(url, 1000);
    ASSERT_TRUE(data.ok()) << data.error();
    EXPECT_EQ(data.value(), "#VRML V1.0 ascii\nSphere {}\n");
    // The same file named in the Windows form, drive C: being the root.
    std::string windows = "file:///C:" + Top() + "/files/room/a.wrl";
    auto local = resolver.LocalFile(windows);
    ASSERT_TRUE(local.ok()) << local.error();
    EXPECT_EQ(local.value(), Top() + "/files/room/a.wrl");
    windows[9] = '|';
    EXPECT_TRUE(resolver.LocalFile(windows).ok()) << windows;
    // A relative URL of a page in the folder lands in it.
    auto inlineUrl = UrlResolver::Resolve(url, "./a.wrl");
    ASSERT_TRUE(inlineUrl.ok());
    EXPECT_TRUE(resolver.Fetch(inlineUrl.value(), 1000).ok());
}

TEST_F(ServedFolders, RefusesUrlsThatLeaveTheServedFolders)
{
    UrlResolver resolver = Resolver();
    const std::string fileBase = UrlResolver::FileUrlOf(Top() + "/files/room/a.wrl");
    // Some of these fail for the path they reach, others for their form: no host or a foreign one,
    // an encoded slash or null, another scheme. Two name files that exist: site/worlds/cube.wrl is
    // served as http: but not as file:, and room/a.wrl is refused for its host alone.
    const std::string refused[] = {
        "http://h/../secret.txt",
        "http://h/worlds/../../secret.txt",
        "http://h/%2e%2e/secret.txt",
        "http://h/%2E%2E%2Fsecret.txt",
        "http://h/%2Fetc%2Fpasswd",
        "http://h/..%5Csecret.txt",
        "http://h/C:/secret.txt",
        "http://h/link.txt",
        "http:/worlds/cube.wrl",
        "http:///worlds/cube.wrl",
        "http://h/worlds/cube.wrl%00.txt",
        UrlResolver::FileUrlOf(Top() + "/secret.txt"),
        UrlResolver::FileUrlOf(Top() + "/site/worlds/cube.wrl"),
        "file://" + Top() + "/files/../secret.txt",
        "file://" + Top() + "/files/%2e%2e/secret.txt",
        "file:///C:" + Top() + "/files/../secret.txt",
        "file://otherhost" + Top() + "/files/room/a.wrl",
        "file:/etc/passwd",
        "file:relative.wrl",
        "ftp://h/worlds/cube.wrl",
        "javascript:alert(1)",
        "worlds/cube.wrl",
    };
    // value() in the message is reached only when the expectation fails, which is when there is a
    // value.
    for (const std::string& url : refused)
        EXPECT_FALSE(resolver.LocalFile(url).ok()) << url << " gave " << resolver.LocalFile(url).value();
    // Resolution itself keeps a relative URL from climbing above the root of its host...
    auto climbed = UrlResolver::Resolve("http://h/worlds/a.wrl", "../../../../secret.txt");
    ASSERT_TRUE(climbed.ok());
    EXPECT_EQ(climbed.value(), "http://h/secret.txt");
    EXPECT_FALSE(resolver.Fetch(climbed.value(), 1000).ok());
    // ...and one from a file: page that reaches outside the folder is refused when fetched.
    auto outside = UrlResolver::Resolve(fileBase, "../../secret.txt");
    ASSERT_TRUE(outside.ok());
    EXPECT_FALSE(resolver.Fetch(outside.value(), 1000).ok()) << outside.value();
}

TEST_F(ServedFolders, FetchRefusesWhatIsNoFileOrTooLarge)
{
    UrlResolver resolver = Resolver();
    auto folder = resolver.Fetch("http://h/folder.wrl", 1000);
    ASSERT_FALSE(folder.ok());
    EXPECT_NE(folder.error().find("no such file"), std::string::npos) << folder.error();
    EXPECT_FALSE(resolver.Fetch("http://h/missing.wrl", 1000).ok());
    // The file is 25 bytes long, so a limit of 10 refuses it, where 1000 let it through above.
    auto large = resolver.Fetch("http://h/worlds/cube.wrl", 10);
    ASSERT_FALSE(large.ok());
    EXPECT_NE(large.error().find("larger than"), std::string::npos) << large.error();
}

TEST_F(ServedFolders, ServesNothingWithoutAFolder)
{
    UrlResolver none({"", ""});
    auto http = none.LocalFile("http://h/worlds/cube.wrl");
    ASSERT_FALSE(http.ok());
    EXPECT_NE(http.error().find("VOK_HTTP_ROOT"), std::string::npos) << http.error();
    // The file is there on disk, so the refusal comes from the resolver's folders and not from the
    // disk.
    EXPECT_FALSE(none.LocalFile(UrlResolver::FileUrlOf(Top() + "/files/room/a.wrl")).ok());
}

}  // namespace
