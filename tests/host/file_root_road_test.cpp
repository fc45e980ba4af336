// The files a local world names, on the whole road: with VOK_FILE_ROOT set the library
// opens only files inside that folder (links resolved first), whichever way the world
// names a file outside it, and says so through the message sink; unset, a local world may
// name any local file.
#include "host/StandInBrowser.h"
#include "test_site.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmWindowProc.h"
#include "render3d/Quelm3DTesting.h"
#include "vrml/QvError.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string>& Messages()
{
    static std::vector<std::string> messages;
    return messages;
}

void Collect(const char*, int, const char* message, void*) { Messages().push_back(message); }

// The renderer's nodes with the polygons of a sphere (the world outside), more than a
// cube's, a cone's or a wire box's.
int SpheresBuilt()
{
    const int total = Quelm3DTestListNodes(nullptr, 0);
    if (total <= 0)
        return 0;
    std::vector<Quelm3dHandle> nodes(static_cast<size_t>(total));
    const int listed = Quelm3DTestListNodes(nodes.data(), total);
    int shapes = 0;
    for (int i = 0; i < listed && i < total; ++i) {
        Quelm3dTestNode node{};
        shapes += Quelm3DTestGetNode(nodes[static_cast<size_t>(i)], &node) && node.polygonCount > 40;
    }
    return shapes;
}


class FileRootRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = hosttest::MakeTestFolder("fileroot", {"site/in", "outside"});
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
        Write("outside/x.wrl", "#VRML V1.0 ascii\nSphere {}\n");
        Write("site/in/ok.wrl", "#VRML V1.0 ascii\nCone {}\n");
        fs::create_directory_symlink(m_folder / "outside", m_folder / "site" / "link");
        Messages().clear();
        QvSetMessageSink(&Collect, nullptr);
    }
    void TearDown() override
    {
        QvSetMessageSink(nullptr, nullptr);
        ::unsetenv("VOK_FILE_ROOT");
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }

    static std::vector<std::string> Refusals()
    {
        std::vector<std::string> refused;
        for (const std::string& message : Messages()) {
            if (message.rfind("refused: ", 0) == 0)
                refused.push_back(message);
        }
        return refused;
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
};

TEST_F(FileRootRoad, ALocalWorldOpensOnlyFilesInsideTheRootWhenOneIsSet)
{
    const std::string outside = (m_folder / "outside").string();
    std::string windows = "C:" + outside;
    for (char& c : windows) {
        if (c == '/')
            c = '\\';
    }
    const std::vector<std::string> ways = {
        "../outside/x.wrl",
        "..\\outside\\x.wrl",
        windows + "\\x.wrl",
        "file://" + outside + "/x.wrl",
        "file://localhost" + outside + "/x.wrl",
        "file:///C|" + outside + "/x.wrl",
        "link/x.wrl",
    };
    std::string page = "#VRML V1.0 ascii\nCube {}\nWWWInline { name \"in/ok.wrl\" }\n";
    for (const std::string& way : ways)
        page += "WWWInline { name \"" + way + "\" }\n";
    Write("site/page.wrl", page);

    struct Case {
        const char* how;
        bool root;
        int spheres;  // one for each outside name let through
    };
    for (const Case c : {Case{"root set", true, 0}, Case{"no root", false, static_cast<int>(ways.size())}}) {
        SCOPED_TRACE(c.how);
        const std::string site = (m_folder / "site").string();
        if (c.root)
            ::setenv("VOK_FILE_ROOT", site.c_str(), 1);
        else
            ::unsetenv("VOK_FILE_ROOT");
        Messages().clear();
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        {
            host::StandInBrowser::Settings settings;
            settings.roots.fileRoot = site;
            host::StandInBrowser browser(*m_module, settings);
            ASSERT_TRUE(browser.OpenWindows());
            ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
            ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
            const host::StandInBrowser::StreamReport report =
                browser.OpenPage(host::UrlResolver::FileUrlOf((m_folder / "site" / "page.wrl").string()));
            ASSERT_TRUE(report.ok()) << report.message;
            browser.Pump(100000);
            EXPECT_EQ(SpheresBuilt(), c.spheres);
            EXPECT_EQ(Refusals().size(), c.root ? ways.size() : 0u);
            for (const std::string& refusal : Refusals())
                EXPECT_NE(refusal.find("VOK_FILE_ROOT"), std::string::npos) << refusal;

            // An anchor to a file outside is refused before anything opens it.
            Messages().clear();
            auto* frame = static_cast<QuelmContainer*>(browser.Instance().pluginData);
            QuelmContainer* view = frame ? frame->pGetViewContainer() : nullptr;
            ASSERT_NE(view, nullptr);
            std::string link = "../outside/x.wrl";
            PostMessageA(view->hwndGetObject(), QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL,
                         reinterpret_cast<LPARAM>(link.c_str()));
            browser.Pump(10000);
            if (c.root) {
                EXPECT_EQ(Refusals().size(), 1u);
                EXPECT_TRUE(browser.ShownPages().empty());
            } else {
                EXPECT_TRUE(Refusals().empty());
            }
            browser.DestroyInstance();
        }
        EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
    }
}

}  // namespace
