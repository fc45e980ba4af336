// Instances of the real library side by side, and layouts streamed into an instance: each
// instance's containers are its own, and what a layout replaces is not used after it.
#include "host/PluginModule.h"
#include "host/StandInBrowser.h"
#include "test_site.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmSessionMgr.h"
#include "plugin/QuelmOmlar.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One cube, so a view that shows this world and nothing else counts one 3D object.
const std::string kWorld = "#VRML V1.0 ascii\nSeparator { Cube {} }\n";

// The bytes are kept as they are, line ends included. A file that cannot be opened gives an empty
// string, so the layout test checks that its files exist first.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file URL a browser gives a local POSIX file: drive C is the POSIX root.
std::string FileUrlOf(const fs::path& path) { return "file:///C|" + path.string(); }

// The session's application container is one that lives, or none.
bool AppContainerLives()
{
    // A null at any step counts as a pass. The result is false only when the session still hands
    // out a pointer to a container that is no longer live.
    QuelmOmlar* omlar = QuelmOmlar::pGetCurrent();
    QuelmSessionMgr* session = omlar ? omlar->pGetQuelmSessionMgr() : nullptr;
    QuelmContainer* app = session ? session->pGetAppContainer() : nullptr;
    return !app || QkIsLiveObject(app);
}

// The 3D objects of the view of the instance's frame.
int ObjectsShown(void* pluginData)
{
    // The library keeps the instance's present frame in pluginData, so the caller passes the word
    // as it is now and not one saved before a stream.
    auto* frame = static_cast<QuelmContainer*>(pluginData);
    QuelmContainer* view = frame ? frame->pGetViewContainer() : nullptr;
    // The -1 keeps a frame without the expected kind of view apart from a proper view that is
    // empty, which gives 0.
    if (!view || view->nGetClassID() != 37u)
        return -1;
    int objects = 0;
    // Only direct children are counted. ObjectsBelow is the one that goes deeper.
    for (QuelmObject* child = view->pGetFirstChild(); child; child = child->pGetNextSibling())
        objects += child->nGetClassID() == QK_CLASSID_3D_OBJECT ? 1 : 0;
    return objects;
}

// The 3D objects anywhere below a container.
int ObjectsBelow(QuelmContainer* container)
{
    // The count goes down the whole tree, so objects that came with an inline are found however
    // deep they lie. A null container counts 0, which ends the recursion at a child that is no
    // container.
    int objects = 0;
    for (QuelmObject* child = container ? container->pGetFirstChild() : nullptr; child; child = child->pGetNextSibling()) {
        objects += child->nGetClassID() == QK_CLASSID_3D_OBJECT ? 1 : 0;
        objects += ObjectsBelow(QkAsContainer(child));
    }
    return objects;
}

// The browser's get-URL, recorded: which instance asked for which URL.
std::vector<std::pair<void*, std::string>> g_asked;
// It only notes the request and reports success. No data follows by itself: the test plays the
// browser's answer later by calling Stream with the same URL.
int16_t RecordGetUrl(void* instance, const char* url, const char*)
{
    g_asked.emplace_back(instance, url ? url : "");
    return host::PLUGIN_NO_ERROR;
}

// The limit of 10000 messages keeps a window that goes on posting to itself from hanging the test.
void PumpMessages()
{
    MSG msg;
    for (int i = 0; i < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The module is initialized once for the whole test, so the instances a test opens share one
// running library. Each test destroys its own instances, and TearDown then shuts the library down.
class PluginInstances : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_folder = hosttest::MakeTestFolder("instances", {"site"});
        m_module = hosttest::LoadPlugin();
        ASSERT_NE(m_module, nullptr);
        ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion in SetUp has failed, and then there may be no
        // module to shut down.
        if (m_module) {
            EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
        }
        m_module.reset();
        fs::remove_all(m_folder);
        Win32TestReset();
    }

    // New and SetWindow in a page window of its own.
    void Open(host::PluginInstanceRecord& instance, host::PluginWindowRecord& window, uint16_t mode)
    {
        // A failed ASSERT leaves only this helper and not the test that called it. The order is
        // fixed: New first, then the page window, then SetWindow, after which pluginData must hold
        // a container.
        ASSERT_EQ(m_module->New("x-world/x-vrml", instance, mode), host::PLUGIN_NO_ERROR);
        window.window = CreateWindowExA(0, "STATIC", "page", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 320, 240, nullptr,
                                        nullptr, nullptr, nullptr);
        window.width = 320;
        window.height = 240;
        ASSERT_EQ(m_module->SetWindow(instance, window), host::PLUGIN_NO_ERROR);
        ASSERT_NE(instance.pluginData, nullptr);
    }

    // For streams whose requests for further URLs do not matter, with a function table left at its
    // defaults.
    void Stream(host::PluginInstanceRecord& instance, const std::string& url, const std::string& data)
    {
        host::BrowserFunctionTable functions;
        Stream(instance, url, data, functions);
    }
    void Stream(host::PluginInstanceRecord& instance, const std::string& url, const std::string& data,
                host::BrowserFunctionTable& functions)
    {
        host::PluginStreamRecord stream;
        // The record borrows the characters of `url`, which therefore has to stay alive until
        // DestroyStream below has returned.
        stream.url = url.c_str();
        uint16_t type = 0;
        ASSERT_EQ(m_module->NewStream(instance, "x-world/x-vrml", stream, false, type), host::PLUGIN_NO_ERROR);
        // With empty data the stream is opened and ended without a Write.
        if (!data.empty()) {
            ASSERT_EQ(m_module->Write(instance, stream, 0, static_cast<int32_t>(data.size()), data.data()),
                      static_cast<int32_t>(data.size()));
        }
        // This is the one call that is given the function table, so a test that wants to see
        // requests has to put its getUrl in before streaming.
        EXPECT_EQ(m_module->DestroyStream(instance, stream, host::STREAM_DONE, functions), host::PLUGIN_NO_ERROR);
        EXPECT_EQ(stream.pluginData, nullptr);
    }

    fs::path m_folder;
    std::unique_ptr<host::PluginModule> m_module;
};

