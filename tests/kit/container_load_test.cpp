// Loading containers: headers and child records of every version, inline containers,
// files that end early or name themselves, search-spec kinds, and directory listings
// filled in slices on the manual clock.
#include <win32/testing_user.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmFactories.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmRecords.h"
#include "kit/QuelmStreamHugeMemory.h"

namespace {

constexpr int kUnknownClass = 29952;  // a class the factory of these tests cannot make

// Builds one child record. The casts keep the low 16 bits, so a value such as 0xFF01 is stored as
// a negative word, which the sign test relies on. The title copy stops one byte short of the field
// to leave room for the terminator.
QkLayoutChild Child(int classID, const char* title, int state = 0)
{
    QkLayoutChild child;
    child.child.record.classID = static_cast<int16_t>(classID);
    std::strncpy(child.child.record.title, title, sizeof child.child.record.title - 1);
    child.child.record.state = static_cast<int16_t>(state);
    child.child.record.imageArea = {1, 2, 33, 34};
    return child;
}

// Builds a layout from children given as arguments, in that order. Children are moved because each
// may own an inline layout through a unique_ptr and cannot be copied. The count in the header is
// taken from the list at the end, since loading goes by that count.
template <typename... Children>
QkLayout Layout(int version, const char* title, Children&&... children)
{
    QkLayout layout;
    layout.header.record.version = static_cast<int8_t>(version);
    std::strncpy(layout.header.record.title, title, sizeof layout.header.record.title - 1);
    // The inline container test reads this value back as QK_VIEW_LIST, which shows that a header
    // came from the stream.
    layout.header.record.viewType = 3;
    // A real area, so that loading keeps it; the cascade test replaces it with an empty one.
    layout.header.record.imageArea = {0, 0, 300, 200};
    (layout.children.push_back(std::move(children)), ...);
    layout.header.record.persistentChildCount = static_cast<int16_t>(layout.children.size());
    return layout;
}

// For a list of children put together at run time. Layout is called without children and sets the
// count to 0, so the count has to be set again after the children are moved in.
QkLayout LayoutOf(int version, const char* title, std::vector<QkLayoutChild> children)
{
    QkLayout layout = Layout(version, title);
    for (QkLayoutChild& child : children)
        layout.children.push_back(std::move(child));
    layout.header.record.persistentChildCount = static_cast<int16_t>(layout.children.size());
    return layout;
}

// A child container whose header (and, for the parent's class, children) follow inline.
QkLayoutChild InlineContainer(const char* title, QkLayout inner)
{
    // 32 is also the class that Bytes writes for the outer layout by default, so this child is of
    // its parent's class and its children follow inline too.
    QkLayoutChild child = Child(32, title);
    child.inlineContainer = std::make_unique<QkLayout>(std::move(inner));
    return child;
}

// A child container that loads its own layout file.
QkLayoutChild FileContainer(const char* title, const std::string& file)
{
    QkLayoutChild child = Child(32, title);
    std::strncpy(child.child.record.file, file.c_str(), sizeof child.child.record.file - 1);
    return child;
}

// Lists the titles of the direct children in sibling order, so a comparison checks order as well
// as content. The buffer is cleared for each child, so one without a title cannot show the title
// before it.
std::vector<std::string> Titles(QuelmContainer* container)
{
    std::vector<std::string> titles;
    for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        char text[1024] = {};
        child->GetTitle(text);
        titles.push_back(text);
    }
    return titles;
}

// The directory listing of the tests: the shell's find, with a millisecond of manual
// time spent on every entry it reads.
class TimedFind : public QuelmFind {
public:
    using QuelmFind::QuelmFind;
    int FindNext() override
    {
        // Time moves by one step per entry read, which turns time limits into entry counts: a
        // slice of 5 ms reads about 5 entries, one of 300 ms about 300.
        Win32TestAdvanceClock(1);
        return QuelmFind::FindNext();
    }
};

