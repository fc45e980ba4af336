// Which commands a container carries out itself and where the others go, the clipboard
// commands, and the keys and clicks that reach windowless children.
#include <set>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "kit/QuelmWindowProc.h"

namespace {

std::vector<std::string> g_seen;

// A windowless child that logs the messages reaching it, with the window they came with.
class Seen : public QuelmObject {
public:
    Seen(QuelmContainer* parent, QuelmSessionMgr* manager, const char* name, LRESULT answer = 0)
        : QuelmObject(QK_CLASSID_UNKNOWN_NAME, parent, nullptr, manager)
        , name(name)
        , answer(answer)
    {
        SetTitle(const_cast<char*>(name));
    }
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_PAINT && message != WM_ERASEBKGND) {
            g_seen.push_back(name + " " + std::to_string(message) + " " + std::to_string(wParam) + " " +
                             std::to_string(lParam) + (window ? "" : " no window"));
        }
        if (message == QK_WM_COMMAND_MESSAGE || message == WM_KEYDOWN || message == WM_KEYUP)
            return answer;
        return QuelmObject::MessageProc(window, message, wParam, lParam);
    }
    std::string name;
    LRESULT answer;
};

// A container that logs the URLs it is asked to open or retrieve.
class Urls : public QuelmContainer {
public:
    explicit Urls(QuelmSessionMgr* manager)
        : QuelmContainer(QK_CLASSID_CONTAINER, nullptr, nullptr, manager)
    {}
    void OpenURL(char* url) override { g_seen.push_back(std::string("open url ") + url); }
    void RetrieveURL(char* url) override { g_seen.push_back(std::string("retrieve url ") + url); }
};

// A drag-and-drop manager that logs the clipboard calls.
class ClipboardLog : public QuelmDragDropMgr {
public:
    using QuelmDragDropMgr::QuelmDragDropMgr;
    void ClearCopyPasteClipboard() override { g_seen.push_back("clear"); }
    void CopyToClipboard(QuelmObject* object) override
    {
        char title[QK_STRING_COPY_SIZE] = {};
        object->GetTitle(title);
        g_seen.push_back(std::string("copy ") + title);
    }
    void PasteFromClipboard(QuelmObject*) override { g_seen.push_back("paste"); }
};

