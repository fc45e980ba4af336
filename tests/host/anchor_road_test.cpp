// Anchors on the whole road: a URL that a 3D object of the shown world sends to its view
// is resolved against the world's URL over the stand-in browser's DDE service and handed
// to get-URL with its target; a URL that names no world, outside the browser, starts the
// browser with it.
#include "host/StandInBrowser.h"
#include "test_site.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmWindowProc.h"
#include "plugin/QuelmOmlar.h"

namespace {

namespace fs = std::filesystem;

class AnchorRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = hosttest::MakeTestFolder("anchorroad", {"site/worlds"});
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
        host::StandInBrowser::Settings settings;
        settings.roots.httpRoot = (m_folder / "site").string();
        m_browser = std::make_unique<host::StandInBrowser>(*m_module, settings);
        ASSERT_TRUE(m_browser->OpenWindows());
        ASSERT_EQ(m_browser->NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        ASSERT_EQ(m_browser->SetWindow(), host::PLUGIN_NO_ERROR);
        std::ofstream(m_folder / "site" / "worlds" / "home.wrl") << "#VRML V1.0 ascii\nCube {}\n";
    }
    void TearDown() override
    {
        if (m_browser) {
            m_browser->DestroyInstance();
            m_browser.reset();
        }
        if (m_module) {
            EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
        }
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    // The 3D view of the frame the instance shows, where a clicked object sends its URL.
    HWND ViewWindow()
    {
        auto* frame = static_cast<QuelmContainer*>(m_browser->Instance().pluginData);
        QuelmContainer* view = frame ? frame->pGetViewContainer() : nullptr;
        return view ? view->hwndGetObject() : nullptr;
    }

    // Sends the URL as a 3D object does and serves what follows.
    void Click(const std::string& link)
    {
        HWND view = ViewWindow();
        ASSERT_NE(view, nullptr);
        std::string text = link;
        PostMessageA(view, QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL, reinterpret_cast<LPARAM>(text.c_str()));
        m_browser->Pump(10000);
    }

    // The items the library asked the DDE service to resolve.
    static std::vector<std::string> ResolutionsAsked()
    {
        std::vector<std::string> items;
        for (UINT i = 0; i < Win32TestDdeLogCount(); ++i) {
            Win32DdeRecord record{};
            if (Win32TestDdeLogEntry(i, &record) && std::string(record.call) == "DdeClientTransaction" &&
                std::string(record.topic ? record.topic : "") == "WWW_ParseAnchor")
                items.push_back(record.item ? record.item : "");
        }
        return items;
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
    std::unique_ptr<host::StandInBrowser> m_browser;
};

TEST_F(AnchorRoad, AnchorsAreResolvedOverDdeAndShownInTheirTargets)
{
    const struct {
        const char* base;
        const char* link;
        const char* item;  // asked of the DDE service, empty for none
        const char* url;   // shown
        const char* target;
    } cases[] = {
        {"http://host/worlds/home.wrl", "room.wrl", "http://host/worlds/home.wrl,room.wrl",
         "http://host/worlds/room.wrl", "_current"},
        {"http://host/worlds/home.wrl", "../index.html?target=_blank", "http://host/worlds/home.wrl,../index.html",
         "http://host/index.html?", "_blank"},
        {"http://host/worlds/home.wrl", "page.html target=frame2", "http://host/worlds/home.wrl,page.html",
         "http://host/worlds/page.html ", "frame2"},
        {"http://host/worlds/home.wrl", "room.wrl#Door", "http://host/worlds/home.wrl,room.wrl",
         "http://host/worlds/room.wrl#Door", "_current"},
        {"http://host/worlds/home.wrl", "http://other.org/a.wrl", "", "http://other.org/a.wrl", "_current"},
        {"http://host/worlds/home.wrl?v=2", "hall.wrl", "http://host/worlds/home.wrl,hall.wrl",
         "http://host/worlds/hall.wrl", "_current"},
        {"http://host/worlds/home.wrl#Entry", "/top.wrl?a=1&TARGET=main", "http://host/worlds/home.wrl,/top.wrl",
         "http://host/top.wrl?a=1&", "main"},
        // A fragment alone stays in the page, when no viewpoint of the world has its name.
        {"http://host/worlds/home.wrl", "#Kitchen", "", "http://host/worlds/home.wrl#Kitchen", "_current"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.link);
        // Each page in an instance of its own, as the browser makes one per page.
        m_browser->DestroyInstance();
        ASSERT_EQ(m_browser->NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        ASSERT_EQ(m_browser->SetWindow(), host::PLUGIN_NO_ERROR);
        const host::StandInBrowser::StreamReport report = m_browser->OpenPage(c.base);
        ASSERT_TRUE(report.ok()) << report.message;
        m_browser->Pump(10000);
        const size_t shown = m_browser->ShownPages().size();
        const std::vector<std::string> before = ResolutionsAsked();
        Click(c.link);
        const std::vector<std::string> after = ResolutionsAsked();
        ASSERT_EQ(after.size() - before.size(), c.item[0] ? 1u : 0u);
        if (c.item[0]) {
            EXPECT_EQ(after.back(), c.item);
        }
        ASSERT_EQ(m_browser->ShownPages().size(), shown + 1);
        EXPECT_EQ(m_browser->ShownPages().back().url, c.url);
        EXPECT_EQ(m_browser->ShownPages().back().target, c.target);
        EXPECT_FALSE(m_browser->ShownPages().back().onCommandLine);
    }
    EXPECT_EQ(m_browser->StartRequests(), 0);
}

TEST_F(AnchorRoad, ALocalWorldsAnchorIsOpenedHereAndShownByItsFileURL)
{
    const fs::path worlds = m_folder / "site" / "worlds";
    std::ofstream(worlds / "room.wrl") << "#VRML V1.0 ascii\nSphere {}\n";
    m_browser->Resolver().SetFileRoot(worlds.string());
    const std::string page = "file://" + (worlds / "home.wrl").string();
    ASSERT_TRUE(m_browser->OpenPage(page).ok());
    m_browser->Pump(10000);
    const size_t asked = ResolutionsAsked().size();
    Click("room.wrl#Door");
    EXPECT_EQ(ResolutionsAsked().size(), asked) << "a local anchor needs no browser to resolve it";
    ASSERT_EQ(m_browser->ShownPages().size(), 1u);
    // The kit's form of a file URL: drive C: is the root.
    EXPECT_EQ(m_browser->ShownPages()[0].url, "file://localhost/C|" + (worlds / "room.wrl").string() + "#Door");
    EXPECT_EQ(m_browser->ShownPages()[0].target, "_current");
}

// A second world streamed into one instance opens a frame of its own inside the first
// world's: its anchors and inlines are read against its own URL, through a handler of its
// own, and the first world's handler keeps to its frame.
TEST_F(AnchorRoad, ASecondWorldInOneInstanceResolvesAgainstItsOwnURL)
{
    fs::create_directories(m_folder / "site" / "other");
    std::ofstream(m_folder / "site" / "other" / "second.wrl") << "#VRML V1.0 ascii\nWWWInline { name \"part.wrl\" }\n";
    std::ofstream(m_folder / "site" / "other" / "part.wrl") << "#VRML V1.0 ascii\nSphere {}\n";
    ASSERT_TRUE(m_browser->OpenPage("http://host/worlds/home.wrl").ok());
    m_browser->Pump(10000);
    auto* first = static_cast<QuelmContainer*>(m_browser->Instance().pluginData);
    ASSERT_TRUE(m_browser->OpenPage("http://host/other/second.wrl").ok());
    m_browser->Pump(10000);
    auto* second = static_cast<QuelmContainer*>(m_browser->Instance().pluginData);
    ASSERT_NE(second, first);
    char handlerTitle[] = "QUELMNETSCAPECOMMUNICATIONS";
    EXPECT_NE(second->ChildObjectFromTitle(handlerTitle), nullptr);
    EXPECT_NE(first->ChildObjectFromTitle(handlerTitle), second->ChildObjectFromTitle(handlerTitle));

    ASSERT_EQ(m_browser->Fetches().size(), 1u);
    EXPECT_EQ(m_browser->Fetches()[0].url, "http://host/other/part.wrl");
    EXPECT_TRUE(m_browser->Fetches()[0].delivered) << m_browser->Fetches()[0].message;

    const size_t asked = ResolutionsAsked().size();
    Click("room.wrl");
    ASSERT_EQ(ResolutionsAsked().size(), asked + 1);
    EXPECT_EQ(ResolutionsAsked().back(), "http://host/other/second.wrl,room.wrl");
    ASSERT_EQ(m_browser->ShownPages().size(), 1u);
    EXPECT_EQ(m_browser->ShownPages()[0].url, "http://host/other/room.wrl");
    EXPECT_EQ(m_browser->ShownPages()[0].target, "_current");
}

TEST_F(AnchorRoad, AnInlineIsFetchedWithNoTarget)
{
    std::ofstream(m_folder / "site" / "worlds" / "room.wrl") << "#VRML V1.0 ascii\nSphere {}\n";
    ASSERT_TRUE(m_browser->OpenPage("http://host/worlds/home.wrl").ok());
    m_browser->Pump(10000);
    auto* frame = static_cast<QuelmContainer*>(m_browser->Instance().pluginData);
    ASSERT_NE(frame, nullptr);
    char url[] = "room.wrl";
    SendMessageA(frame->hwndGetObject(), WM_COMMAND, QK_CMD_RETRIEVE_URL, reinterpret_cast<LPARAM>(url));
    m_browser->Pump(10000);
    ASSERT_EQ(m_browser->Fetches().size(), 1u);
    EXPECT_EQ(m_browser->Fetches()[0].requested, "http://host/worlds/room.wrl");
    EXPECT_TRUE(m_browser->ShownPages().empty());
}

TEST_F(AnchorRoad, ANonWorldURLOutsideTheBrowserStartsItWithTheURL)
{
    ASSERT_TRUE(m_browser->OpenPage("http://host/worlds/home.wrl").ok());
    m_browser->Pump(10000);
    auto* omlar = reinterpret_cast<QuelmOmlar*>(QuelmOmlarGetCurrentSession());
    ASSERT_NE(omlar, nullptr);
    omlar->nSetCommType(1);
    Click("docs/page.html");
    Click("mailto:me@host");
    ASSERT_EQ(m_browser->ShownPages().size(), 2u);
    EXPECT_EQ(m_browser->ShownPages()[0].url, "http://host/worlds/docs/page.html");
    EXPECT_EQ(m_browser->ShownPages()[1].url, "mailto:me@host");
    for (const auto& page : m_browser->ShownPages()) {
        EXPECT_TRUE(page.onCommandLine);
        EXPECT_EQ(page.target, "");
    }
    EXPECT_EQ(m_browser->StartRequests(), 2);
    ASSERT_GE(Win32TestProcessLogCount(), 1u);
    Win32ProcessRequest entry{};
    ASSERT_TRUE(Win32TestProcessLogEntry(0, &entry));
    EXPECT_STREQ(entry.file, "Netscape.exe");

    // A world URL still goes to the page's frame.
    Click("room.wrl");
    ASSERT_EQ(m_browser->ShownPages().size(), 3u);
    EXPECT_EQ(m_browser->ShownPages()[2].url, "http://host/worlds/room.wrl");
    EXPECT_EQ(m_browser->ShownPages()[2].target, "_current");
}

}  // namespace
