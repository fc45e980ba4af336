/*
 * Runs the Win32 file calls against a scratch folder that the fixture maps as drive D:. The tests
 * prepare files with Write or POSIX calls, act on them through Win32 paths, then check the return
 * value, the last error and the state on disk through Read and Posix. GetLastError has to be read
 * straight after the call it belongs to, since a later call may replace it. Win32 paths ignore
 * case while Posix gives the exact spelling on disk, so many checks name one file in two ways.
 */
#include "kernel_fixture.h"

#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using KernelFiles = KernelTest;

namespace {

// Collects the names in the order the search returns them, so callers can check sorting too. The
// optional error receives the code of the call that ended the search: FindFirstFileA if it failed,
// otherwise the FindNextFileA that returned FALSE. A complete listing therefore reports
// ERROR_NO_MORE_FILES, not zero.
std::vector<std::string> FindAll(const char* pattern, DWORD* error = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) {
        if (error)
            *error = GetLastError();
        return names;
    }
    // FindFirstFileA has already filled data with the first match, so a name is stored before the
    // next one is asked for.
    do
        names.push_back(data.cFileName);
    while (FindNextFileA(find, &data));
    // Taken before FindClose, which is free to change the last error.
    if (error)
        *error = GetLastError();
    EXPECT_TRUE(FindClose(find));
    return names;
}

}  // namespace

TEST_F(KernelFiles, WildcardsMatchAsWin32Does)
{
    for (const char* name : {"a.txt", "B.TXT", "c.doc", "noext", "x.y.z", "ab.txt"})
        Write(std::string("dir/") + name, "x");
    using List = std::vector<std::string>;
    // The star may span an inner dot, so *.z finds x.y.z. The last row shows that forward slashes
    // separate folders too.
    struct Case {
        const char* pattern;
        List expected;
    } cases[] = {
        {"D:\\dir\\*.*", {".", "..", "a.txt", "ab.txt", "B.TXT", "c.doc", "noext", "x.y.z"}},
        {"D:\\dir\\*", {".", "..", "a.txt", "ab.txt", "B.TXT", "c.doc", "noext", "x.y.z"}},
        {"D:\\dir\\*.txt", {"a.txt", "ab.txt", "B.TXT"}},
        {"D:\\dir\\?.TXT", {"a.txt", "B.TXT"}},
        {"D:\\dir\\??.txt", {"a.txt", "ab.txt", "B.TXT"}},
        {"D:\\dir\\*.", {".", "..", "noext"}},
        {"D:\\dir\\noext.*", {"noext"}},
        {"D:\\dir\\*.z", {"x.y.z"}},
        {"D:\\dir\\A.TXT", {"a.txt"}},
        {"D:/dir/c*", {"c.doc"}},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        EXPECT_EQ(FindAll(c.pattern, &error), c.expected) << c.pattern;
        EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_MORE_FILES)) << c.pattern;
    }
}

