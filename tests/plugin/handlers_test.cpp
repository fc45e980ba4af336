// The message handlers: the walk over open sibling handlers, the URL commands handed to
// the container, the browser handler's get-URL, targets, DDE resolution, the local stream
// and the camera report throttle.
#include <string>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmStreamHugeMemory.h"
#include "plugin/QuelmCommunicationsHandler.h"
#include "plugin/QuelmMessageHandler.h"
#include "plugin/QuelmNetscapeCommunicationsHandler.h"
#include "win32/testing_services.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DViewPoint.h"
#include "plugin_fixture.h"

namespace plugintest {
namespace {

// A handler that answers as told and counts what reaches it.
class CountingHandler : public QuelmMessageHandler {
public:
    // The parent links the handler into the container's child list, and the tests rely on handlers
    // being walked in the order they were made.
    CountingHandler(QuelmContainer* parent, QuelmSessionMgr* manager, LRESULT answer)
        : QuelmMessageHandler(262, parent, nullptr, manager), m_answer(answer)
    {}
    // The base class is never called, so a broadcast that arrives here stops here and the stored
    // answer travels back unchanged to whoever sent the message.
    LRESULT MessageProc(HWND, UINT, WPARAM, LPARAM) override
    {
        ++received;
        return m_answer;
    }
    int received = 0;

private:
    LRESULT m_answer;
};

// Every test gets a parentless container that records URL calls. Handlers made through Make become
// its children and so are siblings of each other, which is what the broadcast walk needs.
class Handlers : public PluginTest {
protected:
    void SetUp() override
    {
        PluginTest::SetUp();
        container = new RecordingContainer(QK_CLASSID_CONTAINER, nullptr, session);
        // The list of recorded browser calls is global to the test program. Without clearing it,
        // calls left by an earlier test would shift the sizes and indexes checked later.
        g_getURLCalls.clear();
    }
    void TearDown() override
    {
        // The container was built on the session manager and has no parent in the session, so it
        // is deleted here, before the base class shuts the plug-in down.
        delete container;
        PluginTest::TearDown();
    }

    // Every handler is asked for with the same class ID, and the title alone selects the C++
    // class. The result starts closed, so a test that wants it found by a broadcast must set
    // QUELM_STATE_OPEN itself.
    QuelmObject* Make(const char* title)
    {
        return session->pGetQuelmInstantiationMgr()->NewObject(QK_CLASSID_MESSAGE_HANDLER, const_cast<char*>(title),
                                                               container, nullptr);
    }

    RecordingContainer* container = nullptr;
};

TEST_F(Handlers, TheFactoryMakesTheHandlerNamedByTitle)
{
    EXPECT_NE(dynamic_cast<QuelmNetscapeCommunicationsHandler*>(Make("QUELMNETSCAPECOMMUNICATIONS")), nullptr);
    QuelmObject* comms = Make("QUELMCOMMUNICATIONS");
    EXPECT_NE(dynamic_cast<QuelmCommunicationsHandler*>(comms), nullptr);
    EXPECT_EQ(dynamic_cast<QuelmNetscapeCommunicationsHandler*>(comms), nullptr);
    QuelmObject* plain = Make("ANYTHING");
    ASSERT_NE(dynamic_cast<QuelmMessageHandler*>(plain), nullptr);
    // A title that names no special handler still gives a working plain handler, not null.
    EXPECT_EQ(dynamic_cast<QuelmCommunicationsHandler*>(plain), nullptr);
    EXPECT_EQ(plain->nGetClassID(), QK_CLASSID_MESSAGE_HANDLER);
    EXPECT_EQ(plain->nGetState() & QUELM_STATE_OPEN, 0u);
    EXPECT_EQ(plain->nGetStyle() & 0x1, 0x1u);
    EXPECT_EQ(plain->nGetMode(), 0u);
}

TEST_F(Handlers, HandlersRememberTheChosenObjectAtTheirMaking)
{
    // This object lives on the stack while the container manager and the handlers point to it. The
    // manager is therefore set back to null and the handlers are deleted before the test returns.
    QuelmObject chosen(1, container, nullptr, session);
    session->pGetQuelmContainerMgr()->SetChosenObject(&chosen);
    auto* handler = dynamic_cast<QuelmMessageHandler*>(Make("PLAIN"));
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->pGetChosenObject(), &chosen);
    auto* copy = dynamic_cast<QuelmMessageHandler*>(handler->Clone(container, nullptr));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->nGetClassID(), QK_CLASSID_MESSAGE_HANDLER);
    auto* browser = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(Make("QUELMNETSCAPECOMMUNICATIONS"));
    BrowserFunctionTable functions{};
    // The table is set only so that the null found in the copy proves something: a copy that
    // carried the pointer over would return &functions.
    browser->pSetHostFunctionTable(&functions);
    auto* browserCopy = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(browser->Clone(container, nullptr));
    ASSERT_NE(browserCopy, nullptr);
    EXPECT_EQ(browserCopy->pGetChosenObject(), nullptr) << "the browser handler's copy keeps no chosen object";
    EXPECT_EQ(browserCopy->pGetHostFunctionTable(), nullptr);
    session->pGetQuelmContainerMgr()->SetChosenObject(nullptr);
    delete copy;
    delete browserCopy;
    delete handler;
    delete browser;
}

