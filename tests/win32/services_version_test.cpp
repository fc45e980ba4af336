/*
 * Tests reading version blocks and extracting icons, from modules found by name and from files on
 * disk. Block fetches a version block in two steps, size then data, and the tests query it with
 * VerQueryValueA; the pointers that come back lie inside the block, so it has to stay alive while
 * they are read. The icon test takes its files from TestData, which turns a host path into a
 * Windows one.
 */
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class ServicesVersion : public ::testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }
    void TearDown() override { Win32TestReset(); }

    std::vector<BYTE> Block(const char* file)
    {
        // Starts non-zero so that the 0 checked below must have been written by the call.
        DWORD handle = 99;
        DWORD size = GetFileVersionInfoSizeA(file, &handle);
        EXPECT_EQ(handle, 0u);
        std::vector<BYTE> block(size);
        if (size) {
            EXPECT_TRUE(GetFileVersionInfoA(file, 0, size, block.data()));
        }
        return block;
    }

    static std::string TestData(const char* relative)
    {
        char windows[MAX_PATH];
        std::string posix = std::string(VOK_TEST_DATA) + "/" + relative;
        // A path that can't be converted gives an empty string, which callers can test for.
        return Win32WindowsPathOf(posix.c_str(), windows, sizeof windows) ? windows : "";
    }
};

}  // namespace

TEST_F(ServicesVersion, FixedInformationOfAModuleWithAVersionBlock)
{
    // The file is matched to the module by name, wherever its path says it is.
    std::vector<BYTE> block = Block("C:\\somewhere\\win32test.exe");
    ASSERT_FALSE(block.empty());
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(info->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    // Major version in the high word, minor in the low: 2.1. With 0 and 37 in the LS half this is
    // 2.1.0.37.
    EXPECT_EQ(info->dwFileVersionMS, (2u << 16) | 1u);
    EXPECT_EQ(info->dwFileVersionLS, 37u);
    EXPECT_EQ(info->dwProductVersionMS, (2u << 16) | 1u);
    EXPECT_EQ(info->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(info->dwFileType, static_cast<DWORD>(VFT_APP));
}

TEST_F(ServicesVersion, StringsAndTranslations)
{
    std::vector<BYTE> block = Block("WIN32TEST.EXE");
    ASSERT_FALSE(block.empty());
    char* text = nullptr;
    UINT length = 0;
    // The key joins language 0409 and code page 04e4, which is 1252 in decimal, the same pair
    // Translation gives below.
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904e4\\FileVersion", reinterpret_cast<void**>(&text),
                               &length));
    EXPECT_STREQ(text, "2.1.0.37");
    // Eight characters and the terminating null.
    EXPECT_EQ(length, 9u);
    WORD* pairs = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&pairs), &length));
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(pairs[0], 0x409);
    EXPECT_EQ(pairs[1], 1252);
    // Not null beforehand, so the check shows that a failed query clears the pointer.
    void* none = reinterpret_cast<void*>(1);
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo\\040904E4\\Missing", &none, &length));
    EXPECT_EQ(none, nullptr);
    EXPECT_FALSE(VerQueryValueA(block.data(), "\\StringFileInfo", &none, &length));
}

TEST_F(ServicesVersion, FilesWithoutVersionInformation)
{
    DWORD handle;
    EXPECT_EQ(GetFileVersionInfoSizeA("quelmkit-not-here.dll", &handle), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    BYTE buffer[16];
    EXPECT_FALSE(GetFileVersionInfoA("quelmkit-not-here.dll", 0, sizeof buffer, buffer));
    // A short buffer holds the head of the block; queries stay inside what it holds.
    std::vector<BYTE> whole = Block("WIN32TEST.EXE");
    std::vector<BYTE> head(40, 0xCC);
    ASSERT_TRUE(GetFileVersionInfoA("WIN32TEST.EXE", 0, 40, head.data()));
    // Skips the first two bytes, the block's own length field; the other 38 must match.
    EXPECT_EQ(std::memcmp(head.data() + 2, whole.data() + 2, 38), 0);
    void* value = nullptr;
    UINT length = 0;
    // VS_FIXEDFILEINFO alone takes 52 bytes, so it can't fit in the 40 held here.
    EXPECT_FALSE(VerQueryValueA(head.data(), "\\", &value, &length));
}

TEST_F(ServicesVersion, ExtractIconReadsIconFilesAndModules)
{
    std::string ico = TestData("resources/test.ico");
    ASSERT_FALSE(ico.empty());
    // Index 0xFFFFFFFF asks for the number of icons, so this 1 is a count and not a handle.
    EXPECT_EQ(ExtractIconA(nullptr, ico.c_str(), 0xFFFFFFFF), reinterpret_cast<HICON>(1));
    HICON icon = ExtractIconA(nullptr, ico.c_str(), 0);
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    // GetIconInfo creates bitmaps that belong to the caller.
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(ExtractIconA(nullptr, ico.c_str(), 1), nullptr);
    // Not an icon file: 1, as Win32 answers; a missing file: NULL.
    EXPECT_EQ(ExtractIconA(nullptr, TestData("resources/test.bmp").c_str(), 0), reinterpret_cast<HICON>(1));
    EXPECT_EQ(ExtractIconA(nullptr, "C:\\no\\such.ico", 0), nullptr);
    // A module's file gives the icons of its resource table.
    EXPECT_EQ(ExtractIconA(nullptr, "win32test.exe", 0xFFFFFFFF), reinterpret_cast<HICON>(2));
    icon = ExtractIconA(nullptr, "win32test.exe", 1);
    ASSERT_NE(icon, nullptr);
    DestroyIcon(icon);
    // With two icons the valid indices are 0 and 1.
    EXPECT_EQ(ExtractIconA(nullptr, "win32test.exe", 2), nullptr);
}