// Drives C and E are fixed disks.
class FixedDrives : public QuelmFileMgr {
public:
    using QuelmFileMgr::QuelmFileMgr;
    // Drives are numbered from 0 for A, so 2 is C and 4 is E. The result 3 is the Win32 value
    // DRIVE_FIXED, and 0 stands for an unknown drive.
    UINT QuelmGetDriveType(unsigned int drive) override { return drive == 2 || drive == 4 ? 3 : 0; }
};

class TestShell : public QuelmShellFactory {
public:
    QuelmFileMgr* MakeFileMgr(QuelmSessionMgr* manager) override { return new FixedDrives(manager); }
    QuelmFind* MakeFind(QuelmContainer* owner, int setting1, int setting2, int slice, QuelmSessionMgr* manager) override
    {
        return new TimedFind(owner, setting1, setting2, slice, manager);
    }
};

// The kit's factory makes a plain object for any class it does not know; this one
// cannot make one class.
class RefusingFactory : public QuelmInstantiationMgr {
public:
    using QuelmInstantiationMgr::QuelmInstantiationMgr;
    QuelmObject* NewObject(int classID, const char* name, QuelmContainer* parent, QuelmObject* after) override
    {
        // Null for this one class lets a test check that loading skips the record and carries on
        // with the next.
        return classID == kUnknownClass ? nullptr : QuelmInstantiationMgr::NewObject(classID, name, parent, after);
    }
};

// Adds to the kit fixture a factory that refuses one class, the test shell, a file manager and a
// session container with a default font. Tests write layouts into the test folder and load them
// through their Windows paths.
class ContainerLoad : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        // The base SetUp has made a factory. It is replaced in the base's own member, so that
        // member and the manager both point at the new one.
        delete factory;
        factory = new RefusingFactory(manager);
        manager->pSetQuelmInstantiationMgr(factory);
        // The shell factory is global and m_shell is a member of this fixture, so the previous one
        // is kept and put back in TearDown; otherwise the registration would outlive the object.
        m_savedShell = QkRegisterFactory(&m_shell);
        m_files = m_shell.MakeFileMgr(manager);
        manager->pSetQuelmFileMgr(m_files);
        session = NewContainer();
        manager->pSetSessionContainer(session);
        // A session has its default font before it loads anything.
        fonts->MakeQuelmFont(const_cast<char*>("System"), 0, -10, 400, 0, 0, 0);
    }
    void TearDown() override
    {
        Win32TestUseRealClock();
        // This fixture deletes the file manager itself, so the manager must let go of it first.
        manager->pSetQuelmFileMgr(nullptr);
        KitSessionTest::TearDown();
        delete m_files;
        QkRegisterFactory(m_savedShell);
    }

    // Writes the layout to a memory stream and returns the raw bytes. The string is built with an
    // explicit length because the records contain zero bytes.
    std::string Bytes(const QkLayout& layout, int classID = 32)
    {
        QuelmStreamHugeMemory memory;
        EXPECT_EQ(QkWriteLayout(&memory, classID, &layout), 0);
        return std::string(memory.pGetData(), static_cast<size_t>(memory.lGetStreamSize()));
    }

    // The layout written into the test folder; its Windows path.
    std::string Write(const std::string& name, const QkLayout& layout, size_t cut = 0)
    {
        std::string bytes = Bytes(layout);
        // The cut removes bytes from the end, so it damages the last record and leaves the earlier
        // ones whole. It must not exceed the size, because the subtraction is unsigned.
        WriteFile(name, bytes.substr(0, bytes.size() - cut));
        return WindowsPath(name);
    }

    // Returns a container under the session with just its header read; the children are made later
    // by Fill. A failed load is reported, but the container is still returned.
    QuelmContainer* Loaded(const std::string& path)
    {
        QuelmContainer* c = NewContainer(session);
        EXPECT_EQ(c->LoadHeader(const_cast<char*>(path.c_str())), 0);
        return c;
    }

    // Serves as the manager's session container and as the parent of most containers in these
    // tests.
    QuelmContainer* session = nullptr;
    TestShell m_shell;
    QuelmShellFactory* m_savedShell = nullptr;
    QuelmFileMgr* m_files = nullptr;
};

