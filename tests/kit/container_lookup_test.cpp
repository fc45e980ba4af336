/*
 * Checks how a QuelmContainer finds, messages, marks, fills and creates the objects below it. Each
 * test builds a small tree through the session fixture, calls the top container, compares the
 * result and then deletes the top containers, leaving their contents to them. Where several
 * objects match, the expected value shows which one the walk meets first, so the order in which a
 * tree is built is part of the test. Recorder and LoggedContainer write to a log owned by the
 * test, which makes the order of delivery visible. The directory tests add real files on disk and
 * a QuelmFind that must stand on an entry before the container can turn it into an object.
 */
#include <win32/testing.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmFind.h"

namespace {

// A plain object that logs the messages and paint requests it gets.
class Recorder : public QuelmObject {
public:
    Recorder(UINT classID, QuelmContainer* parent, QuelmSessionMgr* manager, std::vector<std::string>* log,
             const char* name)
        : QuelmObject(classID, parent, nullptr, manager), m_log(log), m_name(name)
    {
    }
    // The name is logged before the hook runs, so the log shows the delivery even when the hook
    // changes the tree. A result of 0 means the message was consumed, and 1 lets a walk go on.
    LRESULT MessageProc(HWND, UINT message, WPARAM, LPARAM) override
    {
        m_log->push_back(m_name);
        if (onMessage)
            onMessage();
        // This reads a member after the hook has run, so a hook may delete other objects but not
        // the Recorder it belongs to.
        return message == consumes ? 0 : 1;
    }
    void RequestPaint(UINT request, int, HDC, RECT*) override { requests.push_back(request); }
    // Borrowed from the test, which declares the log before the tree and deletes the tree before
    // the log goes out of scope.
    std::vector<std::string>* m_log;
    std::string m_name;
    UINT consumes = 0;
    std::function<void()> onMessage;
    std::vector<UINT> requests;
};

// A container that logs the messages it gets itself.
class LoggedContainer : public QuelmContainer {
public:
    LoggedContainer(QuelmContainer* parent, QuelmSessionMgr* manager, std::vector<std::string>* log)
        : QuelmContainer(32, parent, nullptr, manager), m_log(log)
    {
    }
    // An entry "container" in a log would mean that a broadcast was delivered to the container
    // itself and not just to what it holds.
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        m_log->push_back("container");
        return 1;
    }
    std::vector<std::string>* m_log;
};

class ContainerLookup : public KitSessionTest {
protected:
    // Without a file argument the child's file is left as NewChild made it. The casts here and
    // below are needed because the setters take a non-const char pointer.
    QuelmObject* Titled(QuelmContainer* parent, const char* title, const char* file = nullptr)
    {
        QuelmObject* child = NewChild(parent, title);
        if (file)
            child->SetFile(const_cast<char*>(file));
        return child;
    }
    // The buffer starts zeroed, so the result is an empty string if the getter writes nothing.
    std::string TitleOf(QuelmObject* object)
    {
        char buffer[QK_STRING_COPY_SIZE] = {};
        object->GetTitle(buffer);
        return buffer;
    }
    std::string FileOf(QuelmObject* object)
    {
        char buffer[QK_STRING_COPY_SIZE] = {};
        object->GetFile(buffer);
        return buffer;
    }
};

