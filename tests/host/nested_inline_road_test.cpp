// Inline worlds inside inline worlds on the whole road: a page inlines a/inner.wrl, which
// inlines b/deep.wrl beside it (in a/b/) and textures a cube with a picture beside it (in
// a/tex/). Each name is read against the world that holds it, both when the stand-in
// browser serves the worlds over http: and when the library reads them as local files.
#include "host/StandInBrowser.h"
#include "test_site.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmWindowProc.h"
#include "render3d/Quelm3DTesting.h"
#include "world3d/texture_pictures.h"

namespace {

namespace fs = std::filesystem;

// The renderer's nodes with geometry, counted by vertex and polygon counts.
std::map<std::pair<int, int>, int> ShapesBuilt()
{
    std::map<std::pair<int, int>, int> shapes;
    const int total = Quelm3DTestListNodes(nullptr, 0);
    if (total <= 0)
        return shapes;
    std::vector<Quelm3dHandle> nodes(static_cast<size_t>(total));
    const int listed = Quelm3DTestListNodes(nodes.data(), total);
    for (int i = 0; i < listed && i < total; ++i) {
        Quelm3dTestNode node{};
        if (Quelm3DTestGetNode(nodes[static_cast<size_t>(i)], &node) && node.polygonCount > 0)
            ++shapes[{node.vertexCount, node.polygonCount}];
    }
    return shapes;
}

// The URLs of the objects (not the containers) in a container and the containers in it.
void CollectLinks(QuelmContainer* container, std::vector<std::string>& links)
{
    for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (auto* inner = dynamic_cast<QuelmContainer*>(child)) {
            CollectLinks(inner, links);
            continue;
        }
        char url[1024] = {};
        child->GetURL(url);
        url[sizeof url - 1] = '\0';
        if (url[0])
            links.push_back(url);
    }
}

class NestedInlineRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = hosttest::MakeTestFolder("nestedinline", {"site/a/b", "site/a/tex"});
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);

        Write("page.wrl", "#VRML V1.0 ascii\n"
                          "PerspectiveCamera { position 0 0 9 }\n"
                          "DirectionalLight { direction 0 0 -1 }\n"
                          "WWWInline { name \"a/inner.wrl\" }\n");
        // Names that would lie beside the page too, with other shapes, so that reading them
        // against the page shows up.
        Write("a/inner.wrl", "#VRML V1.0 ascii\n"
                             "Separator { Translation { translation -1.5 0 0 }"
                             " Texture2 { filename \"tex/pic.png\" } Cube { width 2.5 height 2.5 } }\n"
                             "Translation { translation 2.5 0 0 } WWWInline { name \"b/deep.wrl\" }\n");
        Write("a/b/deep.wrl", "#VRML V1.0 ascii\nCone {}\n");
        Write("a/tex/pic.png", texturepictures::PictureFile("pic.png"));
        fs::create_directories(m_folder / "site" / "b");
        Write("b/deep.wrl", "#VRML V1.0 ascii\nSphere {}\n");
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

