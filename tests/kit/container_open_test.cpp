// Opening containers through the session manager with the layouts the library ships:
// the plug-in's top container in a host window, the 3D frame in its view with the
// navigation bar, 3D recognition, and cached containers used again.
#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "kit/QuelmWindowProc.h"
#include "tests/TestSession.h"

namespace {

namespace fs = std::filesystem;

constexpr UINT kNavigationBar = 61120;
constexpr UINT kChatBar = 61121;
// The header line is the same text that the recognition test streams by itself, where it is enough
// to give class 37 with no URL or file name.
constexpr const char* kWorld = "#VRML V1.0 ascii\nSeparator { Cube {} }\n";

// GetTitle is told no length, so a title and its terminator must fit in the 1024 bytes. Zeroing
// the buffer first means that an object which writes nothing gives an empty string.
std::string Title(QuelmObject* object)
{
    char text[1024] = {};
    object->GetTitle(text);
    return text;
}

// Each test gets its own Windows folder, session and visible host window. SetUp builds them in
// that order, and TearDown stops the session before it takes away the window and the folder the
// session worked with.
class ContainerOpen : public ::testing::Test, protected TestSession {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // The process id and the test name go into the folder name, so test processes running side
        // by side do not share a folder.
        MakeWindowsFolder("kitopen-" + std::to_string(::getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // GTEST_SKIP returns from SetUp at once, but TearDown still runs. Session and host are
        // null then, which is why TearDown tests host before destroying it.
        if (!fs::exists(fs::path(VOK_BUILD_DATA) / "plugin.flr"))
            GTEST_SKIP() << "the shipped layouts are not built in " << VOK_BUILD_DATA;
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "OpenTestHost";
        RegisterClassA(&wc);
        StartReal("omlar.ini", new QuelmSessionMgr);
        session = manager;
        // Joining an empty path makes the folder name end in a separator before it is converted.
        // The result is kept in a named string because the call needs a writable buffer, not a
        // temporary or a literal.
        std::string data = WindowsForm(fs::path(VOK_BUILD_DATA) / "");
        session->szSetQuelmkitPaths(data.data());
        host = CreateWindowExA(0, "OpenTestHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        Stop();
        session = nullptr;
        if (host)
            DestroyWindow(host);
        RemoveWindowsFolder();
        Win32TestReset();
    }

    // No parent is passed, only the host window; the new container is then found under the session
    // container. Tests that go on to use the result assert that it is not null first.
    QuelmContainer* OpenTop()
    {
        char empty[] = "";
        char layout[] = "plugin.flr";
        return session->CreateContainer(32, empty, nullptr, host, layout, empty, nullptr, 2, 2, 0x10, 5, nullptr,
                                        nullptr, 5, 1, 0, nullptr);
    }

    // A world streamed into the view of `top` inside "3dframe.flr", as the plug-in opens it.
    QuelmContainer* OpenWorld(QuelmContainer* top, QuelmStreamHugeMemory& memory, int criterion = 5,
                              void* value = const_cast<char*>(""))
    {
        // Writing leaves the stream position at the end, so it is moved back to the start for the
        // opening to read from the first byte. The cache test also relies on this: a position
        // still at 0 afterwards proves that nothing was read.
        memory.StreamOut(kWorld, static_cast<UINT>(std::strlen(kWorld)));
        memory.Seek(0, QUELM_SEEK_SET);
        char empty[] = "";
        char url[] = "http://host/world.wrl";
        char frame[] = "3dframe.flr";
        // The view is asked for at each call, because an earlier opening may have put a frame in
        // its place. The class passed is 32, so a result of class 37 comes from recognising the
        // content. The last two arguments are the cache search, and the default is criterion 5
        // with an empty string.
        return session->CreateContainer(32, empty, top, nullptr, nullptr, url, &memory, 2, 2, 0x10, 5,
                                        top->pGetViewContainer(), frame, 2, 2, criterion, value);
    }

    QuelmSessionMgr* session = nullptr;
    HWND host = nullptr;
};

TEST_F(ContainerOpen, OpensThePluginLayoutThenAWorldInTheFrameWithItsNavigationBar)
{
    QuelmContainer* top = OpenTop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Title(top), "Omlar");
    ASSERT_NE(top->hwndGetObject(), nullptr);
    EXPECT_EQ(GetParent(top->hwndGetObject()), host);
    EXPECT_EQ(top->pGetParentContainer(), session->pGetSessionContainer());
    EXPECT_EQ(session->pGetAppContainer(), top) << "the first container opened";
    EXPECT_EQ(session->pGetQuelmResourceMgr()->hwndGetAppWindow(), top->hwndGetObject());
    EXPECT_TRUE(top->nGetStyle() & 0x2000);
    EXPECT_TRUE(top->nGetRestrictedOp() & 0x40) << "not draggable";
    EXPECT_TRUE(top->nGetContainerClassFlags() & 0x10);
    QuelmContainer* view = top->pGetViewContainer();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->pGetParentContainer(), top);
    EXPECT_EQ(view->bGetReplaceOnOpening(), 1);
    // The window handle is noted before the world is opened because the view object does not
    // outlive that opening, while its window does and passes to the frame. The pointer in view
    // must not be used after OpenWorld.
    HWND viewWindow = view->hwndGetObject();
    ASSERT_NE(viewWindow, nullptr);
    EXPECT_EQ(GetParent(viewWindow), top->hwndGetObject());

