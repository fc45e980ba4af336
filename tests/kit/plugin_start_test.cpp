/*
 * Runs the plug-in entry points and the kit object behind them through start, use and shutdown.
 * Initialising makes a current QuelmOmlar with a session, which the session calls then return as a
 * number; after shutdown the same calls give null or zero. The fixture resets the simulated Win32
 * state before a test and shuts the plug-in down after it, because the current object is shared by
 * the whole process. The version test needs no plug-in and so does without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "plugin/QkPluginEntries.h"
#include "plugin/QuelmOmlar.h"
#include "tests/TestFolder.h"
#include "win32/testing.h"

class PluginStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_windows.MakeWindowsFolder(std::string("kitplugin-") +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override
    {
        // Also runs after tests that never initialised or have shut down already, so the call has
        // to cope with nothing being left to end.
        QkPluginShutdown();
        m_windows.RemoveWindowsFolder();
    }

    TestFolder m_windows;
};

TEST_F(PluginStart, InitializeStartsTheKitForThePlugIn)
{
    EXPECT_EQ(QuelmOmlarGetCurrentSession(), 0u);
    EXPECT_EQ(QkPluginInitialize(QkGetKitModule()), QK_PLUGIN_NO_ERROR);
    QuelmOmlar* omlar = QuelmOmlar::pGetCurrent();
    ASSERT_NE(omlar, nullptr);
    QuelmSessionMgr* session = omlar->pGetQuelmSessionMgr();
    ASSERT_NE(session, nullptr);
    EXPECT_STREQ(omlar->lpszGetIniFile(), "omlar.ini");
    EXPECT_EQ(omlar->nGetBrowserType(), 1);
    EXPECT_EQ(omlar->nGetCommType(), 4);
    EXPECT_EQ(omlar->hwndGetApplication(), nullptr);
    EXPECT_EQ(QuelmOmlarGetCurrentSession(), reinterpret_cast<ULONG_PTR>(omlar));
    // No such window exists; the value only has to come back unchanged from hwndGetCallback, which
    // shows that QuelmOmlarGetSession stores the callback as well as returning the object.
    HWND callback = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x44));
    EXPECT_EQ(QuelmOmlarGetSession(nullptr, callback), reinterpret_cast<ULONG_PTR>(omlar));
    EXPECT_EQ(omlar->hwndGetCallback(), callback);

    EXPECT_EQ(QkPluginShutdown(), QK_PLUGIN_NO_ERROR);
    EXPECT_EQ(QuelmOmlar::pGetCurrent(), nullptr);
    EXPECT_EQ(QuelmOmlarGetSession(nullptr, callback), 0u);
}

TEST_F(PluginStart, KitObjectWithoutSessionAnswersNothing)
{
    // Made directly rather than through QkPluginInitialize, so it has no session: getters answer
    // zero or null, and setters return 0.
    QuelmOmlar omlar;
    EXPECT_EQ(omlar.nGetBrowserType(), 0);
    EXPECT_EQ(omlar.nSetCommType(3), 0);
    EXPECT_EQ(omlar.lpszGetIniFile(), nullptr);
    EXPECT_EQ(omlar.SetIniFile(const_cast<char*>("x.ini")), 0);
    EXPECT_EQ(omlar.hwndGetApplicationClient(), nullptr);
}

TEST_F(PluginStart, EntriesRefuseMissingRecords)
{
    // Four null pointers serve as instance and as stream, so the entries get a usable address but
    // find nothing stored behind it.
    void* record[4] = {};
    EXPECT_EQ(QkPluginNew(nullptr, nullptr, 1, 0, nullptr, nullptr, nullptr), QK_PLUGIN_INVALID_INSTANCE);
    EXPECT_EQ(QkPluginSetWindow(record, nullptr), QK_PLUGIN_GENERIC_ERROR);
    EXPECT_EQ(QkPluginNewStream(nullptr, nullptr, record, 0, nullptr), QK_PLUGIN_INVALID_INSTANCE);
    EXPECT_EQ(QkPluginWriteReady(record, record), 0x0FFFFFFF);
    EXPECT_LT(QkPluginWrite(record, record, 0, 4, record), 0) << "a stream with no memory keeps no block";
}

TEST(KitVersion, ReadsTheKitModuleFileVersion)
{
    Win32TestReset();
    // Selector 1 picks the upper half of the file version and 2 the lower, so 0x00010000 and
    // 0x00000001 together read 1.0.0.1. Selector 3 names no half and gives 0.
    EXPECT_EQ(QkGetVersion(1), 0x00010000u);
    EXPECT_EQ(QkGetVersion(2), 0x00000001u);
    EXPECT_EQ(QkGetMajorVersion(), 0x00010000u);
    EXPECT_EQ(QkGetMinorVersion(), 0x00000001u);
    EXPECT_EQ(QkIsSameVersion(0x00010000, 1), 1);
    EXPECT_EQ(QkIsSameVersion(0x00010000, 2), 0);
    EXPECT_EQ(QkIsSameVersion(0x00020000, 1), 0);
    EXPECT_EQ(QkGetVersion(3), 0u);
}