TEST_F(Handlers, OpenAndCloseSetTheOpenAndHiddenBits)
{
    QuelmObject* handler = Make("PLAIN");
    handler->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    // The mask 0x9 covers two bits. Comparing with 0x9 demands both after Open, where a plain
    // non-zero test would pass with one; after Close both must be clear. Other state bits are
    // ignored.
    EXPECT_EQ(handler->nGetState() & 0x9, 0x9u);
    handler->Close();
    EXPECT_EQ(handler->nGetState() & 0x9, 0u);
}

TEST_F(Handlers, ABroadcastGoesOnToTheFirstOpenHandler)
{
    auto* first = dynamic_cast<QuelmMessageHandler*>(Make("PLAIN"));
    // The order of making is the order of the walk: closed, notHandler, open, after. Each one
    // tests a different reason to skip a sibling or to stop.
    auto* closed = new CountingHandler(container, session, 0);
    // This sibling is open but is no message handler, so the walk has to check the type as well as
    // the open bit before it passes a message on.
    QuelmObject notHandler(1, container, nullptr, session);
    notHandler.SetStateFlagOn(QUELM_STATE_OPEN);
    // The answer 7 is given by no other handler here, so getting it back shows that this handler's
    // result was returned and not a fixed 0 or 1.
    auto* open = new CountingHandler(container, session, 7);
    auto* after = new CountingHandler(container, session, 0);
    open->SetStateFlagOn(QUELM_STATE_OPEN);
    after->SetStateFlagOn(QUELM_STATE_OPEN);

    EXPECT_EQ(first->MessageProc(nullptr, WM_COMMAND, 1234, 0), 7) << "the open handler's answer";
    EXPECT_EQ(closed->received, 0) << "a closed handler is skipped";
    EXPECT_EQ(open->received, 1);
    EXPECT_EQ(after->received, 0) << "only the first open handler is asked";
    // The walk starts behind the handler it is called on. The last sibling has nothing after it,
    // so the result is 1, the value for a message nobody took, while 0 means consumed.
    EXPECT_EQ(after->ContinueMessageHandlerBroadCast(nullptr, WM_COMMAND, 1, 0), 1) << "none left: not consumed";
}

