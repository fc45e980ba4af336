// Resources of this test program, compiled from tests/win32/test.rc.
#include "user_fixture.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

// The lookups other areas of the layer use are internal to it; the parser is compiled in here.
#include "win32/src/user/ResourceScript.cpp"

namespace {

using Resources = UserTest;

// Binary mode keeps the bytes exact for the comparisons with embedded data. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(Resources, ModulesAreFoundByNameAndGiveWindowsFileNames)
{
    HMODULE main = GetModuleHandleA(nullptr);
    ASSERT_TRUE(main);
    // The resource script names the module WIN32TEST.EXE, so this match ignores case. The next
    // name, without an extension, must lead to the same handle.
    EXPECT_EQ(GetModuleHandleA("win32test.exe"), main);
    EXPECT_EQ(GetModuleHandleA("win32_tests"), main);
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("NOSUCH"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    char name[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, name, sizeof name);
    char exe[MAX_PATH];
    // readlink writes no terminator, so one byte is held back and the zero is put in by hand from
    // the returned length.
    ssize_t len = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(len, 0);
    exe[len] = 0;
    // Builds the expected name from the real path: a drive is put in front and each slash is
    // turned round, so /a/b is expected as a path on drive C with backslashes.
    std::string want = "C:";
    for (char* p = exe; *p; ++p)
        want += *p == '/' ? '\\' : *p;
    EXPECT_EQ(std::string(name), want);
    EXPECT_EQ(n, want.size());
    char small[8];
    // On a short buffer the return value is the buffer size, 8, while the text holds 7 characters
    // and the terminator. Callers notice the cut by that value and the last error.
    EXPECT_EQ(GetModuleFileNameA(main, small, sizeof small), 8u);
    EXPECT_EQ(std::string(small), want.substr(0, 7));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    // A handle that belongs to no module gives 0 characters.
    EXPECT_EQ(GetModuleFileNameA(reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x40)), name, sizeof name), 0u);
}

TEST_F(Resources, StringsLoadCutAndTerminated)
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    char buf[64];
    // The result counts characters without the terminator.
    EXPECT_EQ(LoadStringA(inst, 100, buf, sizeof buf), 5);
    EXPECT_STREQ(buf, "Hello");
    // A null instance finds the program's own strings too. The escapes are already resolved: the
    // tab and the two quotes count as one character each, which makes 17.
    EXPECT_EQ(LoadStringA(nullptr, 102, buf, sizeof buf), 17);
    EXPECT_STREQ(buf, "Tab\there \"quoted\"");
    // 65535 is the top of the 16-bit ID range and must still be found.
    EXPECT_EQ(LoadStringA(inst, 65535, buf, sizeof buf), 4);
    char small[9];
    // The filler makes a missing terminator visible: nine bytes hold 8 characters and the zero
    // that must replace the last z.
    std::memset(small, 'z', sizeof small);
    EXPECT_EQ(LoadStringA(inst, 101, small, sizeof small), 8);
    EXPECT_STREQ(small, "A longer");
    buf[0] = 'x';
    // An unknown ID returns 0 and also empties the buffer, so a caller that ignores the result
    // does not show old text.
    EXPECT_EQ(LoadStringA(inst, 4242, buf, sizeof buf), 0);
    EXPECT_EQ(buf[0], 0);
    const char* direct = nullptr;
    // With size 0 the buffer argument is taken as the address of a pointer, which is set to the
    // stored string itself. Only the returned length says where that string ends, so the check
    // below copies exactly 5 characters.
    EXPECT_EQ(LoadStringA(inst, 100, reinterpret_cast<LPSTR>(&direct), 0), 5);
    ASSERT_TRUE(direct);
    EXPECT_EQ(std::string(direct, 5), "Hello");
}

