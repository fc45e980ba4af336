/*
 * Checks how Windows path names become POSIX paths and how POSIX paths become Windows names again.
 * The tests share a fixture in which drive D: stands for the folder m_root, Posix names an entry
 * under it, Write creates a file there and Mapped gives the POSIX path of a Windows name. Failures
 * are read through GetLastError directly after the call. Some tests change environment variables
 * of the whole process, and these call Win32TestReset after the change where the drive or folder
 * settings depend on it.
 */
#include "kernel_fixture.h"

#include <set>
#include <sys/stat.h>

using KernelPaths = KernelTest;

TEST_F(KernelPaths, DriveCIsThePosixRoot)
{
    EXPECT_EQ(Mapped("C:\\"), "/");
    EXPECT_EQ(Mapped("c:\\tmp"), "/tmp");
    EXPECT_EQ(Mapped("C:/tmp"), "/tmp");
}

TEST_F(KernelPaths, BackslashesDotsAndDotDotsNormalise)
{
    // The "." disappears and ".." takes back b, so only a and c remain.
    EXPECT_EQ(Mapped("D:\\a\\.\\b\\..\\c"), Posix("a/c"));
    EXPECT_EQ(Mapped("D:\\a\\\\b"), Posix("a/b"));
    // ".." never climbs above the drive's root.
    EXPECT_EQ(Mapped("D:\\..\\..\\etc"), Posix("etc"));
    // Trailing dots and blanks of a component are dropped, as Win32 drops them.
    EXPECT_EQ(Mapped("D:\\name. "), Posix("name"));
}

TEST_F(KernelPaths, RelativePathsStartAtTheCurrentDirectory)
{
    // The folder has to exist first, because SetCurrentDirectoryA fails for a missing one.
    std::filesystem::create_directories(Posix("sub/deeper"));
    ASSERT_TRUE(SetCurrentDirectoryA("D:\\sub"));
    char current[MAX_PATH];
    // On success the result leaves out the terminator: "D:\sub" is six characters.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof current, current), 6u);
    EXPECT_STREQ(current, "D:\\sub");
    EXPECT_EQ(Mapped("x.txt"), Posix("sub/x.txt"));
    EXPECT_EQ(Mapped("deeper\\..\\y"), Posix("sub/y"));
    // A leading backslash keeps the current drive but ignores its current directory, so sub is not
    // part of the result.
    EXPECT_EQ(Mapped("\\top"), Posix("top"));
    // A drive letter without a backslash is relative to that drive's own current directory: sub on
    // D:, but still the root on C:, where none was set.
    EXPECT_EQ(Mapped("D:z"), Posix("sub/z"));
    EXPECT_EQ(Mapped("C:z"), "/z");
}