class ContainerCommands : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        g_seen.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = ObjectWindowProc;
        wc.cbWndExtra = QUELM_WINDOW_EXTRA;
        wc.lpszClassName = "QuelmContainer";
        wc.style = CS_DBLCLKS;
        RegisterClassA(&wc);
        box = new Urls(manager);
        box->nSetWindowType(5);
        RECT area{0, 0, 300, 200};
        box->rcSetImageArea(&area);
        box->CreateObjectWindow(nullptr, WS_POPUP | WS_VISIBLE, nullptr);
        host =
            CreateWindowExA(0, "KitContTestWindow", "host", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        resources->hwndSetAppWindow(host);
    }
    void TearDown() override
    {
        delete box;
        resources->hwndSetAppWindow(nullptr);
        DestroyWindow(host);
        KitSessionTest::TearDown();
    }
    // Children in a column, 20 pixels apart, with an image at the left and a title beside it.
    std::vector<Seen*> Kids(std::initializer_list<const char*> names)
    {
        std::vector<Seen*> made;
        int row = 0;
        for (const char* name : names) {
            Seen* child = new Seen(box, manager, name);
            RECT image{0, row * 20, 16, row * 20 + 16};
            RECT title{20, row * 20, 100, row * 20 + 16};
            child->rcSetImageArea(&image);
            child->rcSetTitleArea(&title);
            made.push_back(child);
            ++row;
        }
        return made;
    }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        return box->MessageProc(box->hwndGetObject(), message, wParam, lParam);
    }
    // The command IDs of the WM_COMMAND messages posted to the host since the last call.
    std::vector<UINT> PostedToHost()
    {
        std::vector<UINT> ids;
        MSG posted{};
        while (PeekMessageA(&posted, host, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            ids.push_back(static_cast<UINT>(posted.wParam));
        return ids;
    }
    static bool Selected(QuelmObject* o) { return (o->nGetState() & QUELM_STATE_SELECTED) != 0; }
    int Count()
    {
        int n = 0;
        for (QuelmObject* c = box->pGetFirstChild(); c; c = c->pGetNextSibling())
            ++n;
        return n;
    }
    Urls* box = nullptr;
    HWND host = nullptr;
};

// Every command ID either is carried out by the container or, as the command message,
// is posted on to the host; as WM_COMMAND an unknown one reaches only the default procedure.
TEST_F(ContainerCommands, TheTableCarriesOutItsOwnAndPassesTheRestOn)
{
    const std::set<UINT> carried = {60001, 60002, 60003, 60004, 60006, 60007, 60009, 60010, 60011, 60012, 60013,
                                    60014, 60015, 60017, 60018, 60019, 60023, 60024, 60027, 60028, 60036, 60037,
                                    60038, 60039, 60040, 60042, 60044, 60045, 60051, 62001, 62002};
    std::vector<UINT> ids;
    for (UINT id = 60000; id <= 60070; ++id)
        ids.push_back(id);
    for (UINT id : {62000u, 62001u, 62002u, 62003u, 62004u, 63000u, 63001u})
        ids.push_back(id);
    for (UINT message : {UINT(WM_COMMAND), QK_WM_COMMAND_MESSAGE}) {
        for (UINT id : ids) {
            SCOPED_TRACE(std::to_string(message) + " " + std::to_string(id));
            EXPECT_EQ(Send(message, id), 0);
            std::vector<UINT> posted = PostedToHost();
            // The new world asks the host for its properties.
            std::vector<UINT> expected;
            if (id == QK_CMD_NEW_WORLD && box->pGetFirstChild())
                expected.push_back(QK_CMD_PROPERTIES);
            if (message == QK_WM_COMMAND_MESSAGE && !carried.count(id))
                expected.push_back(id);
            EXPECT_EQ(posted, expected);
        }
    }
    // The URL commands acted only as WM_COMMAND, each once.
    EXPECT_EQ(g_seen, (std::vector<std::string>{"retrieve url ", "open url "}));
}

// An unknown command message goes to the responder, whose answer is the answer; the
// container's own commands and unknown WM_COMMANDs do not reach it.
TEST_F(ContainerCommands, TheResponderAnswersForUnknownCommandMessages)
{
    Seen* responder = new Seen(nullptr, manager, "responder", 77);
    box->pSetResponderObject(responder);
    EXPECT_EQ(Send(QK_WM_COMMAND_MESSAGE, 60026, 5), 77);
    EXPECT_EQ(Send(QK_WM_COMMAND_MESSAGE, QK_CMD_ARRANGE, 5), 0);
    EXPECT_EQ(Send(WM_COMMAND, 60026, 5), 0);
    EXPECT_EQ(Send(QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL, 0), 77);
    EXPECT_EQ(g_seen,
              (std::vector<std::string>{"responder 1226 60026 5 no window", "responder 1226 60062 0 no window"}));
    EXPECT_TRUE(PostedToHost().empty());
    box->pSetResponderObject(nullptr);
    delete responder;
}

// Copy and cut take the children with the focus bit to the clipboard, not the selection;
// cut erases nothing here and leaves no marks; paste pastes into the container.
TEST_F(ContainerCommands, ClipboardCommandsTakeTheFocusedChildren)
{
    auto* drags = new ClipboardLog(manager);
    manager->pSetQuelmDragDropMgr(drags);
    auto kids = Kids({"one", "two", "three"});
    kids[0]->SetStateFlagOn(QUELM_STATE_SELECTED);
    kids[1]->SetStateFlagOn(QUELM_STATE_FOCUS);
    kids[2]->SetStateFlagOn(QUELM_STATE_FOCUS);
    g_seen.clear();
    EXPECT_EQ(Send(WM_COMMAND, QK_CMD_COPY), 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"clear", "copy two", "copy three"}));
    g_seen.clear();
    EXPECT_EQ(Send(QK_WM_COMMAND_MESSAGE, QK_CMD_CUT), 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"clear", "copy two", "copy three"}));
    EXPECT_EQ(Count(), 3);
    for (Seen* kid : kids)
        EXPECT_FALSE(kid->nGetState() & QUELM_STATE_DRAGGED);
    g_seen.clear();
    EXPECT_EQ(Send(WM_COMMAND, QK_CMD_PASTE), 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"paste"}));
    EXPECT_TRUE(PostedToHost().empty());
    manager->pSetQuelmDragDropMgr(nullptr);
    delete drags;
}

