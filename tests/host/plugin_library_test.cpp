// The real library driven through the plug-in module and the stand-in browser: SetWindow
// opens the top container from "plugin.flr" in the browser's window, and a world streamed
// in opens the 3D frame from "3dframe.flr" in its place, the world in the frame's view.
#include "host/StandInBrowser.h"

#include "kit/QuelmContainer.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Every test has the library loaded but not initialized, so it calls Initialize and Shutdown
// itself and can check both results.
class PluginLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // The process id in the name keeps test programs that run at the same time out of each
        // other's folder.
        m_windows = fs::temp_directory_path() / ("vok-pluginlib-" + std::to_string(::getpid()));
        fs::create_directories(m_windows);
        // The folder is set before the load, so the library does not see another Windows directory
        // first.
        Win32SetWindowsDirectory(m_windows.string().c_str());
        auto loaded = host::PluginModule::Load(VOK_LIBRARY_PATH);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // The module is moved out of the result into the fixture, which keeps the library loaded
        // until TearDown.
        m_module = std::move(loaded.value());
    }
    void TearDown() override
    {
        m_module.reset();
        fs::remove_all(m_windows);
        Win32TestReset();
    }

    fs::path m_windows;
    std::unique_ptr<host::PluginModule> m_module;
};

TEST_F(PluginLibrary, EntriesTakeTheBrowsersRecordsAndStreams)
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    host::PluginInstanceRecord instance;
    // A value other than null is put in, so that the null found afterwards must have been written
    // by New.
    instance.pluginData = &instance;  // New clears it
    EXPECT_EQ(m_module->New("x-world/x-vrml", instance, host::PLUGIN_FULL_PAGE), host::PLUGIN_NO_ERROR);
    EXPECT_EQ(instance.pluginData, nullptr);

    host::PluginWindowRecord window;
    // The record is still at its defaults. The call has to succeed all the same, because a browser
    // may call before it has a window to give.
    EXPECT_EQ(m_module->SetWindow(instance, window), host::PLUGIN_NO_ERROR) << "no native window yet";
    HWND page = CreateWindowExA(0, "STATIC", "page", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                nullptr, nullptr);
    window.window = page;
    window.width = 200;
    window.height = 100;
    EXPECT_EQ(m_module->SetWindow(instance, window), host::PLUGIN_NO_ERROR) << "the top container is made";
    auto* top = static_cast<QuelmContainer*>(instance.pluginData);
    ASSERT_NE(top, nullptr);
    char title[256] = {};
    top->GetTitle(title);
    EXPECT_STREQ(title, "Omlar");
    ASSERT_NE(top->hwndGetObject(), nullptr);
    EXPECT_EQ(GetParent(top->hwndGetObject()), page);
    EXPECT_NE(top->pGetViewContainer(), nullptr);
    // The mask holds WS_CLIPSIBLINGS (0x04000000) and WS_CLIPCHILDREN (0x02000000). Comparing with
    // the whole mask demands both, while CreateWindowExA above asked for neither.
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & 0x06000000, 0x06000000) << "clip styles added before the container";
    EXPECT_EQ(m_module->SetWindow(instance, window), host::PLUGIN_NO_ERROR) << "a second call places it again";
    // The same pointer shows that the second call kept the container and did not make another.
    EXPECT_EQ(instance.pluginData, top);

    const std::string world = "#VRML V1.0 ascii\nSeparator { Cube {} }\n";
    host::PluginStreamRecord stream;
    stream.url = "http://host/world.wrl";
    uint16_t type = 0;
    EXPECT_EQ(m_module->NewStream(instance, "x-world/x-vrml", stream, false, type), host::PLUGIN_NO_ERROR);
    EXPECT_EQ(type, host::STREAM_TYPE_NORMAL);
    EXPECT_NE(stream.pluginData, nullptr) << "a memory stream in the data word";
    EXPECT_EQ(m_module->WriteReady(instance, stream), 0x0FFFFFFF);
    // The first block is exactly "#VRML V1.0", so the header line is split between two writes and
    // is whole only if the library joins them. The second block goes on at offset 10.
    EXPECT_EQ(m_module->Write(instance, stream, 0, 10, world.data()), 10);
    EXPECT_EQ(m_module->Write(instance, stream, 10, static_cast<int32_t>(world.size() - 10), world.data() + 10),
              static_cast<int32_t>(world.size() - 10));
    EXPECT_EQ(m_module->WriteReady(instance, stream), 0x0FFFFFFF);
    host::BrowserFunctionTable functions;
    EXPECT_EQ(m_module->DestroyStream(instance, stream, host::STREAM_DONE, functions), host::PLUGIN_NO_ERROR);
    EXPECT_EQ(stream.pluginData, nullptr) << "the memory stream is freed when the stream ends";
    // The world has taken the top container's place by now, so the word is read again and `top` is
    // not used past this point.
    auto* frame = static_cast<QuelmContainer*>(instance.pluginData);
    ASSERT_NE(frame, nullptr);
    frame->GetTitle(title);
    EXPECT_STREQ(title, "Omlar 3D Frame") << "the world's frame is the instance's now";
    EXPECT_NE(frame->ChildObjectFromControlID(61120), nullptr) << "the navigation bar";
    QuelmContainer* content = frame->pGetViewContainer();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->nGetClassID(), QK_CLASSID_3D_CONTAINER) << "the world in the frame's view";
    // The streamed world was read from its start and built: its cube is an object of the view.
    int objects = 0;
    // The view's direct children are enough here, as the cube is expected right below the view.
    for (QuelmObject* child = content->pGetFirstChild(); child; child = child->pGetNextSibling())
        objects += child->nGetClassID() == QK_CLASSID_3D_OBJECT ? 1 : 0;
    EXPECT_EQ(objects, 1) << "one 3D object for the cube";

    m_module->Destroy(instance);
    EXPECT_EQ(instance.pluginData, nullptr);
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

