// Recommended icons, title changes, target names, the working directory, showing and
// re-parenting of desktop objects.
#include <cstring>
#include <string>

#include "SessionFixture.h"
#include "kit/QuelmExceptionMgr.h"
#include "kit/QuelmXImageCache.h"

namespace {

// Gives each test a container on top of the session fixture and an exception manager registered
// with the session, so that messages raised inside the kit can be read back through `exceptions`.
class ObjectStrings : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        resources->LoadResources();
        exceptions = new QuelmExceptionMgr(manager);
        // Title changes and folder switches report their failures through the session's exception
        // manager, and the tests read those texts with szGetLastErrorMsg. It has to be registered
        // before a test makes such a call.
        manager->pSetQuelmExceptionMgr(exceptions);
        parent = NewContainer();
        parent->nSetFont(parent->GetRecommendedFontForContainer());
    }
    void TearDown() override
    {
        // The container goes while the exception manager is still registered. The manager's
        // pointer is then cleared before the object behind it is deleted, so the base TearDown
        // never runs with a dangling pointer.
        delete parent;
        manager->pSetQuelmExceptionMgr(nullptr);
        delete exceptions;
        KitSessionTest::TearDown();
    }
    // The buffer is filled beforehand because GetRecommendedImageFile may return without writing.
    // Reading "untouched" back means the call left the buffer alone, which is a different result
    // from any name it could write.
    std::string Recommended(QuelmObject* object)
    {
        char buffer[1024] = "untouched";
        object->GetRecommendedImageFile(buffer);
        return buffer;
    }
    QuelmContainer* parent = nullptr;
    QuelmExceptionMgr* exceptions = nullptr;
};

// The name depends on the icon size and window type of the parent and on the class, picture and
// style of the object. QUELMWORLD comes back at size 4, but the buffer stays untouched at size 0,
// and also at size 2 when the parent's window type is QK_WINDOW_NONE.
TEST_F(ObjectStrings, RecommendedImagesBySizeAndClass)
{
    struct Case {
        int icons;
        int windowType;
        int classID;
        const char* imageFile;
        UINT style;
        const char* expected;
    } cases[] = {
        {1, QK_WINDOW_TOP_LEVEL, QK_CLASSID_PARENT, "PIC.ICO", 0, "QUELMMPARENT"},
        {1, QK_WINDOW_TOP_LEVEL, QK_CLASSID_ATTRIBUTE, "QUELMFOLDER", 0, "QUELMFOLDER"},
        {1, QK_WINDOW_TOP_LEVEL, QK_CLASSID_PROGRAM, "", 0, "QUELMMPROGRAM"},
        {1, QK_WINDOW_TOP_LEVEL, QK_CLASSID_FILE_PROGRAM, "C:\\PIC.ICO", 0, "QUELMMPROGRAM"},  // a listed program
        {1, QK_WINDOW_TOP_LEVEL, QK_CLASSID_FILE_DIRECTORY, "", 0, "QUELMMFOLDER"},  // a listed directory
        {2, QK_WINDOW_TOP_LEVEL, QK_CLASSID_FILE_PROGRAM, "", 0, "QUELMPROG"},
        {3, QK_WINDOW_TOP_LEVEL, QK_CLASSID_FILE_DIRECTORY, "", 0, "QUELMFOLDER"},
        {2, QK_WINDOW_TOP_LEVEL, QK_CLASSID_FILE_DIRECTORY, "C:\\PIC.ICO", 0, "C:\\PIC.ICO"},
        {2, QK_WINDOW_TOP_LEVEL, QK_CLASSID_FILE_DIRECTORY, "", QUELM_STYLE_TEMPLATE, "QUELMDATATEMPLATE"},
        {1, QK_WINDOW_TOP_LEVEL, QK_CLASSID_UNKNOWN_NAME, "C:\\PIC.ICO", 0,
         "QUELMMDATA"},  // a small icon ignores the own picture
        {2, QK_WINDOW_TOP_LEVEL, QK_CLASSID_UNKNOWN_NAME, "C:\\PIC.ICO", 0, "C:\\PIC.ICO"},
        {3, QK_WINDOW_TOP_LEVEL, QK_CLASSID_UNKNOWN_NAME, "", QUELM_STYLE_TEMPLATE, "QUELMDATATEMPLATE"},
        {2, QK_WINDOW_TOP_LEVEL, QK_CLASSID_UNKNOWN_NAME, "", 0, "QUELMDATA"},
        {4, QK_WINDOW_TOP_LEVEL, QK_CLASSID_UNKNOWN_NAME, "", 0, ""},
        {4, QK_WINDOW_TOP_LEVEL, QK_CLASSID_UNKNOWN_NAME, "QUELMWORLD", 0, "QUELMWORLD"},
        {0, QK_WINDOW_TOP_LEVEL, QK_CLASSID_UNKNOWN_NAME, "QUELMWORLD", 0, "untouched"},
        {2, QK_WINDOW_NONE, QK_CLASSID_UNKNOWN_NAME, "QUELMWORLD", 0, "untouched"},
    };
    for (const Case& c : cases) {
        // Size and window type belong to the parent, so they are set there on each round; the
        // object is made anew, so that no picture or style carries over from the row before.
        parent->nSetShowIcons(c.icons);
        parent->nSetWindowType(c.windowType);
        QuelmObject* object = NewChild(parent);
        object->nSetClassID(c.classID);
        object->SetImageFile(const_cast<char*>(c.imageFile));
        object->nSetStyle(c.style);
        EXPECT_EQ(Recommended(object), c.expected) << c.icons << " " << c.classID << " " << c.imageFile;
        delete object;
    }
    // An object without a parent container has no icon size to go by, so nothing is written and no
    // null parent is followed.
    QuelmObject* orphan = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", nullptr, nullptr);
    EXPECT_EQ(Recommended(orphan), "untouched");
    delete orphan;
}

