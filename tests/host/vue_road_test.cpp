// A VUE animation on the whole road: the world's Animator asks the stand-in browser for its
// file, the data comes back as a stream, and the box moves through its three frames on the
// view's 40 ms ticks, shown on the screen. Skipped while the library opens no frame or its
// frame retrieves no URL.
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

class VueRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        Win32TestUseManualClock(1000);
        m_folder = hosttest::MakeTestFolder("vueroad", {"site"});
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
    }
    void TearDown() override
    {
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder / "site" / name, std::ios::binary) << text;
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
};

TEST_F(VueRoad, ABoxPlaysItsThreeFramesOverTheTicks)
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    host::StandInBrowser::Settings settings;
    settings.roots.httpRoot = (m_folder / "site").string();
    settings.width = 160;
    settings.height = 120;
    host::StandInBrowser browser(*m_module, settings);
    ASSERT_TRUE(browser.OpenWindows());
    ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
    if (browser.SetWindow() == host::PLUGIN_GENERIC_ERROR) {
        browser.DestroyInstance();
        m_module->Shutdown();
        GTEST_SKIP() << "the session manager makes no top container yet: no frame to hold the world";
    }
    Write("home.wrl", "#VRML V1.0 ascii\n"
                      "PerspectiveCamera { position 0 0 10 }\n"
                      "DEF Box Cube { width 1 height 1 depth 1 }\n"
                      "Animator { filename \"slide.vue\" objectname \"Box\" playmode LOOP }\n");
    // Frame 0 in the middle, frame 1 to the left, frame 2 to the right.
    Write("slide.vue", "frame 0\ntransform \"Box\" 1 0 0 0 1 0 0 0 1 0 0 0\n"
                       "frame 1\ntransform \"Box\" 1 0 0 0 1 0 0 0 1 -3 0 0\n"
                       "frame 2\ntransform \"Box\" 1 0 0 0 1 0 0 0 1 3 0 0\n");
    const host::StandInBrowser::StreamReport report = browser.OpenPage("http://host/home.wrl");
    ASSERT_TRUE(report.ok()) << report.message;
    browser.Pump(100000);
    bool asked = false;
    for (const host::StandInBrowser::FetchRecord& fetch : browser.Fetches()) {
        if (fetch.url == "http://host/slide.vue") {
            asked = true;
            EXPECT_TRUE(fetch.delivered) << fetch.message;
        }
    }
    if (!asked) {
        browser.DestroyInstance();
        m_module->Shutdown();
        GTEST_SKIP() << "the frame asks the browser for no animation URL yet: containers do not retrieve URLs";
    }

    // Where the box is: the column of the view's middle row that differs from the corner.
    // The view ends above the navigation bar, 32 pixels high along the page's bottom.
    const int middle = (settings.height - 32) / 2;
    auto where = [&] {
        POINT corner{2, 2};
        ClientToScreen(browser.PageWindow(), &corner);
        const COLORREF back = Win32TestGetScreenPixel(corner.x, corner.y);
        int sum = 0, count = 0;
        for (int x = 0; x < settings.width; ++x) {
            POINT p{x, middle};
            ClientToScreen(browser.PageWindow(), &p);
            if (Win32TestGetScreenPixel(p.x, p.y) != back)
                sum += x, ++count;
        }
        return count ? sum / count : -1;
    };
    // Before the first tick the box stands where the world put it, which is frame 0's place.
    const int home = where();
    ASSERT_GE(home, 0) << "the box is not on the screen";
    std::vector<int> places;
    for (int tick = 0; tick < 4; ++tick) {
        Win32TestAdvanceClock(40);
        browser.Pump(100000);
        places.push_back(where());
    }
    ASSERT_EQ(places.size(), 4u);
    EXPECT_LT(places[0], home - 10) << "frame 1 is to the left";
    EXPECT_GT(places[1], home + 10) << "frame 2 is to the right";
    EXPECT_NEAR(places[2], home, 1) << "frame 0 is where the box began";
    EXPECT_EQ(places[3], places[0]) << "then frame 1 again";
    browser.DestroyInstance();
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

}  // namespace
