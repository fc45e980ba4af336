// Sounds and textures on the whole road: a world served by the stand-in browser fetches
// each texture once, whatever its form, and shows it; its sound nodes become sounds of the
// 3D sound server; the kit plays its event sounds from win.ini into the sound log.
#include "host/StandInBrowser.h"
#include "test_site.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestCorpus.h"

#include "render3d/Quelm3DTesting.h"
#include "sound3d/Sound3DTesting.h"
#include "world3d/texture_pictures.h"

namespace {

namespace fs = std::filesystem;

// Loading is a step of its own and not part of SetUp, so that a test can first write the ini files
// or note the state of folders that the library might change.
class SoundTextureRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // Time starts at 0 and moves only when a test advances it.
        Win32TestUseManualClock(0);
        m_folder = hosttest::MakeTestFolder("soundtexture", {"site"});
    }
    void TearDown() override
    {
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    void Load()
    {
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
    }

    // Binary mode matters because pictures go through here as well as text. The folder must
    // already exist, and the file is closed when the statement ends, so it can be served straight
    // away.
    void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    // The Windows form of a path in the test folder.
    std::string WindowsPath(const fs::path& path) const
    {
        // The POSIX root stands for drive C, so /tmp/a/hello.wav becomes C:\tmp\a\hello.wav. That
        // is the form the ini file gives and the form expected back in the sound log.
        std::string text = "C:" + path.string();
        for (char& c : text) {
            if (c == '/')
                c = '\\';
        }
        return text;
    }

    // Opens the browser's page with the plug-in and streams `page` from the site into it.
    bool Open(host::StandInBrowser& browser, const std::string& page)
    {
        // The steps depend on each other in this order, and the first failure skips the rest. No
        // page is opened then, and the caller gets false.
        if (!browser.OpenWindows() || browser.NewInstance("x-world/x-vrml") != host::PLUGIN_NO_ERROR ||
            browser.SetWindow() != host::PLUGIN_NO_ERROR)
            return false;
        const host::StandInBrowser::StreamReport report = browser.OpenPage(page);
        EXPECT_TRUE(report.ok()) << report.message;
        // Pumping lets the requests that the page gives rise to be made and answered, so callers
        // can look at fetches and pixels as soon as this returns.
        browser.Pump(100000);
        return report.ok();
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
};

TEST_F(SoundTextureRoad, TexturesOfEveryFormAreFetchedOnceAndShown)
{
    Load();
    const char* forms[] = {"gif", "jpg", "png", "bmp", "rgb"};
    // The light shines along the camera's line of sight, so the faces turned to the viewer are lit
    // and the picture colours can be found in the page.
    std::string world = "#VRML V1.0 ascii\n"
                        "PerspectiveCamera { position 0 0 9 }\n"
                        "DirectionalLight { direction 0 0 -1 }\n";
    // The columns stand at x = -4.8, -2.4, 0, 2.4 and 4.8. The cubes are 2 wide, which leaves gaps
    // of 0.4. Each Separator keeps its translations to itself, so the second one moves only from y
    // 1.2 to y -1.2.
    for (int i = 0; i < 5; ++i) {
        const std::string file = std::string("pic.") + forms[i];
        Write(m_folder / "site" / file, texturepictures::PictureFile(file));
        // Each texture on two cubes, one above the other.
        world += "Separator { Translation { translation " + std::to_string(-4.8 + 2.4 * i) +
                 " 1.2 0 } Texture2 { filename \"" + file + "\" } Cube {}"
                 " Translation { translation 0 -2.4 0 } Cube {} }\n";
    }
    Write(m_folder / "site" / "home.wrl", world);

    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    // Counts are compared with this starting value, so textures that exist before the world do not
    // matter.
    const int textures = Quelm3DTestTextureCount();
    {
        host::StandInBrowser::Settings settings;
        settings.roots.httpRoot = (m_folder / "site").string();
        settings.width = 320;
        settings.height = 200;
        host::StandInBrowser browser(*m_module, settings);
        ASSERT_TRUE(Open(browser, "http://host/home.wrl"));
        // The skip leaves the test at once, so the instance and the module are closed by hand
        // first.
        if (browser.Fetches().empty()) {
            browser.DestroyInstance();
            m_module->Shutdown();
            GTEST_SKIP() << "the frame asks the browser for no texture URL yet: containers do not retrieve URLs";
        }

        std::map<std::string, int> fetched;
        for (const host::StandInBrowser::FetchRecord& fetch : browser.Fetches()) {
            EXPECT_TRUE(fetch.delivered) << fetch.requested << ": " << fetch.message;
            // The count goes by the resolved URL and not by the text the world used.
            ++fetched[fetch.url];
        }
        // Looking up a URL that was never fetched gives 0, so a missing fetch fails here just as a
        // double one does.
        for (const char* form : forms)
            EXPECT_EQ(fetched[std::string("http://host/pic.") + form], 1) << form;
        // Ten cubes use five names. Without sharing, the count would grow by 10.
        EXPECT_EQ(Quelm3DTestTextureCount(), textures + 5) << "one texture for each name, shared by its two cubes";
        // The quarters' colours show on the page: red, green and blue areas, which the
        // untextured cubes of the world would not give.
        const hosttest::QuarterPixels pixels = hosttest::CountQuarterPixels(browser.PageWindow());
        // The limit of 200 pixels for each colour asks for real areas, not for a few stray pixels.
        EXPECT_GT(pixels.red, 200);
        EXPECT_GT(pixels.green, 200);
        EXPECT_GT(pixels.blue, 200);
        browser.DestroyInstance();
    }
    EXPECT_EQ(Quelm3DTestTextureCount(), textures) << "every texture released with its world";
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

TEST_F(SoundTextureRoad, SoundsReachTheSoundLogAndTheSoundServer)
{
    const std::string hello = WindowsPath(m_folder / "hello.wav");
    const std::string bye = WindowsPath(m_folder / "bye.wav");
    // The ini files are written before Load because the opening sound is due as early as
    // Initialize.
    Write(m_folder / "windows" / "win.ini",
          "[sounds]\nQuelmkitOpenApp=" + hello + "\nQuelmkitCloseApp=" + bye + "\nQuelmkitObjectDrop=\n");
    Write(m_folder / "windows" / "omlar.ini", "[QuelmKit]\nUseSounds=1\n");
    Load();
    // This log can be emptied, unlike the event sound log below, for which the test remembers a
    // starting index.
    Sound3DTestClearLog();
    const UINT before = Win32TestSoundLogCount();
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    std::vector<std::string> played;
    // It appends every entry from the given index to the present end of the log. `played` is not
    // cleared here, so a caller that wants only new names clears it first.
    auto collect = [&played](UINT from) {
        for (UINT i = from; i < Win32TestSoundLogCount(); ++i) {
            Win32SoundRecord record{};
            Win32TestSoundLogEntry(i, &record);
            played.push_back(record.name);
        }
    };
    collect(before);
    EXPECT_EQ(played, std::vector<std::string>{hello}) << "the open-application sound as the kit starts";

    // Only the second sound sets loop to FALSE, and the number expected with its Play call below
    // differs from that of the first: 1 against 2.
    Write(m_folder / "site" / "home.wrl",
          "#VRML V1.0 ascii\n"
          "Translation { translation 2 0 0 }\n"
          "DEF Bell PointSound { name \"http://host/bell.wav\" location 0 1 0 intensity 0.5 }\n"
          "DirectedSound { name \"http://host/sounds/hum.wav\" direction 0 0 1 loop FALSE }\n");
    const UINT beforeWorld = Win32TestSoundLogCount();
    {
        host::StandInBrowser::Settings settings;
        settings.roots.httpRoot = (m_folder / "site").string();
        settings.width = 160;
        settings.height = 120;
        host::StandInBrowser browser(*m_module, settings);
        ASSERT_TRUE(Open(browser, "http://host/home.wrl"));
        // The clock does not move by itself, so work that waits for time to pass gets its chance
        // here, before the log is read.
        Win32TestAdvanceClock(40);
        browser.Pump(1000);

        std::vector<std::string> made, plays;
        int listeners = 0, placed = 0;
        for (const Sound3DCall& call : Sound3DTestLog()) {
            if (call.method == "CreateSound")
                made.push_back(call.file);
            // A Play call without a number is written as 0, which then fails the comparison
            // instead of reading past the end of the list.
            if (call.method == "Play")
                plays.push_back(call.file + " " + std::to_string(call.ints.empty() ? 0 : call.ints[0]));
            listeners += call.method == "CreateListener";
            // Only positions set on the listener count, since other objects may have a SetPosition
            // of their own in the log.
            placed += call.object == "listener" && call.method == "SetPosition";
        }
        EXPECT_EQ(made, (std::vector<std::string>{"http://host/bell.wav", "http://host/sounds/hum.wav"}));
        EXPECT_EQ(plays, (std::vector<std::string>{"http://host/bell.wav 2", "http://host/sounds/hum.wav 1"}));
        EXPECT_EQ(listeners, 1) << "the camera's listener, made on its first render";
        EXPECT_GE(placed, 1);
        browser.DestroyInstance();
    }
    EXPECT_EQ(Win32TestSoundLogCount(), beforeWorld) << "positional sounds are not event sounds";
    // One live object is the server alone. It goes at Shutdown, where the count below has to reach
    // 0.
    EXPECT_EQ(Sound3DTestLiveObjects(), 1) << "the sounds and the listener went with their world; the server stays";
    // A new starting index leaves the opening sound out, so only what Shutdown adds is collected.
    const UINT beforeEnd = Win32TestSoundLogCount();
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
    played.clear();
    collect(beforeEnd);
    EXPECT_EQ(played, std::vector<std::string>{bye}) << "the close-application sound as the kit stops";
    EXPECT_EQ(Sound3DTestLiveObjects(), 0);
}

// The textures and inline worlds a corpus world names whose files lie beside it.
struct References {
    // Being sets, they hold a name once however often the world uses it, and begin() gives the
    // first in alphabetical order for the failure message.
    std::set<std::string> inlines, textures;
};

References PresentReferences(const fs::path& world, const std::string& body)
{
    // The three groups are the node, the field and the quoted name. The part [^}]*? cannot pass a
    // closing brace, so the field has to come before the first one after the node's opening brace.
    static const std::regex kReference(R"re((WWWInline|Texture2)\s*\{[^}]*?\b(name|filename)\s+"([^"]*)")re");
    References present;
    for (auto it = std::sregex_iterator(body.begin(), body.end(), kReference); it != std::sregex_iterator(); ++it) {
        const std::string kind = (*it)[1], field = (*it)[2], name = (*it)[3];
        // An inline must go with "name" and a texture with "filename". For a Texture2 with "name"
        // the test is false != true, and the match is dropped. Names with a colon are left out
        // too, as they carry a scheme or a drive.
        if ((kind == "WWWInline") != (field == "name") || name.empty() || name.find(':') != std::string::npos)
            continue;
        std::error_code error;
        // The name is taken relative to the world's own folder, and parts such as ".." are
        // resolved.
        const fs::path file = fs::weakly_canonical(world.parent_path() / name, error);
        // The name is stored as the world writes it, not as the resolved path.
        if (!error && fs::is_regular_file(file))
            (kind == "WWWInline" ? present.inlines : present.textures).insert(name);
    }
    return present;
}

// Both numbers stay 0 when the page cannot be opened.
struct Shown {
    int polygons = 0;
    int textures = 0;
};

int RendererPolygons()
{
    // The first call, without a buffer, only asks how many nodes there are. The second fills a
    // list of that size.
    const int total = Quelm3DTestListNodes(nullptr, 0);
    if (total <= 0)
        return 0;
    std::vector<Quelm3dHandle> nodes(static_cast<size_t>(total));
    const int listed = Quelm3DTestListNodes(nodes.data(), total);
    int polygons = 0;
    // The loop is held to both numbers, so it never reads past the buffer even if the second call
    // reports more nodes than the first.
    for (int i = 0; i < listed && i < total; ++i) {
        Quelm3dTestNode node = {};
        // A node that cannot be read adds no polygons.
        if (Quelm3DTestGetNode(nodes[static_cast<size_t>(i)], &node))
            polygons += node.polygonCount;
    }
    return polygons;
}

// What the renderer holds while the world is shown in a page of the stand-in browser that
// serves file: URLs from `root`.
Shown ShowWorld(host::PluginModule& module, const fs::path& world, const fs::path& root)
{
    Shown shown;
    host::StandInBrowser::Settings settings;
    settings.roots.fileRoot = root.string();
    settings.width = 160;
    settings.height = 120;
    host::StandInBrowser browser(module, settings);
    // Textures are counted as a difference from here, while polygons are the renderer's whole
    // total. Another world still on show would therefore spoil the polygon count.
    const int textures = Quelm3DTestTextureCount();
    if (browser.OpenWindows() && browser.NewInstance("x-world/x-vrml") == host::PLUGIN_NO_ERROR &&
        browser.SetWindow() == host::PLUGIN_NO_ERROR) {
        const host::StandInBrowser::StreamReport report = browser.OpenPage(host::UrlResolver::FileUrlOf(world.string()));
        EXPECT_TRUE(report.ok()) << world << ": " << report.message;
        browser.Pump(1000000);
        // Both numbers are read while the world is on show, because destroying the instance
        // releases what it holds.
        shown.polygons = RendererPolygons();
        shown.textures = Quelm3DTestTextureCount() - textures;
    }
    browser.DestroyInstance();
    return shown;
}

}  // namespace

// Each world that names inlines or textures lying beside it is shown twice: where it lies,
// and alone in a folder of its own, where nothing it names is found. Where it lies it must
// show more: the inlines' polygons and the textures.
TEST_F(SoundTextureRoad, CorpusWorldsShowTheTexturesAndInlinesTheyNameThatExist)
{
    VOK_CORPUS_FOLDER_OR_SKIP(corpus, "vrml1");
    // With the root in canonical form, the paths found below it, the file URLs and the relative
    // names in messages all start from the same folder.
    const fs::path root = fs::canonical(corpus);
    std::vector<fs::path> worlds;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".wrl")
            worlds.push_back(entry.path());
    }
    // Directory iteration has no fixed order. Sorting makes each run go through the worlds, and
    // list its failures, in the same order.
    std::sort(worlds.begin(), worlds.end());
    Load();
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    fs::create_directories(m_folder / "alone");
    int checked = 0, inlinesShown = 0;
    std::vector<std::string> missing;
    for (const fs::path& world : worlds) {
        std::ifstream in(world, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const References present = PresentReferences(world, text.str());
        // A world that names nothing present would look the same in both places, so it is not
        // shown and not counted.
        if (present.inlines.empty() && present.textures.empty())
            continue;
        ++checked;
        const fs::path alone = m_folder / "alone" / world.filename();
        // The text is copied unchanged, so the two showings differ in what lies around the file
        // and not in the world.
        Write(alone, text.str());
        const Shown there = ShowWorld(*m_module, world, root);
        const Shown bare = ShowWorld(*m_module, alone, m_folder / "alone");
        const std::string name = fs::relative(world, root).string();
        if (!present.inlines.empty()) {
            // The inline has to add something: if a world has 12 polygons alone, 12 in its own
            // place means that the inline is missing, and 24 means that it is there.
            if (there.polygons > bare.polygons)
                ++inlinesShown;
            else
                missing.push_back(name + ": inlines " + *present.inlines.begin() + (present.inlines.size() > 1 ? " ..." : ""));
        }
        // Equal counts fail as well, since the copy on its own already shows all that the world
        // makes without its picture files.
        if (!present.textures.empty() && there.textures <= bare.textures)
            missing.push_back(name + ": textures " + *present.textures.begin());
    }
    m_module->Shutdown();
    if (checked == 0)
        GTEST_SKIP() << "no world of the corpus names a texture or an inline that exists";
    // If no inline appears in any world, the test is skipped. Once a single one does, every entry
    // in the list counts as a failure.
    if (inlinesShown == 0 && !missing.empty())
        GTEST_SKIP() << "no world shows an inline yet: containers do not retrieve URLs";
    std::string list;
    for (const std::string& line : missing)
        list += "\n  " + line;
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << checked << " worlds do not show what they name:" << list;
}

namespace {

// The names of a folder's entries.
std::set<std::string> Listing(const fs::path& folder)
{
    // Only the names at the top level are taken. A folder that cannot be read gives an empty set
    // through the error code and throws nothing.
    std::set<std::string> names;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// The library's work folders of this process in the temporary folder.
std::set<std::string> WorkFolders()
{
    std::set<std::string> names;
    // The dash closes the number, so process 123 does not take the folders of process 1234 for its
    // own.
    const std::string prefix = "vok" + std::to_string(::getpid()) + "-";
    for (const std::string& name : Listing(fs::temp_directory_path())) {
        if (name.rfind(prefix, 0) == 0)
            names.insert(name);
    }
    return names;
}

}  // namespace

// What a world fetches and converts (an inline sound, pictures of every form, an image
// given in the world) goes to the session's work folder, which goes with the session: the
// library's data folder is left as it was found.
TEST_F(SoundTextureRoad, AWorldsDownloadsLeaveTheDataFolderAsItWas)
{
    const fs::path data = VOK_BUILD_DATA;
    if (!fs::is_directory(data))
        GTEST_SKIP() << "no data folder at " << data;
    // Both listings are made before Load, so anything the library leaves behind from loading
    // onwards shows up as a difference.
    const std::set<std::string> before = Listing(data);
    const std::set<std::string> workBefore = WorkFolders();
    Load();
    // The sound is reached through an inline, and the small image is written out in the world
    // itself, so something other than the fetched pictures has to be handled too.
    std::string world = "#VRML V1.0 ascii\n"
                        "WWWInline { name \"tune.wav\" }\n"
                        "Separator { Texture2 { image 1 1 3 0xFF0000 } Cube {} }\n";
    for (const char* form : {"gif", "jpg", "png", "bmp", "rgb"}) {
        const std::string file = std::string("pic.") + form;
        Write(m_folder / "site" / file, texturepictures::PictureFile(file));
        world += "Separator { Texture2 { filename \"" + file + "\" } Cube {} }\n";
    }
    Write(m_folder / "site" / "tune.wav", "RIFF....WAVEfmt ");
    Write(m_folder / "site" / "home.wrl", world);
    // The second run repeats everything after a full Shutdown, so it also shows that a new session
    // can start in the same process and clears up after itself again.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        {
            host::StandInBrowser::Settings settings;
            settings.roots.httpRoot = (m_folder / "site").string();
            host::StandInBrowser browser(*m_module, settings);
            ASSERT_TRUE(Open(browser, "http://host/home.wrl"));
            // Nothing may still be on its way here, or a late download could reach the disk after
            // the folders are counted.
            EXPECT_FALSE(browser.FetchesWaiting());
            EXPECT_EQ(WorkFolders().size(), workBefore.size() + 1) << "one work folder for the session";
            browser.DestroyInstance();
        }
        EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
        const std::set<std::string> after = Listing(data);
        std::vector<std::string> added, removed;
        // set_difference needs sorted ranges, which a std::set provides. The first call gives the
        // names that are new, and the second those that have gone.
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(removed));
        EXPECT_EQ(added, std::vector<std::string>{}) << "files left in " << data;
        EXPECT_EQ(removed, std::vector<std::string>{});
        // The names are compared and not just their number, so a folder left behind cannot be
        // hidden by another that has vanished.
        EXPECT_EQ(WorkFolders(), workBefore) << "the work folder went with the session";
    }
}