TEST_F(PluginInstances, DestroyingOneInstanceLeavesTheOtherItsContainers)
{
    // Both instances get a world first, so that the count of 1 after the Destroy shows that the
    // survivor kept its content.
    host::PluginInstanceRecord embedded, page;
    host::PluginWindowRecord embeddedWindow, pageWindow;
    Open(embedded, embeddedWindow, host::PLUGIN_EMBEDDED);
    Open(page, pageWindow, host::PLUGIN_FULL_PAGE);
    Stream(embedded, "http://host/a.wrl", kWorld);
    Stream(page, "http://host/b.wrl", kWorld);
    ASSERT_EQ(ObjectsShown(embedded.pluginData), 1);
    ASSERT_EQ(ObjectsShown(page.pluginData), 1);

    auto* top = static_cast<QuelmContainer*>(page.pluginData);
    // The climb stops at the container just below the root. With a chain of frame, top and root it
    // moves from frame to top, and stops there because the root has no parent.
    while (top->pGetParentContainer() && top->pGetParentContainer()->pGetParentContainer())
        top = top->pGetParentContainer();
    // The window handle is kept because IsWindow can still be asked about it when the container
    // itself is gone.
    const HWND topWindow = top->hwndGetObject();
    ASSERT_NE(topWindow, nullptr);

    m_module->Destroy(embedded);
    EXPECT_EQ(embedded.pluginData, nullptr);
    EXPECT_TRUE(IsWindow(topWindow)) << "the other instance's top container is still shown";
    EXPECT_TRUE(AppContainerLives());
    EXPECT_EQ(ObjectsShown(page.pluginData), 1);

    // A second world goes into the survivor's frame as it does into any.
    Stream(page, "http://host/c.wrl", "#VRML V1.0 ascii\nSeparator { Cube {} Sphere {} }\n");
    // The new world's cube and sphere make 2. A cube left over from the world before would make it
    // 3.
    EXPECT_EQ(ObjectsShown(page.pluginData), 2);
    m_module->Destroy(page);
    EXPECT_EQ(page.pluginData, nullptr);
    EXPECT_FALSE(IsWindow(topWindow)) << "its own containers go with it";
}

// The download queue is one for the process: an inline of one instance waits while the
// other's is out, and each stream's data goes to the request its URL answers.
TEST_F(PluginInstances, OneInlineRequestIsOutAtATimeAcrossInstances)
{
    host::PluginInstanceRecord first, second;
    host::PluginWindowRecord firstWindow, secondWindow;
    Open(first, firstWindow, host::PLUGIN_FULL_PAGE);
    Open(second, secondWindow, host::PLUGIN_EMBEDDED);
    host::BrowserFunctionTable functions;
    functions.getUrl = &RecordGetUrl;
    // The record is a global, so requests noted earlier in the process are dropped first.
    g_asked.clear();
    Stream(first, "http://host/a.wrl", "#VRML V1.0 ascii\nWWWInline { name \"http://host/in/a.wrl\" }\n", functions);
    PumpMessages();
    using Asked = std::vector<std::pair<void*, std::string>>;
    // The instance is told by the address of its record, which is what the library hands to
    // getUrl.
    EXPECT_EQ(g_asked, (Asked{{&first, "http://host/in/a.wrl"}}));
    Stream(second, "http://host/b.wrl", "#VRML V1.0 ascii\nWWWInline { name \"http://host/in/b.wrl\" }\n", functions);
    PumpMessages();
    EXPECT_EQ(g_asked.size(), 1u) << "the second instance's inline waits for the first's";

    // The answer arrives as an ordinary stream with the URL that was asked for. It ends the first
    // request, and the second instance's waiting one goes out by the time the messages are pumped.
    Stream(first, "http://host/in/a.wrl", kWorld, functions);
    PumpMessages();
    EXPECT_EQ(g_asked, (Asked{{&first, "http://host/in/a.wrl"}, {&second, "http://host/in/b.wrl"}}));
    Stream(second, "http://host/in/b.wrl", "#VRML V1.0 ascii\nSeparator { Cube {} Sphere {} }\n", functions);
    PumpMessages();
    // The two inline worlds differ in size, one object against two, so data that reached the wrong
    // instance would show in the counts.
    EXPECT_EQ(ObjectsBelow(static_cast<QuelmContainer*>(first.pluginData)), 1);
    EXPECT_EQ(ObjectsBelow(static_cast<QuelmContainer*>(second.pluginData)), 2);
    m_module->Destroy(first);
    m_module->Destroy(second);
}

