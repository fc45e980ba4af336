/*
 * Checks what the resource manager reads from the ini files and what it keeps in its tables of
 * brushes, pens and timers. ResourceSettings supplies its own ini texts through WriteSettings,
 * while the table and timer tests use the session fixture without them. Tables hand out slot
 * numbers as IDs, reuse freed slots and report a full table with -1. The converter settings are
 * static, so a second manager changes them for the first as well, and a test that makes one has to
 * put them back.
 */
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmConverterSettings.h"

namespace {

class ResourceSettings : public KitSessionTest {
protected:
    void WriteSettings() override
    {
        // The data and system paths are in mixed case to make the lower-casing visible, and there
        // is no help path, which is then read as empty. The gzip limit comes back through
        // QuelmConverterSettings.
        WriteFile("quelmkit.ini",
            "[System]\nDataPath=D:\\Omlar\\DATA\\\nSystemPath=C:\\Sys\\\n[QuelmKit]\nMaxGzipOutput=4096\n");
        // The short date format has ten characters, one more than the manager keeps, so the test
        // of the conventions sees it cut.
        WriteFile("win.ini", "[intl]\niTime=1\nsDate=.\nsTime=h\nsShortDate=dd.MM.yyyy\n");
    }
};

TEST_F(ResourceSettings, PathsComeLowerCasedFromTheKitIni)
{
    char path[QK_PATH_SIZE] = {};
    resources->GetDataPath(path);
    EXPECT_STREQ(path, "d:\\omlar\\data\\");
    resources->GetSystemPath(path);
    EXPECT_STREQ(path, "c:\\sys\\");
    resources->GetHelpPath(path);
    EXPECT_STREQ(path, "");
    resources->GetOSPath(path);
    EXPECT_STREQ(path, "c:\\dos\\");
    EXPECT_STREQ(resources->szGetIniFile(), "quelmkit.ini");
}

// The work files go to a folder of the session's own in the temporary folder, whatever
// the data path, and go with it.
TEST_F(ResourceSettings, ConvertersWorkInTheSessionsWorkFolderWithTheIniLimit)
{
    const std::string work = resources->szGetWorkPath();
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // work path begins with the temporary folder.
    EXPECT_EQ(work.rfind(temp, 0), 0u) << work;
    ASSERT_FALSE(work.empty());
    EXPECT_EQ(work.back(), '\\');
    EXPECT_EQ(QuelmConverterSettings::WorkPath(), work);
    EXPECT_EQ(QuelmConverterSettings::GzipOutputLimit(), 4096u);
    resources->szSetDataPath("c:\\vok\\data\\");
    EXPECT_EQ(QuelmConverterSettings::WorkFile("output.wrl"), work + "output.wrl");
    // Another manager has a folder of its own, which goes with it and its files.
    std::string other;
    {
        // The constructor points the static work path at the new manager's folder. The destructor
        // empties it and does not bring back the first manager's path.
        QuelmResourceMgr second(nullptr, nullptr);
        other = second.szGetWorkPath();
        EXPECT_NE(other, work);
        EXPECT_EQ(QuelmConverterSettings::WorkPath(), other);
        // The file is left in the folder on purpose: Windows does not remove a folder that still
        // has content, so the folder can vanish only if the destructor deletes the files first.
        std::FILE* file = Win32OpenFile((other + "kordisa.bmp").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    EXPECT_EQ(GetFileAttributesA(other.substr(0, other.size() - 1).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(QuelmConverterSettings::WorkPath(), "");
    EXPECT_NE(GetFileAttributesA(work.substr(0, work.size() - 1).c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // The first manager is still alive but the static path is now empty, so it is set again. The
    // limit is static too, and the 4096 from this test's ini could otherwise carry over into later
    // tests.
    QuelmConverterSettings::SetWorkPath(work.c_str());
    QuelmConverterSettings::SetGzipOutputLimit(256u << 20);
}

// Folders that earlier processes of the same number left behind are not taken: the work
// files never go to the data folder, nor to a folder another session may still use.
TEST_F(ResourceSettings, AWorkFolderLeftBehindByAnEarlierProcessIsNotTaken)
{
    char temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
    const std::string prefix = std::string(temp) + "vok" + std::to_string(GetCurrentProcessId()) + "-";
    std::vector<std::string> leftBehind;
    for (int n = 1; n <= 40; ++n) {
        const std::string folder = prefix + std::to_string(n);
        // The running session may already own one of these numbers. Creation then fails and the
        // folder stays off the list, so the clean-up at the end does not touch it.
        if (CreateDirectoryA(folder.c_str(), nullptr))
            leftBehind.push_back(folder);
    }
    {
        QuelmResourceMgr second(nullptr, nullptr);
        const std::string work = second.szGetWorkPath();
        // The manager has to move on to another number under the same prefix, not to some other
        // place.
        EXPECT_EQ(work.rfind(prefix, 0), 0u) << work;
        for (const std::string& folder : leftBehind)
            EXPECT_NE(work, folder + "\\");
    }
    for (const std::string& folder : leftBehind)
        RemoveDirectoryA(folder.c_str());
}

TEST_F(ResourceSettings, LongPathsAreCutToTheField)
{
    const std::string longPath(300, 'p');
    // Compares pointers: the setter returns the caller's own string, uncut, although the stored
    // field is shorter.
    EXPECT_EQ(resources->szSetDataPath(longPath.c_str()), longPath.c_str());
    // The eight spare bytes give a copy that is slightly too long room to show up in the
    // comparison.
    char path[QK_PATH_SIZE + 8] = {};
    resources->GetDataPath(path);
    EXPECT_EQ(std::string(path), longPath.substr(0, QK_PATH_SIZE - 1));
}

TEST_F(ResourceSettings, WinIniConventionsAndTheirReRead)
{
    EXPECT_EQ(resources->nGetTimeFormat(), 1);
    EXPECT_EQ(resources->cGetDateSeparator(), '.');
    EXPECT_EQ(resources->cGetTimeSeparator(), 'h');
    char format[QK_SHORT_DATE_SIZE] = {};
    resources->GetShortDateFormat(format);
    EXPECT_STREQ(format, "dd.MM.yyy");  // at most nine characters

    // The new text leaves out iTime and sTime. The re-read must then fall back to 48 and a colon
    // instead of keeping the earlier 1 and h.
    WriteFile("win.ini", "[intl]\nsDate=/\n");
    // A change of the intl section must leave the colour objects alone, so this handle has to
    // survive the call.
    HBRUSH window = resources->hGetBrush(15);
    resources->HandleWinINIChange("intl");
    EXPECT_EQ(resources->cGetDateSeparator(), '/');
    EXPECT_EQ(resources->cGetTimeSeparator(), ':');
    EXPECT_EQ(resources->nGetTimeFormat(), 48);
    EXPECT_EQ(resources->hGetBrush(15), window);
}

TEST_F(ResourceSettings, ColourChangesRemakeTheSystemColourObjects)
{
    HBRUSH window = resources->hGetBrush(15);
    HBRUSH face = resources->hGetSystemBrush(QK_SYSBRUSH_BUTTON_FACE);
    HPEN frame = resources->hGetPen(6);
    HPEN grey = resources->hGetPen(1);
    // Taken before the change: the same count afterwards shows that each remade object replaced
    // one that was deleted.
    const int objects = Win32TestGdiObjectCount();
    // The odd capitals show that the section name is matched without regard to case. Pen 1 keeps
    // its handle because only the objects tied to system colours are remade.
    resources->HandleWinINIChange("CoLoRs");
    EXPECT_NE(resources->hGetBrush(15), window);
    EXPECT_NE(resources->hGetSystemBrush(QK_SYSBRUSH_BUTTON_FACE), face);
    EXPECT_NE(resources->hGetPen(6), frame);
    EXPECT_EQ(resources->hGetPen(1), grey);
    EXPECT_EQ(Win32TestGdiObjectCount(), objects);
    EXPECT_EQ(resources->GetButtonFaceColor(), RGB(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(resources->cGetDateSeparator(), '.');
}

using ResourceTables = KitSessionTest;

TEST_F(ResourceTables, MetricsAndFixedBrushesStartAsSet)
{
    const int expected[] = {40, 40, 20, 20, 130, 50, 150, 95};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(resources->nGetLayoutMetric(static_cast<QuelmLayoutMetric>(i)), expected[i]) << i;
    // The ninth metric depends on the screen: a width above 800 gives 28, while 800 or less gives
    // 23.
    EXPECT_EQ(resources->nGetLayoutMetric(QK_METRIC_NINTH), Win32TestGetScreenSize().cx > 800 ? 28 : 23);
    EXPECT_EQ(resources->GetBrushColor(0), RGB(0, 0, 0));
    EXPECT_EQ(resources->GetBrushColor(6), RGB(64, 128, 128));
    EXPECT_EQ(resources->GetBrushColor(11), RGB(255, 255, 128));
    // Entry 15 takes the system's window colour, which is why the colour change test expects it to
    // be remade.
    EXPECT_EQ(resources->GetBrushColor(15), GetSysColor(COLOR_WINDOW));
    for (int i = 0; i < 16; ++i)
        EXPECT_NE(resources->hGetBrush(i), nullptr) << i;
    // Pens are numbered from 1, brushes from 0.
    for (int n = 1; n <= 10; ++n)
        EXPECT_NE(resources->hGetPen(n), nullptr) << n;
}

TEST_F(ResourceTables, BrushTableReportsFullAndKeepsItsFixedEntries)
{
    // Entries 0 to 15 are fixed, so callers get 16 to 49. These 34 calls fill the table, and the
    // next one returns -1 until a slot is freed.
    for (int i = 16; i < 50; ++i)
        EXPECT_EQ(resources->CreateABrush(RGB(i, 0, 0)), i);
    EXPECT_EQ(resources->CreateABrush(RGB(1, 2, 3)), -1);
    resources->DeleteABrush(30);
    EXPECT_EQ(resources->hGetBrush(30), nullptr);
    EXPECT_EQ(resources->CreateABrush(RGB(9, 9, 9)), 30);
    EXPECT_EQ(resources->GetBrushColor(30), RGB(9, 9, 9));

    HBRUSH black = resources->hGetBrush(0);
    // 0 and 15 are the two ends of the fixed range, while 50 and -1 lie just outside the table.
    // All four calls must do nothing.
    resources->DeleteABrush(0);
    resources->DeleteABrush(15);
    resources->DeleteABrush(50);
    resources->DeleteABrush(-1);
    EXPECT_EQ(resources->hGetBrush(0), black);
    EXPECT_NE(resources->hGetBrush(15), nullptr);
}

TEST_F(ResourceTables, DestroyingTheManagerDeletesEveryPenAndBrush)
{
    const int before = Win32TestGdiObjectCount();
    auto* other = new QuelmResourceMgr(nullptr, manager);
    other->CreateABrush(RGB(1, 1, 1));
    // The sum includes the ten pens, the 16 fixed brushes and the one brush added by the caller,
    // which the destructor has to delete as well.
    EXPECT_EQ(Win32TestGdiObjectCount(), before + 10 + 5 + 16 + 1);
    delete other;
    EXPECT_EQ(Win32TestGdiObjectCount(), before);
}

// Has two windows, so that equal intervals on different windows can be told apart.
class ObjectTimers : public KitSessionTest {
protected:
    void SetUp() override
    {
        KitSessionTest::SetUp();
        window = NewWindow();
        other = NewWindow();
    }
    HWND window = nullptr;
    HWND other = nullptr;
};

TEST_F(ObjectTimers, SameWindowAndIntervalShareOneTimer)
{
    // The ID is the slot number, so 0 is a valid timer and failure is -1. Window and interval
    // together form the key: the second 40 on this window raises the use count to 2, while a
    // different interval or window takes slot 1 or 2.
    const int id = resources->CreateObjectTimer(window, 40);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(resources->CreateObjectTimer(window, 40), id);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(id), 2);
    EXPECT_EQ(resources->CreateObjectTimer(window, 20), 1);
    EXPECT_EQ(resources->CreateObjectTimer(other, 40), 2);
    resources->KillObjectTimer(id);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(id), 1);
    // The system timer still runs for the remaining user.
    EXPECT_TRUE(KillTimer(window, static_cast<UINT_PTR>(id)));
}

TEST_F(ObjectTimers, TheLastUserStopsTheSystemTimer)
{
    const int id = resources->CreateObjectTimer(window, 40);
    resources->CreateObjectTimer(window, 40);
    resources->KillObjectTimer(id);
    resources->KillObjectTimer(id);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(id), 0);
    // KillTimer serves as a probe: it fails because the second KillObjectTimer has already stopped
    // the system timer.
    EXPECT_FALSE(KillTimer(window, static_cast<UINT_PTR>(id)));
    // The freed slot is taken again.
    EXPECT_EQ(resources->CreateObjectTimer(other, 1000), id);
}

TEST_F(ObjectTimers, TheTableFailsOnlyWhenEverySlotIsInUse)
{
    // The intervals run from 100 to 129, all different, so no two calls share and all 30 slots
    // fill up.
    for (UINT i = 0; i < 30; ++i)
        EXPECT_EQ(resources->CreateObjectTimer(window, 100 + i), static_cast<int>(i));
    EXPECT_EQ(resources->CreateObjectTimer(window, 5000), -1);
    EXPECT_EQ(resources->CreateObjectTimer(window, 100), 0);  // sharing still works
    // Slot 0 has had two users since the shared call above, so it takes two kills to free it; slot
    // 3 has one user and needs one.
    resources->KillObjectTimer(0);
    resources->KillObjectTimer(0);
    resources->KillObjectTimer(3);
    // Slot 29 is still in use; the first free slot is taken.
    EXPECT_EQ(resources->CreateObjectTimer(window, 7000), 0);
    EXPECT_EQ(resources->CreateObjectTimer(window, 8000), 3);
}

TEST_F(ObjectTimers, UnknownIDsChangeNothing)
{
    const int id = resources->CreateObjectTimer(window, 40);
    // Covers an ID below the table, an unused one inside it, and 30, one past the last slot.
    resources->KillObjectTimer(-1);
    resources->KillObjectTimer(17);
    resources->KillObjectTimer(30);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(id), 1);
    // The casts choose between the window and the container overload, which a bare nullptr would
    // leave ambiguous.
    EXPECT_EQ(resources->CreateObjectTimer(static_cast<HWND>(nullptr), 40), -1);
    EXPECT_EQ(resources->CreateObjectTimer(static_cast<QuelmContainer*>(nullptr), 40), -1);
    EXPECT_EQ(resources->ChangeObjectTimerDuration(-1, 10), -1);
    EXPECT_EQ(resources->ChangeObjectTimerDuration(5, 10), -1);
}

TEST_F(ObjectTimers, ChangingTheDurationGivesTheCallerItsOwnTimer)
{
    const int shared = resources->CreateObjectTimer(window, 40);
    resources->CreateObjectTimer(window, 40);
    // The other user must keep its interval of 40, so the caller leaves the shared timer, whose
    // count drops from 2 to 1, and gets a new slot. From then on it has to use the returned ID.
    const int own = resources->ChangeObjectTimerDuration(shared, 20);
    EXPECT_NE(own, shared);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(shared), 1);
    EXPECT_EQ(resources->nGetObjectTimerUseCount(own), 1);
}

TEST_F(ObjectTimers, AContainerTimerRunsOnItsPaintWindow)
{
    QuelmContainer* outer = NewContainer();
    outer->hwndSetObject(window);
    QuelmContainer* inner = NewContainer(outer);
    const int id = resources->CreateObjectTimer(inner, 40);
    // The inner container was given no window, so its timer runs on the outer one's. Getting the
    // same ID for that window and interval proves it.
    EXPECT_EQ(resources->CreateObjectTimer(window, 40), id);
    outer->hwndSetObject(nullptr);
    delete outer;
}

}  // namespace
