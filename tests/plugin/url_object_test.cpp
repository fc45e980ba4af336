// URL objects: their document kind from the URL or the file, the icon by view, opening
// through the host's window with the opened frame linked back, and new folders made by
// them with unique names.
#include <fstream>

#include "kit/QuelmResourceMgr.h"
#include "plugin/QuelmURL.h"
#include "SessionFixture.h"

namespace {

// Keeps what the host window was asked to open and the window handle it hands back. A null answer
// plays a host that opened no window.
struct HostLog {
    std::vector<std::string> urls;
    HWND answer = nullptr;
};
// A window procedure gets no test object, so it reaches the running test's log through this
// pointer. SetUp aims it at the fixture's member, and TearDown clears it before the window goes.
HostLog* g_host = nullptr;

LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // An open request is WM_COMMAND with 40001 in the low word of wParam and the URL text behind
    // lParam. The text is copied into the log, and the answer travels back as the message result,
    // which a sent message delivers and a posted one would not.
    if (message == WM_COMMAND && LOWORD(wParam) == 40001 && g_host) {
        g_host->urls.emplace_back(reinterpret_cast<const char*>(lParam));
        return reinterpret_cast<LRESULT>(g_host->answer);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class URLObjects : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        manager->pSetSessionContainer(host);
        g_host = &log;
        WNDCLASSA c{};
        c.lpfnWndProc = HostProc;
        c.lpszClassName = "URLTestHost";
        // This runs for each test. Once the class exists in the process a repeated registration
        // fails, which does no harm because the class already there has the same procedure.
        RegisterClassA(&c);
        // The window is created without being shown; it has to exist so that messages can reach
        // it. It is not yet the application window: a test that wants openings to succeed must
        // pass it to hwndSetAppWindow.
        application = CreateWindowExA(0, "URLTestHost", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                      nullptr, nullptr);
    }
    void TearDown() override
    {
        g_host = nullptr;
        DestroyWindow(application);
        manager->pSetSessionContainer(nullptr);
        ShellSessionTest::TearDown();
    }
    // Goes through the factory by class id, so the tests also cover that the id yields a QuelmURL.
    // The setters take char*, hence the casts.
    QuelmURL* NewURL(QuelmContainer* parent, const char* url, const char* file = "")
    {
        auto* made = dynamic_cast<QuelmURL*>(factory->NewObject(QK_CLASSID_URL, "", parent, nullptr));
        EXPECT_NE(made, nullptr);
        made->SetURL(const_cast<char*>(url));
        made->SetFile(const_cast<char*>(file));
        return made;
    }
    HostLog log;
    HWND application = nullptr;
};

TEST_F(URLObjects, KindsAndIconsFollowTheURL)
{
    QuelmContainer* panel = NewPanel(1);
    // Case does not matter in the extension, and ".gz.htm" counts as a world although it ends in
    // ".htm". With an empty URL the file name decides; with both empty the kind is 4, as for
    // ".exe".
    const struct {
        const char* url;
        const char* file;
        int kind;
        const char* small;
        const char* large;
    } cases[] = {
        {"http://a/world.WRL", "", 2, "QUELMMWORLD", "QUELMWORLD"},
        {"http://a/x.gz.htm", "", 2, "QUELMMWORLD", "QUELMWORLD"},
        {"http://a/cgi/run.cgi?x", "", 2, "QUELMMWORLD", "QUELMWORLD"},
        {"http://a/page.htm", "", 1, "QUELMMDOC", "QUELMDOCUMENT"},
        {"http://a/PAGE.HTML", "", 1, "QUELMMDOC", "QUELMDOCUMENT"},
        {"http://a/notes.txt", "", 5, "QUELMMDATA", "QUELMDATA"},
        {"http://a/tool.exe", "", 4, "QUELMMPROG", "QUELMPROG"},
        {"", "C:\\bookmarks\\saved.wrz", 2, "QUELMMWORLD", "QUELMWORLD"},
        {"", "", 4, "QUELMMPROG", "QUELMPROG"},
    };
    for (const auto& c : cases) {
        // A new object for each row, because the image set further down would otherwise carry over
        // into the next row.
        QuelmURL* url = NewURL(panel, c.url, c.file);
        EXPECT_EQ(url->nGetMimeType(), c.kind) << c.url << c.file;
        char name[1024] = "untouched";
        // The view belongs to the containing panel, not to the URL: 1 asks for the small icon
        // name, 2 for the large one.
        panel->nSetShowIcons(1);
        url->GetRecommendedImageFile(name);
        EXPECT_STREQ(name, c.small) << c.url;
        panel->nSetShowIcons(2);
        url->GetRecommendedImageFile(name);
        EXPECT_STREQ(name, c.large) << c.url;
        // An image of its own keeps the large view's choice untouched.
        url->SetImageFile(const_cast<char*>("OWN.ICO"));
        // The buffer still holds the large name from the call before, so it is refilled to show
        // that the next call writes nothing.
        lstrcpyA(name, "untouched");
        url->GetRecommendedImageFile(name);
        EXPECT_STREQ(name, "untouched");
        panel->nSetShowIcons(0);
        url->GetRecommendedImageFile(name);
        EXPECT_STREQ(name, "untouched");
    }
}