TEST_F(ContainerLoad, ReadsEveryVersionsChildrenInFileOrderAndSkipsUnknownClasses)
{
    for (int version = 1; version <= 6; ++version) {
        SCOPED_TRACE(version);
        // The refused record sits between A and B, so B and C come out right only if that record
        // is read to its end. A carries state bits that loading must clear.
        const std::string path = Write("v" + std::to_string(version) + ".flr",
                                       Layout(version, "Versions", Child(QK_CLASSID_UNKNOWN_NAME, "A", 0x7 | 0x200),
                                              Child(kUnknownClass, "lost"), Child(QK_CLASSID_UNKNOWN_NAME, "B", 0x400),
                                              Child(QK_CLASSID_UNKNOWN_NAME, "C")));
        QuelmContainer* c = Loaded(path);
        EXPECT_EQ(c->nGetVersion(), version);
        // The count is that of the file's records, so it is 4 although three objects are made.
        EXPECT_EQ(c->nGetTotalPersistantObjects(), 4);
        EXPECT_TRUE(c->nGetState() & QUELM_STATE_NOTSHOWN);
        EXPECT_EQ(c->Fill(nullptr), 0);
        EXPECT_EQ(Titles(c), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(c->nGetTotalObjects(), 3);
        QuelmObject* a = c->pGetFirstChild();
        EXPECT_EQ(a->nGetState(), 0u) << "open, focus, selection, expansion and cache bits cleared";
        EXPECT_EQ(a->nGetStyle() & 0x44u, 0x44u);
        EXPECT_EQ(a->pGetNextSibling()->nGetState() & QUELM_STATE_WINDOWHIDDEN, 0u) << "not a container";
        EXPECT_EQ(a->nGetUseDefaultPaths(), 5);
        EXPECT_EQ(c->pGetStream(), nullptr) << "the file is closed after the fill";
        delete c;
    }
}

TEST_F(ContainerLoad, AChildContainerOfTheParentsClassReadsItsOwnChildrenInline)
{
    // The bytes of x and y lie between Inner and "after". If Inner did not read both of them,
    // "after" would be read from the wrong place in the stream.
    QkLayout inner = Layout(6, "Inner", Child(QK_CLASSID_UNKNOWN_NAME, "x"), Child(QK_CLASSID_UNKNOWN_NAME, "y"));
    const std::string path =
        Write("inline.flr",
              Layout(6, "Outer", InlineContainer("Inner", std::move(inner)), Child(QK_CLASSID_UNKNOWN_NAME, "after")));
    QuelmContainer* c = Loaded(path);
    c->Fill(nullptr);
    ASSERT_EQ(Titles(c), (std::vector<std::string>{"Inner", "after"}));
    QuelmContainer* child = QkAsContainer(c->pGetFirstChild());
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->nGetViewType(), QK_VIEW_LIST) << "its header read from the stream";
    EXPECT_EQ(Titles(child), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(child->nGetWindowType(), QK_WINDOW_CHILD);
}

// An inline child container of the parent's class ends its fill as every fill ends: the
// open containers it lists keep the open flag only where a container of that file is open.
TEST_F(ContainerLoad, AnInlineChildContainerKeepsTheOpenFlagOnlyForOpenFiles)
{
    // Two containers stand under the session, one with a file and one without. Both should be
    // listed, but just the one with a file can count as an open file.
    QuelmContainer* named = NewContainer(session);
    named->SetFile(const_cast<char*>("C:\\open.flr"));
    named->SetTitle(const_cast<char*>("Named"));
    QuelmContainer* unnamed = NewContainer(session);
    unnamed->SetTitle(const_cast<char*>("Unnamed"));
    QkLayout inner = Layout(6, "Inner");
    inner.header.record.searchSpecCount = 1;
    // Kind 14 makes Inner list the open containers when its fill ends.
    inner.header.record.searchSpecKinds[0] = 14;
    const std::string path = Write("openlist.flr", Layout(6, "Outer", InlineContainer("Inner", std::move(inner))));
    QuelmContainer* c = Loaded(path);
    c->Fill(nullptr);
    QuelmContainer* child = QkAsContainer(c->pGetFirstChild());
    ASSERT_NE(child, nullptr);
    int listed = 0;
    for (QuelmObject* o = child->pGetFirstChild(); o; o = o->pGetNextSibling()) {
        char title[64] = {};
        o->GetTitle(title);
        const std::string name = title;
        // Containers other than these two may be listed as well and are passed over.
        if (name != "Named" && name != "Unnamed")
            continue;
        ++listed;
        EXPECT_EQ((o->nGetState() & QUELM_STATE_OPEN) != 0, name == "Named") << name;
    }
    EXPECT_EQ(listed, 2);
    delete c;
    delete named;
    delete unnamed;
}

// Class ID, state, style and restricted operations are signed words of a child record and
// keep their sign when widened.
TEST_F(ContainerLoad, SignedWordsOfAChildRecordKeepTheirSign)
{
    // As a signed word 0xFF01 is -255, which widens to 0xFFFFFF01. The state 0x8040 becomes
    // 0xFFFF8040 in the same way.
    QkLayoutChild child = Child(0xFF01, "Signed", 0x8040);
    child.child.record.style = static_cast<int16_t>(0x8010);
    child.child.restrictedOp = static_cast<int16_t>(0x8008);
    std::vector<QkLayoutChild> children;
    children.push_back(std::move(child));
    const std::string path = Write("signed.flr", LayoutOf(6, "Signed", std::move(children)));
    QuelmContainer* c = Loaded(path);
    c->Fill(nullptr);
    QuelmObject* o = c->pGetFirstChild();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->nGetClassID(), 0xFFFFFF01u);
    EXPECT_EQ(o->nGetState(), 0xFFFF8040u);
    // 0x8010 widens to 0xFFFF8010, and the bits 0x44 that loading sets make it 0xFFFF8054.
    EXPECT_EQ(o->nGetStyle(), 0xFFFF8054u) << "placed and 0x40 set on load";
    EXPECT_EQ(o->nGetRestrictedOp(), 0xFFFF8008u);
    delete c;
}

