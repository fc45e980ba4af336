// File objects: opening by method into new, hidden and replacing containers, sounds that
// are played and not opened, directory listings by view, the default window, cached pages,
// the replaced container that goes after the call, and which drops make sense.
#include <fstream>

#include "kit/QuelmResourceMgr.h"
#include "shell/QuelmFile.h"
#include "SessionFixture.h"

namespace {

// Opens file objects through OpenInContainer and checks what is left on both sides: the links
// between file and container, the open bit, the place and the window. SetUp makes host the session
// container, which becomes the parent of containers opened hidden. A container that is replaced
// outlives the call and goes while messages are dispatched, so tests look once before PumpAll and
// once after it. The later tests leave opening aside and ask which drops are accepted and what the
// file operations do.
class FileObjects : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        manager->pSetSessionContainer(host);
    }
    void TearDown() override
    {
        // Deletions still waiting in the queue run here, while the session container is set and
        // the fixture is whole.
        PumpAll();
        manager->pSetSessionContainer(nullptr);
        ShellSessionTest::TearDown();
    }
    QuelmFile* NewFile(QuelmContainer* parent, const std::string& file, const char* title = "Item",
                       unsigned int classID = 264)
    {
        auto* object = new QuelmFile(classID, parent, nullptr, manager);
        object->SetFile(const_cast<char*>(file.c_str()));
        object->SetTitle(const_cast<char*>(title));
        return object;
    }
    static void PumpAll()
    {
        // Timer messages come due after their interval: pump for a little while.
        MSG msg{};
        // One drain handles just the messages that are due at that moment. Twenty rounds with 5 ms
        // sleeps give timers about 100 ms to fire.
        for (int round = 0; round < 20; ++round) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            usleep(5000);
        }
    }
    int Children(QuelmContainer* c)
    {
        int n = 0;
        for (QuelmObject* o = c->pGetFirstChild(); o; o = o->pGetNextSibling())
            ++n;
        return n;
    }
};

TEST_F(FileObjects, SoundsArePlayedNotOpenedInExactlyFourForms)
{
    QuelmContainer* panel = NewPanel();
    // The extension counts when it is wholly upper or wholly lower case. Mixed case such as .Mid
    // is opened like any other file.
    const struct {
        const char* file;
        bool sound;
    } cases[] = {{"C:\\music\\song.MID", true}, {"C:\\music\\song.mid", true}, {"C:\\a\\bell.WAV", true},
                 {"C:\\a\\bell.wav", true},     {"C:\\music\\song.Mid", false}, {"C:\\a\\bell.Wav", false}};
    for (const auto& c : cases) {
        QuelmFile* file = NewFile(panel, c.file);
        // Counted before the call, so that a sound can be shown to add no container to host.
        const int before = Children(host);
        QuelmContainer* opened = file->OpenInContainer(QK_OPEN_AUTO_HIDDEN, 0, 0, 0, nullptr, nullptr);
        EXPECT_EQ(QuelmFile::NamesASound(c.file), c.sound) << c.file;
        if (c.sound) {
            EXPECT_EQ(opened, nullptr) << c.file;
            EXPECT_EQ(Children(host), before) << c.file;
            EXPECT_EQ(file->nGetState() & QUELM_STATE_OPEN, 0u) << c.file;
        } else {
            ASSERT_NE(opened, nullptr) << c.file;
            // A hidden opening puts the container under host and links the two both ways: the
            // container knows the file it came from and the file knows the container. The title is
            // carried over from the file.
            EXPECT_EQ(opened->pGetParentContainer(), host);
            EXPECT_EQ(opened->pGetObjectOpenedFrom(), file);
            EXPECT_EQ(file->pGetContainerOpenedTo(), opened);
            EXPECT_NE(file->nGetState() & QUELM_STATE_OPEN, 0u);
            EXPECT_NE(opened->nGetState() & QUELM_STATE_NOTSHOWN, 0u);
            EXPECT_EQ(opened->bGetVirtualContainer(), 1);
            char title[1024] = {};
            opened->GetTitle(title);
            EXPECT_STREQ(title, "Item");
            delete opened;
            EXPECT_EQ(file->pGetContainerOpenedTo() == nullptr || file->pGetContainerOpenedTo() == opened, true);
            // The link may still hold the address of the deleted container, so it is cleared
            // before anything can follow it. The check above compares the pointer without
            // following it.
            file->pSetContainerOpenedTo(nullptr);
        }
    }
}