TEST_F(Handlers, AChainOfHandlersIsWalkedToABoundedDepth)
{
    // Each open plain handler hands the message to the next from inside its own MessageProc.
    auto* first = dynamic_cast<QuelmMessageHandler*>(Make("PLAIN"));
    // With these ten the counting handler comes eleventh, and its 0 has to return through ten
    // nested MessageProc calls.
    for (int i = 0; i < 10; ++i)
        Make("PLAIN")->SetStateFlagOn(QUELM_STATE_OPEN);
    auto* near = new CountingHandler(container, session, 0);
    near->SetStateFlagOn(QUELM_STATE_OPEN);
    EXPECT_EQ(first->MessageProc(nullptr, WM_COMMAND, 1, 0), 0) << "a short chain reaches its end";
    EXPECT_EQ(near->received, 1);
    // Had this handler stayed, it would answer 0 in eleventh place and the long chain behind it
    // would never be entered.
    delete near;
    for (int i = 0; i < 5000; ++i)
        Make("PLAIN")->SetStateFlagOn(QUELM_STATE_OPEN);
    // Now 5010 open plain handlers stand before this one. It would answer 0 if reached, so the 1
    // below can only come from the walk giving up. The test fixes no exact limit, only that it
    // lies between the two chain lengths.
    auto* far = new CountingHandler(container, session, 0);
    far->SetStateFlagOn(QUELM_STATE_OPEN);
    EXPECT_EQ(first->MessageProc(nullptr, WM_COMMAND, 1, 0), 1) << "a layout's endless chain stops unconsumed";
    EXPECT_EQ(far->received, 0);
}

TEST_F(Handlers, CommunicationsHandlersHandTheURLCommandsToTheirContainer)
{
    // A null in retrieved or opened means that the container must not get that call at all. The
    // result is 0 when the handler consumes the message and 1 when it passes it on and no open
    // sibling takes it.
    struct Case {
        UINT message;
        WPARAM command;
        const char* url;
        LRESULT result;
        const char* retrieved;
        const char* opened;
    };
    // The URL has 12 + 700 + 4 = 716 characters, to show that no shorter buffer cuts it on the
    // way. The string must outlive the table, which keeps only its c_str() pointer.
    const std::string longURL = "http://host/" + std::string(700, 'a') + ".wrl";
    // The message is judged as well as the command: the same QK_CMD_RETRIEVE_URL that is taken
    // under WM_COMMAND is passed on under WM_TIMER. A fragment with no matching viewpoint, such as
    // #Kitchen here, goes to the container like any other URL.
    const Case cases[] = {
        {WM_COMMAND, QK_CMD_RETRIEVE_URL, "inline.wrl", 0, "inline.wrl", nullptr},
        {QK_WM_COMMAND_MESSAGE, QK_CMD_RETRIEVE_URL, "other.wrl", 0, "other.wrl", nullptr},
        {WM_COMMAND, QK_CMD_SHOW_URL, "anchor.html", 0, nullptr, "anchor.html"},
        {QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL, longURL.c_str(), 0, nullptr, longURL.c_str()},
        {WM_COMMAND, QK_CMD_SHOW_URL, "#Kitchen", 0, nullptr, "#Kitchen"},
        {WM_COMMAND, QK_CMD_LOCAL_STREAM, "x", 0, nullptr, nullptr},
        {WM_COMMAND, QK_CMD_BEFORE_INLINE, "x", 1, nullptr, nullptr},
        {WM_TIMER, QK_CMD_RETRIEVE_URL, "x", 1, nullptr, nullptr},
    };
    for (const char* title : {"QUELMCOMMUNICATIONS", "QUELMNETSCAPECOMMUNICATIONS"}) {
        QuelmObject* handler = Make(title);
        for (const Case& c : cases) {
            // The browser handler's QK_CMD_LOCAL_STREAM carries a container, tested on its own.
            if (c.command == QK_CMD_LOCAL_STREAM && std::string(title) == "QUELMNETSCAPECOMMUNICATIONS")
                continue;
            // Both lists are emptied before each case, so a size of 1 afterwards means one call
            // from this case alone.
            container->retrieved.clear();
            container->opened.clear();
            EXPECT_EQ(handler->MessageProc(nullptr, c.message, c.command, reinterpret_cast<LPARAM>(c.url)), c.result)
                << title << " " << c.command;
            EXPECT_EQ(container->retrieved.size(), c.retrieved ? 1u : 0u) << title << " " << c.command;
            EXPECT_EQ(container->opened.size(), c.opened ? 1u : 0u) << title << " " << c.command;
            // A failed size check does not end the test, so the list is tested again before its
            // first entry is read.
            if (c.retrieved && !container->retrieved.empty()) {
                EXPECT_EQ(container->retrieved[0], c.retrieved);
            }
            if (c.opened && !container->opened.empty()) {
                EXPECT_EQ(container->opened[0], c.opened) << "the whole URL, however long";
            }
        }
        delete handler;
    }
}