TEST_F(ContainerLoad, LoadsACompiledLayoutWithInlineChildrenAndSearchSpecs)
{
    // Looked up relative to the working directory of the run; without the compiled layout the test
    // is skipped, not failed.
    const std::filesystem::path compiled = std::filesystem::current_path() / "data" / "layouts" / "loading.flr";
    if (!std::filesystem::exists(compiled))
        GTEST_SKIP() << "the test layouts are compiled into " << compiled.parent_path();
    // Turns the host path into a Windows one: drive C in front and backslashes for slashes.
    std::string path = "C:" + compiled.string();
    for (char& ch : path)
        ch = ch == '/' ? '\\' : ch;
    QuelmContainer* c = Loaded(path);
    EXPECT_EQ(c->nGetVersion(), 5);
    EXPECT_EQ(c->nGetControlID(), 77u);
    EXPECT_EQ(c->Fill(nullptr), 0) << "the column headers' result";
    // Sort type 0 keeps the file order; the headers come after the records.
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"Readme", "Inside", "None", "Title", "File name", "Date", "Size",
                                                   "Type"}));
    // The first two titles are the file's records. The other six are the column headers, the same
    // that kind 16 makes in the search-spec test below.
    QuelmObject* readme = c->pGetFirstChild();
    EXPECT_EQ(readme->nGetControlID(), 101u);
    EXPECT_EQ(readme->nGetState(), 0u);
    EXPECT_EQ(readme->nGetStyle(), 0x45u);
    QuelmContainer* inside = QkAsContainer(readme->pGetNextSibling());
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->nGetWindowType(), QK_WINDOW_MDI_CLIENT) << "open method 18";
    EXPECT_EQ(Titles(inside), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(inside->rcGetImageArea()->left, 100);
}