TEST_F(NestedInlineRoad, EachNameIsReadAgainstTheWorldThatHoldsIt)
{
    struct Case {
        const char* how;
        bool http;
    };
    for (const Case c : {Case{"over http:", true}, Case{"from local files", false}}) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        const int textures = Quelm3DTestTextureCount();
        {
            host::StandInBrowser::Settings settings;
            const std::string site = (m_folder / "site").string();
            (c.http ? settings.roots.httpRoot : settings.roots.fileRoot) = site;
            settings.width = 320;
            settings.height = 200;
            host::StandInBrowser browser(*m_module, settings);
            ASSERT_TRUE(browser.OpenWindows());
            ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
            ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
            const std::string page =
                c.http ? "http://host/page.wrl" : host::UrlResolver::FileUrlOf((m_folder / "site" / "page.wrl").string());
            const host::StandInBrowser::StreamReport report = browser.OpenPage(page);
            ASSERT_TRUE(report.ok()) << report.message;
            browser.Pump(100000);

            std::set<std::string> fetched;
            for (const host::StandInBrowser::FetchRecord& fetch : browser.Fetches()) {
                EXPECT_TRUE(fetch.delivered) << fetch.requested << ": " << fetch.message;
                fetched.insert(fetch.url);
            }
            if (c.http)
                EXPECT_EQ(fetched, (std::set<std::string>{"http://host/a/inner.wrl", "http://host/a/b/deep.wrl",
                                                          "http://host/a/tex/pic.png"}));
            else
                EXPECT_TRUE(fetched.empty()) << "local files are read by the library itself";
            EXPECT_FALSE(browser.FetchesWaiting());

            // The cube of inner.wrl and the cone of deep.wrl, one each; no wire box is left
            // and the sphere beside the page is not there.
            const std::map<std::pair<int, int>, int> shapes = ShapesBuilt();
            ASSERT_EQ(shapes.size(), 2u);
            for (const auto& [counts, number] : shapes)
                EXPECT_EQ(number, 1) << counts.first << " vertices, " << counts.second << " polygons";
            EXPECT_EQ(Quelm3DTestTextureCount(), textures + 1) << "the picture beside inner.wrl";

            // The picture's quarters show on the cube.
            const hosttest::QuarterPixels pixels = hosttest::CountQuarterPixels(browser.PageWindow());
            EXPECT_GT(pixels.red, 100);
            EXPECT_GT(pixels.green, 100);
            EXPECT_GT(pixels.blue, 100);
            browser.DestroyInstance();
        }
        EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
    }
}

// A click on an anchor of an inline world goes to the world beside that inline world.
TEST_F(NestedInlineRoad, AnInlineWorldsAnchorsLeadBesideIt)
{
    Write("a/inner.wrl", "#VRML V1.0 ascii\n"
                         "WWWAnchor { name \"next.wrl\" Cube {} }\n"
                         "WWWAnchor { name \"side.wrl\" target \"frame2\" Sphere {} }\n");
    Write("a/next.wrl", "#VRML V1.0 ascii\nCone {}\n");
    const std::string site = (m_folder / "site").string();
    struct Case {
        const char* how;
        bool http;
        std::vector<std::string> links;  // of the inline world's objects
        std::vector<host::StandInBrowser::ShownPage> shown;
    };
    const std::string local = "file://localhost/C|" + site + "/a/";
    const Case cases[] = {
        {"over http:", true, {"http://host/a/next.wrl", "http://host/a/side.wrl target=frame2"},
         {{"http://host/a/next.wrl", "_current"}, {"http://host/a/side.wrl ", "frame2"}}},
        {"from local files", false, {local + "next.wrl", local + "side.wrl target=frame2"},
         {{local + "next.wrl", "_current"}, {local + "side.wrl ", "frame2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        {
            host::StandInBrowser::Settings settings;
            (c.http ? settings.roots.httpRoot : settings.roots.fileRoot) = site;
            host::StandInBrowser browser(*m_module, settings);
            ASSERT_TRUE(browser.OpenWindows());
            ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
            ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
            const std::string page =
                c.http ? "http://host/page.wrl" : host::UrlResolver::FileUrlOf((m_folder / "site" / "page.wrl").string());
            ASSERT_TRUE(browser.OpenPage(page).ok());
            browser.Pump(100000);

            auto* frame = static_cast<QuelmContainer*>(browser.Instance().pluginData);
            QuelmContainer* view = frame ? frame->pGetViewContainer() : nullptr;
            ASSERT_NE(view, nullptr);
            std::vector<std::string> links;
            CollectLinks(view, links);
            EXPECT_EQ(links, c.links);
            // Each sent to the view as its 3D object sends it, all before the browser goes to
            // a page shown in the plug-in's own frame (which ends this instance and its view).
            const HWND viewWindow = view->hwndGetObject();
            for (std::string& link : links)
                PostMessageA(viewWindow, QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL,
                             reinterpret_cast<LPARAM>(link.c_str()));
            browser.Pump(10000);
            ASSERT_EQ(browser.ShownPages().size(), c.shown.size());
            for (size_t i = 0; i < c.shown.size(); ++i) {
                EXPECT_EQ(browser.ShownPages()[i].url, c.shown[i].url);
                EXPECT_EQ(browser.ShownPages()[i].target, c.shown[i].target);
            }
            browser.DestroyInstance();
        }
        EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
    }
}

}  // namespace