// The Delete key deletes as the command does, without a message of its own: the focused
// child is left selected alone.
TEST_F(ContainerCommands, TheDeleteKeyDeletesAsTheCommand)
{
    auto kids = Kids({"one", "two", "three"});
    box->bSetMultipleSelection(1);
    box->SelectAnObject(kids[0]);
    box->SelectAnObject(kids[2]);
    containers->SetFocusedObject(kids[1], 0);
    g_seen.clear();
    EXPECT_EQ(Send(WM_KEYDOWN, VK_DELETE), 0);
    EXPECT_FALSE(Selected(kids[0]));
    EXPECT_TRUE(Selected(kids[1]));
    EXPECT_FALSE(Selected(kids[2]));
    EXPECT_EQ(Count(), 3);
    for (const std::string& line : g_seen)
        EXPECT_EQ(line.find("256"), std::string::npos) << line;
}

// Key releases: an edit field gets all but F1 and Tab with its paint window; another
// windowless child gets all but the arrows with the container's window.
TEST_F(ContainerCommands, KeyReleasesReachTheFocusedChild)
{
    struct Row {
        int classID;
        WPARAM vk;
        bool reaches;
    };
    const Row rows[] = {
        {QK_CLASSID_EDIT_FIELD, 'A', true},        {QK_CLASSID_EDIT_FIELD, VK_LEFT, true},
        {QK_CLASSID_EDIT_FIELD, VK_F1, true},      {QK_CLASSID_EDIT_FIELD, VK_TAB, true},
        {QK_CLASSID_UNKNOWN_NAME, 'A', true},      {QK_CLASSID_UNKNOWN_NAME, VK_LEFT, false},
        {QK_CLASSID_UNKNOWN_NAME, VK_DOWN, false}, {QK_CLASSID_UNKNOWN_NAME, VK_F1, true},
    };
    auto kids = Kids({"kid"});
    containers->SetFocusedObject(kids[0], 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.classID) + " " + std::to_string(row.vk));
        kids[0]->nSetClassID(row.classID);
        g_seen.clear();
        EXPECT_EQ(Send(WM_KEYUP, row.vk | 0x10000, 3), 0);
        std::vector<std::string> expected;
        if (row.reaches)
            expected.push_back("kid 257 " + std::to_string(row.vk) + " 3");
        EXPECT_EQ(g_seen, expected);
    }
    // The container itself focused: nothing is handed on.
    containers->SetFocusedObject(nullptr, 0);
    g_seen.clear();
    EXPECT_EQ(Send(WM_SYSKEYUP, 'A'), 0);
    EXPECT_TRUE(g_seen.empty());
}

// A system character goes to the selected windowless child, then to default processing.
TEST_F(ContainerCommands, SystemCharactersReachTheSelection)
{
    auto kids = Kids({"one", "two"});
    box->SelectSingleObject(kids[1], 0, 0);
    g_seen.clear();
    Send(WM_SYSCHAR, 'x' | 0x20000, 9);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"two 262 120 9"}));
}

// A double click reaches the child under it without a window; the release after it does
// nothing, the next one is passed on.
TEST_F(ContainerCommands, TheReleaseAfterADoubleClickDoesNothing)
{
    auto kids = Kids({"one", "two"});
    const LPARAM onTwo = MAKELPARAM(8, 28);
    SetCapture(box->hwndGetObject());
    g_seen.clear();
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON | 0x10000, onTwo);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"two 515 1 " + std::to_string(onTwo) + " no window"}));
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(box->hwndGetObject());
    g_seen.clear();
    EXPECT_EQ(Send(WM_LBUTTONUP, 0, onTwo), 0);
    EXPECT_TRUE(g_seen.empty());
    EXPECT_EQ(GetCapture(), nullptr);
    SetCapture(box->hwndGetObject());
    EXPECT_EQ(Send(WM_LBUTTONUP, 0, onTwo), 0);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].rfind("two 514 0 ", 0), 0u) << g_seen[0];
}