TEST_F(ContainerLoad, ShortAndMissingFilesFail)
{
    QuelmContainer* c = NewContainer(session);
    EXPECT_EQ(c->LoadHeader(nullptr), -1);
    const std::string missing = WindowsPath("MISSING.FLR");
    EXPECT_EQ(c->LoadHeader(const_cast<char*>(missing.c_str())), -1);
    EXPECT_EQ(c->pGetStream(), nullptr);

    const std::string whole = Bytes(Layout(6, "Short", Child(QK_CLASSID_UNKNOWN_NAME, "A")));
    // The first 20 bytes end inside the header, so loading must fail before any child is looked
    // at.
    WriteFile("short.flr", whole.substr(0, 20));
    const std::string shortHeader = WindowsPath("short.flr");
    EXPECT_EQ(c->LoadHeader(const_cast<char*>(shortHeader.c_str())), -1) << "a header cut short is no header";

    // Three records, the last one cut: two children and a failure, never a third made of
    // whatever the record's end held.
    const std::string path = Write("cut.flr",
                                   Layout(6, "Cut", Child(QK_CLASSID_UNKNOWN_NAME, "A"),
                                          Child(QK_CLASSID_UNKNOWN_NAME, "B"), Child(QK_CLASSID_UNKNOWN_NAME, "C")),
                                   3);
    // The header is whole and loads; the damage shows only when the fill reaches the third record.
    EXPECT_EQ(c->LoadHeader(const_cast<char*>(path.c_str())), 0);
    EXPECT_EQ(c->FillWithPersistantObjects(nullptr), -1);
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"A", "B"}));
    // The stream has to be closed after a failure too, not just after a complete fill.
    EXPECT_EQ(c->pGetStream(), nullptr);
}

TEST_F(ContainerLoad, AHeaderWithoutAnAreaCascadesByTheSessionsChildren)
{
    QkLayout layout = Layout(6, "No area");
    // An area without width counts as none, so loading must choose one itself.
    layout.header.record.imageArea = {0, 0, 0, 1};
    const std::string path = Write("noarea.flr", layout);
    QuelmContainer* first = Loaded(path);
    const RECT before = *first->rcGetImageArea();
    // The file's bottom was 1, so a larger value shows that the area was replaced.
    EXPECT_GT(before.bottom, 2) << "the area of a new window";
    NewContainer(session);
    NewContainer(session);
    // Two containers were added above, and this one makes three more than at the first load. The
    // expected 30 pixels are therefore 10 for each.
    QuelmContainer* later = Loaded(path);
    const RECT after = *later->rcGetImageArea();
    // Three more containers under the session: 30 pixels further down and right.
    EXPECT_EQ(after.left - before.left, 30);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(after.right - before.right, 30);
    EXPECT_EQ(after.bottom - before.bottom, 30);
}

TEST_F(ContainerLoad, ACountOfNoChildrenOpensNothing)
{
    const std::string path = Write("empty.flr", Layout(6, "Empty"));
    QuelmContainer* c = Loaded(path);
    // With the file gone, opening it again would fail, so a result of 0 proves that a count of 0
    // ends the fill early.
    std::filesystem::remove(m_folder / "empty.flr");
    EXPECT_EQ(c->FillWithPersistantObjects(nullptr), 0) << "the file is not opened again";
    EXPECT_EQ(c->pGetFirstChild(), nullptr);
}

