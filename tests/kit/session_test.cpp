/*
 * Starts and ends real kit sessions inside a scratch Windows folder and checks what a session
 * owns, reads and leaves behind. Most tests go through the fixture, which writes a quelmkit.ini
 * with foreign paths, starts the session and stops it again in TearDown. Others call InitQuelmKit
 * themselves, because it gives a session without managers into which a host can put its own before
 * SetupSession fills the gaps. The later tests use a running session to check window classes,
 * sounds, the object cache and path resolution. Such a hand-made session must be ended as well, or
 * its use of the shared handle array stays counted.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/DynArray.h"
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmExceptionMgr.h"
#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmRequestMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmWin31DragDropMgr.h"
#include "tests/TestSession.h"
#include "win32/testing.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

// The library's own directory followed by "data\".
std::string KitDataDirectory()
{
    char module[MAX_PATH] = {};
    GetModuleFileNameA(QkGetKitModule(), module, MAX_PATH);
    std::string file(module);
    return file.substr(0, file.rfind('\\') + 1) + "data\\";
}

std::vector<Win32SoundRecord> Sounds()
{
    std::vector<Win32SoundRecord> sounds;
    Win32SoundRecord record{};
    // The log has no count to ask for; reading stops at the first index for which no entry is
    // returned.
    for (UINT i = 0; Win32TestSoundLogEntry(i, &record); ++i)
        sounds.push_back(record);
    return sounds;
}

}  // namespace

class SessionTest : public ::testing::Test, protected TestSession {
protected:
    void SetUp() override
    {
        Win32TestReset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together make the folder's name, so tests of equal name in different
        // suites do not meet in one folder.
        MakeWindowsFolder(std::string("kitsession-") + info->test_suite_name() + "-" + info->name());
        // The default ini names other paths: start-up must replace them.
        WriteFile("quelmkit.ini", "[System]\nSystemPath=C:\\elsewhere\\\nDesktopPath=C:\\desk\\\nDataPath=C:\\data\\\n"
                                  "AppPath=C:\\app\\\nHelpPath=C:\\help\\\nOSPath=C:\\os\\\n");
    }
    void TearDown() override
    {
        // The session is stopped while its ini files still exist, and only then does the folder
        // go.
        Stop();
        RemoveWindowsFolder();
    }

    // Gives null when start-up fails, so each test can assert a single pointer. A null ini is
    // passed on as it is and means that the host named no file.
    QuelmSessionMgr* Start(const char* ini = "test.ini") { return StartReal(ini) ? manager : nullptr; }
};

TEST_F(SessionTest, StartUpMakesEveryManagerAndTheSessionContainer)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    EXPECT_NE(session->pGetQuelmResourceMgr(), nullptr);
    // The cast, not just a null check, shows that start-up chose the 3D manager and not the plain
    // extension manager; the drag-and-drop manager below is checked in the same way.
    EXPECT_NE(dynamic_cast<Quelm3DExtensionMgr*>(session->pGetQuelmExtensionMgr()), nullptr);
    EXPECT_NE(session->pGetQuelmContainerMgr(), nullptr);
    EXPECT_NE(dynamic_cast<QuelmWin31DragDropMgr*>(session->pGetQuelmDragDropMgr()), nullptr);
    EXPECT_NE(session->pGetQuelmPreferenceMgr(), nullptr);
    EXPECT_NE(session->pGetQuelmFontMgr(), nullptr);
    EXPECT_NE(session->pGetQuelmExceptionMgr(), nullptr);
    EXPECT_NE(session->pGetQuelmFileMgr(), nullptr);
    EXPECT_NE(session->pGetQuelmMultiMediaMgr(), nullptr);
    EXPECT_NE(session->pGetQuelmInstantiationMgr(), nullptr);
    EXPECT_NE(session->pGetQuelmRequestMgr(), nullptr);
    QuelmContainer* container = session->pGetSessionContainer();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->nGetClassID(), 32);
    // The session container is the root of the object tree and so has no parent.
    EXPECT_EQ(container->pGetParentContainer(), nullptr);
    EXPECT_EQ(container->nGetState() & QUELM_STATE_SHUTTINGDOWN, 0u);
    EXPECT_EQ(session->pGetAppContainer(), nullptr);
    EXPECT_GE(nGetHandleArrayUseCount(), 1);

    // A second set-up creates nothing.
    QuelmResourceMgr* resources = session->pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = session->pGetQuelmFontMgr();
    // Every argument but the module is null here, and the managers, having been made already, must
    // be neither replaced nor made twice.
    session->SetupSession(QkGetKitModule(), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(session->pGetQuelmResourceMgr(), resources);
    EXPECT_EQ(session->pGetQuelmFontMgr(), fonts);
    EXPECT_EQ(session->pGetSessionContainer(), container);
}

TEST_F(SessionTest, EveryPathIsTheLibraryDataDirectoryWhateverTheIniSaid)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    std::string expected = KitDataDirectory();
    char path[QK_PATH_SIZE];
    for (auto getter : {&QuelmSessionMgr::GetSystemPath, &QuelmSessionMgr::GetDesktopPath, &QuelmSessionMgr::GetAppPath,
                        &QuelmSessionMgr::GetHelpPath, &QuelmSessionMgr::GetDataPath}) {
        // The buffer is overwritten before each call, since the previous getter left the expected
        // text in it and a getter that writes nothing would otherwise pass.
        std::memset(path, 'x', sizeof path);
        (session->*getter)(path);
        EXPECT_EQ(std::string(path), expected);
    }
    session->pGetQuelmResourceMgr()->GetOSPath(path);
    EXPECT_STRCASEEQ(path, "C:\\os\\");
}

TEST(KitDataDirectory, BesideTheModuleUnlessTheNameWasCutOrTooLong)
{
    // GetModuleFileNameA into 144 characters answers 144 when it had to cut the name.
    const std::string deep = "C:\\" + std::string(120, 'a') + "\\" + std::string(30, 'b') + "\\libVOK.so";
    const std::string nearFull = "C:\\" + std::string(130, 'a') + "\\x.dll";  // 139 characters
    // The name itself, 141 characters, was not cut, but its directory part of 140 plus 5 makes 145
    // and no longer fits.
    const std::string tooLong = "C:\\" + std::string(136, 'a') + "\\x";      // dir + data\ > 144
    // length is what GetModuleFileNameA would have answered and is passed apart from the text, so
    // a cut name can be told from a whole one. made is the expected result, 1 or 0.
    struct Case {
        std::string file;
        DWORD length;
        int made;
        std::string directory;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Omlar\\VOK.dll", 30, 1, "C:\\Program Files\\Omlar\\data\\"},
        {"D:VOK.dll", 9, 1, "D:data\\"},
        {nearFull, static_cast<DWORD>(nearFull.size()), 1, nearFull.substr(0, nearFull.size() - 5) + "data\\"},
        {deep.substr(0, 143), 144, 0, ""},
        {tooLong, static_cast<DWORD>(tooLong.size()), 0, ""},
        {"", 0, 0, ""},
    };
    for (const Case& c : cases) {
        char directory[QK_PATH_SIZE];
        // The filling shows that a refused name still leaves a valid empty string behind and not
        // the old content.
        std::memset(directory, 'x', sizeof directory);
        EXPECT_EQ(QkDataDirectoryOfModuleFile(c.file.c_str(), c.length, directory), c.made) << c.file;
        EXPECT_EQ(std::string(directory), c.directory) << c.file;
    }
}

TEST_F(SessionTest, IniNameReachesTheManagersMadeAfterTheResourceManager)
{
    // The values differ from the defaults wherever they are checked: DragWithTitle is 1 and
    // ConfirmRename 0 without an entry, so a manager that did not get the ini name would be
    // noticed.
    WriteFile("test.ini", "[Omlar]\nSourceViewer=notepad.exe\nEmbedded=1\n[MultiUser]\nNickName=kit\n"
                          "[QuelmKit]\nDragWithTitle=0\nUseSounds=0\nConfirmRename=1\nDefaultPrinter=lp0\n");
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    EXPECT_STREQ(session->pGetQuelmResourceMgr()->szGetIniFile(), "test.ini");
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(session->pGetQuelmExtensionMgr());
    ASSERT_NE(extension, nullptr);
    // The stored command ends in a space that the ini does not contain; the default viewer carries
    // one too.
    EXPECT_STREQ(extension->szGetSourceViewer(), "notepad.exe ");
    EXPECT_EQ(extension->nGetEmbedded(), 1);
    EXPECT_STREQ(extension->szGetNickName(), "kit");
    // The ini has no entry for the avatar, so this is the default, read beside values that were
    // set.
    EXPECT_STREQ(extension->szGetAvatar(), "feathers.gz");
    QuelmPreferenceMgr* preferences = session->pGetQuelmPreferenceMgr();
    EXPECT_EQ(preferences->DragWithTitle(), 0);
    EXPECT_EQ(preferences->ConfirmRename(), 1);
    EXPECT_STREQ(preferences->szGetDefaultPrinter(), "lp0");
}

TEST_F(SessionTest, WithoutIniNameEveryReadGoesToQuelmkitIni)
{
    WriteFile("quelmkit.ini", "[QuelmKit]\nConfirmClose=1\nCommandRecallBuffer=7\n");
    // With no name given, the resource manager must settle on quelmkit.ini before the preference
    // manager reads its values.
    QuelmSessionMgr* session = Start(nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_STREQ(session->pGetQuelmResourceMgr()->szGetIniFile(), "quelmkit.ini");
    EXPECT_EQ(session->pGetQuelmPreferenceMgr()->ConfirmClose(), 1);
    // 7 can only come from the file, because the default is 20.
    EXPECT_EQ(session->pGetQuelmPreferenceMgr()->nGetCommandRecallBuffer(), 7);
}

TEST_F(SessionTest, PreferenceDefaults)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    QuelmPreferenceMgr* p = session->pGetQuelmPreferenceMgr();
    EXPECT_STREQ(p->szGetDefaultPrinter(), "none");
    EXPECT_EQ(p->nGetCommandRecallBuffer(), 20);
    EXPECT_EQ(p->DragWithTitle(), 1);
    // These switches are all off by default; DragWithTitle, checked above, is the one that starts
    // on. A failure here shows the value but not which getter gave it.
    for (int value : {p->ConfirmCopyMoveCreate(), p->ConfirmDragDropOnDir(), p->ConfirmDragDropOnTrashcan(),
                      p->ConfirmDOSCommands(), p->ConfirmRename(), p->ConfirmFirstDel(), p->ConfirmEachDel(),
                      p->ConfirmFolderDel(), p->ConfirmRepl(), p->ConfirmClose(), p->ConfirmShutdown(),
                      p->UseSounds(), p->KeepOnTop(), p->NoTitlebar(), p->ReplaceOnOpen()})
        EXPECT_EQ(value, 0);
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(session->pGetQuelmExtensionMgr());
    EXPECT_STREQ(extension->szGetSourceViewer(), "write.exe ");
    EXPECT_EQ(extension->nGetBrowserType(), 1);  // the ini default replaces the constructor's 2
    EXPECT_EQ(extension->nGetCommType(), 1);
    // The cap of 4 is the number on which the eviction test further down relies.
    EXPECT_EQ(session->pGetQuelmContainerMgr()->nGetMaxCachedContainers(), 4);
}

TEST_F(SessionTest, HostResourceManagerIsKeptButTakesTheIniAndWindows)
{
    QuelmSessionMgr* session = InitQuelmKit();
    ASSERT_NE(session, nullptr);
    // Allocated with new because the session takes it over and deletes it when it is freed.
    auto* resources = new QuelmResourceMgr(QkGetKitModule(), session);
    session->pSetQuelmResourceMgr(resources);
    HWND app = Win32TestCreateForeignWindow("HostFrame", "Host", WS_OVERLAPPEDWINDOW, 0, 0, 0, 200, 100, nullptr, nullptr);
    // The resource manager was made without an ini name or an application window, so both can only
    // have reached it through this call.
    session->SetupSession(QkGetKitModule(), app, nullptr, nullptr, const_cast<char*>("host.ini"), nullptr, 0);
    EXPECT_EQ(session->pGetQuelmResourceMgr(), resources);
    EXPECT_STREQ(resources->szGetIniFile(), "host.ini");
    EXPECT_EQ(resources->hwndGetAppWindow(), app);
    // StartReal did not make this session, so it is handed to the fixture here for the clean-up in
    // TearDown.
    manager = session;
}

TEST_F(SessionTest, SettersStoreWithoutDeleting)
{
    QuelmSessionMgr* session = InitQuelmKit();
    ASSERT_NE(session, nullptr);
    // Both managers live on the stack on purpose: a setter that deleted the manager it replaces
    // would free memory that never came from new.
    QuelmFontMgr first(session);
    QuelmFontMgr second(session);
    EXPECT_EQ(session->pSetQuelmFontMgr(&first), &first);
    EXPECT_EQ(session->pSetQuelmFontMgr(&second), &second);
    EXPECT_EQ(session->pGetQuelmFontMgr(), &second);
    {
        // Through any object's session part the setting is session-wide.
        QuelmObject object(1, nullptr, nullptr, session);
        object.pSetQuelmFontMgr(&first);
        EXPECT_EQ(session->pGetQuelmFontMgr(), &first);
    }
    // The session deletes the managers it still holds when it is freed, so the stack object has to
    // be taken out before UninitQuelmKit.
    session->pSetQuelmFontMgr(nullptr);
    UninitQuelmKit(session);
}

namespace {

// Names in the order of destruction. It is shared by all Recorded objects, so a test has to clear
// it before use.
std::vector<std::string> g_freed;

// Wraps any kit class so that its destruction is recorded while its behaviour stays the same. Base
// needs a virtual destructor, since the session deletes the object through a pointer to the base
// class.
template <typename Base>
class Recorded : public Base {
public:
    template <typename... Args>
    Recorded(const char* name, Args... args)
        : Base(args...)
        , m_name(name)
    {
    }
    // This body runs before the destructor of Base, so an owner's name is entered before those of
    // anything that Base deletes in turn.
    ~Recorded() override { g_freed.push_back(m_name); }

private:
    // Only the pointer is kept, so the name has to outlive the object, as a string literal does.
    const char* m_name;
};

}  // namespace

TEST_F(SessionTest, FreeSessionDeletesTheContainerThenTheManagersInOrder)
{
    g_freed.clear();
    QuelmSessionMgr* session = InitQuelmKit();
    ASSERT_NE(session, nullptr);
    // The managers are set in a different order from the one in which they must be freed: the
    // resource manager comes first here and ninth in the expected list. The result therefore
    // cannot just mirror the order of setting.
    session->pSetQuelmResourceMgr(new Recorded<QuelmResourceMgr>("resource", QkGetKitModule(), session));
    session->pSetQuelmExtensionMgr(new Recorded<QuelmExtensionMgr>("extension", session));
    session->pSetQuelmContainerMgr(new Recorded<QuelmContainerMgr>("container", session));
    session->pSetQuelmDragDropMgr(new Recorded<QuelmDragDropMgr>("drag-drop", session));
    session->pSetQuelmPreferenceMgr(new Recorded<QuelmPreferenceMgr>("preference", session));
    session->pSetQuelmFontMgr(new Recorded<QuelmFontMgr>("font", session));
    session->pSetQuelmExceptionMgr(new Recorded<QuelmExceptionMgr>("exception", session));
    session->pSetQuelmFileMgr(new Recorded<QuelmFileMgr>("file", session));
    session->pSetQuelmMultiMediaMgr(new Recorded<QuelmMultiMediaMgr>("multimedia", session));
    session->pSetQuelmInstantiationMgr(new Recorded<QuelmInstantiationMgr>("instantiation", session));
    session->pSetQuelmRequestMgr(new Recorded<QuelmRequestMgr>("request", session));
    auto* container = new Recorded<QuelmContainer>("session container", 32u, nullptr, nullptr, session);
    session->pSetSessionContainer(container);
    // Gives the container a child, so that the shut-down meets a tree that is not empty. The child
    // is not a Recorded object and does not appear in the list.
    new QuelmObject(1, container, nullptr, session);

    // Set-up keeps every manager the host gave it.
    session->SetupSession(QkGetKitModule(), nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(session->pGetSessionContainer(), container);
    EXPECT_TRUE(g_freed.empty());

    // FreeSession is called directly and not through UninitQuelmKit, because the session object
    // has to survive for the getters to be asked afterwards.
    session->FreeSession();
    // The container goes first, while all the managers its objects may need still exist.
    EXPECT_EQ(g_freed, (std::vector<std::string>{"session container", "instantiation", "extension", "file", "container",
                                                  "drag-drop", "font", "preference", "resource", "exception", "request",
                                                  "multimedia"}));
    // Nothing is left to be found after the shut-down.
    EXPECT_EQ(session->pGetQuelmResourceMgr(), nullptr);
    EXPECT_EQ(session->pGetSessionContainer(), nullptr);
    // These two lines do by hand what UninitQuelmKit would have done after FreeSession: delete the
    // session and give back the handle array use that InitQuelmKit took.
    delete session;
    DeleteHandleArray();
}

TEST_F(SessionTest, ShutDownToleratesMissingManagersAndNull)
{
    UninitQuelmKit(nullptr);
    QuelmSessionMgr* session = InitQuelmKit();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->pGetQuelmResourceMgr(), nullptr);
    // A buffer with content shows that the getter clears it when there is no resource manager to
    // ask, and does not leave it as it was.
    char path[QK_PATH_SIZE] = "unchanged";
    session->GetDataPath(path);
    EXPECT_STREQ(path, "");
    // This call and the two after it have nothing to check but that they return although the
    // managers they work with are missing.
    session->szSetQuelmkitPaths(const_cast<char*>("C:\\kit\\data\\"));
    session->ArrangeApplicationWindows();
    session->LoadQuelmkitResources();
    UninitQuelmKit(session);
}

TEST_F(SessionTest, WindowClassesAreRegisteredAndGoneAfterShutDownEvenWithLiveWindows)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    // Kept in a local because the resource manager no longer exists after Stop, when the classes
    // are looked up again.
    HINSTANCE instance = session->pGetQuelmResourceMgr()->hGetInstance();
    for (const char* name : kQuelmWindowClassesUnregisterOrder) {
        WNDCLASSA wc{};
        ASSERT_TRUE(GetClassInfoA(instance, name, &wc)) << name;
        EXPECT_EQ(wc.cbWndExtra, 12) << name;
        // GetClassInfoA leaves the class without a default cursor or background brush, so windows
        // of these classes have to supply both themselves.
        EXPECT_EQ(wc.hCursor, nullptr) << name;
        EXPECT_EQ(wc.hbrBackground, nullptr) << name;
    }
    WNDCLASSA wc{};
    GetClassInfoA(instance, "QuelmObject", &wc);
    EXPECT_EQ(wc.style, 0x0008u);
    GetClassInfoA(instance, "MDIQuelmContainer", &wc);
    EXPECT_EQ(wc.style, 0x202Bu);

    // A container of the session still has its window when the session ends.
    auto* container = new QuelmContainer(32, session->pGetSessionContainer(), nullptr, session);
    HWND window = CreateWindowExA(0, "QuelmContainer", "box", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                  instance, nullptr);
    ASSERT_NE(window, nullptr);
    // Ties the window to the container, through which the session can find it at shut-down.
    container->hwndSetObject(window);
    Stop();
    EXPECT_FALSE(IsWindow(window));
    for (const char* name : kQuelmWindowClassesUnregisterOrder)
        EXPECT_FALSE(GetClassInfoA(instance, name, &wc)) << name;
}

TEST_F(SessionTest, OpenAndCloseSoundsFollowUseSounds)
{
    // One name is relative and one has a full path: the first has to be completed with the kit's
    // data directory, the second played as it stands.
    WriteFile("win.ini", "[sounds]\nQuelmkitOpenApp=open.wav\nQuelmkitCloseApp=C:\\snd\\close.wav\n");
    // The value 2 shows that UseSounds is not a plain zero test: only exactly 1 plays.
    struct Case {
        int useSounds;
        bool played;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const Case& c : cases) {
        // Each round starts with an empty sound log, and the Windows directory is set again after
        // the reset so that win.ini and test.ini are found in the scratch folder.
        Win32TestReset();
        Win32SetWindowsDirectory(m_folder.c_str());
        WriteFile("test.ini", "[QuelmKit]\nUseSounds=" + std::to_string(c.useSounds) + "\n");
        ASSERT_NE(Start(), nullptr);
        // Taken before Stop, so it can hold only the opening sound; the second reading holds both,
        // with the closing one at index 1.
        std::vector<Win32SoundRecord> opened = Sounds();
        Stop();
        std::vector<Win32SoundRecord> all = Sounds();
        if (!c.played) {
            EXPECT_TRUE(all.empty()) << c.useSounds;
            // The rest of the loop indexes the records and must not run when there are none.
            continue;
        }
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(std::string(opened[0].name), KitDataDirectory() + "open.wav");
        // Masking checks this one flag and leaves the others open.
        EXPECT_EQ(opened[0].flags & SND_ASYNC, static_cast<DWORD>(SND_ASYNC));
        ASSERT_EQ(all.size(), 2u);
        EXPECT_STREQ(all[1].name, "C:\\snd\\close.wav");
        EXPECT_EQ(all[1].flags & SND_ASYNC, static_cast<DWORD>(SND_ASYNC));
    }
}

TEST_F(SessionTest, ArrangeApplicationWindowsRepostsTheSize)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    // Pairs the way the window is shown with the kind of WM_SIZE that has to be posted for it.
    struct Case {
        int show;
        WPARAM kind;
    } cases[] = {{SW_SHOWMAXIMIZED, SIZE_MAXIMIZED}, {SW_SHOWMINIMIZED, SIZE_MINIMIZED}, {SW_SHOWNORMAL, SIZE_RESTORED}};
    for (const Case& c : cases) {
        HWND app = CreateWindowExA(0, "QuelmObject", "app", WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, nullptr,
                                   session->pGetQuelmResourceMgr()->hGetInstance(), nullptr);
        ASSERT_NE(app, nullptr);
        ShowWindow(app, c.show);
        session->pGetQuelmResourceMgr()->hwndSetAppWindow(app);
        MSG msg;
        // Empties the queue of size messages left from creating and showing the window, so the
        // next one found can only come from ArrangeApplicationWindows.
        while (PeekMessageA(&msg, app, WM_SIZE, WM_SIZE, PM_REMOVE)) {
        }
        session->ArrangeApplicationWindows();
        RECT rect{};
        GetWindowRect(app, &rect);
        ASSERT_TRUE(PeekMessageA(&msg, app, WM_SIZE, WM_SIZE, PM_REMOVE));
        EXPECT_EQ(msg.wParam, c.kind);
        // The posted size is that of the whole window with its frame, not of the client area that
        // a WM_SIZE from Windows carries.
        EXPECT_EQ(LOWORD(msg.lParam), rect.right - rect.left);
        EXPECT_EQ(HIWORD(msg.lParam), rect.bottom - rect.top);
        EXPECT_EQ(GetActiveWindow(), app);
        // The session forgets the window before it is destroyed, so no dead handle stays behind
        // for the next round or for the shut-down.
        session->pGetQuelmResourceMgr()->hwndSetAppWindow(nullptr);
        DestroyWindow(app);
    }
}

TEST_F(SessionTest, CacheEntriesCountTheirUsesAndGoAfterTheLastRelease)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    QuelmContainerMgr* containers = session->pGetQuelmContainerMgr();
    auto* object = new QuelmObject(1, session->pGetSessionContainer(), nullptr, session);
    object->SetTitle(const_cast<char*>("spinner"));
    // The result is the use count after the addition, so adding the same object again raises the
    // count and makes no second entry.
    EXPECT_EQ(containers->AddObjectToCache(object, QUELM_CACHE_ANIMATED), 1);
    EXPECT_EQ(containers->AddObjectToCache(object, QUELM_CACHE_ANIMATED), 2);
    EXPECT_EQ(containers->AddObjectToCache(object, QUELM_CACHE_ANIMATED), 3);
    EXPECT_NE(object->nGetState() & QUELM_STATE_AUTOOPENED, 0u);
    // Each kind of cache has a container of its own, recognised by its control ID.
    QuelmContainer* kind = containers->pGetCacheContainer(QUELM_CACHE_ANIMATED);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->nGetControlID(), static_cast<UINT>(QUELM_CACHE_ANIMATED));
    ASSERT_EQ(kind->nGetTotalObjects(), 1);
    // The entry is a separate object that points back to the cached one as its responder and takes
    // over its title.
    QuelmObject* entry = kind->pGetFirstChild();
    EXPECT_EQ(entry->nGetClassID(), 256);
    EXPECT_EQ(entry->pGetResponderObject(), object);
    char title[64];
    entry->GetTitle(title);
    EXPECT_STREQ(title, "spinner");
    // A kind's container is made by its first addition, and nothing of this kind has been added.
    EXPECT_EQ(containers->pGetCacheContainer(QUELM_CACHE_PROXIMITY), nullptr);

    EXPECT_EQ(containers->RemoveObjectFromCache(object, QUELM_CACHE_ANIMATED), 2);
    EXPECT_EQ(containers->RemoveObjectFromCache(object, QUELM_CACHE_ANIMATED), 1);
    EXPECT_EQ(containers->RemoveObjectFromCache(object, QUELM_CACHE_ANIMATED), 0);
    // A count of 0 alone does not remove the entry: it stays until one more release.
    EXPECT_EQ(kind->nGetTotalObjects(), 1);
    // The release after the count reached 0 deletes the object and its entry.
    EXPECT_EQ(containers->RemoveObjectFromCache(object, QUELM_CACHE_ANIMATED), 0);
    EXPECT_EQ(kind->nGetTotalObjects(), 0);
    // The session container was the object's parent, so its count of 0 shows that the object
    // itself was deleted, not only its entry. The pointer must not be used from here on.
    EXPECT_EQ(session->pGetSessionContainer()->nGetTotalObjects(), 0);
}

TEST_F(SessionTest, DestroyedObjectsLeaveTheCacheAndTheOldestContainerGivesWay)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    QuelmContainerMgr* containers = session->pGetQuelmContainerMgr();
    auto* object = new QuelmObject(1, session->pGetSessionContainer(), nullptr, session);
    containers->AddObjectToCache(object, QUELM_CACHE_PROXIMITY);
    // Deleted without a release first: the object's end alone has to take its entry out of the
    // cache.
    delete object;
    EXPECT_EQ(containers->pGetCacheContainer(QUELM_CACHE_PROXIMITY)->nGetTotalObjects(), 0);
    // With the entry already gone there is nothing to delete, which is answered with 0.
    EXPECT_EQ(containers->DeleteObjectFromCache(object), 0);

    std::vector<QuelmContainer*> cached;
    // The check comes before the addition and allows up to four: the fifth container still finds
    // four and evicts nothing, the sixth finds five and pushes out cached[0].
    for (int i = 0; i < 6; ++i) {
        cached.push_back(new QuelmContainer(32, session->pGetSessionContainer(), nullptr, session));
        containers->AddObjectToCache(cached.back(), QUELM_CACHE_CONTAINERS);
    }
    QuelmContainer* kind = containers->pGetCacheContainer(QUELM_CACHE_CONTAINERS);
    // Four entries are the cap: the sixth addition found five and evicted the oldest.
    EXPECT_EQ(kind->nGetTotalObjects(), 5);
    EXPECT_EQ(kind->pGetFirstChild()->pGetResponderObject(), cached[1]);
    // Eviction removed only the entry of cached[0], so all six containers are still alive and have
    // to be deleted here.
    for (QuelmContainer* container : cached)
        delete container;
    EXPECT_EQ(kind->nGetTotalObjects(), 0);
}

TEST_F(SessionTest, FileAndImageNamesResolveAgainstTheKitFolders)
{
    QuelmSessionMgr* session = Start();
    ASSERT_NE(session, nullptr);
    // Three different folders replace the common data directory of start-up, so the result shows
    // which one was used.
    session->szSetSystemPath(const_cast<char*>("C:\\sys\\"));
    session->szSetAppPath(const_cast<char*>("C:\\app\\"));
    session->szSetDataPath(const_cast<char*>("C:\\data\\"));
    // The parent stands on the stack with no parent of its own, so the session does not delete it.
    // It outlives the objects made in the loops below.
    QuelmContainer parent(32, nullptr, nullptr, session);
    // Given without a closing backslash; the resolved names show that one is put in.
    parent.SetWorkingDirectory(const_cast<char*>("C:\\work"));

    struct Case {
        unsigned classID;
        int useDefaultPaths;
        const char* file;
        const char* resolved;
    } files[] = {
        {264, 0, "C:\\x\\a.txt", "C:\\x\\a.txt"},
        {264, 0x1, "C:\\x\\a.txt", "C:\\data\\a.txt"},
        {264, 0x1, "sub\\a.txt", "C:\\data\\sub\\a.txt"},
        {258, 0x1, "run.exe", "C:\\app\\run.exe"},
        {261, 0x1, "home.flr", "C:\\sys\\home.flr"},
        {264, 0x2, "a.txt", "C:\\work\\a.txt"},
        {264, 0x3, "a.txt", "C:\\data\\a.txt"},
        {264, 0x1, "a.b", "a.b"},  // shorter than 4 characters: as stored
        {264, 0x1, "", ""},
    };
    for (const Case& c : files) {
        QuelmObject object(c.classID, &parent, nullptr, session);
        object.nSetUseDefaultPaths(c.useDefaultPaths);
        object.SetFile(const_cast<char*>(c.file));
        char buffer[256];
        object.GetFile(buffer);
        EXPECT_STREQ(buffer, c.resolved) << c.file << " " << c.useDefaultPaths;
    }

    Case images[] = {
        {264, 0x4, "C:\\x\\i.ico", "C:\\x\\i.ico"},
        {264, 0x4, "QUELMDATA", "QUELMDATA"},
        {264, 0x4, "icons\\i.ico", "C:\\data\\i.ico"},
        {264, 0x8, "i.ico", "C:\\work\\i.ico"},
        {264, 0xC, "i.ico", "C:\\data\\i.ico"},
        {264, 0, "icons\\i.ico", "icons\\i.ico"},
    };
    for (const Case& c : images) {
        QuelmObject object(c.classID, &parent, nullptr, session);
        object.nSetUseDefaultPaths(c.useDefaultPaths);
        object.SetImageFile(const_cast<char*>(c.file));
        char buffer[256];
        object.GetImageFile(buffer);
        EXPECT_STREQ(buffer, c.resolved) << c.file << " " << c.useDefaultPaths;
    }
}

TEST_F(SessionTest, InitTakesAHandleArrayUseAndSilencesCriticalErrors)
{
    // Clears the process-wide mode first, so that the flag found later was set by InitQuelmKit.
    SetErrorMode(0);
    // The count is compared with its earlier value and not with a fixed number, since it belongs
    // to the process and not to one session.
    int uses = nGetHandleArrayUseCount();
    QuelmSessionMgr* session = InitQuelmKit();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(nGetHandleArrayUseCount(), uses + 1);
    EXPECT_NE(HandleArray, nullptr);
    // SetErrorMode returns the mode it replaces, so this one call both reads the flag and clears
    // it again.
    EXPECT_EQ(SetErrorMode(0) & SEM_FAILCRITICALERRORS, static_cast<UINT>(SEM_FAILCRITICALERRORS));
    // InitQuelmKit makes neither container nor managers; that is left to SetupSession.
    EXPECT_EQ(session->pGetSessionContainer(), nullptr);
    EXPECT_EQ(session->pGetQuelmInstantiationMgr(), nullptr);
    UninitQuelmKit(session);
    EXPECT_EQ(nGetHandleArrayUseCount(), uses);
}