// The tree is Root holding Alpha, kay and Last, with inner inside kay. kay and inner share the
// title "Same", so criterion 3 shows that a container is tested before its contents. Criterion 2
// compares responders: the key alpha finds inner, whose responder is alpha.
TEST_F(ContainerLookup, SearchCriteriaWalkObjectFirst)
{
    QuelmContainer* root = NewContainer();
    root->SetTitle(const_cast<char*>("Root"));
    QuelmObject* alpha = Titled(root, "Alpha", "c:\\docs\\a.txt");
    alpha->SetURL(const_cast<char*>("http://host/a"));
    QuelmContainer* kay = NewContainer(root);
    kay->SetTitle(const_cast<char*>("Same"));
    QuelmObject* inner = Titled(kay, "Same");
    inner->pSetResponderObject(alpha);
    QuelmObject* last = Titled(root, "Last");

    // The key's meaning depends on the criterion: an object pointer for 1 and 2, text for 3 to 5,
    // and for 6 a class number carried in the pointer value itself. Criteria 0 and 7 find nothing,
    // even though their key is an object in the tree.
    struct Case {
        int criterion;
        void* key;
        QuelmObject* expected;
    } cases[] = {
        {1, root, root},
        {1, inner, inner},
        {2, alpha, inner},
        {3, const_cast<char*>("ALPHA"), alpha},
        {3, const_cast<char*>("same"), kay},  // the child container before what it holds
        {4, const_cast<char*>("C:\\DOCS\\A.TXT"), alpha},
        {5, const_cast<char*>("HTTP://HOST/A"), alpha},
        {6, reinterpret_cast<void*>(static_cast<intptr_t>(32)), root},
        {6, reinterpret_cast<void*>(static_cast<intptr_t>(267)), alpha},
        {3, const_cast<char*>("last"), last},
        {7, root, nullptr},
        {0, root, nullptr},
        // A null key matches nothing, not the first object without a responder.
        {1, nullptr, nullptr},
        {2, nullptr, nullptr},
        {3, nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(root->ChildObjectFromSearchCriteria(c.criterion, c.key), c.expected) << "criterion " << c.criterion;
    delete root;
}

// Root "Desk" and its child "desk" both match "DESK", and the container the search starts from
// wins. "Report" lies one level down, so finding it needs the walk to enter the folder.
TEST_F(ContainerLookup, TitlesFoldCaseAndTheContainerComesFirst)
{
    QuelmContainer* root = NewContainer();
    root->SetTitle(const_cast<char*>("Desk"));
    QuelmContainer* folder = NewContainer(root);
    folder->SetTitle(const_cast<char*>("Folder"));
    QuelmObject* deep = Titled(folder, "Report");
    Titled(root, "desk");
    EXPECT_EQ(root->ChildObjectFromTitle(const_cast<char*>("DESK")), root);
    EXPECT_EQ(root->ChildObjectFromTitle(const_cast<char*>("rePORT")), deep);
    EXPECT_EQ(root->ChildObjectFromTitle(const_cast<char*>("folder")), folder);
    EXPECT_EQ(root->ChildObjectFromTitle(const_cast<char*>("nothing")), nullptr);
    EXPECT_EQ(root->ChildObjectFromTitle(nullptr), nullptr);
    delete root;
}

// The order here is the reverse of the title search. Container a and its child b have the same
// control ID and the same window, and both lookups must return b, the inner one.
TEST_F(ContainerLookup, WindowsAndControlIDsWalkInsideFirst)
{
    QuelmContainer* root = NewContainer();
    QuelmContainer* a = NewContainer(root);
    a->nSetControlID(5);
    QuelmObject* b = NewChild(a);
    b->nSetControlID(5);
    QuelmObject* windowless = NewChild(root);
    windowless->nSetControlID(7);
    QuelmObject* windowed = NewChild(root);
    windowed->nSetControlID(8);
    HWND window = NewWindow();
    // One window is given to three objects on purpose, so that only the walking order decides
    // which of them is found.
    windowed->hwndSetObject(window);
    a->hwndSetObject(window);
    b->hwndSetObject(window);

    EXPECT_EQ(root->ChildObjectFromControlID(5), b);
    EXPECT_EQ(root->ChildObjectFromHwnd(window), b);
    EXPECT_EQ(root->ChildObjectFromControlID(9), nullptr);
    // Null has two causes here: the object with ID 7 exists but has no window, while no object has
    // ID 9.
    EXPECT_EQ(root->hwndFromControlID(7), nullptr);
    EXPECT_EQ(root->hwndFromControlID(8), window);
    EXPECT_EQ(root->hwndFromControlID(9), nullptr);
    EXPECT_EQ(root->ChildObjectFromMRIIndex(0), nullptr);
    // With a null instance LoadCursorA returns the shared system cursor, so comparing handles is
    // enough.
    EXPECT_EQ(root->hGetObjectCursor(), LoadCursorA(nullptr, IDC_ARROW));
    // The handle is taken from all three objects before the window is destroyed, so none of them
    // still holds it when the tree is deleted. The cast gives the list a single element type,
    // since a is a container pointer.
    for (QuelmObject* o : {static_cast<QuelmObject*>(a), b, windowed})
        o->hwndSetObject(nullptr);
    DestroyWindow(window);
    delete root;
}

// P2 sits inside k, between P1 and P3, so the expected log proves that the walk enters k at its
// place in the order. k logs nothing itself, and the result stays 1 because nobody consumes the
// message.
TEST_F(ContainerLookup, BroadcastsReachPlainObjectsInOrder)
{
    std::vector<std::string> log;
    QuelmContainer* root = NewContainer();
    // The returned pointer can be dropped because constructing an object with a parent links it
    // into that container.
    new Recorder(QK_CLASSID_UNKNOWN_NAME, root, manager, &log, "P1");
    auto* k = new LoggedContainer(root, manager, &log);
    new Recorder(QK_CLASSID_UNKNOWN_NAME, k, manager, &log, "P2");
    new Recorder(QK_CLASSID_UNKNOWN_NAME, root, manager, &log, "P3");
    EXPECT_EQ(root->BroadcastToChildren(nullptr, WM_USER + 5, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"P1", "P2", "P3"}));
    delete root;
}

// Only objects of the message handler class are reached, so "plain" never appears in a log. H1
// sits in a nested container created before H2 and therefore comes first.
TEST_F(ContainerLookup, HandlersConsumeAndTheWalkStops)
{
    std::vector<std::string> log;
    QuelmContainer* root = NewContainer();
    new Recorder(QK_CLASSID_UNKNOWN_NAME, root, manager, &log, "plain");
    QuelmContainer* nested = NewContainer(root);
    auto* first = new Recorder(QK_CLASSID_MESSAGE_HANDLER, nested, manager, &log, "H1");
    auto* second = new Recorder(QK_CLASSID_MESSAGE_HANDLER, root, manager, &log, "H2");
    new Recorder(QK_CLASSID_MESSAGE_HANDLER, root, manager, &log, "H3");
    // H2 answers 0 to this one message. The second broadcast below must return that 0 and leave H3
    // out of the log.
    second->consumes = WM_USER + 9;

    EXPECT_EQ(root->BroadcastToChildMessageHandlers(nullptr, WM_USER + 1, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"H1", "H2", "H3"}));
    log.clear();
    EXPECT_EQ(root->BroadcastToChildMessageHandlers(nullptr, WM_USER + 9, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"H1", "H2"}));
    log.clear();
    // Now the consumer is inside the nested container, so its 0 has to end the outer walk as well.
    // Otherwise H2 would be logged after H1.
    first->consumes = WM_USER + 9;
    EXPECT_EQ(root->BroadcastToChildMessageHandlers(nullptr, WM_USER + 9, 0, 0), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"H1"}));
    delete root;
}