TEST_F(Handlers, WithoutAContainerTheURLCommandsAreConsumed)
{
    // The handler has no parent to hand the URL to. It must cope with the null and still answer 0,
    // so that the command is not offered to other handlers.
    QuelmCommunicationsHandler handler(262, nullptr, nullptr, session);
    EXPECT_EQ(handler.MessageProc(nullptr, WM_COMMAND, QK_CMD_RETRIEVE_URL, reinterpret_cast<LPARAM>("a.wrl")), 0);
    EXPECT_EQ(handler.MessageProc(nullptr, WM_COMMAND, QK_CMD_SHOW_URL, reinterpret_cast<LPARAM>("a.wrl")), 0);
}

TEST(ViewPointNames, AFragmentNamesTheViewPointOfThatWholeTitle)
{
    struct Case {
        const char* title;
        const char* name;
        bool match;
    };
    // The comparison ignores case but needs equal length: a title that is the start of the name
    // fails, and so does one that goes on after it. An empty title matches only an empty name.
    const Case cases[] = {
        {"Kitchen", "Kitchen", true}, {"kitchen", "KITCHEN", true}, {"Kit", "Kitchen", false},
        {"", "Kitchen", false},       {"Kitchen2", "Kitchen", false}, {"", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuelmCommunicationsHandler::ViewPointTitleMatches(c.title, c.name), c.match)
            << c.title << " / " << c.name;
}

TEST_F(Handlers, AFragmentTakesTheViewToTheViewpointOfThatWholeTitle)
{
    // A 3D view with a camera in the container, the viewpoints T, Top and Kitchen.
    WNDCLASSA wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT { return DefWindowProcA(w, m, wp, lp); };
    wc.lpszClassName = "HandlersTest3DView";
    wc.cbWndExtra = 2 * sizeof(void*);
    RegisterClassA(&wc);
    HWND window =
        CreateWindowExA(0, "HandlersTest3DView", "", WS_POPUP, 0, 0, 160, 120, nullptr, nullptr, nullptr, nullptr);
    auto* view = dynamic_cast<Quelm3DContainer*>(session->pGetQuelmInstantiationMgr()->NewObject(
        QK_CLASSID_3D_CONTAINER, const_cast<char*>(""), container, nullptr));
    ASSERT_NE(view, nullptr);
    // The view needs its window before AttachObjectToWindow, and the calls up to
    // LightsCamerasAction have to come before the current camera is asked for.
    view->hwndSetObject(window);
    view->AttachObjectToWindow(0);
    view->nSetContainerClassFlags(QK_CONTAINER_VIEW);
    view->LightsCamerasAction();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    // The viewpoints stand at x = 1, 2 and 3, so the camera's x afterwards tells which one was
    // chosen. Zero is left free to mean that the camera did not move.
    float x = 1;
    for (const char* title : {"T", "Top", "Kitchen"}) {
        Quelm3DViewPoint* viewpoint = view->CreateViewPoint();
        ASSERT_NE(viewpoint, nullptr);
        viewpoint->SetTitle(const_cast<char*>(title));
        viewpoint->position[0] = x++;
        viewpoint->lookAt[2] = -1;
    }
    // The view's URL text lists three addresses. The one with #To is among them and yet must be
    // opened, since no viewpoint has that whole title; the address on the other host is not in the
    // text and is opened although a viewpoint Top exists.
    view->SetURL(const_cast<char*>("http://host/w.wrl#Top http://host/w.wrl#KITCHEN http://host/w.wrl#To"));
    struct Case {
        const char* url;
        float x;             // where the camera stands afterwards; 0: not moved
        const char* opened;  // handed to the container instead
    };
    const Case cases[] = {
        {"http://host/w.wrl#Top", 2, nullptr},
        {"http://host/w.wrl#KITCHEN", 3, nullptr},
        // Only the first part of a title names nothing.
        {"http://host/w.wrl#To", 0, "http://host/w.wrl#To"},
        // A URL that is not the view's own is opened.
        {"http://other/w.wrl#Top", 0, "http://other/w.wrl#Top"},
    };
    QuelmObject* handler = Make("QUELMCOMMUNICATIONS");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // The camera goes back to x = 0 before each case. Otherwise a case that expects no
        // movement would still see the x of the viewpoint reached before it.
        camera->SetPosition(0, 0, 5);
        container->opened.clear();
        // The answer is 0 whether the camera moved or the URL was handed on, so only the position
        // and the opened list tell the two apart.
        EXPECT_EQ(handler->MessageProc(nullptr, WM_COMMAND, QK_CMD_SHOW_URL, reinterpret_cast<LPARAM>(c.url)), 0);
        float p[3] = {};
        camera->GetPosition(&p[0], &p[1], &p[2]);
        EXPECT_EQ(p[0], c.x);
        EXPECT_EQ(container->opened.size(), c.opened ? 1u : 0u);
        if (c.opened && !container->opened.empty()) {
            EXPECT_EQ(container->opened[0], c.opened);
        }
    }
    delete handler;
    // The view still holds the window handle, so it is deleted before the window is destroyed.
    delete view;
    DestroyWindow(window);
}