TEST_F(FileObjects, ADirectoryListsItsFilesByTheViewItOpensIn)
{
    QuelmContainer* panel = NewPanel();
    const std::string directory = WindowsPath("listed");
    std::filesystem::create_directories(m_folder / "listed");
    // Views 14 and 23 give a search of kind 13, and view 3 gives kind 1. The second case ends in a
    // backslash, which must not be doubled: both spellings of the directory give the same spec,
    // with one backslash before *.*.
    const struct {
        int view, kind;
        std::string file;
    } cases[] = {{14, 13, directory}, {23, 13, directory + "\\"}, {3, 1, directory}};
    for (const auto& c : cases) {
        QuelmFile* folder = NewFile(panel, c.file, "listed", 266);
        QuelmContainer* opened = folder->OpenInContainer(QK_OPEN_AUTO_HIDDEN, c.view, 0, 0, nullptr, nullptr);
        ASSERT_NE(opened, nullptr);
        char spec[QK_SEARCH_SPEC_SIZE] = {};
        EXPECT_EQ(opened->GetSearchSpec(0, spec), c.kind) << c.view;
        EXPECT_EQ(std::string(spec), directory + "\\*.*") << c.view;
        delete opened;
        delete folder;
    }
}

TEST_F(FileObjects, ANewWindowTakesTheDefaultPlaceForTheNumberOfContainers)
{
    QuelmContainer* panel = NewPanel();
    QuelmFile* file = NewFile(panel, "");
    // Taken before the opening, because the new container would itself raise the count and shift
    // the expected place by 15.
    const int n = containers->nGetContainerCount();
    const int cw = fonts->nGetCharWidth(1);
    const int lh = fonts->nGetRowHeight(1);
    const int w = resources->nGetLayoutMetric(QK_METRIC_OPEN_CONTAINER);
    // The place expected below applies when the right edge fits on the screen, so a narrower
    // screen stops the test here.
    ASSERT_GE(GetSystemMetrics(SM_CXSCREEN), 15 * n + 70 * cw + w);
    QuelmContainer* opened = file->OpenInContainer(QK_OPEN_NEW_WINDOW, QK_VIEW_LIST, 0, 0, nullptr, nullptr);
    ASSERT_NE(opened, nullptr);
    // Each container already there moves the window 15 pixels right and down. With n = 2,
    // characters 8 wide, rows 16 high and w = 10, the area runs from 30, 30 to 600, 350: w widens
    // it but does not add to its height.
    const RECT* area = opened->rcGetImageArea();
    EXPECT_EQ(area->left, 15 * n);
    EXPECT_EQ(area->top, 15 * n);
    EXPECT_EQ(area->right, 15 * n + 70 * cw + w);
    EXPECT_EQ(area->bottom, 15 * n + 20 * lh);
    EXPECT_EQ(opened->nGetWindowType(), QK_WINDOW_TOP_LEVEL);
    EXPECT_EQ(opened->nGetPositionMethod(), QK_POSITION_TOP_LEVEL);
    EXPECT_NE(opened->hwndGetObject(), nullptr);
    delete opened;
}

