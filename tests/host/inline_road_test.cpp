// Inline worlds on the whole road: the library asks the stand-in browser for each URL once,
// with no target, and takes the data back as a stream for the waiting world, which fills
// every container waiting for it.
#include "host/StandInBrowser.h"
#include "test_site.h"
#include "render3d/Quelm3DTesting.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The renderer's nodes that hold geometry, counted by their vertex and polygon counts: one
// count per kind of shape built. The renderer is the one the library loaded.
std::map<std::pair<int, int>, int> ShapesBuilt()
{
    using ListNodes = int (*)(Quelm3dHandle*, int);
    using GetNode = int (*)(Quelm3dHandle, Quelm3dTestNode*);
    auto list = reinterpret_cast<ListNodes>(dlsym(RTLD_DEFAULT, "Quelm3DTestListNodes"));
    auto get = reinterpret_cast<GetNode>(dlsym(RTLD_DEFAULT, "Quelm3DTestGetNode"));
    std::map<std::pair<int, int>, int> shapes;
    if (!list || !get)
        return shapes;
    std::vector<Quelm3dHandle> nodes(static_cast<size_t>(list(nullptr, 0)) + 16);
    nodes.resize(static_cast<size_t>(list(nodes.data(), static_cast<int>(nodes.size()))));
    for (Quelm3dHandle node : nodes) {
        Quelm3dTestNode data{};
        if (get(node, &data) && data.polygonCount > 0)
            ++shapes[{data.vertexCount, data.polygonCount}];
    }
    return shapes;
}

class InlineRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = hosttest::MakeTestFolder("inlineroad", {"site"});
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

    void TwoInlinesOfOneURL();
};

TEST_F(InlineRoad, TwoInlinesOfOneURLAreFetchedOnce) { TwoInlinesOfOneURL(); }

// The library stays loaded between the two sessions, as it does when a host starts the
// plug-in again: the second still has a download queue.
TEST_F(InlineRoad, InlinesAreFetchedAfterThePluginIsStartedAgain)
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    ASSERT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
    TwoInlinesOfOneURL();
}

void InlineRoad::TwoInlinesOfOneURL()
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    host::StandInBrowser::Settings settings;
    settings.roots.httpRoot = (m_folder / "site").string();
    host::StandInBrowser browser(*m_module, settings);
    ASSERT_TRUE(browser.OpenWindows());
    ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
    ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
    Write("home.wrl", "#VRML V1.0 ascii\n"
                      "WWWInline { name \"room.wrl\" }\n"
                      "Translation { translation 4 0 0 } WWWInline { name \"room.wrl\" }\n"
                      "WWWInline { name \"hall.wrl\" }\n");
    Write("room.wrl", "#VRML V1.0 ascii\nCube {}\n");
    Write("hall.wrl", "#VRML V1.0 ascii\nSphere {}\n");
    const host::StandInBrowser::StreamReport report = browser.OpenPage("http://host/home.wrl");
    ASSERT_TRUE(report.ok()) << report.message;
    browser.Pump(100000);
    ASSERT_FALSE(browser.Fetches().empty()) << "the frame asked the browser for no inline URL";

    int room = 0, hall = 0;
    for (const host::StandInBrowser::FetchRecord& fetch : browser.Fetches()) {
        EXPECT_TRUE(fetch.delivered) << fetch.requested << ": " << fetch.message;
        room += fetch.url == "http://host/room.wrl";
        hall += fetch.url == "http://host/hall.wrl";
    }
    EXPECT_EQ(room, 1);
    EXPECT_EQ(hall, 1);
    EXPECT_TRUE(browser.ShownPages().empty());
    EXPECT_FALSE(browser.FetchesWaiting());

    // The cube's data fills both of its containers, the sphere's its one; the cube has
    // fewer vertices than the sphere.
    const std::map<std::pair<int, int>, int> shapes = ShapesBuilt();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes.begin()->second, 2) << "cube " << shapes.begin()->first.first << " vertices";
    EXPECT_EQ(shapes.rbegin()->second, 1) << "sphere " << shapes.rbegin()->first.first << " vertices";
    browser.DestroyInstance();
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

}  // namespace