TEST(BrowserTargets, OnlyATargetParameterNamesAFrame)
{
    struct Case {
        const char* url;
        const char* request;
        const char* target;
    };
    // The word target= counts only at the start of the text or after a space, ? or &, in either
    // case of letters; in mytarget=1 it follows a letter and stays part of the URL. The request
    // keeps the separator: x.wrl?a=1&TARGET=top gives x.wrl?a=1& and top. Blanks before the name
    // are skipped, and a missing or empty name becomes _current.
    const Case cases[] = {
        {"page.html target=_blank", "page.html ", "_blank"},
        {"http://h/x.wrl?target=main", "http://h/x.wrl?", "main"},
        {"http://h/x.wrl?a=1&TARGET=top", "http://h/x.wrl?a=1&", "top"},
        {"target=side", "", "side"},
        {"http://h/x.wrl", "http://h/x.wrl", "_current"},
        {"http://h/mytarget=1.wrl", "http://h/mytarget=1.wrl", "_current"},
        {"http://h/target/x.wrl", "http://h/target/x.wrl", "_current"},
        {"http://h/x.wrl?target=", "http://h/x.wrl?", "_current"},
        {"http://h/x.wrl?target= _new", "http://h/x.wrl?", "_new"},
    };
    for (const Case& c : cases) {
        std::string request, target;
        QuelmNetscapeCommunicationsHandler::SplitTarget(c.url, request, target);
        EXPECT_EQ(request, c.request) << c.url;
        EXPECT_EQ(target, c.target) << c.url;
    }
}

TEST_F(Handlers, TheBrowserHandlerAsksTheBrowserForItsURL)
{
    auto* handler = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(Make("QUELMNETSCAPECOMMUNICATIONS"));
    ASSERT_NE(handler, nullptr);
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &RecordGetURL};
    QkPluginInstance instance{};
    handler->pSetHostFunctionTable(&functions);
    handler->pSetPluginInstance(&instance);
    handler->SetURL(const_cast<char*>("http://h/page.html?target=_blank"));
    // An ordinary open splits the target off the URL and passes both to the browser. The open as
    // data that follows passes a null target and sets the inline flag.
    handler->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    handler->SetURL(const_cast<char*>("http://h/in.wrl"));
    handler->Open(QK_OPEN_AS_DATA, 0, 0, 0, nullptr);
    EXPECT_EQ(handler->bGetInlineRequest(), 1);
    // A null URL makes no browser call, which is why only two calls are recorded below, but it
    // still resets the inline flag left at 1 by the open before it.
    handler->Comm_GetURL(nullptr, 0);
    EXPECT_EQ(handler->bGetInlineRequest(), 0) << "the flag follows each request, even one with no URL";
    ASSERT_EQ(g_getURLCalls.size(), 2u);
    EXPECT_EQ(g_getURLCalls[0].instance, &instance);
    EXPECT_EQ(g_getURLCalls[0].url, "http://h/page.html?");
    EXPECT_EQ(g_getURLCalls[0].target, "_blank");
    EXPECT_EQ(g_getURLCalls[1].url, "http://h/in.wrl");
    // The recorder stores a null target as an empty string, so this separate flag is needed to
    // tell that none was given.
    EXPECT_FALSE(g_getURLCalls[1].targetGiven);
}

