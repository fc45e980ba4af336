/*
 * Checks the Win32 profile calls that read INI files. The fixture writes one settings file with
 * the odd cases in it, and most tests query it through Get for single values or List for names.
 * Others call the API directly, where the buffer size, the file name or an integer result matters.
 * The last test writes its own files, some of them in the Windows directory, to show where bare
 * names are looked up.
 */
#include "kernel_fixture.h"

#include <cstring>
#include <vector>

namespace {

class KernelIni : public KernelTest {
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        // Line endings are mixed on purpose, CRLF first and LF later. The blanks inside [ Numbers
        // ] must not belong to the name, and the second [system] section must join the first.
        Write("settings.ini", "; a comment line\r\n"
                              "[System]\r\n"
                              "DataPath = C:\\vok\\data   \r\n"
                              "Quoted=\"  spaced  \"\r\n"
                              "Single='x'\r\n"
                              "Half=\"open\r\n"
                              "Empty=\r\n"
                              "NoEquals\r\n"
                              "  Indented  =  yes\r\n"
                              "Dup=first\r\n"
                              "Dup=second\r\n"
                              "Inline=value ; not a comment\r\n"
                              "[ Numbers ]\n"
                              "Plain=42\n"
                              "Negative=-7\n"
                              "Plus=+9\n"
                              "Trailing=12abc\n"
                              "Letters=abc\n"
                              "Blank=\n"
                              "[system]\n"
                              "Later=merged\n");
        m_ini = "D:\\settings.ini";
    }

    // Also checks on each call that the returned count is the text length without the terminator.
    std::string Get(const char* section, const char* key, const char* def = "dflt")
    {
        char buffer[256];
        DWORD n = GetPrivateProfileStringA(section, key, def, buffer, sizeof buffer, m_ini.c_str());
        EXPECT_EQ(n, std::strlen(buffer));
        return buffer;
    }

    // Reads a list of names, each ended by a zero, with an empty name closing the list. The buffer
    // has 8 bytes more than the call is told about, filled with #, so the byte at size reveals a
    // write past the end.
    std::vector<std::string> List(const char* section, DWORD size, DWORD* result)
    {
        std::vector<char> buffer(size + 8, '#');
        *result = GetPrivateProfileStringA(section, nullptr, "ignored", buffer.data(), size, m_ini.c_str());
        std::vector<std::string> names;
        for (const char* p = buffer.data(); *p; p += std::strlen(p) + 1)
            names.emplace_back(p);
        EXPECT_EQ(buffer[size], '#') << "wrote past the buffer";
        return names;
    }

    std::string m_ini;
};

}  // namespace

// Names ignore case, blanks around keys and values are dropped, and one matching pair of quotes is
// removed while the blanks inside stay. A lone opening quote is kept. The first of two equal keys
// wins, and a semicolon after a value is part of it.
TEST_F(KernelIni, ValuesFollowWin32Rules)
{
    EXPECT_EQ(Get("System", "DataPath"), "C:\\vok\\data");
    EXPECT_EQ(Get("SYSTEM", "datapath"), "C:\\vok\\data");
    EXPECT_EQ(Get("System", "Quoted"), "  spaced  ");
    EXPECT_EQ(Get("System", "Single"), "x");
    EXPECT_EQ(Get("System", "Half"), "\"open");
    EXPECT_EQ(Get("System", "Empty"), "");
    EXPECT_EQ(Get("System", "Indented"), "yes");
    EXPECT_EQ(Get("System", "Dup"), "first");
    EXPECT_EQ(Get("System", "Inline"), "value ; not a comment");
    EXPECT_EQ(Get("Numbers", "Plain"), "42");
    // Sections of one name count as one.
    EXPECT_EQ(Get("System", "Later"), "merged");
}

// The default loses its trailing blanks as well, and a null default counts as empty text.
TEST_F(KernelIni, MissingValuesGiveTheDefault)
{
    EXPECT_EQ(Get("System", "Absent"), "dflt");
    EXPECT_EQ(Get("Absent", "DataPath"), "dflt");
    EXPECT_EQ(Get("System", "Absent", "trailing   "), "trailing");
    EXPECT_EQ(Get("System", "Absent", nullptr), "");
    char buffer[16];
    EXPECT_EQ(GetPrivateProfileStringA("a", "b", "fallback", buffer, sizeof buffer, "D:\\nofile.ini"), 8u);
    EXPECT_STREQ(buffer, "fallback");
}

