// A kit session for the plug-in tests whose session manager answers CreateContainer as a
// test asks: with nothing, or with containers shaped like the layouts' (a top container
// with its view container, a frame with a view, the container inside it). Every call is
// recorded with its arguments. The plug-in's kit object starts the session over it as an
// application's start-up does (TestSession).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStream.h"
#include "plugin/QkPluginEntries.h"
#include "plugin/QkPluginRecords.h"
#include "plugin/QuelmOmlar.h"
#include "tests/TestSession.h"

namespace plugintest {

constexpr ULONG kViewFlag = 0x2;
constexpr ULONG kFrameFlag = 0x4;

// A container that records the URL operations and inline data it is given.
class RecordingContainer : public QuelmContainer {
public:
    RecordingContainer(unsigned int classID, QuelmContainer* parent, QuelmSessionMgr* manager)
        : QuelmContainer(classID, parent, nullptr, manager)
    {
        ++alive;
    }
    ~RecordingContainer() override { --alive; }

    void OpenURL(char* url) override { opened.push_back(url ? url : "(null)"); }
    void RetrieveURL(char* url) override { retrieved.push_back(url ? url : "(null)"); }
    int StreamInline(QuelmStream* stream, char* url, char* resolved) override
    {
        inlineURL = url ? url : "";
        inlineResolved = resolved ? resolved : "";
        inlineData = ReadAll(stream);
        return 1;
    }

    static std::string ReadAll(QuelmStream* stream)
    {
        std::string data;
        if (!stream)
            return data;
        char block[512];
        for (LONG n; (n = stream->StreamIn(block, sizeof block)) > 0;)
            data.append(block, static_cast<size_t>(n));
        return data;
    }

    static inline int alive = 0;
    std::vector<std::string> opened;
    std::vector<std::string> retrieved;
    std::string inlineURL, inlineResolved, inlineData;
};

struct ContainerCall {
    int classID = 0;
    std::string name;
    QuelmContainer* parent = nullptr;
    HWND parentWindow = nullptr;
    std::string file;
    bool fileGiven = false;
    std::string url;
    QuelmStream* stream = nullptr;
    std::string streamData;  // what the stream held from its start when the call came
    int windowType = 0, viewType = 0, styleFlags = 0, showCommand = 0;
    QuelmContainer* view = nullptr;
    std::string frameLayout;
    bool frameLayoutGiven = false;
    int frameWindowType = 0, frameViewType = 0, integer = 0;
    std::string text;
    bool textGiven = false;
    QuelmContainer* answer = nullptr;
};

class TestSessionMgr : public QuelmSessionMgr {
public:
    enum class Answer { Nothing, Containers };

    QuelmContainer* CreateContainer(int classID, char* name, QuelmContainer* parent, HWND parentWindow, char* file,
                                    char* url, QuelmStream* stream, int windowType, int viewType, int styleFlags,
                                    int showCommand, QuelmContainer* view, char* frameLayout, int frameWindowType,
                                    int frameViewType, int integer, void* text) override
    {
        ContainerCall call;
        call.classID = classID;
        call.name = name ? name : "(null)";
        call.parent = parent;
        call.parentWindow = parentWindow;
        call.fileGiven = file != nullptr;
        call.file = file ? file : "";
        call.url = url ? url : "(null)";
        call.stream = stream;
        if (stream) {
            stream->Seek(0, QUELM_SEEK_SET);
            call.streamData = RecordingContainer::ReadAll(stream);
        }
        call.windowType = windowType;
        call.viewType = viewType;
        call.styleFlags = styleFlags;
        call.showCommand = showCommand;
        call.view = view;
        call.frameLayoutGiven = frameLayout != nullptr;
        call.frameLayout = frameLayout ? frameLayout : "";
        call.frameWindowType = frameWindowType;
        call.frameViewType = frameViewType;
        call.integer = integer;
        call.textGiven = text != nullptr;
        call.text = text ? static_cast<char*>(text) : "";
        if (answer == Answer::Containers)
            call.answer = Make(call);
        calls.push_back(call);
        return call.answer;
    }

    // Without a frame layout: a container with a window in the parent window and a view
    // inside (the top container). A frame layout: a frame in the view given (or the parent container), a view in
    // the frame, and the container asked for inside that view, which keeps the stream lent
    // to it as a viewer does.
    QuelmContainer* Make(const ContainerCall& call)
    {
        if (call.frameLayout.empty()) {
            // A view container given takes the new container in.
            auto* top = new RecordingContainer(32, call.parent ? call.parent : call.view, this);
            if (call.parentWindow) {
                HWND window = CreateWindowExA(0, "PluginTestWindow", "top", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                              call.parentWindow, nullptr, nullptr, nullptr);
                top->hwndSetObject(window);
                windows.push_back(window);
            }
            auto* view = new RecordingContainer(32, top, this);
            view->nSetContainerClassFlags(kViewFlag);
            view->SetURL(const_cast<char*>(call.url.c_str()));
            return top;
        }
        QuelmContainer* holder = call.view ? call.view : call.parent;
        auto* frame = new RecordingContainer(32, holder, this);
        frame->nSetContainerClassFlags(kFrameFlag);
        auto* view = new RecordingContainer(32, frame, this);
        view->nSetContainerClassFlags(kViewFlag);
        auto* inner = new RecordingContainer(37, view, this);
        inner->SetURL(const_cast<char*>(call.url.c_str()));
        if (!call.file.empty()) {
            // Titled after its file, as a loaded container is.
            inner->SetFile(const_cast<char*>(call.file.c_str()));
            std::string title = call.file.substr(call.file.find_last_of("/\\") + 1);
            inner->SetTitle(title.data());
        }
        inner->pSetStream(call.stream);
        made.push_back(inner);
        return inner;
    }

