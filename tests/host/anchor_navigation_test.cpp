// A clicked anchor to another local world, through the stand-in browser with scripted
// input: the library shows the world's file URL in the page's frame, and the browser, as a
// browser does, replaces the page: the plug-in's instance goes and the new world opens in
// a new one. Worlds shown in other frames are only recorded.
#include "host/InputScript.h"
#include "host/StandInBrowser.h"
#include "test_site.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 160;
constexpr int kHeight = 120;

// A red cube that leads to b.wrl by the link given; b.wrl holds a blue sphere seen from
// near or, by its second camera, from far away, and leads back to a.wrl.
std::string WorldA(const std::string& link)
{
    return "#VRML V1.0 ascii\n"
           "PerspectiveCamera { position 0 0 6 }\n"
           "WWWAnchor { name \"" + link + "\" Material { diffuseColor 1 0 0 } Cube {} }\n";
}
const char kWorldB[] = "#VRML V1.0 ascii\n"
                       "DEF Cameras Switch { whichChild 0\n"
                       "  DEF Near PerspectiveCamera { position 0 0 6 }\n"
                       "  DEF Far PerspectiveCamera { position 0 0 14 }\n"
                       "}\n"
                       "WWWAnchor { name \"a.wrl\" Material { diffuseColor 0 0 1 } Sphere {} }\n";

struct Colours {
    int red = 0;
    int blue = 0;
};

class AnchorNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        Win32TestUseManualClock(1000);
        m_folder = hosttest::MakeTestFolder("anchornav", {"worlds"});
        std::ofstream(m_folder / "worlds" / "b.wrl", std::ios::binary) << kWorldB;
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        host::StandInBrowser::Settings settings;
        settings.roots.fileRoot = (m_folder / "worlds").string();
        settings.width = kWidth;
        settings.height = kHeight;
        m_browser = std::make_unique<host::StandInBrowser>(*m_module, settings);
        ASSERT_TRUE(m_browser->OpenWindows());
        ASSERT_EQ(m_browser->NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        ASSERT_EQ(m_browser->SetWindow(), host::PLUGIN_NO_ERROR);
    }
    void TearDown() override
    {
        m_browser.reset();
        if (m_module) {
            EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
        }
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    std::string FileUrl(const char* name) const { return host::UrlResolver::FileUrlOf((m_folder / "worlds" / name).string()); }
    // The kit's form of a local file's URL: drive C: is the root.
    std::string KitUrl(const char* name) const { return "file://localhost/C|" + (m_folder / "worlds" / name).string(); }

    // A page in an instance of its own, as the browser makes one per page.
    void OpenPage(const std::string& url)
    {
        m_browser->DestroyInstance();
        ASSERT_EQ(m_browser->NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        ASSERT_EQ(m_browser->SetWindow(), host::PLUGIN_NO_ERROR);
        const host::StandInBrowser::StreamReport report = m_browser->OpenPage(url);
        ASSERT_TRUE(report.ok()) << report.message;
        m_browser->Pump(100000);
    }
    void OpenA(const std::string& link)
    {
        std::ofstream(m_folder / "worlds" / "a.wrl", std::ios::binary) << WorldA(link);
        OpenPage(FileUrl("a.wrl"));
    }

    void Play(const std::string& script)
    {
        auto parsed = host::ParseInputScript(script, "anchor.txt");
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        auto played = host::PlayScriptInBrowser(*m_browser, parsed.value(), m_folder.string());
        ASSERT_TRUE(played.ok()) << played.error();
    }

    Colours Shown()
    {
        UpdateWindow(m_browser->PageWindow());
        m_browser->Pump(100000);
        Colours colours;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                POINT p{x, y};
                ClientToScreen(m_browser->PageWindow(), &p);
                const COLORREF c = Win32TestGetScreenPixel(p.x, p.y);
                const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                colours.red += r > 90 && g < 50 && b < 50;
                colours.blue += b > 90 && r < 50 && g < 50;
            }
        }
        return colours;
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
    std::unique_ptr<host::StandInBrowser> m_browser;
};