TEST_F(ContainerLoad, LayoutsThatNameThemselvesOrNestTooDeepAreRefused)
{
    const std::string self = WindowsPath("self.flr");
    // The second record shows that refusing the first does not stop the parent from reading on.
    Write("self.flr", Layout(6, "Self", FileContainer("Again", self), Child(QK_CLASSID_UNKNOWN_NAME, "kept")));
    QuelmContainer* c = Loaded(self);
    c->Fill(nullptr);
    ASSERT_EQ(Titles(c), (std::vector<std::string>{"Again", "kept"}));
    EXPECT_EQ(QkAsContainer(c->pGetFirstChild())->pGetFirstChild(), nullptr) << "the file is not read into itself";

    // A chain of 30 layouts, each holding the next: loading stops at the nesting limit.
    const int files = 30;
    for (int i = 0; i < files; ++i) {
        std::vector<QkLayoutChild> children;
        // A plain object in each layout makes a level that was read tell itself apart from one
        // that was refused and stayed empty.
        children.push_back(Child(QK_CLASSID_UNKNOWN_NAME, ("doc" + std::to_string(i)).c_str()));
        if (i + 1 < files)
            children.push_back(FileContainer("next", WindowsPath("chain" + std::to_string(i + 1) + ".flr")));
        Write("chain" + std::to_string(i) + ".flr", LayoutOf(6, "Chain", std::move(children)));
    }
    QuelmContainer* chain = Loaded(WindowsPath("chain0.flr"));
    chain->Fill(nullptr);
    int depth = 0;
    // The nested container is the last child where there is one, so following last children walks
    // down the chain. A refused container has no children and ends the walk before it is counted.
    for (QuelmContainer* level = chain; level; level = QkAsContainer(level->pGetLastChild())) {
        if (!level->pGetFirstChild())
            break;
        ++depth;
    }
    // The bounds leave room for the exact limit but lie well below the 30 files, so reaching the
    // end of the chain would fail.
    EXPECT_GE(depth, 10);
    EXPECT_LE(depth, 17);
}

TEST_F(ContainerLoad, DeleteChildrenLeavesNoChildCount)
{
    QuelmContainer* c = NewContainer(session);
    for (const char* t : {"a", "b", "c"})
        NewChild(c, t);
    // The current object is among the children about to be deleted, so its pointer has to be
    // cleared with them.
    c->pSetCurrentObject(c->pGetFirstChild());
    c->DeleteChildren();
    EXPECT_EQ(c->pGetFirstChild(), nullptr);
    EXPECT_EQ(c->nGetTotalObjects(), 0);
    EXPECT_EQ(c->pGetCurrentObject(), nullptr);
    // Deleting again with no children must leave the count at 0 and not take it below.
    c->DeleteChildren();
    EXPECT_EQ(c->nGetTotalObjects(), 0);
}