    QuelmStreamHugeMemory memory;
    QuelmContainer* world = OpenWorld(top, memory);
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->nGetClassID(), 37u) << "3D by the stream and the URL";
    auto* frame = QkAsContainer(world->pGetParentContainer());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Title(frame), "Omlar 3D Frame");
    EXPECT_TRUE(frame->nGetContainerClassFlags() & QK_CONTAINER_FRAME) << "taken with the view's place";
    EXPECT_EQ(frame->pGetParentContainer(), top);
    EXPECT_EQ(top->pGetViewContainer(), frame) << "the old view is gone; the frame takes the next opening";
    EXPECT_EQ(frame->hwndGetObject(), viewWindow) << "the frame took over the view's window";
    EXPECT_EQ(QkObjectFromWindow(viewWindow), frame);
    EXPECT_EQ(session->pGetAppContainer(), top) << "later openings leave the application container";

    EXPECT_EQ(frame->pGetViewContainer(), world);
    EXPECT_TRUE(world->nGetContainerClassFlags() & QK_CONTAINER_VIEW);
    char url[256] = {};
    world->GetURL(url);
    EXPECT_STREQ(url, "http://host/world.wrl");

    QuelmObject* bar = frame->ChildObjectFromControlID(kNavigationBar);
    ASSERT_NE(bar, nullptr);
    auto* navigation = QkAsContainer(bar);
    ASSERT_NE(navigation, nullptr);
    // Ids and titles are gathered in sibling order and compared as whole lists, so a missing,
    // extra or reordered button fails the test as well as a wrong one.
    std::vector<UINT> ids;
    std::vector<std::string> titles;
    for (QuelmObject* button = navigation->pGetFirstChild(); button; button = button->pGetNextSibling()) {
        ids.push_back(button->nGetControlID());
        titles.push_back(Title(button));
        EXPECT_EQ(button->nGetClassID(), 8209u) << "radio buttons";
    }
    EXPECT_EQ(ids, (std::vector<UINT>{61000, 61001, 61002, 61003}));
    EXPECT_EQ(titles, (std::vector<std::string>{"Walk", "Fly", "Point", "Author"}));

    QuelmObject* chat = frame->ChildObjectFromControlID(kChatBar);
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->nGetState() & QUELM_STATE_WINDOWHIDDEN) << "the chat bar starts hidden";
}

TEST_F(ContainerOpen, RecognisesThreeDContentByFileUrlAndStream)
{
    struct Case {
        const char* file;
        const char* url;
        const char* data;
        unsigned int classID;
    };
    // Letter case and path both matter: ".WRL" gives 37 but the mixed ".Wrl" stays at 32, and a
    // ".wrl" file with a full path gives 37 while the bare name "a.wrl" stays at 32. With no name
    // at all, the stream's first line decides.
    const Case cases[] = {
        {"", "http://host/a.WRL", nullptr, 37},
        {"", "http://host/a.Wrl", nullptr, 32},
        {"", "http://host/a.wrz", nullptr, 37},
        {"", "", "#VRML V1.0 ascii\n", 37},
        {"", "", "plain text", 32},
        {"C:\\WORLDS\\A.wrl", "", nullptr, 37},
        {"C:\\WORLDS\\A.IV", "", nullptr, 37},
        {"a.wrl", "", nullptr, 32},
    };
    // The application container first, so that each case's container is an ordinary one.
    ASSERT_NE(OpenTop(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " | " + c.url);
        QuelmStreamHugeMemory memory;
        if (c.data) {
            memory.StreamOut(c.data, static_cast<UINT>(std::strlen(c.data)));
            memory.Seek(0, QUELM_SEEK_SET);
        }
        std::string file = c.file, url = c.url;
        char empty[] = "";
        // Class 0 is requested, so the class found afterwards has to come from the file, the URL
        // or the stream. A case without data passes no stream at all rather than an empty one.
        QuelmContainer* made = session->CreateContainer(0, empty, nullptr, host, file.data(), url.data(),
                                                        c.data ? &memory : nullptr, 2, 2, 0, 0, nullptr, nullptr, 5,
                                                        1, 0, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->nGetClassID(), c.classID);
        if (c.classID == 37) {
            EXPECT_EQ(made->nGetViewType(), 2);
        }
        // Deleted before the next case, and while the stream and strings it was opened with still
        // exist.
        delete made;
    }
}

