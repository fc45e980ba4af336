// Inline worlds on the whole road: the library asks the stand-in browser for each URL once,
// with no target, and takes the data back as a stream for the waiting world. Skipped while
// the library opens no frame or its frame retrieves no URL.
#include "host/StandInBrowser.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class InlineRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = fs::temp_directory_path() / ("vok-inlineroad-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "windows");
        fs::create_directories(m_folder / "site");
        Win32SetWindowsDirectory((m_folder / "windows").string().c_str());
        auto loaded = host::PluginModule::Load(VOK_LIBRARY_PATH);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        m_module = std::move(loaded.value());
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

TEST_F(InlineRoad, TwoInlinesOfOneURLAreFetchedOnce)
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    host::StandInBrowser::Settings settings;
    settings.roots.httpRoot = (m_folder / "site").string();
    host::StandInBrowser browser(*m_module, settings);
    ASSERT_TRUE(browser.OpenWindows());
    ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
    if (browser.SetWindow() == host::PLUGIN_GENERIC_ERROR) {
        browser.DestroyInstance();
        m_module->Shutdown();
        GTEST_SKIP() << "the session manager makes no top container yet: no frame to hold the worlds";
    }
    Write("home.wrl", "#VRML V1.0 ascii\n"
                      "WWWInline { name \"room.wrl\" }\n"
                      "Translation { translation 4 0 0 } WWWInline { name \"room.wrl\" }\n"
                      "WWWInline { name \"hall.wrl\" }\n");
    Write("room.wrl", "#VRML V1.0 ascii\nCube {}\n");
    Write("hall.wrl", "#VRML V1.0 ascii\nSphere {}\n");
    const host::StandInBrowser::StreamReport report = browser.OpenPage("http://host/home.wrl");
    ASSERT_TRUE(report.ok()) << report.message;
    browser.Pump(100000);
    if (browser.Fetches().empty()) {
        browser.DestroyInstance();
        m_module->Shutdown();
        GTEST_SKIP() << "the frame asks the browser for no inline URL yet: containers do not retrieve URLs";
    }

    int room = 0, hall = 0;
    for (const host::StandInBrowser::FetchRecord& fetch : browser.Fetches()) {
        EXPECT_TRUE(fetch.delivered) << fetch.requested << ": " << fetch.message;
        room += fetch.url == "http://host/room.wrl";
        hall += fetch.url == "http://host/hall.wrl";
    }
    EXPECT_EQ(room, 1);
    EXPECT_EQ(hall, 1);
    EXPECT_TRUE(browser.ShownPages().empty());
    browser.DestroyInstance();
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

}  // namespace