// The first receiver deletes the next sibling while the walk is under way. A walk that had kept a
// pointer to that sibling would use a deleted object, so both kinds of broadcast are tried. Each
// must return 1 and log only "first".
TEST_F(ContainerLookup, AReceiverThatDeletesItsNeighbourEndsTheWalkSafely)
{
    std::vector<std::string> log;
    QuelmContainer* root = NewContainer();
    auto* first = new Recorder(QK_CLASSID_MESSAGE_HANDLER, root, manager, &log, "first");
    QuelmObject* victim = new Recorder(QK_CLASSID_MESSAGE_HANDLER, root, manager, &log, "second");
    // victim is captured by reference, so the same hook also deletes the replacement created for
    // the second broadcast. Setting it to null makes a further call harmless, as deleting null
    // does nothing.
    first->onMessage = [&] {
        delete victim;
        victim = nullptr;
    };
    EXPECT_EQ(root->BroadcastToChildren(nullptr, WM_USER, 0, 0), 1);
    victim = new Recorder(QK_CLASSID_MESSAGE_HANDLER, root, manager, &log, "second");
    EXPECT_EQ(root->BroadcastToChildMessageHandlers(nullptr, WM_USER, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(root->nGetTotalObjects(), 1);
    first->onMessage = nullptr;
    delete root;
}

// The first argument picks the action: 1 sets the flags, 0 clears them and 2 changes nothing. A
// paint request goes only to children whose state really changes, 0x40 when selected and 0x80 when
// deselected.
TEST_F(ContainerLookup, StateForAllChildren)
{
    std::vector<std::string> log;
    QuelmContainer* root = NewContainer();
    auto* a = new Recorder(QK_CLASSID_UNKNOWN_NAME, root, manager, &log, "a");
    auto* b = new Recorder(QK_CLASSID_UNKNOWN_NAME, root, manager, &log, "b");
    auto* c = new Recorder(QK_CLASSID_UNKNOWN_NAME, root, manager, &log, "c");
    // b is selected beforehand, so setting the flag on all children must not send it a request.
    b->SetStateFlagOn(QUELM_STATE_SELECTED);

    root->SetStateForAllChildren(2, QUELM_STATE_SELECTED);
    EXPECT_FALSE(a->nGetState() & QUELM_STATE_SELECTED);
    EXPECT_TRUE(a->requests.empty());

    root->SetStateForAllChildren(1, QUELM_STATE_SELECTED);
    for (QuelmObject* o : {a, b, c})
        EXPECT_TRUE(o->nGetState() & QUELM_STATE_SELECTED);
    EXPECT_EQ(a->requests, std::vector<UINT>{0x40});
    EXPECT_TRUE(b->requests.empty());
    // b was flagged before the others, yet a counts as the first selected object, with group order
    // 1, and c as the last.
    EXPECT_EQ(root->pGetHighestObjectSelected(), a);
    EXPECT_EQ(root->pGetFirstObjectSelected(), a);
    EXPECT_EQ(root->pGetLowestObjectSelected(), c);
    EXPECT_EQ(root->pGetLastObjectSelected(), c);
    EXPECT_EQ(a->nGetGroupOrder(), 1);

    // c is deselected directly, which sends no request. The clearing call then finds nothing to
    // change in c, so its list still holds just the earlier 0x40, while a gains 0x80.
    c->SetStateFlagOff(QUELM_STATE_SELECTED);
    root->SetStateForAllChildren(0, QUELM_STATE_SELECTED | QUELM_STATE_FOCUS);
    EXPECT_EQ(a->requests, (std::vector<UINT>{0x40, 0x80}));
    EXPECT_EQ(c->requests, std::vector<UINT>{0x40});
    for (QuelmObject* o : {a, b, c})
        EXPECT_FALSE(o->nGetState() & (QUELM_STATE_SELECTED | QUELM_STATE_FOCUS));
    delete root;
}

// The chain is frame, middle, plain, view, replacing. The view search goes down and the frame
// search goes up, and neither returns the container it starts from: view finds replacing, and
// frame finds no frame.
TEST_F(ContainerLookup, ViewContainerBelowAndFrameContainerAbove)
{
    QuelmContainer* frame = NewContainer();
    frame->SetContainerClassFlagOn(QK_CONTAINER_FRAME);
    QuelmContainer* middle = NewContainer(frame);
    // This plain object comes before the nested container, so the downward search has to pass a
    // child that is not a container.
    NewChild(middle);
    QuelmContainer* plain = NewContainer(middle);
    QuelmContainer* view = NewContainer(plain);
    view->SetContainerClassFlagOn(QK_CONTAINER_VIEW);
    QuelmContainer* replacing = NewContainer(view);
    // replacing never gets the view flag. The replace-on-opening setting alone makes it count as a
    // view container.
    replacing->bSetReplaceOnOpening(1);

    EXPECT_EQ(frame->pGetViewContainer(), view);
    EXPECT_EQ(view->pGetViewContainer(), replacing);
    EXPECT_EQ(replacing->pGetViewContainer(), nullptr);
    EXPECT_EQ(replacing->pGetFrameContainer(), frame);
    EXPECT_EQ(middle->pGetFrameContainer(), frame);
    EXPECT_EQ(frame->pGetFrameContainer(), nullptr);
    delete frame;
}

TEST_F(ContainerLookup, RecommendedImageFiles)
{
    resources->szSetDataPath(const_cast<char*>("C:\\KIT\\DATA\\"));
    QuelmContainer* parent = NewContainer();
    QuelmContainer* folder = NewContainer(parent);
    // The first three values are set on the parent, and file, image and style on the folder. With
    // show icons 1 the folder's own image is ignored, while 2 uses it if there is one and
    // otherwise falls back on an icon chosen by style. An expected "" means the buffer was
    // cleared, and "untouched" means it was not written at all.
    struct Case {
        int showIcons, windowType, viewType;
        const char* file;
        const char* image;
        UINT style;
        const char* expected;
    } cases[] = {
        {1, QK_WINDOW_TOP_LEVEL, QK_VIEW_TEXT, "c:\\x\\folder", "", 0, "C:\\KIT\\DATA\\mpmenu.ICO"},
        {1, QK_WINDOW_TOP_LEVEL, QK_VIEW_ICONS, "d:", "", 0, "C:\\KIT\\DATA\\mdrive.ico"},
        {1, QK_WINDOW_TOP_LEVEL, QK_VIEW_ICONS, "c:\\x\\folder", "c:\\own.ico", 0, "C:\\KIT\\DATA\\mdir.ICO"},
        {2, QK_WINDOW_TOP_LEVEL, QK_VIEW_ICONS, "c:\\x", "c:\\own.ico", 0, "c:\\own.ico"},
        {2, QK_WINDOW_TOP_LEVEL, QK_VIEW_ICONS, "c:\\x", "", QUELM_STYLE_TEMPLATE, "C:\\KIT\\DATA\\FLRTEMP.ICO"},
        {3, QK_WINDOW_TOP_LEVEL, QK_VIEW_ICONS, "c:\\x", "", 0, "C:\\KIT\\DATA\\FOLDER.ICO"},
        {4, QK_WINDOW_TOP_LEVEL, QK_VIEW_ICONS, "c:\\x", "", 0, ""},
        {0, QK_WINDOW_TOP_LEVEL, QK_VIEW_ICONS, "c:\\x", "c:\\own.ico", 0, "untouched"},
        {2, QK_WINDOW_NONE, QK_VIEW_ICONS, "c:\\x", "c:\\own.ico", 0, "untouched"},
    };
    // Both containers are reused, so each round sets all six inputs, empty ones included.
    // Otherwise "c:\own.ico" from the fourth row would still be set in the fifth, which expects
    // the template icon.
    for (const Case& c : cases) {
        parent->nSetShowIcons(c.showIcons);
        parent->nSetWindowType(c.windowType);
        parent->nSetViewType(c.viewType);
        folder->SetFile(const_cast<char*>(c.file));
        folder->SetImageFile(const_cast<char*>(c.image));
        folder->nSetStyle(c.style);
        char buffer[QK_STRING_COPY_SIZE] = "untouched";
        folder->GetRecommendedImageFile(buffer);
        EXPECT_STREQ(buffer, c.expected) << "show icons " << c.showIcons << " file " << c.file;
    }
    // The settings come from the parent, so a container without one leaves the buffer alone.
    QuelmContainer* orphan = NewContainer();
    char buffer[QK_STRING_COPY_SIZE] = "untouched";
    orphan->GetRecommendedImageFile(buffer);
    EXPECT_STREQ(buffer, "untouched");
    delete orphan;
    delete parent;
}

// Directory searches read through the desktop shell's finder, which the shell registers.
class SearchSpecObjects : public ContainerLookup {
protected:
    // The base SetUp must run first, since the directories and the container are made with what it
    // prepares. Each file holds five bytes, which the size check relies on.
    void SetUp() override
    {
        ContainerLookup::SetUp();
        std::filesystem::create_directories(m_folder / "list" / "sub");
        for (const char* name : {"report.exe.txt", "tool.exe", "GAME.ZEM", "notes.txt"})
            WriteFile(std::string("list/") + name, "12345");
        container = NewContainer();
    }
    // The container goes before the base teardown, in the reverse order of SetUp.
    void TearDown() override
    {
        delete container;
        ContainerLookup::TearDown();
    }
    // Every entry of the listing through AddSearchSpecObject, by the entry's 8.3 name.
    std::map<std::string, QuelmObject*> AddAll(int checkDuplicates)
    {
        std::map<std::string, QuelmObject*> made;
        auto* find = new QuelmFind(nullptr, 0, 500, 300, manager);
        // The previous finder is deleted by hand before its pointer is replaced. On the first call
        // it may be null, which delete accepts. The new finder is left with the container.
        delete container->pGetFind();
        container->pSetFind(find);
        std::string pattern = WindowsPath("list\\*.*");
        std::string directory = WindowsPath("list\\");
        // The finder returns 0 for as long as there is an entry. AddSearchSpecObject gets only the
        // directory and takes the entry from the container's finder, so it has to be called before
        // FindNext moves on.
        for (int more = find->FindFirst(pattern.data(), 0); more == 0; more = find->FindNext()) {
            char name[MAX_PATH] = {};
            find->GetName(name);
            made[name] = container->AddSearchSpecObject(directory.data(), checkDuplicates);
        }
        return made;
    }
    QuelmContainer* container = nullptr;
};

TEST_F(SearchSpecObjects, EntriesBecomeObjectsByTheirNames)
{
    EXPECT_EQ(container->AddSearchSpecObject(const_cast<char*>("c:\\"), 0), nullptr);  // no search yet
    std::map<std::string, QuelmObject*> made = AddAll(0);
    // Indexing the map with a missing key creates a null entry, so this check first proves that
    // the listing really produced names.
    ASSERT_TRUE(made.count("SUB"));
    // A long name is listed by the 8.3 name the platform makes for it.
    struct Case {
        const char* entry;
        int classID;
        const char* title;
    } cases[] = {
        {"REPORT~1.TXT", QK_CLASSID_FILE_DATA, "report~1.txt"},
        {"TOOL.EXE", QK_CLASSID_FILE_PROGRAM, "tool.exe"},
        {"GAME.ZEM", QK_CLASSID_FILE_CONTAINER, "game.zem"},
        {"NOTES.TXT", QK_CLASSID_FILE_DATA, "notes.txt"},
        {"SUB", QK_CLASSID_FILE_DIRECTORY, "sub"},
    };
    // The class follows the last extension of the short name: report.exe.txt is listed as
    // REPORT~1.TXT and becomes data, not a program. Titles are in lower case, and the file is the
    // directory plus that title, which still opens because Windows file names ignore case.
    for (const Case& c : cases) {
        QuelmObject* object = made[c.entry];
        ASSERT_NE(object, nullptr) << c.entry;
        EXPECT_EQ(object->nGetClassID(), c.classID) << c.entry;
        EXPECT_EQ(TitleOf(object), c.title);
        EXPECT_EQ(FileOf(object), WindowsPath("list\\") + c.title);
        EXPECT_NE(GetFileAttributesA(FileOf(object).c_str()), INVALID_FILE_ATTRIBUTES) << "the name reaches the entry";
        EXPECT_TRUE(object->nGetRequest() & QUELM_REQUEST_GRIDPLACE);
        EXPECT_EQ(object->pGetParentContainer(), container);
    }
    EXPECT_EQ(made["NOTES.TXT"]->lGetSize(), 5);
    EXPECT_TRUE(made["SUB"]->cGetAttributeFlags() & 0x10);
    EXPECT_EQ(made["."], nullptr);
    EXPECT_EQ(made[".."], nullptr);
}

TEST_F(SearchSpecObjects, DirectoriesOnlyAndDuplicates)
{
    // With 13 as the second argument only directories become objects, so SUB is made and NOTES.TXT
    // gives null. The value 1 further down lets files through as well.
    container->SetSearchSpecs("x", 13, "", 0, "", 0, "", 0, "", 0);
    std::map<std::string, QuelmObject*> made = AddAll(0);
    EXPECT_EQ(made["NOTES.TXT"], nullptr);
    EXPECT_NE(made["SUB"], nullptr);

    container->SetSearchSpecs("x", 1, "", 0, "", 0, "", 0, "", 0);
    // Deleting a child unlinks it from the container, so the first child changes each time until
    // none is left. From here until the next AddAll, made holds pointers to deleted objects.
    while (QuelmObject* child = container->pGetFirstChild())
        delete child;
    // The path is written as LIST here but as list in the search, so the duplicate is recognised
    // only if case is ignored.
    std::string placedFile = WindowsPath("LIST\\NOTES.TXT");
    QuelmObject* placed = Titled(container, "notes", placedFile.c_str());
    placed->SetStyleFlagOn(QUELM_STYLE_PLACED);
    std::string looseFile = WindowsPath("list\\GAME.ZEM");
    QuelmObject* loose = Titled(container, "game", looseFile.c_str());
    // The additional 0x40 style bit keeps this object from counting as a duplicate, so GAME.ZEM is
    // made again although a placed object already has the same file.
    loose->SetStyleFlagOn(QUELM_STYLE_PLACED | 0x40);
    made = AddAll(1);
    EXPECT_EQ(made["NOTES.TXT"], nullptr);
    EXPECT_NE(made["GAME.ZEM"], nullptr);
    EXPECT_NE(made["REPORT~1.TXT"], nullptr);
}

TEST_F(ContainerLookup, FillIntelligentlyClonesMatchingChildren)
{
    QuelmContainer* source = NewContainer();
    Titled(source, "apple", "c:\\fruit\\apple.txt");
    Titled(source, "pear", "c:\\fruit\\pear.doc");
    Titled(source, "apricot", "c:\\fruit\\apricot.txt");
    QuelmContainer* target = NewContainer();

    // An empty pattern copies all three children. Field 22 looks at titles, where "ap" fits apple
    // and apricot, and field 23 at files, where ".txt" matches and ".TXT" does not, so case counts
    // here. Field 24 with "a" copies nothing, although all three titles contain that letter.
    struct Case {
        int field;
        const char* pattern;
        int clones;
    } cases[] = {{24, "", 3}, {24, "a", 0}, {22, "ap", 2}, {23, ".txt", 2}, {23, ".TXT", 0}, {22, "", 3}};
    for (const Case& c : cases) {
        // The target is emptied before each case so that the count covers the clones of that case
        // alone.
        while (QuelmObject* child = target->pGetFirstChild())
            delete child;
        target->FillIntelligently(c.field, const_cast<char*>(c.pattern), source);
        EXPECT_EQ(target->nGetTotalObjects(), c.clones) << c.field << " " << c.pattern;
    }

    // From itself, and from an ancestor, a fill copies the children there were.
    source->FillIntelligently(24, const_cast<char*>(""), source);
    // Three originals and three clones make six. A walk that also visited the clones it had just
    // added would not stop there.
    EXPECT_EQ(source->nGetTotalObjects(), 6);
    QuelmContainer* inner = NewContainer(source);
    source->nSetControlID(0);
    inner->FillIntelligently(24, const_cast<char*>(""), source);
    // source now has seven children, the six from before and inner itself, so inner receives seven
    // clones, one of them made from itself.
    EXPECT_EQ(inner->nGetTotalObjects(), 7);
    delete target;
    delete source;
}

// The opener's responder ID 40 matches the shelf's control ID, which connects the two. A fill into
// a container opened from that opener also looks inside the shelf, but not inside the other
// container, whose ID is 41.
TEST_F(ContainerLookup, FillIntelligentlySearchesTheConnectedChildContainers)
{
    QuelmContainer* source = NewContainer();
    QuelmContainer* shelf = NewContainer(source);
    shelf->nSetControlID(40);
    Titled(shelf, "inside");
    QuelmContainer* other = NewContainer(source);
    other->nSetControlID(41);
    Titled(other, "elsewhere");
    QuelmObject* opener = NewChild(source);
    opener->nSetResponderControlID(40);

    QuelmContainer* target = NewContainer();
    target->pSetObjectOpenedFrom(opener);
    target->FillIntelligently(24, const_cast<char*>(""), source);
    // The three children of the source and the one inside the connected shelf.
    EXPECT_EQ(target->nGetTotalObjects(), 4);
    EXPECT_NE(target->ChildObjectFromTitle(const_cast<char*>("inside")), nullptr);
    EXPECT_EQ(target->ChildObjectFromTitle(const_cast<char*>("elsewhere")), nullptr);
    // The opener belongs to source, so the link is cleared before either tree is deleted.
    target->pSetObjectOpenedFrom(nullptr);
    delete target;
    delete source;
}

TEST_F(ContainerLookup, InstantiatedObjectsGetUniqueTitlesAndFiles)
{
    const std::string system = WindowsPath() + "\\";
    // The path ends in a backslash, and the checks below expect the new folder's file to be
    // directly under it.
    resources->szSetSystemPath(system.c_str());
    QuelmContainer* folder = NewContainer();
    folder->nSetWindowType(QK_WINDOW_NONE);
    QuelmObject* first = folder->InstantiateObject(256, nullptr, nullptr, nullptr);
    QuelmObject* second = folder->InstantiateObject(256, nullptr, nullptr, const_cast<char*>("c:\\b.txt"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TitleOf(first), "File");
    // Both objects are of class 256, whose default title is "File". The second must get another
    // title because the first already uses it.
    EXPECT_NE(TitleOf(second), "File");
    EXPECT_EQ(FileOf(second), "c:\\b.txt");
    EXPECT_TRUE(first->nGetStyle() & QUELM_STYLE_PLACED);

    // The second argument is the sibling to insert after: named lands directly behind first,
    // although second was already there. Class 999 has no title of its own, so without a given one
    // the result is "New Object".
    QuelmObject* named = folder->InstantiateObject(999, first, const_cast<char*>("Given"), nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(first->pGetNextSibling(), named);
    EXPECT_EQ(TitleOf(named), "Given");
    QuelmObject* plain = folder->InstantiateObject(999, nullptr, nullptr, nullptr);
    EXPECT_EQ(TitleOf(plain), "New Object");

    QuelmObject* made = folder->InstantiateObject(261, nullptr, nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TitleOf(made), "Folder");
    const std::string file = FileOf(made);
    EXPECT_EQ(file.substr(file.size() - 4), ".FLR");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The next check starts after the prefix, and finding no further backslash means the
    // file is not in a subfolder.
    EXPECT_EQ(file.rfind(system, 0), 0u) << file;
    EXPECT_EQ(file.find('\\', system.size()), std::string::npos) << file;
    QuelmObject* again = folder->InstantiateObject(261, nullptr, nullptr, nullptr);
    EXPECT_NE(TitleOf(again), "Folder");
    delete folder;
}

}  // namespace