TEST_F(ContainerOpen, AFrameOfWindowTypeNineIsOpenedAlone)
{
    QuelmContainer* top = OpenTop();
    ASSERT_NE(top, nullptr);
    QuelmStreamHugeMemory memory;
    memory.StreamOut(kWorld, static_cast<UINT>(std::strlen(kWorld)));
    memory.Seek(0, QUELM_SEEK_SET);
    char empty[] = "";
    char url[] = "http://host/world.wrl";
    char frameLayout[] = "3dframe.flr";
    // Unlike OpenWorld, this passes window type 9 for the frame and no view to place it in. The
    // call returns the frame itself, not a world inside it.
    QuelmContainer* frame = session->CreateContainer(32, empty, top, nullptr, nullptr, url, &memory, 2, 2, 0x10, 0,
                                                     nullptr, frameLayout, 9, 2, 0, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(Title(frame), "Omlar 3D Frame");
    QuelmContainer* view = frame->pGetViewContainer();
    ASSERT_NE(view, nullptr);
    // The same URL and stream give class 37 in the first test, so 32 here shows that the content
    // was left alone.
    EXPECT_EQ(view->nGetClassID(), 32u) << "no world opened into it";
}

TEST_F(ContainerOpen, ACachedContainerIsUsedAgainAndAnEntryWithoutOneIsNot)
{
    QuelmContainer* top = OpenTop();
    ASSERT_NE(top, nullptr);
    QuelmContainerMgr* containers = session->pGetQuelmContainerMgr();
    QuelmInstantiationMgr* factory = session->pGetQuelmInstantiationMgr();

    // A cached world: a 3D container kept under the session container.
    char empty[] = "";
    char cachedURL[] = "http://host/cached.wrl";
    // Class 37 is asked for outright, since no stream is given here.
    QuelmContainer* cached = session->CreateContainer(37, empty, nullptr, host, empty, cachedURL, nullptr, 2, 2, 0,
                                                      0, nullptr, nullptr, 5, 1, 0, nullptr);
    ASSERT_NE(cached, nullptr);
    cached->SetURL(cachedURL);
    ASSERT_GT(containers->AddObjectToCache(cached, 6), 0);
    QuelmContainer* kind = containers->pGetCacheContainer(6);
    ASSERT_NE(kind, nullptr);
    // The entry answers to the cached container and carries its URL.
    QuelmObject* entry = kind->ChildObjectFromSearchCriteria(2, cached);
    ASSERT_NE(entry, nullptr);
    // OpenWorld searches the cache by URL under criterion 5, so the entry needs the URL as well as
    // its link to the container.
    entry->SetURL(cachedURL);

    QuelmStreamHugeMemory memory;
    // Counted after the cached container was made and before it is reused. Reuse moves it out from
    // under the session container, which therefore ends with one child fewer.
    const int children = session->pGetSessionContainer()->nGetTotalObjects();
    QuelmContainer* reused = OpenWorld(top, memory, 5, cachedURL);
    EXPECT_EQ(reused, cached) << "the cached container opens in the frame's view";
    EXPECT_EQ(memory.Tell(), 0) << "its stream is not read again";
    EXPECT_EQ(session->pGetSessionContainer()->nGetTotalObjects(), children - 1)
        << "the cached container moved into the frame";

    // An entry with the URL but no container behind it: a new container is opened.
    QuelmObject* orphan = factory->NewObject(256, "", kind, nullptr);
    char orphanURL[] = "http://host/orphan.wrl";
    orphan->SetURL(orphanURL);
    QuelmStreamHugeMemory again;
    // The URL matches an entry, but that entry leads to no container, so the opening has to fall
    // back to the stream. It gets a stream of its own, and the class of 37 shows that a world was
    // opened.
    QuelmContainer* fresh = OpenWorld(top, again, 5, orphanURL);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, cached);
    EXPECT_EQ(fresh->nGetClassID(), 37u);
}

}  // namespace
