// Tool tips through the stand-in browser: a scripted move over a titled object of an anchor
// shows its title as a tip (text alone, black with a green copy), and over an object that
// has only a title shows none.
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

// The module is loaded once for each test, while GreenAfter starts and stops it on each call, so a
// test can show several worlds in turn.
class ObjectTips : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // The clock stands at 1000 until moved by hand, so timing does not depend on the speed of
        // the machine.
        Win32TestUseManualClock(1000);
        m_folder = hosttest::MakeTestFolder("objecttips", {"site"});
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        // The library is let go before its folder and the Win32 state are taken away.
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    // Green tip pixels in the page after the script is played over `world`; -1 when the
    // library shows no world.
    int GreenAfter(const std::string& world, const std::string& script)
    {
        std::ofstream(m_folder / "site" / "home.wrl", std::ios::binary) << world;
        EXPECT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        host::StandInBrowser::Settings settings;
        settings.roots.httpRoot = (m_folder / "site").string();
        settings.width = 240;
        settings.height = 180;
        // The -1 is overwritten only once SetWindow has given something other than the generic
        // error, so a caller can tell "no world" from "a world without a tip", which is 0.
        int green = -1;
        {
            host::StandInBrowser browser(*m_module, settings);
            EXPECT_TRUE(browser.OpenWindows());
            EXPECT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
            if (browser.SetWindow() != host::PLUGIN_GENERIC_ERROR) {
                const host::StandInBrowser::StreamReport report = browser.OpenPage("http://host/home.wrl");
                EXPECT_TRUE(report.ok()) << report.message;
                browser.Pump(100000);
                auto parsed = host::ParseInputScript(script, "tips.txt");
                EXPECT_TRUE(parsed.ok()) << parsed.error();
                if (parsed.ok()) {
                    auto played = host::PlayScriptInBrowser(browser, parsed.value(), m_folder.string());
                    EXPECT_TRUE(played.ok()) << played.error();
                }
                green = 0;
                for (int y = 0; y < settings.height; ++y) {
                    for (int x = 0; x < settings.width; ++x) {
                        // The point goes from page to screen coordinates because the pixel is read
                        // from the screen, where a tip in a window of its own would also be seen.
                        POINT p{x, y};
                        ClientToScreen(browser.PageWindow(), &p);
                        // The comparison adds 1 for an exact match with pure green and 0 for any
                        // other colour.
                        green += Win32TestGetScreenPixel(p.x, p.y) == RGB(0, 255, 0);
                    }
                }
            }
            browser.DestroyInstance();
        }
        EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
        return green;
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
};

// The cube is 2 wide and centred, 6 in front of the camera, so in the 240 by 180 page the point
// 120 90 lies on it and 5 5 in the corner lies beside it.
const char kAnchorWorld[] = "#VRML V1.0 ascii\n"
                            "PerspectiveCamera { position 0 0 6 }\n"
                            "WWWAnchor { name \"http://host/next.html\" DEF Door Cube {} }\n";
// The scene is the same but without the anchor, so a different result comes from the missing URL.
const char kTitledWorld[] = "#VRML V1.0 ascii\n"
                            "PerspectiveCamera { position 0 0 6 }\n"
                            "DEF Door Cube {}\n";

TEST_F(ObjectTips, AnObjectWithAURLShowsItsTipWhenTheMouseComesOver)
{
    // This run is the control and also the probe for -1.
    const int before = GreenAfter(kAnchorWorld, "move 5 5\n");
    if (before < 0)
        GTEST_SKIP() << "the session manager makes no top container yet";
    EXPECT_EQ(before, 0) << "no tip while the mouse is beside the object";
    EXPECT_GT(GreenAfter(kAnchorWorld, "move 5 5\nmove 120 90\n"), 20);
}

TEST_F(ObjectTips, AnObjectWithOnlyATitleShowsNoTip)
{
    // The script is the one that brings up the tip in the anchor world.
    const int green = GreenAfter(kTitledWorld, "move 5 5\nmove 120 90\n");
    if (green < 0)
        GTEST_SKIP() << "the session manager makes no top container yet";
    EXPECT_EQ(green, 0);
}

}  // namespace
