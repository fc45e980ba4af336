// Containers and URLs: the resolution rules as a table, showing and fetching local and
// remote URLs through a view container and a browser handler, the handlers a container
// adds, and the history of visited entries.
#include "SessionFixture.h"

#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmWindowProc.h"

namespace {

std::string URLOf(QuelmObject* object)
{
    char text[1024] = {};
    object->GetURL(text);
    return text;
}

std::string FileOf(QuelmObject* object)
{
    char text[1024] = {};
    object->GetFile(text);
    return text;
}

std::string TitleOf(QuelmObject* object)
{
    char text[1024] = {};
    object->GetTitle(text);
    return text;
}

// A view container that keeps what the inline data brought.
class RecordingView : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    int StreamInline(QuelmStream* stream, char* url, char* dataName) override
    {
        ++calls;
        requested = url ? url : "(null)";
        name = dataName ? dataName : "(null)";
        data.clear();
        char buffer[256];
        while (stream) {
            const LONG got = stream->StreamIn(buffer, sizeof buffer);
            if (got <= 0)
                break;
            data.append(buffer, static_cast<size_t>(got));
        }
        return 0;
    }
    int calls = 0;
    std::string requested, name, data;
};

// A frame that records the local-stream command it sends itself.
class RecordingFrame : public QuelmContainer {
public:
    using QuelmContainer::QuelmContainer;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == QK_WM_COMMAND_MESSAGE && wParam == QK_CMD_LOCAL_STREAM) {
            ++localStreams;
            handedBy = reinterpret_cast<QuelmObject*>(lParam);
            streamHeld = pGetStream() != nullptr;
            return 0;
        }
        return QuelmContainer::MessageProc(window, message, wParam, lParam);
    }
    int localStreams = 0;
    QuelmObject* handedBy = nullptr;
    bool streamHeld = false;
};

// Stands in for the browser handler: resolves by a rule of its own and records opening.
class RecordingHandler : public QuelmObject {
public:
    using QuelmObject::QuelmObject;
    void ResolveURL(char* base, char* relative, char* result) override
    {
        resolved.push_back(std::string(base) + "," + relative);
        std::snprintf(result, 1024, "http://resolved/%s", relative);
    }
    void Open(int how, int, int, int, RECT*) override
    {
        opened.push_back(std::to_string(how) + " " + URLOf(this));
        char directory[1024] = {};
        GetWorkingDirectory(directory);
        requested = directory;
    }
    std::vector<std::string> resolved, opened;
    std::string requested;
};

class ContainerURL : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        session = NewContainer();
        manager->pSetSessionContainer(session);
        // The plug-in's communication type unless a test says otherwise.
        extension = new QuelmExtensionMgr(manager);
        extension->nSetCommType(4);
        manager->pSetQuelmExtensionMgr(extension);
    }

    void TearDown() override
    {
        manager->pSetQuelmExtensionMgr(nullptr);
        delete extension;
        KitSessionTest::TearDown();
    }

    // A frame with a view container inside, and optionally a browser handler.
    void MakeFrame(bool withHandler)
    {
        frame = new RecordingFrame(QK_CLASSID_CONTAINER, session, nullptr, manager);
        view = new RecordingView(QK_CLASSID_CONTAINER, frame, nullptr, manager);
        view->SetContainerClassFlagOn(QK_CONTAINER_VIEW);
        if (withHandler) {
            handler = new RecordingHandler(QK_CLASSID_MESSAGE_HANDLER, frame, view, manager);
            handler->SetTitle(const_cast<char*>("QUELMNETSCAPECOMMUNICATIONS"));
        }
    }

    std::string Resolve(const char* base, const char* relative, const char* before = "unchanged")
    {
        std::vector<char> result(1024, '\0');
        std::strcpy(result.data(), before);
        std::string b = base, r = relative;
        session->ResolveURL(b.data(), r.data(), result.data());
        return result.data();
    }

    QuelmContainer* session = nullptr;
    QuelmExtensionMgr* extension = nullptr;
    RecordingFrame* frame = nullptr;
    RecordingView* view = nullptr;
    RecordingHandler* handler = nullptr;
};