// The browser's anchor service: answers "base,relative" as the test says.
std::string g_ddeAnswer;
// Keeps the item text of the latest transaction, so the test can check what was asked as well as
// what was made of the answer.
std::string g_ddeItem;
UINT AnswerAnchor(const Win32DdeTransaction* transaction, void*)
{
    g_ddeItem = transaction->item ? transaction->item : "";
    // The size includes the closing NUL, so the receiver gets a complete C string. Even an empty
    // answer is sent as one byte.
    Win32DdeReply(transaction, g_ddeAnswer.c_str(), static_cast<DWORD>(g_ddeAnswer.size() + 1));
    return DMLERR_NO_ERROR;
}

TEST_F(Handlers, RelativeURLsAreResolvedByTheBrowser)
{
    auto* handler = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(Make("QUELMNETSCAPECOMMUNICATIONS"));
    char base[] = "http://h/dir/a.wrl";
    char relative[] = "b.wrl";
    char result[1024] = "unchanged";
    // No server is registered yet, so the connection fails and the caller's buffer must keep its
    // old text.
    handler->ResolveURL(base, relative, result);
    EXPECT_STREQ(result, "unchanged") << "no browser to connect to";

    ASSERT_TRUE(Win32RegisterDdeServer("NETSCAPE", "WWW_ParseAnchor", &AnswerAnchor, nullptr));
    struct Case {
        std::string answer;
        const char* result;
    };
    // The URL is taken from between the quotes. An answer without quotes gives an empty result,
    // and so does the one of 1100 characters, which does not fit the 1024 bytes of result and is
    // dropped whole rather than cut.
    const Case cases[] = {
        {"\"http://h/dir/b.wrl\"", "http://h/dir/b.wrl"},
        {"\"\"", ""},
        {"x", ""},
        {"", ""},
        {"\"" + std::string(1100, 'u') + "\"", ""},
    };
    for (const Case& c : cases) {
        g_ddeAnswer = c.answer;
        // The buffer is refilled each time so that an empty result is known to have been written
        // by this call.
        std::strcpy(result, "before");
        handler->ResolveURL(base, relative, result);
        EXPECT_STREQ(result, c.result) << c.answer.substr(0, 20);
        EXPECT_EQ(g_ddeItem, "http://h/dir/a.wrl,b.wrl");
    }
    // The server table outlasts the test, and a server left in it would answer tests that expect
    // no browser.
    Win32UnregisterDdeServer("NETSCAPE", "WWW_ParseAnchor");
}

TEST_F(Handlers, TheBrowserHandlerShowsALocalStreamsURL)
{
    // This must be set before OpenInstance, because opening the instance asks the session manager
    // for the top container, and the view inside it is needed below.
    session->answer = TestSessionMgr::Answer::Containers;
    QkPluginInstance instance{};
    QkPluginWindow window{};
    OpenInstance(instance, window, 2);
    auto* frame = static_cast<QuelmContainer*>(instance.pdata);
    auto* view = QkAsContainer(frame->pGetFirstChild());
    // The URL shown comes from the instance's view, not from the container sent with the message.
    // The drive path becomes a file URL: C: turns into C| and each backslash into a slash.
    view->SetURL(const_cast<char*>("C:\\worlds\\a.wrl"));
    auto* handler = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(Make("QUELMNETSCAPECOMMUNICATIONS"));
    BrowserFunctionTable functions{sizeof(BrowserFunctionTable), 0, &RecordGetURL};
    handler->pSetHostFunctionTable(&functions);
    handler->pSetPluginInstance(&instance);
    // The stream passes to the handler with the message. The test must not delete it afterwards.
    container->pSetStream(new QuelmStreamHugeMemory());
    EXPECT_EQ(
        handler->MessageProc(nullptr, QK_WM_COMMAND_MESSAGE, QK_CMD_LOCAL_STREAM, reinterpret_cast<LPARAM>(container)),
        0);
    EXPECT_EQ(container->pGetStream(), nullptr) << "the stream is taken over and deleted";
    ASSERT_EQ(g_getURLCalls.size(), 1u);
    EXPECT_EQ(g_getURLCalls[0].url, "file://localhost/C|/worlds/a.wrl");
    EXPECT_EQ(g_getURLCalls[0].target, "_current");
    EXPECT_EQ(
        handler->MessageProc(nullptr, QK_WM_COMMAND_MESSAGE, QK_CMD_LOCAL_STREAM, reinterpret_cast<LPARAM>(container)),
        0);
    EXPECT_EQ(g_getURLCalls.size(), 1u) << "no stream, nothing to show";
}