TEST_F(Resources, FilesAreEmbeddedWholeAndNamesIgnoreCase)
{
    HMODULE inst = GetModuleHandleA(nullptr);
    std::string ico = ReadAll(VOK_TEST_DATA "/resources/test.ico");
    std::string bmp = ReadAll(VOK_TEST_DATA "/resources/test.bmp");
    ASSERT_FALSE(ico.empty());
    for (LPCSTR name : {"APPICON", "appicon", "AppIcon"}) {
        HRSRC r = FindResourceA(inst, name, RT_GROUP_ICON);
        ASSERT_TRUE(r) << name;
        // Equal size and equal bytes together show that the file is stored as it is on disk,
        // header included.
        EXPECT_EQ(SizeofResource(inst, r), ico.size());
        const void* bytes = LockResource(LoadResource(inst, r));
        ASSERT_TRUE(bytes);
        EXPECT_EQ(std::memcmp(bytes, ico.data(), ico.size()), 0);
    }
    EXPECT_TRUE(FindResourceA(inst, MAKEINTRESOURCEA(7), RT_ICON));
    // A number sign followed by digits is the text form of a numeric ID and finds the same
    // resource as MAKEINTRESOURCEA(7).
    EXPECT_TRUE(FindResourceA(inst, "#7", RT_ICON));
    EXPECT_TRUE(FindResourceA(inst, "HandCursor", RT_CURSOR));
    HRSRC b = FindResourceA(inst, "TILE", RT_BITMAP);
    ASSERT_TRUE(b);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(inst, b)), bmp.data(), bmp.size()), 0);
    SetLastError(0);
    // The name exists, but as an icon group; a lookup must match both type and name.
    EXPECT_FALSE(FindResourceA(inst, "APPICON", RT_BITMAP));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_FALSE(FindResourceA(inst, MAKEINTRESOURCEA(8), RT_ICON));
    // A handle that did not come from LoadResource gives null and is not read through.
    EXPECT_EQ(LockResource(reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(0x1234))), nullptr);
}

TEST(ResourceScript, ParsesMenusDialogsAndVersions)
{
    // Parses the script at run time by calling the parser directly, so parser faults show up here
    // apart from the resource lookups above.
    std::string text = ReadAll(VOK_TEST_DATA "/../win32/test.rc");
    win32::ParsedScript s;
    std::string error;
    ASSERT_TRUE(win32::ParseResourceScript(text, &s, &error)) << error;
    EXPECT_EQ(s.module, "WIN32TEST.EXE");
    ASSERT_EQ(s.files.size(), 4u);
    EXPECT_EQ(s.files[3].name.name, "TILE");

    // The sizes are asserted before any element is used, since indexing past the end of a vector
    // is undefined.
    ASSERT_EQ(s.menus.size(), 2u);
    const win32::MenuTemplate& m = s.menus[0].second;
    EXPECT_EQ(s.menus[0].first.name, "CONTAINERMENU");
    ASSERT_EQ(m.items.size(), 2u);
    const auto& file = m.items[0];
    EXPECT_EQ(file.text, "&File");
    EXPECT_EQ(file.flags, static_cast<UINT>(win32::kMenuPopup));
    ASSERT_EQ(file.items.size(), 4u);
    // The script's escaped tab arrives as one tab character inside the item text; the shortcut
    // after it is not split off.
    EXPECT_EQ(file.items[0].text, "&Open...\tCtrl+O");
    EXPECT_EQ(file.items[0].id, 101u);
    EXPECT_EQ(file.items[1].flags, static_cast<UINT>(win32::kMenuSeparator));
    EXPECT_EQ(file.items[2].flags, static_cast<UINT>(win32::kMenuGrayed));
    ASSERT_EQ(file.items[3].items.size(), 1u);
    EXPECT_EQ(file.items[3].items[0].flags, static_cast<UINT>(win32::kMenuChecked));
    EXPECT_EQ(m.items[1].flags, static_cast<UINT>(win32::kMenuRightJustify));
    // A menu can be keyed by name or by number, and isId tells which of the two fields counts.
    EXPECT_TRUE(s.menus[1].first.isId);
    EXPECT_EQ(s.menus[1].first.id, 300);

    ASSERT_EQ(s.dialogs.size(), 1u);
    const win32::DialogTemplate& d = s.dialogs[0].second;
    // The whole style is compared, so a flag too many fails just as a missing one does.
    EXPECT_EQ(d.style, static_cast<DWORD>(0x80 | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | 0x40));
    EXPECT_EQ(d.x, 10);
    EXPECT_EQ(d.cy, 100);
    EXPECT_EQ(d.caption, "Find");
    EXPECT_EQ(d.pointSize, 8);
    EXPECT_EQ(d.faceName, "MS Sans Serif");
    ASSERT_EQ(d.controls.size(), 4u);
    EXPECT_EQ(d.controls[0].className, "STATIC");
    EXPECT_EQ(d.controls[0].id, -1);
    EXPECT_EQ(d.controls[0].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_GROUP));
    EXPECT_EQ(d.controls[1].className, "EDIT");
    EXPECT_EQ(d.controls[1].style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x80));
    // Only the low four bits are checked here; the rest of this style is left open.
    EXPECT_EQ(d.controls[2].style & 0xF, 1u);
    EXPECT_EQ(d.controls[3].className, "QuelmButton");
    EXPECT_EQ(d.controls[3].text, "Custom");
    EXPECT_EQ(d.controls[3].exStyle, static_cast<DWORD>(WS_EX_CLIENTEDGE));
    EXPECT_EQ(d.controls[3].x, 100);
    EXPECT_EQ(d.controls[3].cy, 14);

    ASSERT_TRUE(s.hasVersion);
    // Each half packs two version parts, the first in the high word: 2 and 1 here, then 0 and
    // 0x25, which is 37, giving 2.1.0.37.
    EXPECT_EQ(s.version.fileVersionMS, 0x00020001u);
    EXPECT_EQ(s.version.fileVersionLS, 0x00000025u);
    EXPECT_EQ(s.version.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(s.version.fileOS, 0x40004u);
    EXPECT_EQ(s.version.fileType, 1u);
    ASSERT_EQ(s.version.strings.size(), 1u);
    // The key is language and code page in hexadecimal: 0409 and 04E4, the latter being 1252. The
    // translation pair below holds the same two numbers.
    EXPECT_EQ(s.version.strings[0].key, "040904E4");
    EXPECT_EQ(s.version.strings[0].values[0], std::make_pair(std::string("CompanyName"), std::string("Quelm Test")));
    ASSERT_EQ(s.version.translations.size(), 1u);
    EXPECT_EQ(s.version.translations[0], std::make_pair(WORD(0x409), WORD(1252)));
}

