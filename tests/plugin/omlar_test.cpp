// The plug-in's kit object: the open-URL command, opening URLs and layouts in frames, and
// the frame lookups of an application with several document windows.
#include <string>
#include <vector>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmWindowProc.h"
#include "plugin_fixture.h"

namespace plugintest {
namespace {

// A window procedure has no access to the fixture, so the frame it should report is kept in a
// global. Null stands for an application with no document open.
HWND g_activeFrame = nullptr;

// Plays the part of an MDI client window by answering the one message that asks for the active
// child. The optional maximised flag behind lParam is left unset.
LRESULT CALLBACK ClientProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MDIGETACTIVE)
        return reinterpret_cast<LRESULT>(g_activeFrame);
    return DefWindowProcA(window, message, wParam, lParam);
}

class KitObject : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ClientProc;
        wc.lpszClassName = "PluginTestClient";
        RegisterClassA(&wc);
        // RegisterClassA copies the structure, so it can be changed and used again. The extra
        // window bytes are set only now and therefore belong to the frame class alone.
        wc.lpfnWndProc = DefWindowProcA;
        wc.cbWndExtra = 12;
        wc.lpszClassName = "PluginTestFrame";
        RegisterClassA(&wc);
        g_activeFrame = nullptr;
    }
    void TearDown() override
    {
        // The frame has no parent in the session, so the fixture deletes it while the session
        // manager is still there. In tests without an active frame the pointer is null and nothing
        // happens.
        delete m_frame;
        PluginTest::TearDown();
    }

    // An application client window whose active frame shows a container with a view.
    QuelmContainer* GiveActiveFrame()
    {
        // The client window must be known to the resource manager, since that is where the kit
        // asks for the active frame.
        HWND client = MakeWindow("PluginTestClient", nullptr);
        session->pGetQuelmResourceMgr()->hwndSetAppClientWindow(client);
        m_frame = new RecordingContainer(QK_CLASSID_CONTAINER, nullptr, session);
        auto* view = new RecordingContainer(QK_CLASSID_CONTAINER, m_frame, session);
        view->nSetContainerClassFlags(kViewFlag);
        g_activeFrame = MakeWindow("PluginTestFrame", client);
        // Not a window of the kit's classes: the kit finds its frame through the registry.
        QkRegisterObjectWindow(g_activeFrame, m_frame);
        m_frame->hwndSetObject(g_activeFrame);
        return m_frame;
    }

    // Counts the calls that match the layout or, if one is given, the file. A call that matches
    // both counts once. A null layout was recorded as an empty string, so "" also finds the calls
    // made without one.
    size_t Count(const char* frameLayout, const char* file = nullptr)
    {
        size_t n = 0;
        for (const ContainerCall& call : session->calls)
            n += call.frameLayout == frameLayout || (file && call.file == file) ? 1 : 0;
        return n;
    }

    RecordingContainer* m_frame = nullptr;
};

TEST_F(KitObject, TheOpenCommandTurnsAFileURLIntoItsLocalName)
{
    // The text must be a writable array, because the command rewrites it in place. The local name
    // is shorter than the URL, so it fits.
    char url[] = "file:///C|/worlds/a.wrl";
    EXPECT_EQ(omlar->MessageProc(nullptr, WM_COMMAND, 40001, reinterpret_cast<LPARAM>(url)), 0)
        << "nothing could be made";
    EXPECT_STREQ(url, "C:\\worlds\\a.wrl") << "the caller's text becomes the local name";
    // The session manager answers null by default, yet the second call still comes: a frame that
    // could not be made does not stop the attempt to open the world.
    ASSERT_EQ(session->calls.size(), 2u);
    EXPECT_EQ(session->calls[0].file, "frame.flr");
    EXPECT_EQ(session->calls[1].frameLayout, "3dframe.flr");

    EXPECT_EQ(omlar->MessageProc(nullptr, WM_COMMAND, 40001, 0), 0) << "no URL, nothing opened";
    // The high word of wParam carries the notification code, here 1, so the whole value is no
    // longer 40001. The answer is 0 as before, and only the unchanged number of calls shows that
    // nothing was opened.
    EXPECT_EQ(omlar->MessageProc(nullptr, WM_COMMAND, 40001 | (1 << 16), reinterpret_cast<LPARAM>(url)),
              0) << "another notification code is another message";
    EXPECT_EQ(session->calls.size(), 2u);
}