TEST_F(KernelPaths, CurrentDirectoryCallsFollowWin32Rules)
{
    char small[3];
    // Too small a buffer: the size needed, terminator included, and nothing written.
    ASSERT_TRUE(SetCurrentDirectoryA("D:\\"));
    // "D:\" is three characters and needs a fourth byte for the terminator, one more than the
    // buffer has.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), 4u);
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), 4u);
    Write("file.txt", "x");
    EXPECT_FALSE(SetCurrentDirectoryA("D:\\file.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    // A missing last component reports a missing file, while a missing folder before the last
    // component reports a missing path.
    EXPECT_FALSE(SetCurrentDirectoryA("D:\\missing"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryA("D:\\missing\\deeper"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    char full[MAX_PATH];
    LPSTR part = nullptr;
    // "a\.." cancels out against the current directory D:\, which leaves the eight characters of
    // "D:\b.txt". The part pointer then refers to the last component inside the same buffer.
    EXPECT_EQ(GetFullPathNameA("a\\..\\b.txt", sizeof full, full, &part), 8u);
    EXPECT_STREQ(full, "D:\\b.txt");
    EXPECT_STREQ(part, "b.txt");
}

TEST_F(KernelPaths, MissingComponentsAreLookedUpWithoutRegardToCase)
{
    Write("Data/Sub Dir/File.TXT", "abc");
    EXPECT_EQ(Mapped("D:\\DATA\\sub dir\\file.txt"), Posix("Data/Sub Dir/File.TXT"));
    EXPECT_NE(GetFileAttributesA("D:\\data\\SUB DIR\\FILE.txt"), INVALID_FILE_ATTRIBUTES);
    // Components after the first missing one stay as written, so new files get those names.
    EXPECT_EQ(Mapped("D:\\data\\New\\Name.txt"), Posix("Data/New/Name.txt"));
    // An exact match wins over a match in another case.
    Write("data/file.txt", "x");
    // This needs a host file system that keeps Data and data apart. Both folders exist now, and
    // only the second holds file.txt directly.
    EXPECT_EQ(Mapped("D:\\data\\file.txt"), Posix("data/file.txt"));
}

TEST_F(KernelPaths, ShortNamesReachTheirEntries)
{
    Write("Long File Name.text", "1");
    Write("Long File Other.text", "2");
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("D:\\Long File Name.text", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Long File Name.text");
    // The blanks go, the letters become capitals, six of them stay before "~1", and the extension
    // is cut from four letters to three.
    EXPECT_STREQ(data.cAlternateFileName, "LONGFI~1.TEX");
    FindClose(find);
    EXPECT_EQ(Mapped("D:\\longfi~1.tex"), Posix("Long File Name.text"));
    EXPECT_EQ(Mapped("D:\\LONGFI~2.TEX"), Posix("Long File Other.text"));
}

TEST_F(KernelPaths, LongNamesSharingAPrefixAreNumberedOnPastNine)
{
    // Twelve long names whose first six characters agree: ~1 to ~9 keep six of them,
    // ~10 and on keep five. A folder of thousands of such names lists in one pass.
    for (int i = 0; i < 12; ++i)
        Write("many/Report Part " + std::string(1, char('a' + i)) + ".text", "x");
    for (int i = 0; i < 2000; ++i)
        Write("crowd/Session Log " + std::to_string(i) + ".text", "x");
    // The letters a to l give the numbers 1 to 12, so i is the ninth file and j the tenth. The
    // stem stays at eight characters: REPORT plus "~9" is 6 + 2, REPOR plus "~10" is 5 + 3.
    const std::pair<const char*, const char*> cases[] = {
        {"D:\\many\\REPORT~1.TEX", "many/Report Part a.text"},
        {"D:\\many\\REPORT~9.TEX", "many/Report Part i.text"},
        {"D:\\many\\REPOR~10.TEX", "many/Report Part j.text"},
        {"D:\\many\\REPOR~12.TEX", "many/Report Part l.text"},
    };
    for (const auto& [shortName, posix] : cases)
        EXPECT_EQ(Mapped(shortName), Posix(posix)) << shortName;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("D:\\crowd\\Session Log 1999.text", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // Only the prefix is checked, so the test does not depend on which number this file gets. Even
    // a four-digit number leaves three letters: 3 + 1 + 4 is eight.
    EXPECT_EQ(std::string(data.cAlternateFileName).substr(0, 3), "SES");
    FindClose(find);
}

TEST_F(KernelPaths, NamesDifferingOnlyInCaseGetDistinctShortNames)
{
    Write("dup/A.TXT", "upper");
    Write("dup/a.txt", "lower");
    // A set drops duplicates, so two entries sharing one short name would leave a single element
    // and fail the comparison below.
    std::set<std::string> shortNames;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("D:\\dup\\*.txt", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // FindFirstFileA has already filled in the first entry, so it must be stored before
    // FindNextFileA overwrites the data.
    do
        shortNames.insert(data.cAlternateFileName);
    while (FindNextFileA(find, &data));
    FindClose(find);
    // "A.TXT" already fits the short form and keeps its name. "a.txt" would become the same name
    // in capitals, so it gets a number instead.
    EXPECT_EQ(shortNames, (std::set<std::string>{"A.TXT", "A~1.TXT"}));
    EXPECT_EQ(Mapped("D:\\dup\\A~1.TXT"), Posix("dup/a.txt"));
}

TEST_F(KernelPaths, UnmappedDrivesHaveNoRoot)
{
    // A null root takes the drive letter out of the mapping.
    Win32SetDriveRoot('Q', nullptr);
    EXPECT_EQ(GetFileAttributesA("Q:\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(Win32OpenFile("Q:\\x", "rb"), nullptr);
    EXPECT_EQ(GetDriveTypeA("Q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(GetDriveTypeA("C:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveTypeA("D:\\"), static_cast<UINT>(DRIVE_FIXED));
    // Only the root of a drive has a type. A path below it is refused although D: itself is
    // mapped.
    EXPECT_EQ(GetDriveTypeA("D:\\not-a-root\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    DWORD drives = GetLogicalDrives();
    // Bit n stands for the letter n places after A: bit 2 is C:, bit 3 is D: and bit 16 is Q:.
    EXPECT_TRUE(drives & (1u << 2));
    EXPECT_TRUE(drives & (1u << 3));
    EXPECT_FALSE(drives & (1u << 16));
    // A drive mapped to a folder that does not exist has no root either.
    Win32SetDriveRoot('E', Posix("nowhere").c_str());
    EXPECT_EQ(GetDriveTypeA("E:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
}

TEST_F(KernelPaths, DriveSettingsComeFromTheEnvironment)
{
    setenv("VOK_DRIVE_F", m_root.c_str(), 1);
    // The reset comes after the change to the variable, here and below, so that the drive settings
    // are taken from the new environment.
    Win32TestReset();
    EXPECT_EQ(Mapped("F:\\a"), Posix("a"));
    unsetenv("VOK_DRIVE_F");
    Win32TestReset();
    // Mapped gives an empty string when a path has no POSIX form and leaves the reason in
    // GetLastError.
    EXPECT_EQ(Mapped("F:\\a"), "");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(KernelPaths, PosixPathsHaveAWindowsForm)
{
    char buffer[MAX_PATH];
    ASSERT_GT(Win32WindowsPathOf(Posix("a/b.txt").c_str(), buffer, sizeof buffer), 0u);
    // The drive with the longest root that holds the path is chosen.
    EXPECT_STREQ(buffer, "D:\\a\\b.txt");
    // This path lies outside m_root, so only C:, whose root is "/", can hold it.
    ASSERT_GT(Win32WindowsPathOf("/usr/lib", buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "C:\\usr\\lib");
    char windows[MAX_PATH];
    ASSERT_EQ(GetWindowsDirectoryA(windows, sizeof windows), std::string("D:\\windows").size());
    EXPECT_STREQ(windows, "D:\\windows");
}

TEST_F(KernelPaths, MalformedPathsAreRefused)
{
    struct Case {
        const char* path;
        DWORD error;
    } cases[] = {
        {"", ERROR_PATH_NOT_FOUND},
        {"D:\\a<b", ERROR_INVALID_NAME},
        {"D:\\a|b", ERROR_INVALID_NAME},
        {"D:\\a\"b", ERROR_INVALID_NAME},
        {"D:\\a:b", ERROR_INVALID_NAME},
        {"\\\\server\\share\\x", ERROR_BAD_NETPATH},
    };
    for (const Case& c : cases) {
        // The error is cleared before each call, so a code left by the previous case cannot make
        // this one pass.
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesA(c.path), INVALID_FILE_ATTRIBUTES) << c.path;
        EXPECT_EQ(GetLastError(), c.error) << c.path;
    }
    // Three characters of drive plus 300 letters is 303, more than the 260 of MAX_PATH.
    std::string longPath = "D:\\" + std::string(300, 'a');
    EXPECT_EQ(GetFileAttributesA(longPath.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
}

TEST_F(KernelPaths, WindowsDirectoryComesFromTheEnvironment)
{
    const char* home = getenv("HOME");
    // The value is copied because the setenv call further down may invalidate the string that
    // getenv returned.
    std::string savedHome = home ? home : "";
    setenv("VOK_WINDOWS_DIR", Posix("win").c_str(), 1);
    Win32TestReset();
    // D: is mapped again after each reset, since the expected names below are written in terms of
    // D:.
    Win32SetDriveRoot('D', m_root.c_str());
    char buffer[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryA(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "D:\\win");
    // Without the setting it is the folder .vok/windows of the home directory.
    unsetenv("VOK_WINDOWS_DIR");
    setenv("HOME", m_root.c_str(), 1);
    Win32TestReset();
    Win32SetDriveRoot('D', m_root.c_str());
    ASSERT_GT(GetWindowsDirectoryA(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "D:\\.vok\\windows");
    ASSERT_GT(GetSystemDirectoryA(buffer, sizeof buffer), 0u);
    EXPECT_STREQ(buffer, "D:\\.vok\\windows\\SYSTEM32");
    // The old pointer is only tested for null here, to tell an unset HOME from an empty one. The
    // value itself comes from the copy.
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

// The final path of an open entry has every link on the way resolved.
TEST_F(KernelPaths, TheFinalPathOfAHandleResolvesLinks)
{
    Write("real/file.txt", "x");
    std::filesystem::create_directory_symlink(Posix("real"), Posix("link"));
    HANDLE file = CreateFileA("D:\\link\\file.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char path[MAX_PATH] = {};
    const DWORD length = GetFinalPathNameByHandleA(file, path, sizeof path, FILE_NAME_NORMALIZED);
    EXPECT_STREQ(path, "\\\\?\\D:\\real\\file.txt");
    EXPECT_EQ(length, std::strlen(path));
    // Four bytes are too few, so the result counts the terminator too: 20 characters make it 21.
    EXPECT_EQ(GetFinalPathNameByHandleA(file, path, 4, 0), length + 1) << "the size needed";
    CloseHandle(file);
    // CreateFileA opens a folder only when FILE_FLAG_BACKUP_SEMANTICS is given.
    HANDLE folder = CreateFileA("D:\\link", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                nullptr);
    ASSERT_NE(folder, INVALID_HANDLE_VALUE);
    EXPECT_GT(GetFinalPathNameByHandleA(folder, path, sizeof path, 0), 0u);
    EXPECT_STREQ(path, "\\\\?\\D:\\real");
    CloseHandle(folder);
    EXPECT_EQ(GetFinalPathNameByHandleA(nullptr, path, sizeof path, 0), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(KernelPaths, EnvironmentVariablesAndTheTemporaryFolder)
{
    ::setenv("VOK_TEST_SETTING", "value", 1);
    char text[64] = {};
    EXPECT_EQ(GetEnvironmentVariableA("VOK_TEST_SETTING", text, sizeof text), 5u);
    EXPECT_STREQ(text, "value");
    // "value" needs five characters and a terminator, so a buffer of three reports 6, whereas the
    // successful call above reports 5.
    EXPECT_EQ(GetEnvironmentVariableA("VOK_TEST_SETTING", text, 3), 6u) << "the size needed";
    ::unsetenv("VOK_TEST_SETTING");
    EXPECT_EQ(GetEnvironmentVariableA("VOK_TEST_SETTING", text, sizeof text), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));

    const char* saved = std::getenv("TMPDIR");
    // A copy is kept because changing TMPDIR may invalidate the pointer; the pointer later only
    // tells whether the variable was set.
    const std::string keep = saved ? saved : "";
    ::setenv("TMPDIR", m_root.c_str(), 1);
    char temp[MAX_PATH] = {};
    EXPECT_GT(GetTempPathA(sizeof temp, temp), 0u);
    // TMPDIR names the root of D:, and the result ends in a backslash.
    EXPECT_STREQ(temp, "D:\\");
    ::unsetenv("TMPDIR");
    EXPECT_GT(GetTempPathA(sizeof temp, temp), 0u);
    // Without TMPDIR the folder is /tmp, which has its Windows form on C:.
    EXPECT_STREQ(temp, "C:\\tmp\\");
    if (saved)
        ::setenv("TMPDIR", keep.c_str(), 1);
    EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(::getpid()));
}