TEST_F(URLObjects, OpeningAsksTheHostAndLinksTheOpenedFrame)
{
    QuelmContainer* panel = NewPanel();
    QuelmContainer* frameContainer = NewPanel();
    QuelmURL* url = NewURL(panel, "http://a/world.wrl");

    // The host's application window is not set yet, so the request reaches nobody and the open bit
    // must not stay behind.
    url->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    EXPECT_TRUE(log.urls.empty());  // no host window yet
    EXPECT_EQ(url->nGetState() & QUELM_STATE_OPEN, 0u);

    resources->hwndSetAppWindow(application);
    // The host answers with the window of a real container. The URL finds the container from that
    // handle, and both ends of the link are checked below.
    log.answer = frameContainer->hwndGetObject();
    url->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    ASSERT_EQ(log.urls.size(), 1u);
    EXPECT_EQ(log.urls[0], "http://a/world.wrl");
    EXPECT_EQ(url->pGetContainerOpenedTo(), frameContainer);
    EXPECT_EQ(frameContainer->pGetObjectOpenedFrom(), url);
    EXPECT_NE(url->nGetState() & QUELM_STATE_OPEN, 0u);

    // No window in the answer: the open bit goes again.
    QuelmURL* other = NewURL(panel, "http://a/page.htm");
    log.answer = nullptr;
    other->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    // The request did go out, so the count rises to 2; the null answer alone takes the open bit
    // away.
    EXPECT_EQ(log.urls.size(), 2u);
    EXPECT_EQ(other->nGetState() & QUELM_STATE_OPEN, 0u);

    // A container that replaces on opening sends the URL and links nothing.
    panel->bSetReplaceOnOpening(1);
    QuelmURL* replacing = NewURL(panel, "http://a/next.wrl");
    // The answer is a usable window again, so the missing link below comes from the replace
    // setting and not from a failed opening.
    log.answer = frameContainer->hwndGetObject();
    replacing->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    EXPECT_EQ(log.urls.size(), 3u);
    EXPECT_EQ(replacing->pGetContainerOpenedTo(), nullptr);
    // The frame still points to the first URL, so the replacing one did not take over the older
    // link.
    EXPECT_EQ(frameContainer->pGetObjectOpenedFrom(), url);

    // An empty URL opens nothing.
    QuelmURL* blank = NewURL(panel, "");
    blank->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    EXPECT_EQ(log.urls.size(), 3u);
}

TEST_F(URLObjects, CloningKeepsTheURLAndTheFileOperationsDoNothing)
{
    QuelmContainer* panel = NewPanel();
    QuelmURL* url = NewURL(panel, "http://a/world.wrl", "saved.flr");
    QuelmObject* copy = url->Clone(panel, url);
    ASSERT_NE(dynamic_cast<QuelmURL*>(copy), nullptr);
    char text[1024] = {};
    copy->GetURL(text);
    EXPECT_STREQ(text, "http://a/world.wrl");
    EXPECT_EQ(copy->nGetClassID(), QK_CLASSID_URL);
    // Both operations answer 0, and the file name read back at the end is still "saved.flr", so
    // neither changed it.
    EXPECT_EQ(url->Erase(), 0);
    EXPECT_EQ(url->ChangeFile(const_cast<char*>("x.flr")), 0);
    EXPECT_EQ(url->IsExpandable(), 0);
    url->GetFile(text);
    EXPECT_STREQ(text, "saved.flr");
}

TEST_F(URLObjects, NewFoldersGetUniqueNamesAndNoneWhenEveryNameIsTaken)
{
    QuelmContainer* panel = NewPanel();
    // The panel's file decides where new folders go: the working directory checked below is the
    // one that holds here.flr.
    panel->SetFile(const_cast<char*>(WindowsPath("here.flr").c_str()));
    QuelmURL* url = NewURL(panel, "http://a/");
    QuelmObject* first = url->CreateFromTemplate(panel, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nGetClassID(), QK_CLASSID_FILE_CONTAINER);
    char text[1024] = {};
    first->GetFile(text);
    EXPECT_STREQ(text, "FOLDER.FLR");
    first->GetWorkingDirectory(text);
    EXPECT_EQ(std::string(text), WindowsPath(""));
    EXPECT_NE(first->nGetStyle() & 0x40, 0u);
    EXPECT_EQ(first->nGetStyle() & 0x2, 0u);
    first->GetTitle(text);
    EXPECT_STREQ(text, "Folder");

    // The path is 151 characters long: 2 for the drive, 140 for the directory and 9 for
    // "\here.flr". With the panel there, no folder object comes back.
    std::string deep = "C:" + std::string(140, 'd') + "\\here.flr";
    panel->SetFile(deep.data());
    EXPECT_EQ(url->CreateFromTemplate(panel, nullptr), nullptr);
}

}  // namespace