TEST_F(KitObject, WorldExtensionsAreTestedByExactCase)
{
    struct Case {
        const char* url;
        const char* frameLayout;
    };
    // Lower case .wrl and .wrz and upper case .WRL choose the 3D layout. The mixed .Wrl matches
    // none of them and gets the 2D layout, as a web page does.
    const Case cases[] = {{"http://h/x.WRL", "3dframe.flr"}, {"http://h/x.wrl", "3dframe.flr"},
                          {"http://h/x.Wrl", "2dframe.flr"}, {"http://h/x.wrz", "3dframe.flr"},
                          {"http://h/page.html", "2dframe.flr"}};
    for (const Case& c : cases) {
        session->calls.clear();
        // The function takes writable text, so each argument gets its own copy and a change to one
        // could not show up in the other.
        std::string file = c.url, url = c.url;
        omlar->OpenZemQuelmContainer(file.data(), url.data(), nullptr, 0, nullptr, 1, 1);
        ASSERT_EQ(session->calls.size(), 2u) << c.url;
        const ContainerCall& frame = session->calls[0];
        EXPECT_EQ(frame.file, "frame.flr");
        EXPECT_EQ(frame.windowType, 4);
        EXPECT_EQ(frame.viewType, 3);
        EXPECT_EQ(frame.frameWindowType, 5);
        EXPECT_EQ(frame.frameViewType, 1);
        const ContainerCall& inner = session->calls[1];
        EXPECT_EQ(inner.frameLayout, c.frameLayout) << c.url;
        EXPECT_EQ(inner.url, c.url);
        EXPECT_EQ(inner.text, c.url);
        EXPECT_EQ(inner.windowType, 2);
        EXPECT_EQ(inner.viewType, 2);
        EXPECT_EQ(inner.frameWindowType, 2);
        EXPECT_EQ(inner.frameViewType, 2);
    }
}

TEST_F(KitObject, TheModeChoosesTheFrameLayout)
{
    struct Case {
        int mode;
        const char* layout;
        int windowType, viewType;
        bool frameMade;
    };
    // Modes 1, 2, 5 and -1 fix the layout themselves, while mode 3 leaves it to the extension, and
    // .htm gives 2dframe.flr. Mode 2 is the one that makes no outer frame, so it causes a single
    // call.
    const Case cases[] = {{1, "zemquelm.flr", 9, 1, true}, {2, "zemquelm.flr", 9, 1, false},
                          {5, "ocx.flr", 2, 0, true},     {-1, "", 2, 2, true},
                          {3, "2dframe.flr", 2, 2, true}};
    for (const Case& c : cases) {
        session->calls.clear();
        std::string file = "C:\\pages\\home.htm";
        EXPECT_EQ(omlar->OpenZemQuelmContainer(file.data(), file.data(), nullptr, c.mode, nullptr, 0, 1), nullptr);
        ASSERT_EQ(session->calls.size(), c.frameMade ? 2u : 1u) << c.mode;
        // The inner container is asked for last, so back() finds it with or without a frame call
        // before it.
        const ContainerCall& inner = session->calls.back();
        EXPECT_EQ(inner.frameLayout, c.layout) << c.mode;
        EXPECT_EQ(inner.frameWindowType, c.windowType);
        EXPECT_EQ(inner.frameViewType, c.viewType);
        EXPECT_EQ(inner.url, "file://localhost/C|/pages/home.htm") << "a drive path is shown as its URL";
    }
}

TEST_F(KitObject, TheActiveFrameIsReusedOnlyWhenAsked)
{
    QuelmContainer* frame = GiveActiveFrame();
    EXPECT_EQ(omlar->hwndGetActiveFrameWindow(), g_activeFrame);
    EXPECT_EQ(omlar->pGetActiveFrameContainer(), frame);
    // A null window stands for the active frame, so this must give the same container as naming
    // the window.
    EXPECT_EQ(omlar->pGetFrameContainerFromFrameWindow(nullptr), frame);
    EXPECT_EQ(omlar->pGetFrameContainerFromFrameWindow(g_activeFrame), frame);
    EXPECT_EQ(omlar->pGetViewContainerFromFrameWindow(nullptr), nullptr) << "the view has no view of its own";

    std::string url = "http://h/a.wrl";
    omlar->OpenZemQuelmContainer(url.data(), url.data(), nullptr, 0, nullptr, 1, 1);
    // With the next to last argument 1 the new container goes straight into the active frame's
    // view, which leaves one call instead of two.
    ASSERT_EQ(session->calls.size(), 1u) << "no new frame.flr frame";
    EXPECT_EQ(session->calls[0].parent, frame);
    EXPECT_EQ(session->calls[0].view, frame->pGetFirstChild());
    omlar->OpenZemQuelmContainer(url.data(), url.data(), nullptr, 0, nullptr, 0, 1);
    omlar->OpenZemQuelmContainer(url.data(), url.data(), nullptr, 0, nullptr, 0, 1);
    // The first opening used 3dframe.flr and made no outer frame, so it does not count. The two
    // openings with 0 add one outer frame each, although an active frame exists.
    EXPECT_EQ(Count("", "frame.flr"), 2u) << "a new frame every time with the flag 0";
}