TEST_F(FileObjects, ACachedPageThatIsTheOneReplacedStaysInPlace)
{
    QuelmContainer* panel = NewPanel();
    QuelmContainer* pane = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", panel, nullptr));
    QuelmFile* page = NewFile(pane, "");
    page->SetStateFlagOn(QUELM_STATE_AUTOOPENED);
    // The container cached for the page is the pane the page lies in, so the one to show and the
    // one to replace are the same. Replacing it would destroy what should be shown; the call
    // answers null and the pane keeps its parent.
    page->pSetContainerOpenedTo(pane);
    EXPECT_EQ(page->OpenInContainer(QK_OPEN_REPLACE_PARENT, 0, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_TRUE(QkIsLiveObject(pane));
    EXPECT_EQ(pane->pGetParentContainer(), panel);
}

TEST_F(FileObjects, TheReplacedContainerHoldingTheFileGoesAfterTheCall)
{
    QuelmContainer* panel = NewPanel();
    QuelmContainer* pane = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", panel, nullptr));
    // An arbitrary ID that the new container must take over from the pane.
    pane->nSetControlID(42);
    QuelmFile* file = NewFile(pane, "");
    // This flag on the pane turns an ordinary opening into a replacement.
    pane->bSetReplaceOnOpening(1);
    QuelmContainer* opened = file->OpenInContainer(QK_OPEN_ORDINARY, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(opened, nullptr);
    // The file and its old container are still there when the call returns.
    EXPECT_TRUE(QkIsLiveObject(file));
    EXPECT_TRUE(QkIsLiveObject(pane));
    EXPECT_EQ(opened->pGetParentContainer(), panel);
    EXPECT_EQ(opened->nGetControlID(), 42u);
    EXPECT_NE(opened->nGetRestrictedOp() & 0x40, 0u);
    // The file is a child of the pane and its method was running during the call, so neither could
    // be deleted then. Both go once messages are dispatched.
    PumpAll();
    EXPECT_FALSE(QkIsLiveObject(pane));
    EXPECT_FALSE(QkIsLiveObject(file));
    EXPECT_TRUE(QkIsLiveObject(opened));
    // The new container outlives the file it was opened from, so its link must be null and not
    // point at a deleted object.
    EXPECT_EQ(opened->pGetObjectOpenedFrom(), nullptr);
}

// The pane replaced in place hands its window over: window word 0 names the container that
// now shows the file, which paints the window once; the old pane is not left painting it.
TEST_F(FileObjects, AReplacedPanesWindowBelongsToTheContainerThatTookItsPlace)
{
    QuelmContainer* panel = NewPanel();
    QuelmContainer* tree = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", panel, nullptr));
    QuelmContainer* pane = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", panel, nullptr));
    // The pane gets a real child window here, because the test is about who owns that window after
    // the replacement.
    pane->nSetWindowType(QK_WINDOW_CHILD);
    RECT area{10, 10, 200, 120};
    pane->rcSetImageArea(&area);
    pane->CreateObjectWindow(nullptr, WS_VISIBLE, nullptr);
    pane->bSetReplaceOnOpening(1);
    // Tree and pane are connected both ways, so the replacement has two links to redirect and the
    // old pane's own link to clear.
    tree->pSetConnectedContainer(pane);
    pane->pSetConnectedContainer(tree);
    // Kept in a local because the pane no longer has the handle after the opening.
    HWND window = pane->hwndGetObject();
    ASSERT_NE(window, nullptr);
    QuelmFile* file = NewFile(pane, "");
    QuelmContainer* opened = file->OpenInContainer(QK_OPEN_ORDINARY, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->hwndGetObject(), window);
    EXPECT_EQ(pane->hwndGetObject(), nullptr);
    EXPECT_EQ(reinterpret_cast<QuelmObject*>(GetWindowLongPtrA(window, 0)), opened);
    EXPECT_EQ(tree->pGetConnectedContainer(), opened);
    EXPECT_EQ(opened->pGetConnectedContainer(), tree);
    EXPECT_EQ(pane->pGetConnectedContainer(), nullptr);

    // Pumps as PumpAll does, but counts. A window whose WM_PAINT is never validated gets another
    // one at once, so the inner drain would not end without the limit of 10000.
    int paints = 0;
    int messages = 0;
    MSG msg{};
    for (int round = 0; round < 20 && messages < 10000; ++round) {
        while (messages < 10000 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ++messages;
            if (msg.message == WM_PAINT && msg.hwnd == window)
                ++paints;
            DispatchMessageA(&msg);
        }
        usleep(5000);
    }
    // Reaching the limit means endless painting. Normal traffic stays far below 100 messages, and
    // up to two paints of the window are accepted.
    EXPECT_LT(messages, 100);
    EXPECT_LE(paints, 2);
    EXPECT_FALSE(QkIsLiveObject(pane));
    EXPECT_TRUE(QkIsLiveObject(opened));
}

TEST_F(FileObjects, NoTargetParentOpensNothingAndClearsTheOpenBit)
{
    // With no parent above it, there is nowhere to put a container that should replace this one.
    QuelmContainer* loose =
        static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", nullptr, nullptr));
    QuelmFile* file = NewFile(loose, "");
    EXPECT_EQ(file->OpenInContainer(QK_OPEN_REPLACE_PARENT, 0, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(file->nGetState() & QUELM_STATE_OPEN, 0u);
    // It has no parent to be deleted with, so the test deletes it, and the file inside goes too.
    delete loose;
}

TEST_F(FileObjects, AFolderCannotGoIntoItselfOrBelowItself)
{
    QuelmContainer* panel = NewPanel();
    panel->SetFile(const_cast<char*>("C:\\docs\\here.flr"));
    QuelmFile* target = NewFile(panel, "C:\\docs\\work\\deep");
    QuelmContainer* source = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", host, nullptr));
    // Names the folder directly above the target, in other letter case, so the comparison has to
    // ignore case.
    QuelmFile* above = NewFile(source, "c:\\docs\\WORK");
    QuelmFile* other = NewFile(source, "C:\\elsewhere");
    // Nothing is marked as dragged yet, so nothing speaks against the drop. The marks below show
    // that a child of source counts just while it carries QUELM_STATE_DRAGGED, and that an
    // unrelated folder does no harm.
    EXPECT_EQ(target->AmIAValidTarget(source, 1), 1);
    above->SetStateFlagOn(QUELM_STATE_DRAGGED);
    EXPECT_EQ(target->AmIAValidTarget(source, 1), 0);
    above->SetStateFlagOff(QUELM_STATE_DRAGGED);
    other->SetStateFlagOn(QUELM_STATE_DRAGGED);
    EXPECT_EQ(target->AmIAValidTarget(source, 1), 1);

    // Moving into the container that already holds the file.
    QuelmFile* docs = NewFile(panel, "C:\\docs");
    // The answer depends on the second argument: the panel's own file lies in C:\docs, so 2 is
    // refused there, while 1 is accepted for the same pair.
    EXPECT_EQ(docs->AmIAValidTarget(panel, 2), 0);
    EXPECT_EQ(docs->AmIAValidTarget(panel, 1), 1);
    EXPECT_EQ(docs->GetDrive(), 2);
}

// Delete and Cut mark what they erase and leave no mark behind: a folder they left in
// place does not refuse a later drop below it.
TEST_F(FileObjects, DeleteAndCutLeaveNoMarkThatRefusesALaterDrop)
{
    QuelmContainer* panel = NewPanel();
    QuelmFile* target = NewFile(panel, "C:\\docs\\work\\deep");
    QuelmContainer* source = NewPanel();
    QuelmFile* above = NewFile(source, "c:\\docs\\WORK");
    for (UINT command : {60001u, 60038u}) {
        // Selected and focused, this is the object the command finds to work on. Both rounds use
        // the same one, since it has to survive the first.
        source->SelectSingleObject(above, 0, 0);
        above->SetStateFlagOn(QUELM_STATE_FOCUS);
        EXPECT_EQ(source->MessageProc(source->hwndGetObject(), WM_COMMAND, command, 0), 0);
        EXPECT_TRUE(QkIsLiveObject(above));
        EXPECT_EQ(above->nGetState() & QUELM_STATE_DRAGGED, 0u) << command;
        // The folder lies above the target, so a mark left on it would turn this answer into 0.
        EXPECT_EQ(target->AmIAValidTarget(source, 1), 1) << command;
    }
}

TEST_F(FileObjects, TheFileOperationsOfAPlainFileLeaveTheDiskAlone)
{
    QuelmContainer* panel = NewPanel();
    std::ofstream(m_folder / "kept.txt") << "x";
    QuelmFile* file = NewFile(panel, WindowsPath("kept.txt"));
    // Each of these answers 0 and the file stays on disk under its own name, so 0 here does not
    // mean that something was erased, renamed or moved.
    EXPECT_EQ(file->Erase(), 0);
    EXPECT_EQ(file->Rename(const_cast<char*>("other.txt")), 0);
    EXPECT_EQ(file->Copy(panel), 0);
    EXPECT_EQ(file->Move(panel), 0);
    EXPECT_EQ(file->IsExpandable(), 0);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "kept.txt"));
    // The copy has to be a file object too, with the full path of the original.
    QuelmObject* copy = file->Clone(panel, file);
    ASSERT_NE(dynamic_cast<QuelmFile*>(copy), nullptr);
    char name[1024] = {};
    copy->GetFile(name);
    EXPECT_EQ(std::string(name), WindowsPath("kept.txt"));
}

}  // namespace