// The path flags are bits. For the file, 0x1 selects a kit folder by class and 0x2 the parent's
// working directory; for the image, 0x4 and 0x8 do the same. With both file bits set the kit
// folder is taken.
TEST_F(ObjectStrings, FilesAndImagesResolveAgainstTheKitFoldersOrTheParents)
{
    // The folders differ from one another, so the expected path shows which one was picked: S: for
    // the container class, A: for the program, D:\DATA for the unknown name.
    resources->szSetSystemPath("S:\\SYS\\");
    resources->szSetAppPath("A:\\APP\\");
    resources->szSetDataPath("D:\\DATA\\");
    // Set without a closing backslash, yet the results read D:\W\A.TXT: the separator is supplied
    // when the two parts are joined.
    parent->SetWorkingDirectory(const_cast<char*>("D:\\W"));
    struct Case {
        int classID;
        int paths;
        const char* file;
        const char* expected;
    } files[] = {
        {QK_CLASSID_UNKNOWN_NAME, 0x1, "E:\\OLD\\A.TXT", "D:\\DATA\\A.TXT"},  // its own drive and folders dropped
        {QK_CLASSID_FILE_PROGRAM, 0x1, "RUN.EXE", "A:\\APP\\RUN.EXE"},
        {QK_CLASSID_FILE_CONTAINER, 0x1, "X.FLR", "S:\\SYS\\X.FLR"},
        {QK_CLASSID_UNKNOWN_NAME, 0x2, "E:\\OLD\\A.TXT", "D:\\W\\A.TXT"},
        {QK_CLASSID_UNKNOWN_NAME, 0x2, "SUB\\A.TXT", "D:\\W\\SUB\\A.TXT"},
        {QK_CLASSID_UNKNOWN_NAME, 0x3, "A.TXT", "D:\\DATA\\A.TXT"},  // the kit folder wins
        {QK_CLASSID_UNKNOWN_NAME, 0x1, "A.T", "A.T"},  // three characters are never prefixed
        {QK_CLASSID_UNKNOWN_NAME, 0x0, "E:\\OLD\\A.TXT", "E:\\OLD\\A.TXT"},
    };
    for (const Case& c : files) {
        QuelmObject* object = NewChild(parent);
        object->nSetClassID(c.classID);
        // With 0x2 a full path keeps just its base name, E:\OLD\A.TXT becoming D:\W\A.TXT, while a
        // relative one keeps its folder, SUB\A.TXT becoming D:\W\SUB\A.TXT.
        object->nSetUseDefaultPaths(c.paths);
        object->SetFile(const_cast<char*>(c.file));
        char buffer[1024];
        object->GetFile(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.classID << " " << c.paths << " " << c.file;
        delete object;
    }
    Case images[] = {
        {267, 0x4, "PICS\\ICON.ICO", "D:\\DATA\\ICON.ICO"},
        {267, 0x8, "PICS\\ICON.ICO", "D:\\W\\ICON.ICO"},
        {267, 0xC, "QUELMFOLDER", "QUELMFOLDER"},  // a resource name stands as it is
        {267, 0xC, "C:\\PICS\\ICON.ICO", "C:\\PICS\\ICON.ICO"},
        {267, 0x0, "PICS\\ICON.ICO", "PICS\\ICON.ICO"},
    };
    for (const Case& c : images) {
        QuelmObject* object = NewChild(parent);
        // Images differ from files here: with 0x8 the relative folder is dropped too, so
        // PICS\ICON.ICO becomes D:\W\ICON.ICO. A full path such as C:\PICS\ICON.ICO is left as it
        // is even with both bits set.
        object->nSetUseDefaultPaths(c.paths);
        object->SetImageFile(const_cast<char*>(c.file));
        char buffer[1024];
        object->GetImageFile(buffer);
        EXPECT_STREQ(buffer, c.expected) << c.paths << " " << c.file;
        delete object;
    }
}

// AssignImage follows the parent's icon setting: a cached icon at sizes 1 and 2, no change at 0,
// and a bitmap of the object's own when the thumbnail style is on.
TEST_F(ObjectStrings, AssignImageSharesTheCachedIconAndReleasesTheOldOne)
{
    QuelmXImageCache* cache = resources->pGetImageCache();
    parent->nSetWindowType(QK_WINDOW_TOP_LEVEL);
    parent->nSetShowIcons(1);
    QuelmObject* object = NewChild(parent);
    object->nSetIconIndex(3);  // small icons take index 0
    object->AssignImage();
    ASSERT_NE(object->hGetImage(), nullptr);
    // Asking the cache for the same name and index must give the very handle the object holds,
    // which shows that the icon is shared and not loaded a second time.
    HICON shared = cache->AddIconToCache("QUELMMDATA", 0);
    EXPECT_EQ(object->hGetImage(), shared);
    // Gives back the use taken by the lookup above. Each AddIconToCache in the test is paired with
    // such a call, so the object's own use is not disturbed.
    cache->RemoveIconFromCache(shared);

    parent->nSetShowIcons(2);
    object->SetImageFile(const_cast<char*>("QUELMWORLD"));
    object->nSetIconIndex(0);
    object->AssignImage();
    HICON world = cache->AddIconToCache("QUELMWORLD", 0);
    EXPECT_EQ(object->hGetImage(), world);
    cache->RemoveIconFromCache(world);

    // Without icons shown nothing changes.
    parent->nSetShowIcons(0);
    object->AssignImage();
    // The handle is still the one from size 2: at size 0 AssignImage returns with the old image in
    // place and does not clear it.
    EXPECT_EQ(object->hGetImage(), world);

    // A picture object gets a thumbnail of its image size, replaced at every assignment.
    parent->nSetShowIcons(2);
    // The parent was set back to size 2 first, since AssignImage does nothing at 0 and no
    // thumbnail would be made.
    object->SetStyleFlagOn(QUELM_STYLE_THUMBNAIL);
    // Width and height differ on purpose: 30 - 0 and 20 - 0 must come back as bmWidth 30 and
    // bmHeight 20, so swapped sides would show.
    RECT area{0, 0, 30, 20};
    object->rcSetImageArea(&area);
    object->AssignImage();
    HBITMAP thumbnail = object->hGetThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObjectA(thumbnail, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 30);
    EXPECT_EQ(info.bmHeight, 20);
    delete object;
}

// ChangeTitle returns 1 when a title was taken and 0 when it was refused. The comparison with the
// present title ignores case, so REPORT counts as the same as Report.
TEST_F(ObjectStrings, ChangeTitleRefusesTheSameTitleAndTakesTheDesiredOne)
{
    parent->nSetWindowType(QK_WINDOW_TOP_LEVEL);
    QuelmObject* object = NewChild(parent, "Report");
    // Much wider than the text needs. A right edge still at 300 shows that the title was not
    // measured again, and one between 11 and 300 shows that it was.
    RECT title{10, 10, 300, 30};
    object->rcSetTitleArea(&title);
    EXPECT_EQ(object->ChangeTitle(const_cast<char*>("REPORT")), 0);
    EXPECT_EQ(object->rcGetTitleArea()->right, 300);  // nothing repainted or measured
    EXPECT_EQ(object->nGetRequest() & QUELM_REQUEST_PAINTMASK, 0u);

    EXPECT_EQ(object->ChangeTitle(const_cast<char*>("Notes")), 1);
    char text[1024];
    object->GetTitle(text);
    EXPECT_STREQ(text, "Notes");
    // The layout writes nothing: the change is said to be unsaved.
    EXPECT_STREQ(exceptions->szGetLastErrorMsg(), "The title \"Notes\" is not saved: the layout is read-only.");
    // A container that never writes to disk has nothing to say.
    parent->bSetNeverWriteToDisk(1);
    EXPECT_EQ(object->ChangeTitle(const_cast<char*>("Kept")), 1);
    // The last message still names "Notes" although the title is now "Kept", so the second change
    // raised no message of its own.
    EXPECT_STREQ(exceptions->szGetLastErrorMsg(), "The title \"Notes\" is not saved: the layout is read-only.");
    parent->bSetNeverWriteToDisk(0);
    EXPECT_GT(object->rcGetTitleArea()->right, 11);
    EXPECT_LT(object->rcGetTitleArea()->right, 300);

    // The desired title is held by the resources and overrides the argument: "Other" is asked for
    // and accepted, but the host's text is stored. It stays in force for later changes, so it is
    // reset below.
    resources->SetDesiredTitle("Chosen by the host");
    EXPECT_EQ(object->ChangeTitle(const_cast<char*>("Other")), 1);
    object->GetTitle(text);
    EXPECT_STREQ(text, "Chosen by the host");
    resources->SetDesiredTitle("");

    QuelmObject* orphan = factory->NewObject(QK_CLASSID_UNKNOWN_NAME, "", nullptr, nullptr);
    // Without a parent container the change is refused with 0, even though the new title differs.
    EXPECT_EQ(orphan->ChangeTitle(const_cast<char*>("Any")), 0);
    delete orphan;
}

// A tree row stands for an object in another container. Renaming the row must pass on the title
// that was finally set, not the one asked for, or the two would show different names.
TEST_F(ObjectStrings, ATreeItemsTreeObjectGetsTheTitleThatWasSet)
{
    QuelmContainer* folder = NewContainer(parent);
    QuelmObject* original = NewChild(folder, "Original");
    parent->nSetViewType(QK_VIEW_TREE);
    QuelmObject* row = NewChild(parent, "Original");
    row->nSetTreeLevel(1);
    row->pSetTreeObject(original);
    resources->SetDesiredTitle("Unique title");
    EXPECT_EQ(row->ChangeTitle(const_cast<char*>("Asked for")), 1);
    char text[1024];
    original->GetTitle(text);
    EXPECT_STREQ(text, "Unique title");
    resources->SetDesiredTitle("");
}

// The target is the folder, a backslash if the folder does not end in one, and the file's base
// name. The file's own folder E:\OLD is dropped.
TEST_F(ObjectStrings, TargetFilesAreTheFolderAndTheBaseNameInUpperCase)
{
    QuelmObject* object = NewChild(parent);
    object->SetFile(const_cast<char*>("E:\\OLD\\a.txt"));
    struct Case {
        const char* folder;
        const char* folderAfter;
        const char* target;
    } cases[] = {
        {"c:\\tmp", "C:\\TMP", "C:\\TMP\\A.TXT"},
        {"d:\\Work\\", "D:\\WORK\\", "D:\\WORK\\A.TXT"},
        {"", "", "\\A.TXT"},
    };
    for (const Case& c : cases) {
        // A writable copy is needed because the call turns the folder itself to upper case in
        // place; handing over the string literal would mean writing to constant memory.
        char folder[64];
        std::strcpy(folder, c.folder);
        char target[1024] = {};
        EXPECT_EQ(object->CreateTargetFileFromSource(target, folder), 0);
        EXPECT_STREQ(folder, c.folderAfter);
        EXPECT_STREQ(target, c.target);
    }
}

// A return of 0 means that the switch worked or that no directory was set; anything else is a
// failure.
TEST_F(ObjectStrings, SwitchToWorkingDirectory)
{
    QuelmObject* object = NewChild(parent);
    EXPECT_EQ(object->SwitchToWorkingDirectory(), 0);  // none: nothing to do

    // The folder must really exist, because the result is checked against the current directory
    // that Windows reports.
    std::filesystem::create_directories(m_folder / "WORK");
    const std::string work = WindowsPath("WORK") + "\\";
    object->SetWorkingDirectory(const_cast<char*>(work.c_str()));
    EXPECT_EQ(object->SwitchToWorkingDirectory(), 0);
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    // The closing backslash is cut off because GetCurrentDirectoryA returns a folder without one
    // unless it is a root. Both sides are then put in upper case, as the case of a Windows path
    // carries no meaning.
    std::string expected = work.substr(0, work.size() - 1);
    for (char& c : expected)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string got = current;
    for (char& c : got)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(got, expected);

    const std::string missing = WindowsPath("MISSING") + "\\";
    object->SetWorkingDirectory(const_cast<char*>(missing.c_str()));
    EXPECT_NE(object->SwitchToWorkingDirectory(), 0);
    // The message names the folder in upper case and without its closing backslash, so the
    // expected text is built the same way.
    std::string upper = missing.substr(0, missing.size() - 1);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(std::string(exceptions->szGetLastErrorMsg()), "The folder " + upper + " cannot be opened.");
    object->SetWorkingDirectory(const_cast<char*>("Q:\\NOWHERE"));
    EXPECT_NE(object->SwitchToWorkingDirectory(), 0);
}

// The second argument of Show is the force flag. Once hidden, an object ignores a plain SW_SHOW
// until it is forced.
TEST_F(ObjectStrings, ShowKeepsAHiddenObjectHiddenUnlessForced)
{
    QuelmObject* object = NewChild(parent);
    object->Show(SW_HIDE, 0);
    EXPECT_TRUE(object->nGetState() & QUELM_STATE_WINDOWHIDDEN);
    // Cleared so that the check below can tell that an ignored SW_SHOW leaves no request behind
    // either.
    object->nSetRequest(0);
    object->Show(SW_SHOW, 0);
    EXPECT_TRUE(object->nGetState() & QUELM_STATE_WINDOWHIDDEN);
    EXPECT_EQ(object->nGetRequest(), 0u);
    object->Show(SW_SHOW, 1);
    EXPECT_FALSE(object->nGetState() & QUELM_STATE_WINDOWHIDDEN);
    object->Show(SW_HIDE, 0);
    object->Show(SW_SHOWNA, 0);  // other commands always show
    EXPECT_FALSE(object->nGetState() & QUELM_STATE_WINDOWHIDDEN);
}

// A given sibling puts the object directly behind it, a null sibling puts it at the end, and a
// null container leaves it where it is.
TEST_F(ObjectStrings, ReparentLinksAfterTheGivenObjectOrAtTheEnd)
{
    QuelmContainer* other = NewContainer(parent);
    QuelmObject* a = NewChild(other, "a");
    QuelmObject* b = NewChild(other, "b");
    QuelmObject* moved = NewChild(parent, "moved");
    // The order a, b becomes a, moved, b. Both containers must keep their counts right: `other`
    // goes from 2 to 3 and `parent` from 2 to 1.
    moved->Reparent(other, a);
    EXPECT_EQ(moved->pGetParentContainer(), other);
    EXPECT_EQ(a->pGetNextSibling(), moved);
    EXPECT_EQ(moved->pGetNextSibling(), b);
    EXPECT_EQ(other->nGetTotalObjects(), 3);
    EXPECT_EQ(parent->nGetTotalObjects(), 1);  // only `other` is left
    moved->Reparent(parent, nullptr);
    EXPECT_EQ(parent->pGetLastChild(), moved);
    moved->Reparent(nullptr, nullptr);
    EXPECT_EQ(moved->pGetParentContainer(), parent);
}

}  // namespace
