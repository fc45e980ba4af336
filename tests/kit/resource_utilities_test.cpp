/*
 * Checks the resource manager's helpers for file names, titles, numbers, URLs, folder files,
 * program headers and strings. They write their results into buffers of the caller, which several
 * tests first fill with words such as junk or untouched, to tell an empty result from one that was
 * never written. Files that a test needs are written into the session's Windows folder first, and
 * most of the conversions run through tables of input and expected text.
 */
#include <cctype>
#include <cstring>
#include <string>

#include "SessionFixture.h"
#include "kit/QuelmStream.h"

namespace {

using ResourceMgr = KitSessionTest;

std::string UniqueName(QuelmResourceMgr* resources, const std::string& directory, const char* base,
                       const char* extension)
{
    // If MakeUniqueName refuses the name, this text is what the helper returns.
    char result[QK_PATH_SIZE] = "untouched";
    resources->MakeUniqueName(directory.c_str(), base, extension, result);
    return result;
}

TEST_F(ResourceMgr, UniqueNameCutsAndCleansTheBaseAndCountsUp)
{
    const std::string dir = WindowsPath();
    // Blank and dot become underscores, giving my_file_txt, and the first eight characters of that
    // are my_file_. Once that name is taken, the number replaces the eighth character, as in
    // my_file1.
    EXPECT_EQ(UniqueName(resources, dir, "my file.txt", ".wav"), dir + "\\my_file_.wav");
    WriteFile("my_file_.wav", "x");
    EXPECT_EQ(UniqueName(resources, dir, "my file.txt", ".wav"), dir + "\\my_file1.wav");
    for (int n = 1; n <= 9; ++n)
        WriteFile("my_file" + std::to_string(n) + ".wav", "x");
    // From ten on the number takes two of the eight characters.
    EXPECT_EQ(UniqueName(resources, dir, "my file.txt", ".wav"), dir + "\\my_fil10.wav");
}

TEST_F(ResourceMgr, UniqueNameDoesNotDoubleTheSeparatorNorChangeTheCallersBase)
{
    // A writable array, so that cleaning the name in place would show up in the comparison below.
    char base[] = "a.b c";
    EXPECT_EQ(UniqueName(resources, WindowsPath() + "\\", base, ".FLR"), WindowsPath() + "\\a_b_c.FLR");
    EXPECT_STREQ(base, "a.b c");
}

TEST_F(ResourceMgr, UniqueNameKeepsNamesInsideTheDirectory)
{
    const std::string dir = WindowsPath();
    // Dots and backslashes in the base become underscores, so it cannot climb out of the
    // directory. In the extension only the leading dot is kept: the four characters before the y
    // are replaced.
    EXPECT_EQ(UniqueName(resources, dir, "..\\..\\x", ".\\..\\y"), dir + "\\______x.____y");
    EXPECT_EQ(UniqueName(resources, dir, "a*?", ".b:c"), dir + "\\a__.b_c");
    // A name that does not fit a path field leaves the result untouched.
    EXPECT_EQ(UniqueName(resources, std::string(150, 'd'), "x", ".y"), "untouched");
}

TEST_F(ResourceMgr, UniqueTitleNumbersTakenTitles)
{
    QuelmContainer* folder = NewContainer();
    NewChild(folder, "Notes");
    // In lower case on purpose: titles are compared without regard to case, so this one blocks
    // Notes:1 and a request for Notes moves on to Notes:2.
    NewChild(folder, "notes:1");
    NewChild(folder, "Map.flr");
    NewChild(folder, "Notes:5");
    struct Case {
        const char* title;
        const char* expected;
    } cases[] = {
        {"Notes", "Notes:2"},
        {"Map.flr", "Map:1.flr"},
        {"Notes:5", "Notes:2"},  // Notes:5 itself, then Notes:1 and on from the cut title
        {"Fresh", "Fresh"},
    };
    // The call only works out a title and adds no child to the folder, so the cases do not
    // influence each other and two of them can both get Notes:2. With an extension the number goes
    // in front of it, as in Map:1.flr.
    for (const Case& c : cases) {
        char result[QK_TITLE_SIZE] = {};
        resources->MakeUniqueTitle(folder, c.title, result);
        EXPECT_STREQ(result, c.expected) << c.title;
    }
    delete folder;
}

TEST_F(ResourceMgr, NumbersAreGroupedEveryThreeDigits)
{
    // The minus sign must not count as a digit: -123 gets no comma, while -1234 is grouped as
    // -1,234.
    struct Case {
        long value;
        const char* expected;
    } cases[] = {
        {0, "0"},           {999, "999"},           {1000, "1,000"},         {1234567, "1,234,567"},
        {1234567890, "1,234,567,890"}, {-123, "-123"}, {-1234, "-1,234"},
    };
    for (const Case& c : cases) {
        char result[32] = {};
        resources->MakeNumericStringWithCommas(c.value, result);
        EXPECT_STREQ(result, c.expected) << c.value;
    }
}

TEST_F(ResourceMgr, FileURLsConvertBothWays)
{
    // The bar after the drive letter becomes a colon and slashes become backslashes. The host
    // localhost is dropped in either case, a name without a drive is put on C:, and four slashes
    // lead to a server path. Another scheme, like an empty URL, gives the empty string.
    struct Case {
        const char* url;
        const char* local;
    } toLocal[] = {
        {"file:///c|/dir/x.wrl", "c:\\dir\\x.wrl"},
        {"file://localhost/d|/a", "d:\\a"},
        {"FILE://LOCALHOST/d|/a", "d:\\a"},
        {"file://x.wrl", "C:\\x.wrl"},
        {"file:////server/share/x", "\\\\server\\share\\x"},
        {"http://host/x.wrl", ""},
        {"", ""},
    };
    for (const Case& c : toLocal) {
        char result[QK_PATH_SIZE] = "junk";
        resources->ConvertURLtoLocalFile(c.url, result);
        EXPECT_STREQ(result, c.local) << c.url;
    }
    // A URL whose path does not fit a path field gives the empty string.
    char result[QK_PATH_SIZE] = "junk";
    resources->ConvertURLtoLocalFile(("file:///c|/" + std::string(400, 'a')).c_str(), result);
    EXPECT_STREQ(result, "");

    // The way back is not an exact mirror: a drive path gets the localhost form, even though the
    // three-slash form is also accepted above, and a relative path comes back unchanged with no
    // scheme.
    struct Back {
        const char* path;
        const char* url;
    } toURL[] = {
        {"c:\\dir\\x.wrl", "file://localhost/c|/dir/x.wrl"},
        {"\\\\server\\x", "file:////server/x"},
        {"relative\\x", "relative\\x"},
    };
    for (const Back& c : toURL) {
        char url[QK_URL_SIZE] = {};
        resources->ConvertLocalFiletoURL(c.path, url);
        EXPECT_STREQ(url, c.url) << c.path;
    }
}

TEST_F(ResourceMgr, FolderFileOpensTheWorkingCopyOfAMissingLayout)
{
    // Only the name ending in an underscore is on disk, so reading this text back proves which
    // file was opened.
    WriteFile("A.FL_", "working");
    // The name is handed over as a writable string because OpenFolderFile changes it; a literal
    // would not do.
    std::string name = WindowsPath("a.flr");
    QuelmStream* stream = resources->OpenFolderFile(name.data(), 0, 0);
    ASSERT_NE(stream, nullptr);
    std::string upper = WindowsPath("a.flr");
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(name, upper);  // the caller's name is upper-cased in place
    char text[8] = {};
    EXPECT_EQ(stream->StreamIn(text, 7), 7);
    EXPECT_STREQ(text, "working");
    EXPECT_EQ(resources->CloseFolderFile(stream), nullptr);
}

TEST_F(ResourceMgr, FolderFileCreatesTheLayoutWithTheCreateFlag)
{
    std::string name = WindowsPath("b.flr");
    QuelmStream* stream = resources->OpenFolderFile(name.data(), 0x1000, 0);
    ASSERT_NE(stream, nullptr);
    resources->CloseFolderFile(stream);
    // Looked up in capitals, since that is the form in which OpenFolderFile uses the name.
    EXPECT_TRUE(std::filesystem::exists(m_folder / "B.FLR"));
}

TEST_F(ResourceMgr, FolderFileRefusesOtherNames)
{
    std::string name = WindowsPath("notes.txt");
    EXPECT_EQ(resources->OpenFolderFile(name.data(), 0, 0), nullptr);
}

TEST_F(ResourceMgr, ExecutableKindsAreToldByTheirHeaders)
{
    // Builds the smallest header the check needs: MZ at the start, the offset 0x40 stored at 0x3C,
    // and the two signature letters at that offset. Without a signature those bytes stay zero, as
    // in a plain DOS program.
    auto exe = [](const char* signature) {
        std::string bytes(0x80, '\0');
        bytes[0] = 'M';
        bytes[1] = 'Z';
        bytes[0x3C] = 0x40;
        if (signature) {
            bytes[0x40] = signature[0];
            bytes[0x41] = signature[1];
        }
        return bytes;
    };
    WriteFile("pe.exe", exe("PE"));
    WriteFile("ne.exe", exe("NE"));
    WriteFile("dos.exe", exe(nullptr));
    WriteFile("text.txt", "hello");
    // PE gives 2 and NE gives 1. A DOS program and a text file both give 0, so 0 does not mean
    // that the file can be run; -1 is the answer for the missing file.
    EXPECT_EQ(resources->GetExeFileVersion(WindowsPath("pe.exe").c_str()), 2);
    EXPECT_EQ(resources->GetExeFileVersion(WindowsPath("ne.exe").c_str()), 1);
    EXPECT_EQ(resources->GetExeFileVersion(WindowsPath("dos.exe").c_str()), 0);
    EXPECT_EQ(resources->GetExeFileVersion(WindowsPath("text.txt").c_str()), 0);
    EXPECT_EQ(resources->GetExeFileVersion(WindowsPath("missing.exe").c_str()), -1);
}

TEST_F(ResourceMgr, DesiredFileAndTitleAreKeptAsStrings)
{
    // Nothing has been set yet, so the getter must still write an empty string over the junk.
    char buffer[QK_STRING_COPY_SIZE] = "junk";
    resources->GetDesiredFile(buffer);
    EXPECT_STREQ(buffer, "");
    resources->SetDesiredFile("a.flr");
    resources->SetDesiredTitle("Title");
    resources->GetDesiredFile(buffer);
    EXPECT_STREQ(buffer, "a.flr");
    resources->GetDesiredTitle(buffer);
    EXPECT_STREQ(buffer, "Title");
    // Setting an empty name clears the earlier one instead of being ignored.
    resources->SetDesiredFile("");
    resources->GetDesiredFile(buffer);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ResourceMgr, CopyStringIsBoundedTo1023Characters)
{
    const std::string longText(3000, 'q');
    const int handle = resources->pGetStringCache()->AddStringToCache(longText.c_str());
    // The filler shows where writing stops: 1023 characters and the terminator take up indexes 0
    // to 1023, so index 1024 must still hold the #.
    std::string buffer(2000, '#');
    resources->CopyString(buffer.data(), handle);
    EXPECT_EQ(std::strlen(buffer.c_str()), 1023u);
    EXPECT_EQ(buffer[1024], '#');
    // The test added the string itself, so it also takes it out of the cache again.
    resources->pGetStringCache()->RemoveStringFromCache(handle);
}

}  // namespace