TEST_F(PluginLibrary, TheStandInBrowserStreamsAWorldIntoTheLibrary)
{
    ASSERT_EQ(m_module->Initialize(), host::PLUGIN_NO_ERROR);
    host::StandInBrowser::Settings settings;
    // Blocks of 5 bytes cut through the header and the node names, so the library has to put the
    // text together before reading it.
    settings.blockSize = 5;
    host::StandInBrowser browser(*m_module, settings);
    ASSERT_TRUE(browser.OpenWindows());
    ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
    EXPECT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
    EXPECT_NE(browser.Instance().pluginData, nullptr) << "the top container";
    const std::string world = "#VRML V1.0 ascii\nSeparator { Cube {} Sphere {} }\n";
    const host::StandInBrowser::StreamReport report = browser.Stream("http://host/world.wrl", world);
    EXPECT_TRUE(report.ok()) << report.message;
    EXPECT_TRUE(report.opened);
    EXPECT_EQ(report.written, world.size()) << "every block taken";
    // This rounds up. The world has 49 bytes, and (49 + 4) / 5 gives 10: nine full blocks and a
    // last one of 4 bytes.
    EXPECT_EQ(report.blocks, static_cast<int>((world.size() + 4) / 5));
    EXPECT_EQ(report.destroyResult, host::PLUGIN_NO_ERROR);
    // The world went through memory, block by block, and was not handed over as a file.
    EXPECT_FALSE(report.asFile);
    auto* frame = static_cast<QuelmContainer*>(browser.Instance().pluginData);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->nGetContainerClassFlags() & QK_CONTAINER_FRAME);
    // The instance has to go while the library is still initialized, so this comes before
    // Shutdown.
    browser.DestroyInstance();
    EXPECT_EQ(m_module->Shutdown(), host::PLUGIN_NO_ERROR);
}

}  // namespace