TEST_F(KernelIni, LongValuesAreCutAndTerminated)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // A size of 5 leaves room for 4 characters and the terminator, so buffer[5] must stay
    // untouched.
    EXPECT_EQ(GetPrivateProfileStringA("System", "DataPath", "", buffer, 5, m_ini.c_str()), 4u);
    EXPECT_STREQ(buffer, "C:\\v");
    EXPECT_EQ(buffer[5], '#');
    EXPECT_EQ(GetPrivateProfileStringA("System", "Absent", "long default", buffer, 5, m_ini.c_str()), 4u);
    EXPECT_STREQ(buffer, "long");
    // With size 0 there is no room even for a terminator, and the result is 0.
    EXPECT_EQ(GetPrivateProfileStringA("System", "DataPath", "", buffer, 0, m_ini.c_str()), 0u);
}

TEST_F(KernelIni, NullSectionListsSectionsAndNullKeyListsKeys)
{
    DWORD result = 0;
    EXPECT_EQ(List(nullptr, 200, &result), (std::vector<std::string>{"System", "Numbers"}));
    // System and Numbers take 7 + 8 = 15 with their terminators; the final extra one is not
    // counted.
    EXPECT_EQ(result, 15u);
    EXPECT_EQ(List("numbers", 200, &result),
              (std::vector<std::string>{"Plain", "Negative", "Plus", "Trailing", "Letters", "Blank"}));
    // 6 + 9 + 5 + 9 + 8 + 6 = 43, each name with its terminator.
    EXPECT_EQ(result, 43u);
    // Too small: the last name is cut, two terminators end the list, and the result is size - 2.
    EXPECT_EQ(List(nullptr, 10, &result), (std::vector<std::string>{"System", "N"}));
    EXPECT_EQ(result, 8u);
    EXPECT_EQ(List("Absent", 10, &result), std::vector<std::string>{});
    EXPECT_EQ(result, 0u);
}

// An empty value gives the default 5, like a missing key, but text without leading digits gives 0.
// Negative numbers wrap, so -7 comes back as 4294967289.
TEST_F(KernelIni, IntegersTakeLeadingDigits)
{
    struct Case {
        const char* key;
        UINT expected;
    } cases[] = {
        {"Plain", 42u}, {"Negative", static_cast<UINT>(-7)}, {"Plus", 9u}, {"Trailing", 12u},
        {"Letters", 0u}, {"Blank", 5u}, {"Absent", 5u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPrivateProfileIntA("numbers", c.key, 5, m_ini.c_str()), c.expected) << c.key;
}

TEST_F(KernelIni, NamesWithoutFolderAreInTheWindowsDirectory)
{
    Write("windows/WIN.INI", "[intl]\nsDate=.\niTime=1\n[sounds]\nQuelmkitOpenApp=C:\\s\\open.wav\n");
    Write("windows/omlar.ini", "[Omlar]\nSpeed=3\n");
    char buffer[64];
    EXPECT_EQ(GetProfileStringA("intl", "sDate", "/", buffer, sizeof buffer), 1u);
    EXPECT_STREQ(buffer, ".");
    EXPECT_EQ(GetProfileIntA("Intl", "iTime", 0), 1u);
    EXPECT_EQ(GetPrivateProfileStringA("sounds", "QuelmkitOpenApp", "", buffer, sizeof buffer, "win.ini"), 13u);
    EXPECT_STREQ(buffer, "C:\\s\\open.wav");
    EXPECT_EQ(GetPrivateProfileIntA("omlar", "speed", 0, "OMLAR.INI"), 3u);
    // A name with a folder is taken from that folder (relative to the current directory).
    Write("here/omlar.ini", "[Omlar]\nSpeed=4\n");
    // The path below starts with a dot, so it leads to D:\here only after this call.
    ASSERT_TRUE(SetCurrentDirectoryA("D:\\"));
    EXPECT_EQ(GetPrivateProfileIntA("omlar", "speed", 0, ".\\here\\omlar.ini"), 4u);
}