// A layout streamed in takes the place of the instance's frame, the top container or a
// world's frame; the instance goes on in the layout's frame, and Destroy deletes it all.
TEST_F(PluginInstances, ALayoutTakesTheFramesPlaceAndTheInstanceGoesOnInIt)
{
    const fs::path titled = fs::path(VOK_TEST_DATA) / "host" / "layouts" / "titled.flr";
    const fs::path frameLayout = fs::path(VOK_BUILD_DATA) / "2dframe.flr";
    ASSERT_TRUE(fs::exists(titled));
    ASSERT_TRUE(fs::exists(frameLayout));
    struct Case {
        std::string url;
        std::string data;
        bool worldFirst;
    };
    // The URL is varied between file and http and the starting point between the top container and
    // a world's frame. The bytes come from disk in every case.
    const Case cases[] = {
        {FileUrlOf(titled), ReadFile(titled), false},
        {FileUrlOf(titled), ReadFile(titled), true},
        {FileUrlOf(frameLayout), ReadFile(frameLayout), false},
        {"http://host/pages/titled.flr", ReadFile(titled), false},
        {"http://host/pages/titled.flr", ReadFile(titled), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + (c.worldFirst ? " after a world" : " into the top container"));
        host::PluginInstanceRecord instance;
        host::PluginWindowRecord window;
        Open(instance, window, host::PLUGIN_FULL_PAGE);
        if (c.worldFirst)
            Stream(instance, "http://host/a.wrl", kWorld);
        Stream(instance, c.url, c.data);
        // The word is read again after the stream, since the container it named before has been
        // replaced.
        auto* frame = static_cast<QuelmContainer*>(instance.pluginData);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->nGetContainerClassFlags() & QK_CONTAINER_FRAME);
        ASSERT_NE(frame->hwndGetObject(), nullptr);
        EXPECT_TRUE(IsWindow(frame->hwndGetObject()));
        EXPECT_TRUE(AppContainerLives());

        // Streaming a world now shows that the instance is still usable and that its new frame can
        // take content.
        Stream(instance, "http://host/b.wrl", kWorld);
        EXPECT_EQ(ObjectsShown(instance.pluginData), 1) << "a world after the layout";
        m_module->Destroy(instance);
        EXPECT_EQ(instance.pluginData, nullptr);
        EXPECT_TRUE(AppContainerLives());
        // The page window was made by Open and not by the library, so it is closed here, after the
        // instance that used it.
        DestroyWindow(window.window);
    }
}

// A layout the browser goes to from an anchor opens in a new instance through the same
// entry.
TEST_F(PluginInstances, TheStandInBrowserShowsALayoutPage)
{
    fs::copy_file(fs::path(VOK_TEST_DATA) / "host" / "layouts" / "titled.flr", m_folder / "site" / "titled.flr");
    host::StandInBrowser::Settings settings;
    settings.roots.httpRoot = (m_folder / "site").string();
    // The browser is a local of the test, so it is gone before TearDown shuts the module down.
    host::StandInBrowser browser(*m_module, settings);
    ASSERT_TRUE(browser.OpenWindows());
    // The instance is made with the layout type and no world comes before the layout, so the
    // layout meets the top container.
    ASSERT_EQ(browser.NewInstance("application/x-quelm-layout"), host::PLUGIN_NO_ERROR);
    ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
    const host::StandInBrowser::StreamReport report = browser.OpenPage("http://host/titled.flr");
    EXPECT_TRUE(report.ok()) << report.message;
    // Messages still waiting after the stream are handled before the frame is looked at.
    browser.Pump(10000);
    auto* frame = static_cast<QuelmContainer*>(browser.Instance().pluginData);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->nGetContainerClassFlags() & QK_CONTAINER_FRAME);
    browser.DestroyInstance();
}

}  // namespace