TEST_F(ContainerURL, ResolvesByTheFirstRuleThatApplies)
{
    const std::string longName(1100, 'n');
    const std::string longPath = "file:///" + std::string(300, 'd') + "/room.wrl";
    const struct {
        const char* base;
        std::string relative;
        const char* expected;
    } cases[] = {
        // An absolute or local URL stands as it is.
        {"http://h/a/room.wrl", "http://o/x.wrl", "http://o/x.wrl"},
        {"http://h/a/room.wrl", "MAILTO:me@h", "MAILTO:me@h"},
        {"http://h/a/room.wrl", "file:///c|/x.wrl", "file:///c|/x.wrl"},
        {"http://h/a/room.wrl", "D:\\w\\x.wrl", "D:\\w\\x.wrl"},
        // A drive base keeps its directory; the relative name keeps its own separators.
        {"C:\\worlds\\room.wrl", "tex/wood.gif", "C:\\worlds\\tex/wood.gif"},
        {"C:\\room.wrl", "chair.wrl", "C:\\chair.wrl"},
        {"C:\\worlds\\room.wrl", "", "C:\\worlds\\"},
        // A remote base loses what follows its last '/'; dots are not interpreted.
        {"http://h/a/room.wrl", "chair.wrl", "http://h/a/chair.wrl"},
        {"http://h/a/room.wrl", "../up.wrl", "http://h/a/../up.wrl"},
        {"http://h/a/", "", "http://h/a/"},
        {"a/b", "c.wrl", "a/c.wrl"},
        // A base without '/' has no directory: the relative URL alone.
        {"room.wrl", "chair.wrl", "chair.wrl"},
        {"", "chair.wrl", "chair.wrl"},
        // Nothing to add to a plain base, and "file" without a colon: left as it was.
        {"room.wrl", "", "unchanged"},
        {"http://h/profile/room.wrl", "chair.wrl", "unchanged"},
        {"/home/profile/room.wrl", "chair.wrl", "unchanged"},
        // A file base is resolved over its local name and given back as a URL.
        {"file:///worlds/room.wrl", "chair.wrl", "file://localhost/C|/worlds/chair.wrl"},
        {"file:///worlds/room.wrl", "tex\\wood.gif", "file://localhost/C|/worlds/tex/wood.gif"},
        {"file:///worlds/room.wrl", "", "file://localhost/C|/worlds/"},
        {"file:bad", "chair.wrl", "unchanged"},
        // A result too long for the buffer, or for a file URL, is not given cut.
        {"http://h/a/", longName, ""},
        {longPath.c_str(), "chair.wrl", "unchanged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.base, c.relative.c_str()), c.expected) << c.base << " , " << c.relative.substr(0, 40);
}

TEST_F(ContainerURL, ObjectsOpenAndFetchNothingButResolveAlike)
{
    QuelmObject* object = NewChild(session, "plain");
    char url[] = "http://h/x.wrl#Top";
    object->OpenURL(url);
    object->RetrieveURL(url);
    EXPECT_STREQ(url, "http://h/x.wrl#Top");
    char base[] = "http://h/a/room.wrl";
    char relative[] = "chair.wrl";
    char result[1024] = {};
    object->ResolveURL(base, relative, result);
    EXPECT_STREQ(result, "http://h/a/chair.wrl");
    object->ResolveURL(base, relative, nullptr);
}

TEST_F(ContainerURL, FetchesALocalInlineAtOnceRelativeToTheViewsFile)
{
    WriteFile("room.wrl", "#VRML V1.0 ascii\nCube {}\n");
    MakeFrame(false);

    view->SetFile(WindowsPath("home.wrl").data());
    char url[] = "room.wrl#Door";
    frame->RetrieveURL(url);
    EXPECT_STREQ(url, "room.wrl");
    EXPECT_EQ(view->calls, 1);
    EXPECT_EQ(view->requested, "room.wrl#Door");
    EXPECT_EQ(view->name, WindowsPath("room.wrl") + "#Door");
    EXPECT_EQ(view->data, "#VRML V1.0 ascii\nCube {}\n");
    EXPECT_EQ(frame->pGetStream(), nullptr);

    // A file URL of the view, and a file URL asked for.
    std::string fileBase = "file:///" + m_folder.string().substr(1) + "/home.wrl";
    view->SetURL(fileBase.data());
    char relative[] = "room.wrl";
    frame->RetrieveURL(relative);
    EXPECT_EQ(view->calls, 2);
    EXPECT_EQ(view->name, WindowsPath("room.wrl"));
    EXPECT_EQ(view->data, "#VRML V1.0 ascii\nCube {}\n");

    std::string absolute = "file:///" + m_folder.string().substr(1) + "/room.wrl";
    frame->RetrieveURL(absolute.data());
    EXPECT_EQ(view->calls, 3);
    EXPECT_EQ(view->name, WindowsPath("room.wrl"));

    // A missing file still ends the wait, with no data.
    char missing[] = "gone.wrl";
    frame->RetrieveURL(missing);
    EXPECT_EQ(view->calls, 4);
    EXPECT_EQ(view->data, "");
}

TEST_F(ContainerURL, LocalRequestsWithoutAViewDoNothing)
{
    frame = new RecordingFrame(QK_CLASSID_CONTAINER, session, nullptr, manager);
    std::string absolute = "file:///" + m_folder.string().substr(1) + "/room.wrl";
    WriteFile("room.wrl", "#VRML V1.0 ascii\n");
    frame->RetrieveURL(absolute.data());
    frame->OpenURL(absolute.data());
    EXPECT_EQ(frame->localStreams, 0);
    EXPECT_EQ(frame->pGetStream(), nullptr);
    frame->OpenURL(nullptr);
    frame->RetrieveURL(nullptr);
}

TEST_F(ContainerURL, OpensALocalWorldAndHandsItsStreamToTheBrowserHandler)
{
    WriteFile("room.wrl", "#VRML V1.0 ascii\n");
    MakeFrame(false);
    view->SetFile(WindowsPath("home.wrl").data());
    char url[] = "room.wrl#Door";
    frame->OpenURL(url);
    EXPECT_EQ(frame->localStreams, 1);
    EXPECT_EQ(frame->handedBy, frame);
    EXPECT_TRUE(frame->streamHeld);
    EXPECT_EQ(URLOf(view), WindowsPath("room.wrl") + "#Door");

    // A file that does not open hands nothing on. (The view's URL is now a drive path,
    // which would make the next request remote.)
    view->SetURL(const_cast<char*>(""));
    char missing[] = "gone.wrl";
    frame->OpenURL(missing);
    EXPECT_EQ(frame->localStreams, 1);
    EXPECT_EQ(frame->pGetStream(), nullptr);
}

TEST_F(ContainerURL, RemoteRequestsGoThroughTheBrowserHandler)
{
    MakeFrame(true);
    view->SetURL(const_cast<char*>("http://h/a/room.wrl#Here"));

    // A relative world with a fragment: the part before '#' resolved by the handler.
    char world[] = "chair.wrl#Top";
    frame->OpenURL(world);
    EXPECT_STREQ(world, "chair.wrl");
    ASSERT_EQ(handler->resolved.size(), 1u);
    EXPECT_EQ(handler->resolved[0], "http://h/a/room.wrl,chair.wrl");
    ASSERT_EQ(handler->opened.size(), 1u);
    EXPECT_EQ(handler->opened[0], "1 http://resolved/chair.wrl#Top");
    EXPECT_EQ(URLOf(frame), "http://resolved/chair.wrl#Top");

    // An absolute URL is not resolved; a fragment alone names the frame's own document.
    char absolute[] = "http://o/x.wrl?target=_blank";
    frame->OpenURL(absolute);
    EXPECT_EQ(handler->resolved.size(), 1u);
    EXPECT_EQ(handler->opened.back(), "1 http://o/x.wrl?target=_blank");
    char fragment[] = "#Kitchen";
    frame->OpenURL(fragment);
    EXPECT_EQ(handler->opened.back(), "1 http://o/x.wrl#Kitchen");

    // A fetch asks for the data with the URL as the world asked for it.
    char inlineURL[] = "hall.wrl?v=2";
    frame->RetrieveURL(inlineURL);
    EXPECT_EQ(handler->resolved.back(), "http://h/a/room.wrl,hall.wrl");
    EXPECT_EQ(handler->opened.back(), "6 http://resolved/hall.wrl?v=2");
    EXPECT_EQ(handler->requested, "hall.wrl?v=2");
    EXPECT_EQ(view->calls, 0);
}

// A remote fetch that cannot be asked for (no browser handler, no browser to talk to) hands
// the view an empty stream, as a local file that does not open does: the inline world's
// wait ends and the queue goes on.
TEST_F(ContainerURL, ARemoteFetchThatCannotBeAskedForEndsTheWait)
{
    MakeFrame(false);
    view->SetURL(const_cast<char*>("http://h/a/room.wrl"));
    char inlineURL[] = "hall.wrl#Top";
    frame->RetrieveURL(inlineURL);
    EXPECT_EQ(view->calls, 1);
    EXPECT_EQ(view->requested, "hall.wrl#Top");
    EXPECT_EQ(view->data, "");

    MakeFrame(true);
    view->SetURL(const_cast<char*>("http://h/a/room.wrl"));
    extension->nSetCommType(3);
    char world[] = "chair.wrl";
    frame->RetrieveURL(world);
    EXPECT_TRUE(handler->opened.empty());
    EXPECT_EQ(view->calls, 1);
    EXPECT_EQ(view->requested, "chair.wrl");
}

TEST_F(ContainerURL, OnlyATargetParameterMakesALocalRequestRemote)
{
    WriteFile("room.wrl", "#VRML V1.0 ascii\n");
    MakeFrame(true);
    view->SetFile(WindowsPath("home.wrl").data());
    const struct {
        const char* url;
        bool remote;
    } cases[] = {
        {"room.wrl#targetView", false},
        {"room.wrl?untarget=x", false},
        {"room.wrl#TARGETS", false},
        {"room.wrl?target=_top", true},
        {"room.wrl?a=1&TARGET=right", true},
        {"room.wrl target=_blank", true},
    };
    for (const auto& c : cases) {
        const size_t opened = handler->opened.size();
        const int local = frame->localStreams;
        // A local open makes the view's URL a drive path, which later requests would
        // take as a remote base.
        view->SetURL(const_cast<char*>(""));
        std::string url = c.url;
        frame->OpenURL(url.data());
        EXPECT_EQ(handler->opened.size() - opened, c.remote ? 1u : 0u) << c.url;
        EXPECT_EQ(frame->localStreams - local, c.remote ? 0 : 1) << c.url;
    }
}

TEST_F(ContainerURL, ANonWorldURLRunsTheBrowserWithIt)
{
    extension->nSetCommType(1);
    MakeFrame(true);
    view->SetURL(const_cast<char*>("http://h/a/room.wrl"));
    char page[] = "docs/page.html";
    frame->OpenURL(page);
    char absolute[] = "ftp://o/file.txt";
    frame->OpenURL(absolute);
    ASSERT_EQ(Win32TestProcessLogCount(), 4u);  // each start fails without a hook, then the full path
    // The URL is one quoted argument.
    const char* expected[] = {"Netscape.exe \"http://h/a/docs/page.html\"",
                              "c:\\netscape\\netscape.exe \"http://h/a/docs/page.html\"",
                              "Netscape.exe \"ftp://o/file.txt\"", "c:\\netscape\\netscape.exe \"ftp://o/file.txt\""};
    for (UINT i = 0; i < 4; ++i) {
        Win32ProcessRequest entry{};
        ASSERT_TRUE(Win32TestProcessLogEntry(i, &entry));
        EXPECT_STREQ(entry.call, "WinExec");
        EXPECT_STREQ(entry.commandLine, expected[i]);
        EXPECT_EQ(entry.showCommand, SW_SHOWNORMAL);
    }
    EXPECT_TRUE(handler->opened.empty());

    // Blanks stay inside the one argument; a URL with a quote or a control character in it
    // could break out of it and runs nothing.
    char blanks[] = "http://h/my page.html -nosecurity";
    frame->OpenURL(blanks);
    ASSERT_EQ(Win32TestProcessLogCount(), 6u);
    Win32ProcessRequest entry{};
    ASSERT_TRUE(Win32TestProcessLogEntry(4, &entry));
    EXPECT_STREQ(entry.commandLine, "Netscape.exe \"http://h/my page.html -nosecurity\"");
    for (const char* refused : {"http://h/a\" -nosecurity \"b.html", "http://h/a.html\r\nnext", "http://h/a\tb.html"}) {
        std::string text = refused;
        frame->OpenURL(text.data());
        EXPECT_EQ(Win32TestProcessLogCount(), 6u) << refused;
    }

    // A world URL goes the plug-in's way, and so does any URL inside the browser.
    char world[] = "chair.wrl";
    frame->OpenURL(world);
    EXPECT_EQ(handler->opened.size(), 1u);
    extension->nSetCommType(4);
    frame->OpenURL(page);
    EXPECT_EQ(handler->opened.size(), 2u);
    EXPECT_EQ(Win32TestProcessLogCount(), 6u);

    // Without a browser to talk to, remote requests stop.
    extension->nSetCommType(3);
    frame->OpenURL(world);
    frame->RetrieveURL(world);
    EXPECT_EQ(handler->opened.size(), 2u);
}

TEST_F(ContainerURL, AddsOpenHandlersOnlyWithATitle)
{
    QuelmContainer* container = NewContainer(session);
    EXPECT_EQ(container->AddHandler(nullptr), nullptr);
    EXPECT_EQ(container->AddHandler(""), nullptr);
    EXPECT_EQ(container->pGetHandlerContainer(), nullptr);
    QuelmObject* added = container->AddHandler("QUELMCOMMUNICATIONS");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->pGetParentContainer(), container->pGetHandlerContainer());
    EXPECT_EQ(TitleOf(added), "QUELMCOMMUNICATIONS");
}

TEST_F(ContainerURL, HistoryDropsTheEntriesAfterTheCurrentOne)
{
    QuelmContainer* frame2 = NewContainer(session);
    EXPECT_EQ(frame2->GetPreviousHistoryObject(), nullptr);
    EXPECT_EQ(frame2->GetNextHistoryObject(), nullptr);
    frame2->SetCurrentHistoryObject(nullptr);
    auto visit = [&](const char* title, const char* file, const char* url) {
        QuelmObject* object = NewChild(session, title);
        object->SetFile(const_cast<char*>(file));
        object->SetURL(const_cast<char*>(url));
        frame2->AddHistoryObject(object);
        delete object;
    };
    visit("Home", "c:\\w\\home.wrl", "http://h/home.wrl");
    visit("Desk", "c:\\w\\desk.flr", "");
    visit("Hall", "c:\\w\\hall.wrl", "");
    QuelmContainer* history = frame2->pGetHistoryContainer();
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->nGetWindowType(), QK_WINDOW_NONE);
    EXPECT_EQ(history->nGetViewType(), QK_VIEW_NONE);
    EXPECT_EQ(history->nGetUseDefaultPaths(), 0x10);

    auto entries = [&] {
        std::vector<std::string> list;
        for (QuelmObject* child = history->pGetFirstChild(); child; child = child->pGetNextSibling())
            list.push_back(TitleOf(child) + "|" + std::to_string(child->nGetClassID()) + "|" + URLOf(child));
        return list;
    };
    EXPECT_EQ(entries(), (std::vector<std::string>{"Home|268|http://h/home.wrl", "Desk|261|c:\\w\\desk.flr",
                                                   "Hall|268|c:\\w\\hall.wrl"}));
    QuelmObject* hall = history->pGetLastChild();
    EXPECT_EQ(history->GetSelection(), hall);
    EXPECT_NE(hall->nGetStyle() & QUELM_STYLE_PLACED, 0u);
    EXPECT_EQ(FileOf(hall), "c:\\w\\hall.wrl");
    EXPECT_EQ(TitleOf(frame2->GetPreviousHistoryObject()), "Desk");
    EXPECT_EQ(frame2->GetNextHistoryObject(), nullptr);

    // Back to the first, then somewhere new: the two later entries go.
    frame2->SetCurrentHistoryObject(history->pGetFirstChild());
    EXPECT_EQ(frame2->GetPreviousHistoryObject(), nullptr);
    EXPECT_EQ(TitleOf(frame2->GetNextHistoryObject()), "Desk");
    visit("Yard", "c:\\w\\yard.wrl", "http://h/yard.wrl");
    EXPECT_EQ(entries(), (std::vector<std::string>{"Home|268|http://h/home.wrl", "Yard|268|http://h/yard.wrl"}));
    EXPECT_EQ(TitleOf(history->GetSelection()), "Yard");
    EXPECT_EQ(TitleOf(frame2->GetPreviousHistoryObject()), "Home");

    // Opening again keeps the history there is.
    frame2->OpenHistory(nullptr);
    EXPECT_EQ(frame2->pGetHistoryContainer(), history);
    frame2->AddHistoryObject(nullptr);
    EXPECT_EQ(entries().size(), 2u);
}

TEST_F(ContainerURL, HTMLOperationsReadAndWriteNothing)
{
    QuelmContainer* container = NewContainer(session);
    char file[] = "c:\\w\\page.htm";
    char text[64] = "kept";
    EXPECT_EQ(container->ImportHTMLFile(file), 1);
    EXPECT_EQ(container->GetControlText(file, text), 1);
    EXPECT_EQ(container->GetNextControl(file, text), 1);
    EXPECT_EQ(container->ImportNCSAHOTLIST(file), 1);
    EXPECT_EQ(container->ExportFolderToHTML(file), 1);
    EXPECT_EQ(container->GetHTMLTitle(file, text), 0);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(container->pGetFirstChild(), nullptr);
}

}  // namespace