TEST(ResourceScript, RefusesBadScriptsWithTheLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"STRINGTABLE { 1 \"a\" \n 1 \"b\" }", "line 2: duplicate string 1"},
        {"MENU M { MENUITEM \"x\" }", "line 1: expected a value"},
        {"\n\nDIALOG D 0, 0, 10, 10 STYLE WS_NOPE { }", "line 3: unknown name WS_NOPE"},
        {"ICON I", "line 1: expected a string"},
        {"STRINGTABLE { 70000 \"a\" }", "line 1: string ID out of range"},
        {"STRINGTABLE { 1 \"open", "line 1: unterminated string"},
        {"BOGUS", "line 1: unknown statement BOGUS"},
        {"MENU M { POPUP \"a\" { POPUP \"b\" { } }", "line 1: unexpected end of script"},
        {"VERSIONINFO FILEVERSION 1,2,3,70000 { }", "line 1: version part out of range"},
        {"DIALOG D 0, 0, 10, 10 { LTEXT \"x\", 1, 0, 0 }", "line 1: expected a value"},
    };
    for (const Case& c : cases) {
        // A fresh result and error text for each case keeps one failure from showing up in the
        // next.
        win32::ParsedScript s;
        std::string error;
        EXPECT_FALSE(win32::ParseResourceScript(c.text, &s, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
    // Deep nesting is refused rather than recursed into without bound.
    std::string deep = "MENU M {";
    // None of the 100 popups is closed, so without a depth limit the error would be an unexpected
    // end. The message expected below shows that the limit is reached first.
    for (int i = 0; i < 100; ++i)
        deep += " POPUP \"p\" {";
    win32::ParsedScript s;
    std::string error;
    EXPECT_FALSE(win32::ParseResourceScript(deep, &s, &error));
    EXPECT_EQ(error, "line 1: menus nested too deep");
}

}  // namespace
