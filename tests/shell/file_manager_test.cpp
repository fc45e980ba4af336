// The file manager over the platform's file calls, and the finder: searches entry by
// entry, their end, and the timer an owned finder keeps.
#include <ctime>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>

#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmResourceMgr.h"
#include "shell_session.h"

namespace {

// Runs the file manager and the finder against real files in m_folder, which each test reaches by
// two routes. The standard library works on m_folder directly, and the kit is given the same names
// through WindowsPath, so what one side writes the other can check. The member files is built with
// a null manager, while the finders take the session's manager. Handles opened through files are
// closed through it again within the same test.
class FileManager : public ShellSessionTest {
protected:
    // Binary mode keeps the byte count equal to the text's length, which the size check on a found
    // entry relies on. The stream is a temporary, so the file is closed before the kit looks at
    // it.
    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(m_folder / name, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so a comparison with real text still
    // fails.
    std::string Read(const std::string& name)
    {
        std::ifstream in(m_folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    QuelmFileMgr files{nullptr};
};

TEST_F(FileManager, OpenFlagsOfTheKitBecomeThePlatformsOwn)
{
    // 0x100 turns into OF_CREATE, 0x8000 is dropped, and the other bits pass unchanged: 0x8101
    // loses 0x8000, has 0x100 replaced and keeps 0x1, which gives OF_CREATE | 0x1.
    const struct {
        UINT given, expected;
    } cases[] = {{0x100, OF_CREATE}, {0x8000 | 0x2, 0x2}, {0x8000 | 0x100 | 0x1, OF_CREATE | 0x1}, {0x40, 0x40}};
    for (const auto& c : cases) {
        UINT flags = c.given;
        EXPECT_EQ(files.TransformQuelmOFAttributesToWIN32OFAttributes(&flags), 1);
        EXPECT_EQ(flags, c.expected) << std::hex << c.given;
    }
}

TEST_F(FileManager, FilesAreCreatedOpenedCopiedOverAndClosed)
{
    const std::string made = WindowsPath("made.txt");
    HFILE file = files.QuelmOpenFile(made.c_str(), QK_OPEN_CREATE);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(files.QuelmCloseFile(file), 0);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "made.txt"));
    // Opening for reading must not create the file, and the failure comes back as HFILE_ERROR.
    EXPECT_EQ(files.QuelmOpenFile(WindowsPath("absent.txt").c_str(), OF_READ), HFILE_ERROR);

    Write("source.txt", "new text");
    // The target's 16 characters are longer than the source's 8, so a copy that overwrote without
    // truncating would leave a visible tail.
    Write("target.txt", "old, longer text");
    EXPECT_TRUE(files.QuelmCopyFile(WindowsPath("source.txt").c_str(), WindowsPath("target.txt").c_str()));
    EXPECT_EQ(Read("target.txt"), "new text");
    EXPECT_FALSE(files.QuelmCopyFile(WindowsPath("absent.txt").c_str(), WindowsPath("target.txt").c_str()));

    // A marker value: the lookup of the absent file further down must fail without writing to its
    // output.
    DWORD attributes = 0xDEAD;
    EXPECT_EQ(files.QuelmGetFileAttributes(WindowsPath("source.txt").c_str(), &attributes), 1);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(files.QuelmGetFileAttributes(WindowsPath("").c_str(), &attributes), 1);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    attributes = 0xDEAD;
    EXPECT_EQ(files.QuelmGetFileAttributes(WindowsPath("absent.txt").c_str(), &attributes), 0);
    EXPECT_EQ(attributes, 0xDEADu);
}

TEST_F(FileManager, DosTimesAreSetAndReadZeroExtended)
{
    Write("dated.txt", "x");
    HFILE file = files.QuelmOpenFile(WindowsPath("dated.txt").c_str(), OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // 1999-12-31 23:58:30.
    const WORD date = static_cast<WORD>(((1999 - 1980) << 9) | (12 << 5) | 31);
    // DOS time counts seconds in steps of two, so 30 seconds are stored as 15. The date counts its
    // years from 1980, so 1999 is stored as 19.
    const WORD time = static_cast<WORD>((23 << 11) | (58 << 5) | 15);
    EXPECT_TRUE(files.QuelmSetFileTime(file, date, time));
    // All bits are set first, because the values are 16 bits wide and the outputs 32. An upper
    // half left unwritten would make the comparisons below fail.
    DWORD readDate = 0xFFFFFFFF;
    DWORD readTime = 0xFFFFFFFF;
    EXPECT_TRUE(files.QuelmGetFileTime(file, &readDate, &readTime));
    EXPECT_EQ(readDate, date);
    EXPECT_EQ(readTime, time);
    // Date 0 has month 0 and day 0, and 0xFFFF unpacks to hour 31 and minute 63, so there is no
    // such moment to set.
    EXPECT_FALSE(files.QuelmSetFileTime(file, 0, 0xFFFF));
    EXPECT_EQ(files.QuelmCloseFile(file), 0);
    EXPECT_FALSE(files.QuelmGetFileTime(file, &readDate, &readTime));
}

TEST_F(FileManager, DriveTypesByRootAndByNumber)
{
    // Drives are numbered from A as 0, so 2 is C, the same drive as the root on the next line, and
    // 26 lies just past Z.
    EXPECT_EQ(files.QuelmGetDriveType(2u), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(files.QuelmGetDriveType("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(files.QuelmGetDriveType(26u), 0u);
    EXPECT_EQ(files.QuelmGetDriveType("not a root"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST_F(FileManager, AFinderWalksTheEntriesOfASpecAndClosesAtTheEnd)
{
    Write("one.txt", "1234");
    Write("two.dat", "12");
    QuelmFind single(nullptr, 0, 500, 300, manager);
    std::string spec = WindowsPath("one.*");
    EXPECT_EQ(single.FindFirst(spec.data(), 0x10), 0);
    char name[MAX_PATH] = {};
    EXPECT_STREQ(single.GetFoundName(name), "ONE.TXT") << "the 8.3 name";
    // An 8.3 name drops the spaces, keeps six letters before ~1 and cuts the extension to three,
    // so this becomes ALONGN~1.TEX.
    Write("a long name.text", "");
    QuelmFind longName(nullptr, 0, 500, 300, manager);
    spec = WindowsPath("a long*");
    ASSERT_EQ(longName.FindFirst(spec.data(), 0), 0);
    EXPECT_STREQ(longName.GetFoundName(name), "ALONGN~1.TEX");
    // Read after the second finder has run its own search: each finder keeps the entry it found,
    // here the four bytes of one.txt.
    EXPECT_EQ(single.lGetFoundSize(), 4);
    EXPECT_NE(single.uGetFoundDate(), 0u) << "written today";
    // 18 is the platform's ERROR_NO_MORE_FILES, since one.txt is the one match for the spec.
    EXPECT_EQ(single.FindNext(), 18);
    // With no owner the finder takes no timer, and -1 says so. The values 500 and 300 below are
    // the constructor's third and fourth arguments.
    EXPECT_EQ(single.nGetTimerID(), -1);
    EXPECT_EQ(single.nGetFindSetting1(), 0);
    EXPECT_EQ(single.nGetFindSetting2(), 500);
    EXPECT_EQ(single.nGetTimeSlice(), 300);
    single.nSetFindSetting1(7);
    EXPECT_EQ(single.nGetFindSetting1(), 7);
    EXPECT_EQ(single.FindSpare(), 0);

    QuelmFind all(nullptr, 0, 500, 300, manager);
    spec = WindowsPath("*.*");
    int entries = 0;
    for (int answer = all.FindFirst(spec.data(), 6); answer == 0; answer = all.FindNext())
        ++entries;
    // A lower bound, because the folder also holds the long-named file and the spec may match
    // directory entries too.
    EXPECT_GE(entries, 2);

    QuelmFind missing(nullptr, 0, 500, 300, manager);
    spec = WindowsPath("nowhere\\*.*");
    // A directory that does not exist answers 1, which differs from the 18 that ends a search.
    EXPECT_EQ(missing.FindFirst(spec.data(), 0), 1);
}

// The time_t at which the clock of this machine shows the civil time given, with the
// offset from UTC that the platform applies to every file time (the present one).
time_t LocalCivil(int year, int month, int day, int hour, int minute, int second)
{
    std::tm civil{};
    civil.tm_year = year - 1900;
    civil.tm_mon = month - 1;
    civil.tm_mday = day;
    civil.tm_hour = hour;
    civil.tm_min = minute;
    civil.tm_sec = second;
    const time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // timegm reads the fields as UTC, so the offset is taken off: two hours east of UTC, 08:07:09
    // on the clock is 06:07:09 UTC.
    return timegm(&civil) - local.tm_gmtoff;
}

TEST_F(FileManager, AFinderGivesTheLastWriteAsLocalDosDateAndTime)
{
    // Odd seconds round down, 31 to 15 and 9 to 4. In the 1975 case the time is 0 as well as the
    // date, although noon alone would be 12 << 11.
    const struct {
        int year, month, day, hour, minute, second;
        UINT date, time;
    } cases[] = {
        {1999, 12, 31, 23, 58, 31, ((1999 - 1980) << 9) | (12 << 5) | 31, (23 << 11) | (58 << 5) | 15},
        {2024, 2, 29, 8, 7, 9, ((2024 - 1980) << 9) | (2 << 5) | 29, (8 << 11) | (7 << 5) | 4},
        {1980, 1, 1, 0, 0, 0, (1 << 5) | 1, 0},
        {1975, 6, 1, 12, 0, 0, 0, 0},  // before DOS dates begin
    };
    for (const auto& c : cases) {
        Write("dated.txt", "x");
        // The first entry is the access time and the second the last write. They are set after the
        // file is written, since writing would move the last write to now.
        const timespec times[2] = {{LocalCivil(c.year, c.month, c.day, c.hour, c.minute, c.second), 0},
                                   {LocalCivil(c.year, c.month, c.day, c.hour, c.minute, c.second), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (m_folder / "dated.txt").c_str(), times, 0), 0);
        QuelmFind find(nullptr, 0, 500, 300, manager);
        std::string spec = WindowsPath("dated.txt");
        ASSERT_EQ(find.FindFirst(spec.data(), 0), 0);
        EXPECT_EQ(find.uGetFoundDate(), c.date) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(find.uGetFoundTime(), c.time) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_F(FileManager, AnOwnedFinderKeepsATimerForItsLife)
{
    QuelmContainer* panel = NewPanel();
    // Declared outside the block so that the use count of the same timer can be asked for once the
    // finder is gone.
    int timer = -1;
    {
        QuelmFind find(panel, 0, 500, 300, manager);
        timer = find.nGetTimerID();
        ASSERT_NE(timer, -1);
        EXPECT_GT(resources->nGetObjectTimerUseCount(timer), 0);
    }
    EXPECT_EQ(resources->nGetObjectTimerUseCount(timer), 0);
}

}  // namespace
