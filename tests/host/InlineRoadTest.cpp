// Inline worlds on the whole road: the library asks the stand-in browser for each URL once,
// with no target, and takes the data back as a stream for the waiting world, which fills
// every container waiting for it.
#include "host/StandInBrowser.h"
#include "TestSite.h"
#include "render3d/Quelm3DTesting.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

// A URL the browser cannot serve is answered with a stream that ends in an error: its
// inline gives up and the next request goes out. The page's worlds, textures and nested
// inlines are asked for one at a time.
TEST_F(InlineRoad, AMissingInlineDoesNotStallTheNextAndOneRequestIsOutAtATime)
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    host::StandInBrowser::Settings settings;
    settings.roots.httpRoot = (m_folder / "site").string();
    host::StandInBrowser browser(*m_module, settings);
    ASSERT_TRUE(browser.OpenWindows());
    ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
    ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
    Write("home.wrl", "#VRML V1.0 ascii\n"
                      "WWWInline { name \"missing.wrl\" }\n"
                      "Translation { translation 4 0 0 } WWWInline { name \"room.wrl\" }\n"
                      "Translation { translation 4 0 0 } WWWInline { name \"hall.wrl\" }\n"
                      "Separator { Texture2 { filename \"gone.gif\" } Cube {} }\n");
    Write("room.wrl", "#VRML V1.0 ascii\nCube {} WWWInline { name \"chair.wrl\" }\n");
    Write("chair.wrl", "#VRML V1.0 ascii\nCone {}\n");
    Write("hall.wrl", "#VRML V1.0 ascii\nSphere {} WWWInline { name \"lost.wrl\" }\n");
    const host::StandInBrowser::StreamReport report = browser.OpenPage("http://host/home.wrl");
    ASSERT_TRUE(report.ok()) << report.message;
    browser.Pump(100000);

    std::map<std::string, bool> fetched;
    for (const host::StandInBrowser::FetchRecord& fetch : browser.Fetches()) {
        EXPECT_EQ(fetched.count(fetch.url), 0u) << fetch.url << " asked for twice";
        fetched[fetch.url] = fetch.delivered;
    }
    const std::map<std::string, bool> expected = {
        {"http://host/missing.wrl", false}, {"http://host/room.wrl", true},  {"http://host/hall.wrl", true},
        {"http://host/chair.wrl", true},    {"http://host/lost.wrl", false}, {"http://host/gone.gif", false},
    };
    EXPECT_EQ(fetched, expected);
    EXPECT_EQ(browser.MostFetchesOut(), 1u) << "a request went out before the one before it was answered";
    EXPECT_FALSE(browser.FetchesWaiting());
    // The chair's cone and the hall's sphere, the kinds of shape with most vertices, came
    // after the missing world; the page's and the room's cubes are among the rest.
    const std::map<std::pair<int, int>, int> shapes = ShapesBuilt();
    ASSERT_GE(shapes.size(), 3u);
    auto largest = shapes.rbegin();
    EXPECT_EQ(largest->second, 1) << "sphere";
    EXPECT_EQ(std::next(largest)->second, 1) << "cone";
    EXPECT_GE(shapes.begin()->second, 2) << "cubes";
    browser.DestroyInstance();
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

}  // namespace
