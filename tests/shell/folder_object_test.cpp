// Folders: new names that follow the title, new folders from a template with unique names
// and titles, and none when every name is taken; expanding and collapsing in a tree,
// erasing with the open container, and the icons by the parent's view.
#include <fstream>

#include "kit/QuelmFileMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "shell/QuelmFileContainer.h"
#include "SessionFixture.h"

namespace {

// Works on folders backed by layout files in m_folder and compares what an object says of itself,
// its file and title, with what is on disk. The fixture gives the session manager a file manager
// but keeps ownership of it, and takes it back before deleting it. Some effects, such as a dropped
// page leaving its view, come after the call while messages are dispatched, so those tests pump
// the queue. The tree test builds an expansion by hand and then collapses it.
class Folders : public ShellSessionTest {
protected:
    void SetUp() override
    {
        ShellSessionTest::SetUp();
        manager->pSetSessionContainer(host);
        files = new QuelmFileMgr(manager);
        manager->pSetQuelmFileMgr(files);
    }
    void TearDown() override
    {
        MSG msg{};
        // Whatever is still queued runs first, while the file manager is in place for it.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        // Detached before the delete, so the session manager does not hold a pointer to a deleted
        // object.
        manager->pSetQuelmFileMgr(nullptr);
        delete files;
        manager->pSetSessionContainer(nullptr);
        ShellSessionTest::TearDown();
    }
    QuelmFileContainer* NewFolder(QuelmContainer* parent, const std::string& file, const char* title)
    {
        auto* folder =
            dynamic_cast<QuelmFileContainer*>(factory->NewObject(QK_CLASSID_FILE_CONTAINER, "", parent, nullptr));
        EXPECT_NE(folder, nullptr);
        folder->SetFile(const_cast<char*>(file.c_str()));
        folder->SetTitle(const_cast<char*>(title));
        return folder;
    }
    std::string FileOf(QuelmObject* o)
    {
        // Zeroed, so the result is an empty string if the call writes nothing.
        char b[1024] = {};
        o->GetFile(b);
        return b;
    }
    std::string TitleOf(QuelmObject* o)
    {
        char b[1024] = {};
        o->GetTitle(b);
        return b;
    }
    // The nested layout built for the kit's tests, copied into the test folder.
    bool CopyLayout(const std::string& name)
    {
        std::error_code error;
        // With an error code the copy does not throw when the layout has not been built; the
        // caller gets false and skips its test.
        std::filesystem::copy_file("data/layouts/arrange.flr", m_folder / name, error);
        return !error;
    }
    QuelmFileMgr* files = nullptr;
};

TEST_F(Folders, TheFactoryMakesFoldersForThreeClassIDsAndTheName)
{
    for (int id : {259, 260, 261}) {
        QuelmObject* made = factory->NewObject(id, "", host, nullptr);
        EXPECT_NE(dynamic_cast<QuelmFileContainer*>(made), nullptr) << id;
        // All three IDs give an object that reports the same class ID, so the one asked for cannot
        // be read back.
        EXPECT_EQ(made->nGetClassID(), QK_CLASSID_FILE_CONTAINER);
    }
    EXPECT_NE(dynamic_cast<QuelmFileContainer*>(factory->NewObject(0, "QuelmFileContainer", host, nullptr)), nullptr);
}

TEST_F(Folders, ANewNameFollowsTheTitle)
{
    QuelmContainer* panel = NewPanel();
    // A title equal to the name but for case renames nothing. A title with a dot brings its own
    // extension; one without is cut to eight characters and gets .FLR, so Collections becomes
    // Collecti.FLR. Characters a file name cannot hold are dropped, which turns a/b:c into abc.
    const struct {
        const char* title;
        const char* file;
        const char* renamed;  // null: nothing renamed, the name already follows the title
    } cases[] = {
        {"Folder", "FOLDER.FLR", nullptr},
        {"Projects.old", "FOLDER.FLR", "Projects.old"},
        {"Collections", "FOLDER.FLR", "Collecti.FLR"},
        {"a/b:c", "FOLDER.FLR", "abc.FLR"},
    };
    for (const auto& c : cases) {
        // Starts each case with an empty folder, so a file left by the last one can neither take
        // the new name nor satisfy the checks.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        std::ofstream(m_folder / c.file) << "layout";
        QuelmFileContainer* folder = NewFolder(panel, WindowsPath(c.file), c.title);
        // Cleared so that finding it set afterwards proves that ChangeFile set it when there was
        // nothing to rename.
        folder->SetStyleFlagOff(QUELM_STYLE_PLACED);
        // A null name asks for one made from the title.
        EXPECT_EQ(folder->ChangeFile(nullptr), 0) << c.title;
        if (!c.renamed) {
            EXPECT_NE(folder->nGetStyle() & QUELM_STYLE_PLACED, 0u);
            EXPECT_EQ(FileOf(folder), WindowsPath(c.file));
            EXPECT_TRUE(std::filesystem::exists(m_folder / c.file));
        } else {
            EXPECT_EQ(FileOf(folder), WindowsPath(c.renamed)) << c.title;
            EXPECT_TRUE(std::filesystem::exists(m_folder / c.renamed)) << c.title;
            EXPECT_FALSE(std::filesystem::exists(m_folder / c.file)) << c.title;
        }
    }
    // A title that names other directories still renames inside this one.
    std::ofstream(m_folder / "FOLDER.FLR") << "layout";
    QuelmFileContainer* climbing = NewFolder(panel, WindowsPath("FOLDER.FLR"), "..\\..\\Up");
    EXPECT_EQ(climbing->ChangeFile(nullptr), 0);
    const std::string renamed = FileOf(climbing);
    const std::string here = WindowsPath("");
    // rfind at position 0 tests for a prefix. With no backslash after that prefix the new file
    // lies directly in the folder, which works because WindowsPath("") ends in a backslash.
    EXPECT_EQ(renamed.rfind(here, 0), 0u) << renamed;
    EXPECT_EQ(renamed.find('\\', here.size()), std::string::npos) << renamed;
    QuelmFileContainer* missing = NewFolder(panel, WindowsPath("gone.flr"), "x");
    // Here the new name is given, but there is no file to rename: the answer is -1 and the object
    // keeps its old name.
    EXPECT_EQ(missing->ChangeFile(const_cast<char*>(WindowsPath("other.flr").c_str())), -1);
    EXPECT_EQ(FileOf(missing), WindowsPath("gone.flr"));
}

TEST_F(Folders, NewFoldersFromATemplateGetUniqueNamesAndTitles)
{
    QuelmContainer* panel = NewPanel();
    // The directory of the panel's own file is where the new folders' files are made.
    panel->SetFile(const_cast<char*>(WindowsPath("here.flr").c_str()));
    std::ofstream(m_folder / "template.flr") << "template layout";
    QuelmFileContainer* model = NewFolder(host, WindowsPath("template.flr"), "Template");
    QuelmObject* first = model->CreateFromTemplate(panel, nullptr);
    ASSERT_NE(first, nullptr);
    QuelmObject* second = model->CreateFromTemplate(panel, nullptr);
    ASSERT_NE(second, nullptr);
    // The object stores the bare name, while the file lies in the panel's directory. FOLDER.FLR is
    // taken by the second call, so a 1 is added before the extension.
    EXPECT_EQ(FileOf(first), "FOLDER.FLR");
    EXPECT_EQ(FileOf(second), "FOLDER1.FLR");
    EXPECT_TRUE(std::filesystem::exists(m_folder / "FOLDER.FLR"));
    EXPECT_TRUE(std::filesystem::exists(m_folder / "FOLDER1.FLR"));
    EXPECT_EQ(TitleOf(first), "Folder");
    // The second title starts with Folder and has to differ from the first; what follows is left
    // open.
    EXPECT_NE(TitleOf(second), "Folder");
    EXPECT_EQ(TitleOf(second).rfind("Folder", 0), 0u);
}

TEST_F(Folders, NoNewFolderWhenEveryNameIsTaken)
{
    QuelmContainer* panel = NewPanel();
    // A directory name so long that no name in it fits a path.
    std::string deep = "C:" + std::string(140, 'd') + "\\here.flr";
    panel->SetFile(deep.data());
    // The template itself exists, so the refusal below comes from the names and not from a missing
    // source.
    std::ofstream(m_folder / "template.flr") << "template layout";
    QuelmFileContainer* model = NewFolder(host, WindowsPath("template.flr"), "Template");
    int before = 0;
    for (QuelmObject* o = panel->pGetFirstChild(); o; o = o->pGetNextSibling())
        ++before;
    // The children are counted on both sides of the call to show that a failed creation leaves no
    // half-made folder in the panel.
    EXPECT_EQ(model->CreateFromTemplate(panel, nullptr), nullptr);
    int after = 0;
    for (QuelmObject* o = panel->pGetFirstChild(); o; o = o->pGetNextSibling())
        ++after;
    EXPECT_EQ(after, before);
}

TEST_F(Folders, ExpandingInATreeAddsRowsAndCollapsingRemovesExactlyThem)
{
    if (!CopyLayout("nested.flr"))
        GTEST_SKIP() << "data/layouts/arrange.flr is built with the kit's tests";
    QuelmContainer* tree = NewPanel();
    tree->nSetViewType(QK_VIEW_TREE);
    QuelmFileContainer* folder = NewFolder(tree, WindowsPath("nested.flr"), "Nested");
    QuelmFileContainer* empty = NewFolder(tree, WindowsPath("absent.flr"), "Absent");
    // Stands last in the tree, so the sibling checks can show that a collapse stops where it
    // should.
    QuelmObject* last = factory->NewObject(QK_CLASSID_FILE_DATA, "", tree, nullptr);
    EXPECT_EQ(folder->IsExpandable(), 1);
    // The layout file of this folder does not exist, so there is nothing to expand. The call below
    // must leave it without the flag and without rows.
    EXPECT_EQ(empty->IsExpandable(), 0);

    empty->ExpandCollapse(0);
    EXPECT_EQ(empty->nGetState() & QUELM_STATE_EXPANDED, 0u);
    EXPECT_EQ(empty->pGetNextSibling(), last);

    // Rows of an expansion as it leaves them: copies one level deeper whose tree objects
    // live in a store container, one of them expanded in turn.
    auto* store = static_cast<QuelmContainer*>(factory->NewObject(QK_CLASSID_CONTAINER, "", host, nullptr));
    QuelmObject* a = factory->NewObject(QK_CLASSID_FILE_DATA, "", store, nullptr);
    QuelmObject* b = factory->NewObject(QK_CLASSID_FILE_CONTAINER, "", store, nullptr);
    QuelmObject* after = folder;
    std::vector<QuelmObject*> rows;
    for (QuelmObject* source : {a, b}) {
        // Clone inserts behind the object given, so after moves on with each row and the order
        // becomes folder, row of a, row of b.
        QuelmObject* row = source->Clone(tree, after);
        row->nSetTreeLevel(1);
        // The row in the tree is a copy; this link leads to the object in the store container that
        // it stands for.
        row->pSetTreeObject(source);
        rows.push_back(row);
        after = row;
    }
    // A row two levels down, below the expanded row of b. It is not in rows, but the collapse must
    // take it as well.
    QuelmObject* deeper = factory->NewObject(QK_CLASSID_FILE_DATA, "", tree, after);
    deeper->nSetTreeLevel(2);
    rows.back()->SetStateFlagOn(QUELM_STATE_EXPANDED);
    // Set by hand, so that the next call collapses instead of expanding.
    folder->SetStateFlagOn(QUELM_STATE_EXPANDED);
    folder->ExpandCollapse(0);
    EXPECT_EQ(folder->nGetState() & QUELM_STATE_EXPANDED, 0u);
    // The three rows between folder and empty are gone, and the neighbours on folder's own level
    // are untouched.
    EXPECT_EQ(folder->pGetNextSibling(), empty);
    EXPECT_EQ(empty->pGetNextSibling(), last);
    // The store held the objects behind the rows, so it has no use once they are gone and goes
    // with them.
    EXPECT_FALSE(QkIsLiveObject(store));
    for (QuelmObject* row : rows)
        EXPECT_FALSE(QkIsLiveObject(row));
    EXPECT_FALSE(QkIsLiveObject(deeper));
}

TEST_F(Folders, ErasingDeletesTheFileAndItsOpenContainer)
{
    QuelmContainer* panel = NewPanel();
    std::ofstream(m_folder / "erased.flr") << "layout";
    QuelmFileContainer* folder = NewFolder(panel, WindowsPath("erased.flr"), "Erased");
    QuelmContainer* opened = folder->OpenInContainer(QK_OPEN_AUTO_HIDDEN, 0, 0, 0, nullptr, nullptr);
    ASSERT_NE(opened, nullptr);
    // Gives the open container the same file as the folder, so both stand for the layout being
    // erased.
    opened->SetFile(const_cast<char*>(WindowsPath("erased.flr").c_str()));
    EXPECT_EQ(folder->Erase(), 0);
    EXPECT_FALSE(QkIsLiveObject(opened));
    EXPECT_FALSE(std::filesystem::exists(m_folder / "erased.flr"));
    // A file that cannot be deleted: the error handler declines, the answer stays 0.
    QuelmFileContainer* absent = NewFolder(panel, WindowsPath("absent.flr"), "Absent");
    EXPECT_EQ(absent->Erase(), 0);
}

TEST_F(Folders, IconsByTheParentsView)
{
    QuelmContainer* panel = NewPanel(1);
    QuelmFileContainer* folder = NewFolder(panel, "x.flr", "X");
    char name[1024] = "untouched";
    folder->GetRecommendedImageFile(name);
    // The two icon names differ by one M: this one belongs to the panel as created, the other to
    // the setting 2.
    EXPECT_STREQ(name, "QUELMMFOLDER");
    panel->nSetShowIcons(2);
    folder->GetRecommendedImageFile(name);
    EXPECT_STREQ(name, "QUELMFOLDER");
    panel->nSetShowIcons(0);
    // With icons off the buffer must keep its text, so a caller has to fill it with a default
    // beforehand.
    lstrcpyA(name, "untouched");
    folder->GetRecommendedImageFile(name);
    EXPECT_STREQ(name, "untouched");
    EXPECT_EQ(folder->PrepDrag(nullptr, 0, nullptr) , folder->PrepDrag(nullptr, 0, nullptr));
    panel->nSetViewType(QK_VIEW_TABS);
    // A folder in a tabs view refuses to be dragged, and -1 is that refusal.
    EXPECT_EQ(folder->PrepDrag(nullptr, 0, nullptr), -1);
}

TEST_F(Folders, APageDroppedOutOfAPagedViewOpensItsOwnWindow)
{
    QuelmContainer* pages = NewPanel();
    pages->nSetViewType(QK_VIEW_TABS);
    std::ofstream(m_folder / "one.flr") << "layout";
    QuelmFileContainer* only = NewFolder(pages, WindowsPath("one.flr"), "One");
    RECT outline{20, 20, 220, 170};
    *drags->rcGetOutline() = outline;

    // A drop back onto the page's own view is answered with -1, and no window is opened for it.
    drags->pSetDropContainer(pages);
    EXPECT_EQ(only->DropThisObject(nullptr, 0, nullptr), -1);

    // The only page: its window opens and the page stays.
    QuelmContainer* elsewhere = NewPanel();
    drags->pSetDropContainer(elsewhere);
    const int before = containers->nGetContainerCount();
    EXPECT_EQ(only->DropThisObject(nullptr, 0, nullptr), 1);
    EXPECT_EQ(containers->nGetContainerCount(), before + 1);
    EXPECT_EQ(pages->pGetFirstChild(), only);

    // One of two pages leaves the paged view once the drop has been handled.
    QuelmFileContainer* second = NewFolder(pages, WindowsPath("one.flr"), "Two");
    EXPECT_EQ(second->DropThisObject(nullptr, 0, nullptr), 1);
    // The page is still there when its own method returns; the removal waits for messages.
    EXPECT_TRUE(QkIsLiveObject(second));
    MSG msg{};
    // Stops as soon as the page is gone, and after twenty rounds at the latest.
    for (int round = 0; round < 20 && QkIsLiveObject(second); ++round) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        usleep(5000);
    }
    EXPECT_FALSE(QkIsLiveObject(second));
    EXPECT_EQ(pages->pGetFirstChild(), only);
    EXPECT_EQ(only->pGetNextSibling(), nullptr);
}

