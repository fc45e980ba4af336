/*
 * Exercises the kit's manager classes against a simulated Win32 layer that records process starts
 * and sounds instead of performing them. The fixture gives each test a clean simulation, a
 * temporary Windows directory and a live session whose resource manager reads test.ini. A test
 * writes any ini text first, builds a manager on the stack over the shared session, calls it, then
 * compares return values with the simulation's logs and windows. Settings reach the extension
 * manager only through LoadResources, so ini files and process hooks must be in place before that
 * call.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "kit/DynArray.h"
#include "kit/QuelmExceptionMgr.h"
#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmRequestMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "win32/testing.h"

namespace {

// Counts the close requests that reach CompanionProc. It sits at namespace scope because a window
// procedure is a plain function with no access to the fixture; SetUp zeroes it so tests don't see
// each other's counts.
int g_closeMessages = 0;

LRESULT CALLBACK CompanionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_CLOSE is swallowed here, since DefWindowProcA would answer it by destroying the window.
    // The window survives, so a second close request would also be counted.
    if (message == WM_CLOSE) {
        ++g_closeMessages;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Plays the part of the launched program: it creates the TREVOK window during the start call
// itself, so the extension manager can find the window without a real process.
DWORD StartCompanion(const Win32ProcessRequest*, void*)
{
    Win32TestCreateForeignWindow("TREVOK", "Trevok", WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100, nullptr, CompanionProc);
    return 0;
}

}  // namespace

// Managers built inside a test body hold the session pointer, and they are destroyed when the body
// ends, before TearDown shuts the session down. Keep them local to the test for that reason.
class ManagersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulation is cleared before the directory is set and the kit started, so log counts
        // begin at zero and nothing from an earlier test is picked up.
        Win32TestReset();
        g_closeMessages = 0;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name makes the folder unique, for example kitmanagers-FindListsADirectory.
        // Removing it first discards files left by a run that ended before TearDown.
        m_windows = std::filesystem::temp_directory_path() / (std::string("kitmanagers-") + info->name());
        std::filesystem::remove_all(m_windows);
        std::filesystem::create_directories(m_windows);
        Win32SetWindowsDirectory(m_windows.string().c_str());
        m_session = InitQuelmKit();
        m_resources = new QuelmResourceMgr(QkGetKitModule(), m_session);
        m_session->pSetQuelmResourceMgr(m_resources);
        m_resources->szSetIniFile("test.ini");
    }
    void TearDown() override
    {
        // The session ends while its Windows directory still exists; the folder goes last.
        UninitQuelmKit(m_session);
        std::filesystem::remove_all(m_windows);
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before
    // LoadResources runs. Opening truncates, so a second call replaces the earlier ini rather than
    // adding to it.
    void WriteIni(const std::string& text) { std::ofstream(m_windows / "test.ini") << text; }

    std::filesystem::path m_windows;
    QuelmSessionMgr* m_session = nullptr;
    QuelmResourceMgr* m_resources = nullptr;
};

TEST_F(ManagersTest, ExtensionDefaultsBeforeTheIniIsRead)
{
    QuelmExtensionMgr extension(m_session);
    EXPECT_EQ(extension.nGetBrowserType(), 2);
    EXPECT_EQ(extension.nGetCommType(), 1);
    EXPECT_EQ(extension.hwndGetCompanionWindow(), nullptr);
}

TEST_F(ManagersTest, CompanionWindowAlreadyThereIsTakenWithoutStartingAnything)
{
    WriteIni("[QuelmKit]\nCommType=3\nBrowserType=5\n");
    HWND trevok = Win32TestCreateForeignWindow("TREVOK", "Trevok", WS_OVERLAPPEDWINDOW, 0, 0, 0, 100, 100, nullptr,
                                               CompanionProc);
    {
        // The inner scope ends the manager before the message pump runs, because its destructor is
        // what asks the window to close and the count is read only after pumping.
        QuelmExtensionMgr extension(m_session);
        extension.LoadResources();
        EXPECT_EQ(extension.nGetBrowserType(), 5);
        EXPECT_EQ(extension.nGetCommType(), 3);
        EXPECT_EQ(extension.hwndGetCompanionWindow(), trevok);
        EXPECT_EQ(Win32TestProcessLogCount(), 0u);
    }
    // Deleting the manager asks the companion to close, once.
    Win32TestPump(100);
    EXPECT_EQ(g_closeMessages, 1);
}

TEST_F(ManagersTest, CompanionIsStartedThroughTheProcessHookBesideTheModule)
{
    WriteIni("[QuelmKit]\nCommType=3\n");
    // The hook must be installed before LoadResources, which is the call that starts the program
    // when CommType is 3 and no companion window exists yet.
    Win32SetProcessHook(StartCompanion, nullptr);
    QuelmExtensionMgr extension(m_session);
    extension.LoadResources();
    ASSERT_EQ(Win32TestProcessLogCount(), 1u);
    Win32ProcessRequest request{};
    ASSERT_TRUE(Win32TestProcessLogEntry(0, &request));
    EXPECT_STREQ(request.call, "ShellExecuteA");
    char module[MAX_PATH] = {};
    GetModuleFileNameA(m_resources->hGetInstance(), module, MAX_PATH);
    std::string expected(module);
    // Keeps the module's directory with its trailing backslash and swaps the file name:
    // C:\dir\kit.dll gives C:\dir\trevok.exe. With no backslash, rfind returns npos, adding 1
    // wraps to 0, and the bare file name remains.
    expected = expected.substr(0, expected.rfind('\\') + 1) + "trevok.exe";
    EXPECT_EQ(std::string(request.file), expected);
    EXPECT_STREQ(request.parameters, "");
    EXPECT_EQ(request.showCommand, SW_SHOW);
    EXPECT_NE(extension.hwndGetCompanionWindow(), nullptr);
}

TEST_F(ManagersTest, OtherCommunicationTypesStartNothing)
{
    // The second text leaves CommType out, which must behave like the explicit 1: no start and no
    // companion window.
    for (const char* ini : {"[QuelmKit]\nCommType=1\n", "[QuelmKit]\n"}) {
        WriteIni(ini);
        QuelmExtensionMgr extension(m_session);
        extension.LoadResources();
        EXPECT_EQ(Win32TestProcessLogCount(), 0u) << ini;
        EXPECT_EQ(extension.hwndGetCompanionWindow(), nullptr);
    }
    // Without an ini name nothing is read at all.
    m_resources->szSetIniFile("");
    QuelmExtensionMgr extension(m_session);
    extension.LoadResources();
    EXPECT_EQ(extension.nGetBrowserType(), 2);
}

// Sound numbers are looked up in the [sounds] section of win.ini in the Windows directory. A bare
// file name is joined to the data path, while one with its own drive is used unchanged.
TEST_F(ManagersTest, MultiMediaPlaysNumberedSoundsAndOnlyWaveFiles)
{
    std::ofstream(m_windows / "win.ini") << "[sounds]\nQuelmkitObjectDrop=drop.wav\nQuelmkitDeleteObject=D:\\x.wav\n";
    // The path ends in a backslash, and drop.wav is expected directly after it in the logged name.
    m_resources->szSetDataPath("C:\\kit\\data\\");
    QuelmMultiMediaMgr multimedia(m_session);
    multimedia.SetDefaultSounds();
    EXPECT_EQ(Win32TestSoundLogCount(), 0u);  // no open-application sound named

    // All six calls return 1, even the three that play nothing, so only the sound log shows what
    // happened: number 7, the .mid file and the null name leave no record.
    EXPECT_EQ(multimedia.PlaySoundFile(QUELM_SOUND_OBJECTDROP, SND_ASYNC), 1);
    EXPECT_EQ(multimedia.PlaySoundFile(QUELM_SOUND_DELETEOBJECT, 0), 1);
    EXPECT_EQ(multimedia.PlaySoundFile(7, SND_ASYNC), 1);
    EXPECT_EQ(multimedia.PlaySoundFile(const_cast<char*>("C:\\a\\tune.mid"), 0), 1);
    // The extension test ignores case, so BELL.WAV is accepted.
    EXPECT_EQ(multimedia.PlaySoundFile(const_cast<char*>("C:\\a\\BELL.WAV"), SND_ASYNC), 1);
    EXPECT_EQ(multimedia.PlaySoundFile(static_cast<char*>(nullptr), 0), 1);

    // Number 7 has no file: it plays nothing rather than the default sound.
    ASSERT_EQ(Win32TestSoundLogCount(), 3u);
    Win32SoundRecord record{};
    Win32TestSoundLogEntry(0, &record);
    EXPECT_STREQ(record.name, "C:\\kit\\data\\drop.wav");
    EXPECT_EQ(record.flags, static_cast<DWORD>(SND_ASYNC));
    Win32TestSoundLogEntry(1, &record);
    EXPECT_STREQ(record.name, "D:\\x.wav");
    Win32TestSoundLogEntry(2, &record);
    EXPECT_STREQ(record.name, "C:\\a\\BELL.WAV");
}

// A block holds at most 256 bytes: 300 characters are cut to 255 plus the terminator. Empty and
// null strings yield no block. The caller owns the returned handle and frees it, as both halves of
// the test do.
TEST_F(ManagersTest, RequestManagerCopiesStringsIntoBoundedBlocks)
{
    QuelmRequestMgr requests(m_session);
    EXPECT_EQ(requests.RequestString(""), nullptr);
    EXPECT_EQ(requests.RequestString(nullptr), nullptr);
    EXPECT_EQ(requests.RequestFour(1, 2, 3, 4), 1);

    std::string longText(300, 'a');
    HGLOBAL block = requests.RequestString(longText.c_str());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 256u);
    const char* text = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::string(text), std::string(255, 'a'));
    GlobalUnlock(block);
    GlobalFree(block);

    block = requests.RequestString("world.wrl");
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(block)), "world.wrl");
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(ManagersTest, ExceptionManagerAnswersZeroToEverything)
{
    // The casts are needed because these methods take non-const char pointers, though string
    // literals must not be written to.
    QuelmExceptionMgr exceptions(m_session);
    EXPECT_EQ(exceptions.ShowErrorMsg(const_cast<char*>("boom")), 0);
    EXPECT_EQ(exceptions.ShowErrorMsg(1, 2, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(exceptions.ShowConfirmMsg(const_cast<char*>("Delete?")), 0);
    EXPECT_EQ(exceptions.IsDriveHappy(0, 0), 0);
    EXPECT_EQ(exceptions.HandleError(5, nullptr, nullptr), 0);
}

// Drive numbers count from zero at A, so 2 is C: and 25 is Z:. From 26 up, including 0xFFFFFFFF,
// there is no letter and the result is 0.
TEST_F(ManagersTest, FileManagerAsksThePlatformForTheDriveRoot)
{
    QuelmFileMgr files(m_session);
    EXPECT_EQ(files.QuelmGetDriveType(2), GetDriveTypeA("C:\\"));
    EXPECT_EQ(files.QuelmGetDriveType(25), GetDriveTypeA("Z:\\"));
    EXPECT_EQ(files.QuelmGetDriveType(26), 0u);
    EXPECT_EQ(files.QuelmGetDriveType(0xFFFFFFFF), 0u);
}

TEST_F(ManagersTest, FindListsADirectory)
{
    std::filesystem::path dir = m_windows / "listing";
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "a.flr") << "12345";
    std::ofstream(dir / "b.wrl") << "#VRML V1.0 ascii\n";

    // Turns the host path into the Windows form the finder expects: /tmp/x becomes C:\tmp\x once
    // the separators are swapped.
    std::string pattern = "C:" + (dir / "*.*").string();
    for (char& c : pattern) {
        if (c == '/')
            c = '\\';
    }
    QuelmFind find(nullptr, 0, 500, 300, m_session);
    EXPECT_EQ(find.nGetTimerID(), -1);
    EXPECT_EQ(find.nGetItemLimit(), 500);
    EXPECT_EQ(find.nGetTimeSlice(), 300);
    ASSERT_EQ(find.FindFirst(pattern.data(), 0), 0);
    std::set<std::string> names;
    int result = 0;
    // FindFirst has already loaded an entry, so the body runs before FindNext is asked for
    // another. FindNext returns 0 while entries remain and nonzero when they run out.
    do {
        // GetName is given no length, so the buffer has to be large enough for the longest name.
        char name[MAX_PATH];
        find.GetName(name);
        names.insert(name);
        if (std::string(name) == "A.FLR") {
            EXPECT_EQ(find.dwGetSize(), 5u);
        }
        // Attributes are a bit mask, so the directory bit is tested alone and other bits may be
        // set.
        if (std::string(name) == "SUB") {
            EXPECT_NE(find.dwGetAttributes() & FILE_ATTRIBUTE_DIRECTORY, 0u);
        }
        EXPECT_NE(find.uGetDate(), 0u) << "written today";
    } while ((result = find.FindNext()) == 0);
    EXPECT_NE(result, 0);
    // The 8.3 names of the entries.
    EXPECT_TRUE(names.count("A.FLR"));
    EXPECT_TRUE(names.count("B.WRL"));
    EXPECT_TRUE(names.count("SUB"));

    std::string none = "C:" + (dir / "*.zzz").string();
    for (char& c : none) {
        if (c == '/')
            c = '\\';
    }
    // The same object can start a new search; a pattern that matches nothing gives 1 instead of 0.
    EXPECT_EQ(find.FindFirst(none.data(), 0), 1);
}

// An unknown id or a null session gives an empty string, not a null pointer. The cache hands out
// positive handles, and 0 means nothing was added, as for id -3. Reading and removing use the
// handle, not the string id.
TEST_F(ManagersTest, ResourceStringsComeFromTheKitModule)
{
    EXPECT_STREQ(Load_String(2, m_session), "quelmkit.dll");
    EXPECT_STREQ(Load_String(9999, m_session), "");
    EXPECT_STREQ(Load_String(2, nullptr), "");
    QuelmStringCache* cache = m_resources->pGetStringCache();
    int handle = cache->AddStringToCache(2);
    ASSERT_GT(handle, 0);
    char buffer[64];
    cache->GetString(handle, buffer);
    EXPECT_STREQ(buffer, "quelmkit.dll");
    cache->RemoveStringFromCache(handle);
    EXPECT_EQ(cache->AddStringToCache(-3), 0);
}

// A failed start is still logged, so the log proves an attempt was made while the null window
// shows that it brought no companion.
TEST_F(ManagersTest, CompanionThatCannotStartLeavesNoWindow)
{
    WriteIni("[QuelmKit]\nCommType=3\n");
    // No hook: the start fails and nothing is stored.
    QuelmExtensionMgr extension(m_session);
    extension.LoadResources();
    ASSERT_EQ(Win32TestProcessLogCount(), 1u);
    Win32ProcessRequest request{};
    Win32TestProcessLogEntry(0, &request);
    EXPECT_NE(std::string(request.file).find("trevok.exe"), std::string::npos);
    EXPECT_EQ(extension.hwndGetCompanionWindow(), nullptr);
}