TEST_F(Handlers, CameraReportsAreTakenAtMostEvery500Milliseconds)
{
    // The clock moves only when the test advances it, so the limit of 500 ms can be checked to the
    // millisecond.
    Win32TestUseManualClock(0);
    auto* handler = Make("QUELMNETSCAPECOMMUNICATIONS");
    // This open sibling answers 5 to whatever is passed on, so 0 means the browser handler took
    // the report itself.
    auto* later = new CountingHandler(container, session, 5);
    later->SetStateFlagOn(QUELM_STATE_OPEN);
    struct Step {
        DWORD advance;
        WPARAM command;
        LRESULT result;
    };
    // The clock reads 0, 200, 499, 500, 600, 1050, 1100 and 1100 at the steps. The reset at 600
    // restarts the wait, so the report at 1050 is 450 ms after it and too early, while the one at
    // 1100 is exactly 500 ms after it. The click report is taken in the same millisecond, so the
    // wait does not apply to it.
    const Step steps[] = {
        {0, QK_CMD_CAMERA_REPORT, 0},         // the first report is taken
        {200, QK_CMD_CAMERA_REPORT, 5},       // 200 ms later: passed on
        {299, QK_CMD_CAMERA_REPORT, 5},
        {1, QK_CMD_CAMERA_REPORT, 0},         // 500 ms after the first
        {100, QK_CMD_CAMERA_RESET_REPORT, 0}, // a reset report is always taken, and restarts the wait
        {450, QK_CMD_CAMERA_REPORT, 5},
        {50, QK_CMD_CAMERA_REPORT, 0},
        {0, QK_CMD_CLICK_REPORT, 0},
    };
    for (const Step& s : steps) {
        Win32TestAdvanceClock(s.advance);
        EXPECT_EQ(handler->MessageProc(nullptr, WM_COMMAND, s.command, 0), s.result)
            << s.command << " at " << GetTickCount();
    }
    EXPECT_EQ(later->received, 3);
    // The manual clock is global, so leaving it on would stop time for the tests that follow.
    Win32TestUseRealClock();
}

TEST_F(Handlers, TheCallbackWindowReachesTheBrowserHandlerOfTheSession)
{
    // The parent is the session's own container, not the fixture's, because the callback window
    // has to find the handler by way of the session.
    auto* handler = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(session->pGetQuelmInstantiationMgr()->NewObject(
        262, const_cast<char*>("QUELMNETSCAPECOMMUNICATIONS"), session->pGetSessionContainer(), nullptr));
    ASSERT_NE(handler, nullptr);
    handler->SetTitle(const_cast<char*>("QUELMNETSCAPECOMMUNICATIONS"));
    HWND callback = MakeWindow("PluginTestWindow", nullptr);
    // The call returns the kit object as an integer and also hands the window on: first to the kit
    // object, then to the browser handler, as the next two checks show.
    EXPECT_EQ(QuelmOmlarGetSession(nullptr, callback), reinterpret_cast<ULONG_PTR>(omlar));
    EXPECT_EQ(omlar->hwndGetCallback(), callback);
    EXPECT_EQ(handler->hwndGetCallback(), callback);
}

}  // namespace
}  // namespace plugintest