// A page of a paged view refuses to be dragged; the button's release still reaches it.
TEST_F(Folders, APageThatRefusesADragStillGetsTheButtonsRelease)
{
    QuelmContainer* pages = NewPanel();
    pages->nSetViewType(QK_VIEW_TABS);
    QuelmFileContainer* page = NewFolder(pages, "", "Page");
    RECT image{20, 20, 52, 52};
    RECT title{10, 54, 62, 70};
    page->rcSetImageArea(&image);
    page->rcSetTitleArea(&title);
    // The middle of the image area, which runs from 20 to 52, so the press hits the page.
    POINT press{36, 36};
    // The test mouse works in screen coordinates, while the areas are relative to the panel's
    // window.
    ClientToScreen(pages->hwndGetObject(), &press);
    Win32TestMouseDown(press.x, press.y, VK_LBUTTON);
    Win32TestPump(1000);
    ASSERT_EQ(drags->pGetDragCandidate(), page);
    // Set by hand so that its absence at the end can be put down to the release.
    page->SetStateFlagOn(QUELM_STATE_PRESSED);
    // A move with the button down makes the candidate try to start a drag, which a page in a tabs
    // view refuses.
    Win32TestMouseMove(press.x + 8, press.y);
    Win32TestPump(1000);
    EXPECT_EQ(drags->nGetDragState(), 0) << "the page refused the drag";
    Win32TestMouseUp(press.x + 8, press.y, VK_LBUTTON);
    Win32TestPump(1000);
    // The refusal must not swallow the release: the page loses its pressed state, and neither a
    // candidate nor the mouse capture is left behind.
    EXPECT_EQ(page->nGetState() & QUELM_STATE_PRESSED, 0u) << "the release reached the page";
    EXPECT_EQ(drags->pGetDragCandidate(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