TEST_F(ContainerLoad, ReLoadHeaderTakesCountAndTitleThroughATemporaryContainer)
{
    const std::string path = Write(
        "other.flr", Layout(6, "Other", Child(QK_CLASSID_UNKNOWN_NAME, "A"), Child(QK_CLASSID_UNKNOWN_NAME, "B")));
    QuelmContainer* c = NewContainer(session);
    // Includes c itself. The same number afterwards shows that the temporary container was not
    // left under the session.
    const int before = session->nGetTotalObjects();
    EXPECT_EQ(c->ReLoadHeader(const_cast<char*>(path.c_str())), 0);
    EXPECT_EQ(c->nGetTotalPersistantObjects(), 2);
    EXPECT_EQ(c->nGetSortType(), QK_SORT_TITLE);
    EXPECT_EQ(Titles(session).size(), static_cast<size_t>(before)) << "the temporary container is gone";
    char title[64] = {};
    c->GetTitle(title);
    EXPECT_STREQ(title, "Other");

    // A layout that cannot be read changes nothing: the title, count and sort type stay.
    c->nSetSortType(QK_SORT_DATE);
    const std::string missing = WindowsPath("missing.flr");
    EXPECT_EQ(c->ReLoadHeader(const_cast<char*>(missing.c_str())), -1);
    EXPECT_EQ(c->nGetTotalPersistantObjects(), 2);
    EXPECT_EQ(c->nGetSortType(), QK_SORT_DATE);
    c->GetTitle(title);
    EXPECT_STREQ(title, "Other");
    EXPECT_EQ(Titles(session).size(), static_cast<size_t>(before)) << "the temporary container is gone";

    // Without a factory no temporary container can be made: the container is left alone.
    manager->pSetQuelmInstantiationMgr(nullptr);
    // 9 differs from the 2 in the file, so a header taken over despite the failure would show.
    c->nSetTotalPersistantObjects(9);
    EXPECT_EQ(c->ReLoadHeader(const_cast<char*>(path.c_str())), -1);
    EXPECT_EQ(c->nGetTotalPersistantObjects(), 9);
    // Put back so that the manager is again as SetUp left it.
    manager->pSetQuelmInstantiationMgr(factory);
}

TEST_F(ContainerLoad, SearchSpecKindsMakeTheirChildren)
{
    QuelmContainer* c = NewContainer(session);
    EXPECT_EQ(c->FillWithSearchSpec(16, const_cast<char*>(""), 0), 0);
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"None", "Title", "File name", "Date", "Size", "Type"}));
    UINT id = 0;
    // The headers get their position as control ID: 0 for None up to 5 for Type.
    for (QuelmObject* o = c->pGetFirstChild(); o; o = o->pGetNextSibling())
        EXPECT_EQ(o->nGetControlID(), id++);
    c->DeleteChildren();

    // An unknown kind is an error of its own, -14, unlike the -1 of a search without a match.
    EXPECT_EQ(c->FillWithSearchSpec(77, const_cast<char*>("C:\\"), 0), -14);
    // A spec that names no drive adds nothing and still returns 0, whereas the valid path below
    // without a match returns -1.
    EXPECT_EQ(c->FillWithSearchSpec(1, const_cast<char*>("nodrive\\*.*"), 0), 0);
    EXPECT_EQ(c->pGetFirstChild(), nullptr);
    const std::string nothing = WindowsPath("nothing-*.none");
    EXPECT_EQ(c->FillWithSearchSpec(1, const_cast<char*>(nothing.c_str()), 0), -1);
    EXPECT_EQ(c->pGetFind(), nullptr) << "a search that found nothing is not kept";

    EXPECT_EQ(c->FillWithSearchSpec(9, const_cast<char*>(""), 0), 0);
    // The drive objects of the factory here are plain objects (class 266 is the shell's),
    // so only the title and file tell their drive.
    std::vector<std::string> files;
    for (QuelmObject* o = c->pGetFirstChild(); o; o = o->pGetNextSibling()) {
        char text[64] = {};
        o->GetFile(text);
        files.push_back(text);
        // The bits 0x1, 0x2 and 0x8 must all be set on a drive; others may be set as well.
        EXPECT_EQ(o->nGetRestrictedOp() & 0xBu, 0xBu);
    }
    if (!files.empty()) {
        EXPECT_EQ(files, (std::vector<std::string>{"C:\\", "E:\\"}));
        EXPECT_EQ(Titles(c), (std::vector<std::string>{"Drive C", "Drive E"}));
    }
}