    Answer answer = Answer::Nothing;
    std::vector<ContainerCall> calls;
    std::vector<RecordingContainer*> made;
    std::vector<HWND> windows;
};

// The plug-in's kit object over the test session manager.
class TestOmlar : public QuelmOmlar {
public:
    ~TestOmlar() override { Shutdown(); }

    int Init(HINSTANCE instance, HWND appWindow, HWND appClientWindow, HANDLE, char* iniFile, char*, int) override
    {
        m_session = new TestSessionMgr;
        m_kit.StartReal(iniFile, m_session, instance, appWindow, appClientWindow);
        return 1;
    }
    void Shutdown() override
    {
        m_kit.Stop();
        m_session = nullptr;
        QuelmOmlar::Shutdown();
    }
    QuelmSessionMgr* pGetQuelmSessionMgr() override { return m_session; }
    TestSessionMgr* Session() { return m_session; }

private:
    TestSession m_kit;
    TestSessionMgr* m_session = nullptr;
};

class PluginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_windows.MakeWindowsFolder(std::string("plugin-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "PluginTestWindow";
        RegisterClassA(&wc);
        wc.lpszClassName = "TestQuelmContainerFrame";
        RegisterClassA(&wc);
        omlar = new TestOmlar;
        omlar->Init(QkGetKitModule(), nullptr, nullptr, nullptr, const_cast<char*>("omlar.ini"), nullptr, 0);
        omlar->nSetBrowserType(1);
        omlar->nSetCommType(4);
        session = omlar->Session();
    }
    void TearDown() override
    {
        QkPluginShutdown();
        m_windows.RemoveWindowsFolder();
    }

    HWND MakeWindow(const char* className, HWND parent, int width = 300, int height = 200)
    {
        return CreateWindowExA(0, className, "browser", parent ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPED | WS_VISIBLE,
                               0, 0, width, height, parent, nullptr, nullptr, nullptr);
    }

    // New and a first SetWindow with a page window of the browser.
    void OpenInstance(QkPluginInstance& instance, QkPluginWindow& window, uint16_t mode)
    {
        ASSERT_EQ(QkPluginNew(const_cast<char*>("x-world/x-vrml"), &instance, mode, 0, nullptr, nullptr, nullptr),
                  QK_PLUGIN_NO_ERROR);
        window.window = MakeWindow("PluginTestWindow", MakeWindow("PluginTestWindow", nullptr));
        window.width = 300;
        window.height = 200;
        ASSERT_EQ(QkPluginSetWindow(&instance, &window), QK_PLUGIN_NO_ERROR);
    }

    // A whole stream of `data` for `url`, in blocks of `block` bytes.
    int16_t Stream(QkPluginInstance& instance, const char* url, const std::string& data,
                   BrowserFunctionTable* functions = nullptr, size_t block = 7, int16_t reason = 0)
    {
        QkPluginStream stream{};
        stream.url = url;
        uint16_t type = 0;
        EXPECT_EQ(QkPluginNewStream(&instance, const_cast<char*>("x-world/x-vrml"), &stream, 0, &type),
                  QK_PLUGIN_NO_ERROR);
        EXPECT_EQ(type, QK_PLUGIN_NORMAL_STREAM);
        for (size_t at = 0; at < data.size(); at += block) {
            const int32_t n = static_cast<int32_t>(std::min(block, data.size() - at));
            EXPECT_EQ(QkPluginWrite(&instance, &stream, 0, n, const_cast<char*>(data.data() + at)), n);
        }
        const int16_t result = QkPluginDestroyStream(&instance, &stream, reason, functions);
        EXPECT_EQ(stream.pdata, nullptr) << "the memory stream is gone when the stream ends";
        return result;
    }

    TestFolder m_windows;
    TestOmlar* omlar = nullptr;
    TestSessionMgr* session = nullptr;
};

// The browser's get-URL, recorded.
struct GetURLCall {
    void* instance;
    std::string url;
    bool targetGiven;
    std::string target;
};
inline std::vector<GetURLCall> g_getURLCalls;
inline int16_t RecordGetURL(void* instance, const char* url, const char* target)
{
    g_getURLCalls.push_back({instance, url ? url : "(null)", target != nullptr, target ? target : ""});
    return 0;
}

}  // namespace plugintest