TEST_F(KitObject, WithoutASessionEveryAccessorAnswersNothing)
{
    // The fixture's session is ended first so that the bare object cannot reach it. TearDown calls
    // the same function again, so it has to bear being called twice.
    QkPluginShutdown();
    QuelmOmlar bare;
    EXPECT_EQ(bare.hwndGetActiveFrameWindow(), nullptr);
    EXPECT_EQ(bare.pGetActiveFrameContainer(), nullptr);
    EXPECT_EQ(bare.pGetViewContainerFromFrameWindow(nullptr), nullptr);
    char url[] = "http://h/a.wrl";
    EXPECT_EQ(bare.OpenZemQuelmContainer(url, url, nullptr, 0, nullptr, 1, 1), nullptr);
    EXPECT_EQ(bare.AddInlineObject(url, url, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(bare.hwndSetCallback(nullptr), nullptr);
}

}  // namespace
}  // namespace plugintest

namespace plugintest {
namespace {

// Joins the title and the URL with a bar, so one comparison checks both. The buffers start zeroed
// and give an empty string if nothing is written.
std::string TitleAndURL(QuelmObject* object)
{
    char title[1024] = {}, url[1024] = {};
    object->GetTitle(title);
    object->GetURL(url);
    return std::string(title) + "|" + url;
}

TEST_F(KitObject, WhatOpensInTheActiveFrameGoesIntoItsHistoryAndTheGlobalOne)
{
    // The openings have to succeed here, because the history is filled from the containers that
    // were made.
    session->answer = TestSessionMgr::Answer::Containers;
    QuelmContainer* frame = GiveActiveFrame();
    std::string first = "http://h/a.wrl", second = "http://h/b.wrl";
    omlar->OpenZemQuelmContainer(first.data(), first.data(), nullptr, 0, nullptr, 1, 1);
    ASSERT_EQ(session->made.size(), 1u);
    omlar->OpenZemQuelmContainer(second.data(), second.data(), nullptr, 0, nullptr, 1, 1);
    ASSERT_EQ(session->made.size(), 2u);

    QuelmContainer* history = frame->pGetHistoryContainer();
    ASSERT_NE(history, nullptr);
    std::vector<std::string> entries;
    for (QuelmObject* entry = history->pGetFirstChild(); entry; entry = entry->pGetNextSibling())
        entries.push_back(TitleAndURL(entry));
    EXPECT_EQ(entries, (std::vector<std::string>{"a.wrl|http://h/a.wrl", "b.wrl|http://h/b.wrl"}));
    // The selection follows the newest entry, which marks where the user is in the history.
    EXPECT_EQ(history->GetSelection(), history->pGetLastChild());

    // The global history keeps the newest first.
    QuelmContainer* global = session->pGetQuelmContainerMgr()->pGetGlobalHistory();
    ASSERT_NE(global, nullptr);
    ASSERT_NE(global->pGetFirstChild(), nullptr);
    EXPECT_EQ(TitleAndURL(global->pGetFirstChild()), "b.wrl|http://h/b.wrl");

    // Mode 2 adds to neither.
    std::string third = "http://h/c.wrl";
    omlar->OpenZemQuelmContainer(third.data(), third.data(), nullptr, 2, nullptr, 1, 1);
    size_t count = 0;
    for (QuelmObject* entry = history->pGetFirstChild(); entry; entry = entry->pGetNextSibling())
        ++count;
    // The opening in mode 2 must leave the two earlier entries as they were.
    EXPECT_EQ(count, 2u);
}

}  // namespace
}  // namespace plugintest