TEST_F(ContainerLoad, ADirectoryListingFillsInSlicesOnTimerTicks)
{
    const int count = 400;
    std::filesystem::create_directories(m_folder / "many");
    for (int i = 0; i < count; ++i)
        std::ofstream(m_folder / "many" / ("file" + std::to_string(i) + ".txt")) << i;
    // Time now stands still except where TimedFind moves it, so the slices do not depend on the
    // speed of the machine.
    Win32TestUseManualClock(1000);

    QuelmContainer* c = NewContainer(session);
    c->SetStyleFlagOn(QUELM_STYLE_INCREMENTAL);
    const std::string spec = WindowsPath("many") + "\\*.*";
    std::string directory = WindowsPath("many") + "\\";
    for (char& ch : directory)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    c->SetWorkingDirectory(directory.data());
    // Stopping for time is no failure. That the listing is unfinished shows in the search the
    // container still holds.
    EXPECT_EQ(c->FillWithSearchSpec(2, const_cast<char*>(spec.c_str()), 0), 0) << "stopped for time";
    ASSERT_NE(c->pGetFind(), nullptr);
    const int first = c->nGetTotalObjects();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 20) << "the first slice is about 5 ms";

    int ticks = 0;
    // The search is dropped after its last entry, which ends the loop; the limit of 10 keeps a
    // fill that makes no progress from looping forever.
    while (c->pGetFind() && ticks < 10) {
        const int before = c->nGetTotalObjects();
        EXPECT_EQ(c->FillIncrementally(2), 0);
        ++ticks;
        // The last tick reads just what is left, so the size is checked only while the search goes
        // on.
        if (c->pGetFind()) {
            EXPECT_GT(c->nGetTotalObjects() - before, 250) << "a tick fills its 300 ms";
        }
    }
    EXPECT_EQ(c->pGetFind(), nullptr) << "the search goes with its last entry";
    // About 5 entries come from the first slice and about 300 from the first tick, so the
    // remaining 95 or so of the 400 fit in the second.
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(c->nGetTotalObjects(), count);

    // A listing started again replaces the unfinished one, whose search and timer go.
    c->DeleteChildren();
    EXPECT_EQ(c->FillWithSearchSpec(2, const_cast<char*>(spec.c_str()), 0), 0);
    // The earlier search is not compared with the new one, because a new object may be given the
    // address of a deleted one.
    QuelmFind* earlier = c->pGetFind();
    ASSERT_NE(earlier, nullptr);
    EXPECT_EQ(c->FillWithSearchSpec(2, const_cast<char*>(spec.c_str()), 0), 0);
    EXPECT_NE(c->pGetFind(), nullptr);
}

TEST_F(ContainerLoad, FillingFromItselfClonesASnapshot)
{
    QuelmContainer* c = NewContainer(session);
    NewChild(c, "one");
    NewChild(c, "two");
    // The container is its own source. The clones are appended to the list being read, so without
    // a snapshot the fill would meet its own clones; with one, two children become four.
    c->FillIntelligently(24, const_cast<char*>(""), c);
    EXPECT_EQ(Titles(c), (std::vector<std::string>{"one", "two", "one", "two"}));
    // Of the four children two are titled "two" and match "tw", so two clones are added and the
    // total is 6.
    c->FillIntelligently(22, const_cast<char*>("tw"), c);
    EXPECT_EQ(Titles(c).size(), 6u);
}

TEST_F(ContainerLoad, EmptyFileNamesNeverMatch)
{
    QuelmContainer* c = NewContainer(session);
    // This container has no file, so its empty name would equal the empty search text if the two
    // were simply compared.
    NewContainer(c);
    EXPECT_EQ(session->ContainerFromOpenedFile(const_cast<char*>("")), nullptr);
    EXPECT_EQ(session->ChildObjectFromSearchCriteria(4, const_cast<char*>("")), nullptr);
    EXPECT_EQ(session->ChildObjectFromSearchCriteria(5, const_cast<char*>("")), nullptr);
    char file[] = "C:\\A.FLR";
    c->SetFile(file);
    // File names match regardless of case: the name was set in capitals and is looked up in small
    // letters.
    EXPECT_EQ(session->ContainerFromOpenedFile(const_cast<char*>("c:\\a.flr")), c);
}

}  // namespace