TEST_F(AnchorNavigation, AClickedAnchorShowsTheOtherWorldInPlaceOfThePage)
{
    OpenPage(FileUrl("b.wrl"));
    const Colours near = Shown();
    ASSERT_GT(near.blue, 500) << "world B as vokview shows it";

    const struct {
        const char* link;
        const char* target;     // the frame the library names
        bool replaces;          // the browser goes to world B
        bool far;               // and B starts at its far camera
    } cases[] = {
        {"b.wrl", "_current", true, false},
        {"b.wrl#Far", "_current", true, true},
        {"b.wrl target=_self", "_self", true, false},
        {"b.wrl target=_top", "_top", true, false},
        {"b.wrl target=_parent", "_parent", true, false},
        {"b.wrl target=side", "side", false, false},
        {"b.wrl target=_blank", "_blank", false, false},
        // A clicked anchor with a '?' is an image map: the point hit takes the place of
        // what follows it, a target= there too, and the world goes to the page's frame.
        {"b.wrl?target=side", "_current", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        OpenA(c.link);
        const Colours before = Shown();
        ASSERT_GT(before.red, 1000) << "world A's cube";
        ASSERT_EQ(before.blue, 0);
        const size_t shown = m_browser->ShownPages().size();
        const size_t navigations = m_browser->Navigations().size();

        Play("move 80 60\nclick left 80 60\ntick 3\n");

        ASSERT_EQ(m_browser->ShownPages().size(), shown + 1);
        const auto& page = m_browser->ShownPages().back();
        EXPECT_EQ(page.target, c.target);
        EXPECT_EQ(page.replacesPage, c.replaces);
        EXPECT_FALSE(page.onCommandLine);
        const Colours after = Shown();
        if (!c.replaces) {
            EXPECT_EQ(m_browser->Navigations().size(), navigations);
            EXPECT_EQ(m_browser->PageUrl(), FileUrl("a.wrl"));
            EXPECT_GT(after.red, 1000) << "the page stays";
            EXPECT_EQ(after.blue, 0);
            continue;
        }
        ASSERT_EQ(m_browser->Navigations().size(), navigations + 1);
        const auto& went = m_browser->Navigations().back();
        EXPECT_TRUE(went.ok()) << went.message;
        // Without the blank the library leaves before a target= parameter.
        const std::string url = page.url.substr(0, page.url.find_last_not_of(' ') + 1);
        EXPECT_EQ(went.url, url);
        EXPECT_EQ(m_browser->PageUrl(), url);
        EXPECT_TRUE(m_browser->InstanceOpen());
        EXPECT_EQ(after.red, 0) << "nothing of world A is left";
        if (c.far) {
            EXPECT_EQ(page.url, KitUrl("b.wrl") + "#Far");
            EXPECT_GT(after.blue, 0);
            EXPECT_LT(after.blue, near.blue / 3) << "B seen from its far camera";
        } else {
            EXPECT_GT(after.blue, near.blue * 9 / 10) << "B seen from its first camera";
        }
    }
}

TEST_F(AnchorNavigation, TheWorldGoneToLeadsBackAgainstItsOwnURL)
{
    OpenA("b.wrl");
    Play("click left 80 60\n");
    ASSERT_EQ(m_browser->PageUrl(), KitUrl("b.wrl"));
    ASSERT_GT(Shown().blue, 500);
    Play("click left 80 60\n");
    ASSERT_EQ(m_browser->ShownPages().size(), 2u);
    EXPECT_EQ(m_browser->ShownPages()[1].url, KitUrl("a.wrl"));
    EXPECT_EQ(m_browser->PageUrl(), KitUrl("a.wrl"));
    const Colours back = Shown();
    EXPECT_GT(back.red, 1000);
    EXPECT_EQ(back.blue, 0);
    EXPECT_EQ(m_browser->Navigations().size(), 2u);
}

// "#Far" alone names a viewpoint of the world itself: the world is shown again with the
// fragment and starts there; from then on its URL holds the fragment, and the viewpoint is
// chosen in place.
TEST_F(AnchorNavigation, AFragmentAloneShowsTheWorldAgainAtThatViewpoint)
{
    std::string world = kWorldB;
    world.replace(world.find("\"a.wrl\""), 7, "\"#Far\"");
    std::ofstream(m_folder / "worlds" / "b.wrl", std::ios::binary) << world;
    OpenPage(FileUrl("b.wrl"));
    const Colours near = Shown();
    ASSERT_GT(near.blue, 500);
    Play("click left 80 60\n");
    ASSERT_EQ(m_browser->ShownPages().size(), 1u);
    EXPECT_EQ(m_browser->ShownPages()[0].url, KitUrl("b.wrl") + "#Far");
    EXPECT_EQ(m_browser->ShownPages()[0].target, "_current");
    EXPECT_EQ(m_browser->PageUrl(), KitUrl("b.wrl") + "#Far");
    const Colours far = Shown();
    EXPECT_GT(far.blue, 0);
    EXPECT_LT(far.blue, near.blue / 3);
    Play("click left 80 60\n");
    EXPECT_EQ(m_browser->ShownPages().size(), 1u) << "the viewpoint is chosen in the world";
    EXPECT_EQ(m_browser->Navigations().size(), 1u);
}

TEST_F(AnchorNavigation, AnAnchorToAWorldThatIsNotThereLeavesThePage)
{
    OpenA("missing.wrl");
    Play("click left 80 60\n");
    // The library opens the file before it hands the URL on: nothing is shown.
    EXPECT_TRUE(m_browser->ShownPages().empty());
    EXPECT_TRUE(m_browser->Navigations().empty());
    EXPECT_EQ(m_browser->PageUrl(), FileUrl("a.wrl"));
    EXPECT_GT(Shown().red, 1000);
}

}  // namespace