// An empty result needs its error code to be understood. An existing folder without a match gives
// ERROR_FILE_NOT_FOUND, a folder that does not exist gives ERROR_PATH_NOT_FOUND, and a path ending
// in a backslash has no name to match and counts as a missing file.
TEST_F(KernelFiles, FindReportsMissingEntriesAndFolders)
{
    Write("dir/one.txt", "x");
    DWORD error = 0;
    EXPECT_TRUE(FindAll("D:\\dir\\*.bmp", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(FindAll("D:\\nodir\\*.*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_TRUE(FindAll("D:\\dir\\", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A pattern as long as a path may be is refused before any matching.
    std::string longPattern = "D:\\dir\\" + std::string(MAX_PATH, '*');
    // The folder part has 7 characters and MAX_PATH is 260, so the pattern is 267 long.
    EXPECT_TRUE(FindAll(longPattern.c_str(), &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILENAME_EXCED_RANGE));
    // One match: the first FindNextFileA already reports the end.
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("D:\\dir\\one.txt", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    // A closed handle is a checked failure.
    EXPECT_FALSE(FindNextFileA(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindClose(find));
}

// A drive root has no parent, so its listing holds neither dot entry. The windows folder appears
// because the fixture creates it, and comparing sets leaves the order out of this check.
TEST_F(KernelFiles, DriveRootListsNoDotEntries)
{
    Write("top.txt", "x");
    std::vector<std::string> names = FindAll("D:\\*.*");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), (std::set<std::string>{"top.txt", "windows"}));
}

TEST_F(KernelFiles, FindDataCarriesAttributesSizeTimesAndShortName)
{
    Write("dir/Report 1999.document", std::string(1234, 'x'));
    std::filesystem::create_directory(Posix("dir/Sub"));
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("D:\\dir\\report*", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 1234u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    // The short name keeps the six letters of Report, adds ~1 and cuts the extension to three
    // letters, all in upper case.
    EXPECT_STREQ(data.cAlternateFileName, "REPORT~1.DOC");
    struct stat st;
    ASSERT_EQ(stat(Posix("dir/Report 1999.document").c_str(), &st), 0);
    // FILETIME counts steps of 100 ns from 1601, while POSIX time counts from 1970. Seconds are
    // multiplied by 10,000,000, nanoseconds are divided by 100, and the constant is the 134,774
    // days between the two epochs in those steps.
    uint64_t expected = static_cast<uint64_t>(st.st_mtim.tv_sec) * 10000000ULL + st.st_mtim.tv_nsec / 100 +
                        116444736000000000ULL;
    EXPECT_EQ((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime,
              expected);
    // Closed before find is reused, or the first search handle would be lost.
    FindClose(find);
    find = FindFirstFileA("D:\\dir\\sub", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // A name that already fits the 8.3 form is only put in upper case, without a ~1.
    EXPECT_STREQ(data.cAlternateFileName, "SUB");
    FindClose(find);
}

// Attributes are derived from the POSIX side: a file without write permission is READONLY, a
// leading dot means HIDDEN and a folder is DIRECTORY. NORMAL stands for none of these, so values
// are compared whole and not bit by bit.
TEST_F(KernelFiles, AttributesComeFromPermissionsAndNames)
{
    Write("plain.txt", "x");
    Write("locked.txt", "x");
    Write(".hidden", "x");
    chmod(Posix("locked.txt").c_str(), 0444);
    EXPECT_EQ(GetFileAttributesA("D:\\plain.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA("D:\\locked.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA("D:\\.hidden"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesA("D:\\windows"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // The return value is the same for a missing file and a missing folder; only the last error
    // tells them apart.
    EXPECT_EQ(GetFileAttributesA("D:\\none.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesA("D:\\none\\x.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    EXPECT_TRUE(SetFileAttributesA("D:\\plain.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(GetFileAttributesA("D:\\plain.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(SetFileAttributesA("D:\\plain.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesA("D:\\plain.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
}

// The steps share their files. b.txt starts as beta and is overwritten with alpha, a.txt is moved
// to c.txt and then to C.TXT, and that file is deleted at the end. Adding or moving a step changes
// what the later checks see.
TEST_F(KernelFiles, CopyMoveAndDeleteFollowWin32Rules)
{
    Write("a.txt", "alpha");
    Write("b.txt", "beta");
    // TRUE asks the copy to fail if the target exists, and the old content must survive the
    // refusal.
    EXPECT_FALSE(CopyFileA("D:\\a.txt", "D:\\b.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(Read("b.txt"), "beta");
    // B.TXT means the existing b.txt, so the copy has to replace that file and not put a second
    // one beside it on a case-sensitive disk.
    EXPECT_TRUE(CopyFileA("D:\\a.txt", "D:\\B.TXT", FALSE));
    EXPECT_EQ(Read("b.txt"), "alpha");
    // Both names lead to one file. Truncating the target would wipe the source, so the copy is
    // refused; the move further down still finds alpha.
    EXPECT_FALSE(CopyFileA("D:\\a.txt", "D:\\A.TXT", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_FALSE(CopyFileA("D:\\missing.txt", "D:\\c.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // MoveFileA has no option to overwrite, so an existing target makes it fail.
    EXPECT_FALSE(MoveFileA("D:\\a.txt", "D:\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileA("D:\\a.txt", "D:\\c.txt"));
    EXPECT_FALSE(std::filesystem::exists(Posix("a.txt")));
    EXPECT_EQ(Read("c.txt"), "alpha");
    // Renaming to another case of the same name is allowed.
    EXPECT_TRUE(MoveFileA("D:\\c.txt", "D:\\C.TXT"));
    // Posix takes the exact spelling, so on a case-sensitive disk this proves that the stored name
    // changed and not just that both spellings are found.
    EXPECT_TRUE(std::filesystem::exists(Posix("C.TXT")));
    EXPECT_FALSE(std::filesystem::exists(Posix("c.txt")));

    EXPECT_TRUE(DeleteFileA("D:\\c.txt"));
    EXPECT_FALSE(DeleteFileA("D:\\c.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(DeleteFileA("D:\\nodir\\c.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // POSIX allows a read-only file to be unlinked when its folder is writable, so this refusal
    // has to come from the Win32 rules and not from the host.
    chmod(Posix("b.txt").c_str(), 0444);
    EXPECT_FALSE(DeleteFileA("D:\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_FALSE(DeleteFileA("D:\\windows"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// A folder that differs only in case already exists, and missing parents are not created along the
// way.
TEST_F(KernelFiles, FoldersAreCreatedAndRemoved)
{
    EXPECT_TRUE(CreateDirectoryA("D:\\New", nullptr));
    EXPECT_FALSE(CreateDirectoryA("D:\\new", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryA("D:\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    Write("New/x.txt", "x");
    // The refused removal must leave the content alone, since the next step still deletes X.TXT.
    EXPECT_FALSE(RemoveDirectoryA("D:\\new"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(DeleteFileA("D:\\new\\X.TXT"));
    EXPECT_TRUE(RemoveDirectoryA("D:\\new"));
    EXPECT_FALSE(std::filesystem::exists(Posix("New")));
}

// Each case goes from SYSTEMTIME through FILETIME to the two DOS words and back. The seconds in
// the table are even, so nothing is lost and the comparison can be exact. 1980 and 2107 are the
// ends of the range: the year field has 7 bits, and 1980 + 127 = 2107.
TEST_F(KernelFiles, DosDateAndTimeRoundTrip)
{
    struct Case {
        WORD year, month, day, hour, minute, second;
    } cases[] = {
        {1980, 1, 1, 0, 0, 0}, {1999, 12, 31, 23, 59, 58}, {2000, 2, 29, 12, 30, 14}, {2107, 12, 31, 23, 59, 58},
    };
    for (const Case& c : cases) {
        // The third field is the day of the week, which SystemTimeToFileTime ignores, so 0 does
        // for each date.
        SYSTEMTIME st = {c.year, c.month, 0, c.day, c.hour, c.minute, c.second, 0};
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
        WORD date = 0, time = 0;
        ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
        // The year since 1980 sits in bits 9 to 15, the month in 5 to 8 and the day in 0 to 4.
        // 1999-12-31 gives 19 << 9 | 12 << 5 | 31 = 0x279F.
        EXPECT_EQ(date, static_cast<WORD>(((c.year - 1980) << 9) | (c.month << 5) | c.day));
        // The hour sits in bits 11 to 15, the minute in 5 to 10 and half the seconds in 0 to 4.
        // 23:59:58 gives 23 << 11 | 59 << 5 | 29 = 0xBF7D.
        EXPECT_EQ(time, static_cast<WORD>((c.hour << 11) | (c.minute << 5) | (c.second / 2)));
        FILETIME back;
        ASSERT_TRUE(DosDateTimeToFileTime(date, time, &back));
        EXPECT_EQ(CompareFileTime(&ft, &back), 0);
        SYSTEMTIME again;
        ASSERT_TRUE(FileTimeToSystemTime(&back, &again));
        EXPECT_EQ(again.wYear, c.year);
        EXPECT_EQ(again.wDay, c.day);
        EXPECT_EQ(again.wSecond, c.second);
    }
    // Odd seconds fall to the even second below, as the DOS format keeps two-second steps.
    SYSTEMTIME odd = {2001, 5, 0, 6, 7, 8, 9, 0};
    FILETIME ft;
    WORD date, time;
    ASSERT_TRUE(SystemTimeToFileTime(&odd, &ft));
    ASSERT_TRUE(FileTimeToDosDateTime(&ft, &date, &time));
    // 9 / 2 = 4, which would read back as 8 seconds.
    EXPECT_EQ(time & 0x1F, 4);
    // Outside the DOS range and impossible dates fail.
    SYSTEMTIME early = {1979, 12, 0, 31, 0, 0, 0, 0};
    // 1979 is a valid FILETIME; only the step to the DOS format fails, as its year field cannot
    // hold -1.
    ASSERT_TRUE(SystemTimeToFileTime(&early, &ft));
    EXPECT_FALSE(FileTimeToDosDateTime(&ft, &date, &time));
    SYSTEMTIME feb30 = {2001, 2, 0, 30, 0, 0, 0, 0};
    EXPECT_FALSE(SystemTimeToFileTime(&feb30, &ft));
    // The four-bit month field has room for 13, so the value has to be checked after unpacking.
    EXPECT_FALSE(DosDateTimeToFileTime(static_cast<WORD>((21 << 9) | (13 << 5) | 1), 0, &ft));
}

// Fixes the FILETIME epoch from both ends: zero must decode to 1601-01-01, and 1970-01-01 must
// encode to the offset used for file times above. Days of the week count from Sunday as 0, which
// makes Monday 1.
TEST_F(KernelFiles, FileTimeZeroIsMondayFirstJanuary1601)
{
    FILETIME zero = {0, 0};
    SYSTEMTIME st;
    ASSERT_TRUE(FileTimeToSystemTime(&zero, &st));
    EXPECT_EQ(st.wYear, 1601);
    EXPECT_EQ(st.wMonth, 1);
    EXPECT_EQ(st.wDay, 1);
    EXPECT_EQ(st.wDayOfWeek, 1);
    SYSTEMTIME epoch = {1970, 1, 0, 1, 0, 0, 0, 0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&epoch, &ft));
    EXPECT_EQ((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 116444736000000000ULL);
}

// An HFILE from OpenFile must also work as a HANDLE in SetFileTime, GetFileTime and GetFileSize.
// The cast goes through INT_PTR to widen the integer to pointer size first.
TEST_F(KernelFiles, OpenFileHandlesReadWriteAndTimes)
{
    OFSTRUCT of;
    HFILE f = OpenFile("D:\\made.bin", &of, OF_CREATE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, "D:\\made.bin");
    EXPECT_EQ(_lwrite(f, "hello", 5), 5u);
    // The write left the position at 5, so without this seek the read would start at the end.
    EXPECT_EQ(_llseek(f, 0, FILE_BEGIN), 0);
    char buffer[8] = {};
    EXPECT_EQ(_lread(f, buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "hello");

    // This is 2001-02-03 04:05:06, with the seconds stored as 3 steps of two. An even second lets
    // the time survive the trip through local time, UTC and back.
    WORD date = static_cast<WORD>(((2001 - 1980) << 9) | (2 << 5) | 3), time = static_cast<WORD>((4 << 11) | (5 << 5) | 3);
    FILETIME local, utc;
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    // The null arguments leave the creation and access times as they are.
    ASSERT_TRUE(SetFileTime(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f)), nullptr, nullptr, &utc));
    FILETIME written, localAgain;
    ASSERT_TRUE(GetFileTime(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f)), nullptr, nullptr, &written));
    ASSERT_TRUE(FileTimeToLocalFileTime(&written, &localAgain));
    WORD date2, time2;
    ASSERT_TRUE(FileTimeToDosDateTime(&localAgain, &date2, &time2));
    EXPECT_EQ(date2, date);
    EXPECT_EQ(time2, time);
    EXPECT_EQ(GetFileSize(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(f)), nullptr), 5u);

    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(_lclose(f), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    // OF_EXIST only tests for the file and leaves nothing open, so no _lclose follows.
    EXPECT_NE(OpenFile("D:\\MADE.BIN", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(OpenFile("D:\\absent.bin", &of, OF_READ), HFILE_ERROR);
    // OpenFile also reports its error in the structure, not just through GetLastError.
    EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);
    // Creating truncates an existing file.
    f = OpenFile("D:\\made.bin", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(f, HFILE_ERROR);
    EXPECT_EQ(_lclose(f), 0);
    EXPECT_EQ(Read("made.bin"), "");
}

TEST_F(KernelFiles, CreateFileDispositions)
{
    HANDLE h = CreateFileA("D:\\c.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(h, "abcdef", 6, &written, nullptr));
    EXPECT_EQ(written, 6u);
    // The file has 6 bytes, so 2 before the end is 4. Going back 10 from there would give -6,
    // which is refused.
    EXPECT_EQ(SetFilePointer(h, -2, nullptr, FILE_END), 4u);
    EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));

    EXPECT_EQ(CreateFileA("D:\\c.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    // OPEN_ALWAYS succeeds on an existing file but still sets ERROR_ALREADY_EXISTS, so a caller
    // can tell opening from creating.
    h = CreateFileA("D:\\C.BIN", GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    char buffer[16];
    DWORD read = 0;
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(std::string(buffer, read), "abcdef");
    // A read at the end of the file succeeds with a count of 0; it is not an error.
    EXPECT_TRUE(ReadFile(h, buffer, sizeof buffer, &read, nullptr));
    EXPECT_EQ(read, 0u);
    CloseHandle(h);
    EXPECT_EQ(CreateFileA("D:\\none.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    chmod(Posix("c.bin").c_str(), 0444);
    EXPECT_EQ(CreateFileA("D:\\c.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateFileA("D:\\windows", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// The file is 5 bytes long and each case starts at position 2, so +1 from the current position
// gives 3, -1 from the end gives 4 and -6 from the end would give -1, which fails.
TEST_F(KernelFiles, SeeksFromEachOriginWithin64Bits)
{
    HANDLE h = CreateFileA("D:\\seek.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "hello", 5, &written, nullptr));
    struct Case {
        LONG low;
        // Without a high part, low is a signed 32-bit distance. With one, low is the unsigned
        // lower half of a 64-bit distance, so high 1 and low 0 mean 4,294,967,296 and the result,
        // being the low half, is 0.
        bool withHigh;
        LONG high;
        DWORD method;
        DWORD result; // low 32 bits of the new position, or INVALID_SET_FILE_POINTER
        DWORD error;
    };
    const Case cases[] = {
        {2, false, 0, FILE_BEGIN, 2, ERROR_SUCCESS},
        {1, false, 0, FILE_CURRENT, 3, ERROR_SUCCESS},
        {-1, false, 0, FILE_END, 4, ERROR_SUCCESS},
        {-6, false, 0, FILE_END, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK},
        {-1, true, -1, FILE_BEGIN, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK},
        {0, true, 1, FILE_BEGIN, 0, ERROR_SUCCESS}, // 4 GiB, past the end
        // The largest 64-bit distance from the end: past what a position can hold.
        {-1, true, 0x7FFFFFFF, FILE_END, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER},
        {0, false, 0, 7, INVALID_SET_FILE_POINTER, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << " high " << c.high << " method " << c.method);
        ASSERT_EQ(SetFilePointer(h, 2, nullptr, FILE_BEGIN), 2u); // each case starts at 2
        // A copy, because SetFilePointer writes the upper half of the new position back through
        // the pointer and the table is const.
        LONG high = c.high;
        // The marker shows that a successful seek clears the last error. Callers depend on that,
        // since INVALID_SET_FILE_POINTER can also be the low half of a valid position.
        SetLastError(12345);
        EXPECT_EQ(SetFilePointer(h, c.low, c.withHigh ? &high : nullptr, c.method), c.result);
        EXPECT_EQ(GetLastError(), c.error);
    }
    EXPECT_TRUE(CloseHandle(h));
}

// Win32OpenFile takes a Win32 path and a stdio mode, ignores case in folder and file names, and
// gives a FILE that the ordinary stream calls use and fclose closes.
TEST_F(KernelFiles, StreamsOpenMappedPaths)
{
    Write("Folder/Data.bin", "payload");
    FILE* f = Win32OpenFile("D:\\folder\\data.BIN", "rb");
    ASSERT_NE(f, nullptr);
    char buffer[16] = {};
    EXPECT_EQ(fread(buffer, 1, sizeof buffer, f), 7u);
    fclose(f);
    f = Win32OpenFile("D:\\Folder\\new.bin", "w+b");
    ASSERT_NE(f, nullptr);
    fputs("x", f);
    fclose(f);
    EXPECT_EQ(Read("Folder/new.bin"), "x");
    EXPECT_EQ(Win32OpenFile("D:\\folder\\missing.bin", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A POSIX fopen may open a folder for reading, so the refusal cannot be left to it.
    EXPECT_EQ(Win32OpenFile("D:\\folder", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // r+b needs write access, so a read-only file is refused though reading alone would be
    // allowed.
    chmod(Posix("Folder/Data.bin").c_str(), 0444);
    EXPECT_EQ(Win32OpenFile("D:\\folder\\data.bin", "r+b"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(KernelFiles, PipesAndDevicesAreNotOpened)
{
    ASSERT_EQ(mkfifo(Posix("pipe").c_str(), 0666), 0);
    // Each of these would block forever on a pipe without a writer.
    EXPECT_EQ(Win32OpenFile("D:\\pipe", "rb"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateFileA("D:\\pipe", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("D:\\pipe", &of, OF_READ), HFILE_ERROR);
    EXPECT_FALSE(CopyFileA("D:\\pipe", "D:\\copy", FALSE));
    char value[16];
    // The unreadable file counts as one without the key, so the default comes back and 4 is the
    // length of none.
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "none", value, sizeof value, "D:\\pipe"), 4u);
    EXPECT_EQ(Win32OpenFile("C:\\dev\\zero", "rb"), nullptr);
}