// With the 3D key marker the keys go, as they came, to the first 3D viewer child, whose
// answer is the answer; without it the focused child gets the low word.
TEST_F(ContainerCommands, TheKeysOfA3DViewGoToItsViewer)
{
    auto kids = Kids({"plain", "viewer", "second"});
    kids[1]->nSetClassID(QK_CLASSID_3D_CONTAINER);
    kids[2]->nSetClassID(QK_CLASSID_3D_CONTAINER);
    kids[1]->answer = 5;
    containers->SetFocusedObject(kids[0], 0);
    box->bSetShowPathTree(99);
    g_seen.clear();
    EXPECT_EQ(Send(WM_KEYDOWN, 'A' | 0x10000, 2), 5);
    EXPECT_EQ(Send(WM_KEYUP, 'A' | 0x10000, 2), 5);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"viewer 256 65601 2", "viewer 257 65601 2"}));
    box->bSetShowPathTree(0);
    g_seen.clear();
    EXPECT_EQ(Send(WM_KEYDOWN, 'A' | 0x10000, 2), 0);
    EXPECT_EQ(g_seen, (std::vector<std::string>{"plain 256 65 2"}));
}

// A double click whose press made a button the drag candidate is posted back as a press.
TEST_F(ContainerCommands, ADoubleClickOnAButtonIsASecondPress)
{
    auto* drags = new QuelmDragDropMgr(manager);
    manager->pSetQuelmDragDropMgr(drags);
    auto kids = Kids({"button"});
    kids[0]->nSetClassID(QK_CLASSID_BUTTON);
    drags->pSetDragCandidate(kids[0]);
    g_seen.clear();
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON | 0x10000, MAKELPARAM(8, 8));
    EXPECT_TRUE(g_seen.empty());
    MSG posted{};
    ASSERT_TRUE(PeekMessageA(&posted, box->hwndGetObject(), WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_REMOVE));
    EXPECT_EQ(posted.wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(posted.lParam, MAKELPARAM(8, 8));
    EXPECT_EQ(drags->pGetDragCandidate(), kids[0]);
    manager->pSetQuelmDragDropMgr(nullptr);
    delete drags;
}

// Without dragging by the title, moving with the button held extends the selection over a
// list, and above the list scrolls it and keeps moving by a posted move.
class DragSelection : public ContainerCommands {
protected:
    void SetUp() override
    {
        ContainerCommands::SetUp();
        WriteFile("quelmkit.ini", "[QuelmKit]\nDragWithTitle=0\n");
        preferences = new QuelmPreferenceMgr(manager);
        manager->pSetQuelmPreferenceMgr(preferences);
    }
    void TearDown() override
    {
        manager->pSetQuelmPreferenceMgr(nullptr);
        delete preferences;
        ContainerCommands::TearDown();
    }
    QuelmPreferenceMgr* preferences = nullptr;
};

TEST_F(DragSelection, MovingWithTheButtonHeldSelectsARange)
{
    ASSERT_EQ(preferences->DragWithTitle(), 0);
    auto kids = Kids({"one", "two", "three", "four"});
    box->nSetViewType(QK_VIEW_LIST);
    box->bSetMultipleSelection(1);
    auto selection = [&] {
        std::string s;
        for (Seen* k : kids)
            s += Selected(k) ? '1' : '0';
        return s;
    };
    Send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 28));
    EXPECT_EQ(selection(), "0100");
    EXPECT_EQ(GetCapture(), box->hwndGetObject());
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 48));
    EXPECT_EQ(selection(), "0110");
    EXPECT_EQ(containers->GetFocusedObject(), kids[2]);
    EXPECT_EQ(box->pGetLastObjectSelected(), kids[2]);
    MSG posted{};
    EXPECT_FALSE(PeekMessageA(&posted, box->hwndGetObject(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    // Above the list: the previous sibling of the last selected one, and a move posted again.
    Send(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, -4));
    EXPECT_EQ(containers->nGetAutoScrollDirection(), 1);
    EXPECT_EQ(box->pGetLastObjectSelected(), kids[1]);
    EXPECT_EQ(containers->GetFocusedObject(), kids[1]);
    ASSERT_TRUE(PeekMessageA(&posted, box->hwndGetObject(), WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(posted.lParam, MAKELPARAM(40, -4));
    // Without the button nothing moves.
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(40, 68));
    EXPECT_EQ(containers->nGetAutoScrollDirection(), 0);
    EXPECT_EQ(box->pGetLastObjectSelected(), kids[1]);
    Send(WM_LBUTTONUP, 0, MAKELPARAM(40, 68));
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
