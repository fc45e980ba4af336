/*
 * Checks the string functions of the Win32 layer: formatting with wsprintfA, bounded and unbounded
 * copies, case conversion and comparison. The tests need no fixture and share no state, as each
 * works on its own buffers. Many checks cover both the text written and the returned value, since
 * callers rely on both.
 */
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(KernelStrings, WsprintfFormatsWin32Subset)
{
    char buffer[1100];
    // The wsprintfA call is an argument, so it has filled the buffer before this body reads it.
    // The count must equal the text length without the terminator.
    auto check = [&](const char* expected, int n) {
        EXPECT_STREQ(buffer, expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(expected)));
    };
    // Read as unsigned, -7 is 4294967296 - 7.
    check("42 -7 4294967289", wsprintfA(buffer, "%d %i %u", 42, -7, -7));
    check("ff FF 0xff 0XFF", wsprintfA(buffer, "%x %X %#x %#X", 255, 255, 255, 255));
    check("[   12][12   ][00012][-0012]", wsprintfA(buffer, "[%5d][%-5d][%05d][%05d]", 12, 12, 12, -12));
    check("[005][ab][  abc][abc  ]", wsprintfA(buffer, "[%.3d][%.2s][%5s][%-5s]", 5, "abcdef", "abc", "abc"));
    check("c=Z 100% (null)", wsprintfA(buffer, "c=%c 100%% %s", 'Z', static_cast<const char*>(nullptr)));
    check("-1 4294967295 ffffffff", wsprintfA(buffer, "%ld %lu %lx", -1L, static_cast<unsigned long>(0xFFFFFFFFu), -1L));
    // The h prefix keeps the low 16 bits: 65534 reads as -2 when signed, and -1 as 65535 when
    // unsigned.
    check("-2 65535", wsprintfA(buffer, "%hd %hu", 65534, -1));
    check("12345678901", wsprintfA(buffer, "%I64d", 12345678901LL));
    // '*' and floating point are not part of the format: the character stands for itself.
    check("*d f", wsprintfA(buffer, "%*d %f", 1));
}

TEST(KernelStrings, WsprintfStopsAt1024Characters)
{
    static char buffer[4096];
    std::string big(3000, 'x');
    // The filler shows how far the call writes: 1023 characters and a terminator end at index
    // 1023, so index 1024 must still hold '#'.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(wsprintfA(buffer, "%s", big.c_str()), 1023);
    EXPECT_EQ(std::strlen(buffer), 1023u);
    EXPECT_EQ(buffer[1024], '#');
    // Padding counts towards the limit as well.
    EXPECT_EQ(wsprintfA(buffer, "%2000d", 1), 1023);
}

TEST(KernelStrings, CopiesAreCutAndTerminated)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The size includes the terminator, so 4 leaves room for three letters.
    EXPECT_EQ(lstrcpynA(buffer, "abcdefgh", 4), buffer);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(buffer[4], '#');
    EXPECT_STREQ(lstrcpynA(buffer, "ab", 8), "ab");
    EXPECT_EQ(lstrcpyA(nullptr, "x"), nullptr);
    EXPECT_EQ(lstrlenA(nullptr), 0);
    lstrcpyA(buffer, "ab");
    EXPECT_STREQ(lstrcatA(buffer, "cd"), "abcd");
    EXPECT_EQ(lstrlenA(buffer), 4);
}

TEST(KernelStrings, CaseFollowsTheAnsiCodePage)
{
    char text[] = "abc\xE9\xFF xyz";
    // In code page 1252 the capital of 0xFF is 0x9F, not a fixed distance away as with 0xE9 and
    // 0xC9.
    EXPECT_STREQ(CharUpperA(text), "ABC\xC9\x9F XYZ");
    EXPECT_STREQ(CharLowerA(text), "abc\xE9\xFF xyz");
    // A "pointer" below 0x10000 is one character.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(CharUpperA(reinterpret_cast<LPSTR>(static_cast<uintptr_t>('q')))),
              static_cast<uintptr_t>('Q'));
    EXPECT_TRUE(IsCharAlphaA('\xE9'));
    EXPECT_FALSE(IsCharAlphaA('1'));
    EXPECT_TRUE(IsCharAlphaNumericA('1'));
    EXPECT_TRUE(IsCharUpperA('\xC9'));
    EXPECT_TRUE(IsCharLowerA('\xDF') == FALSE && IsCharAlphaA('\xDF'));
}

TEST(KernelStrings, ComparisonsIgnoreOrWeighCase)
{
    EXPECT_EQ(lstrcmpiA("QuelmContainer", "QUELMCONTAINER"), 0);
    EXPECT_EQ(lstrcmpiA("\xE9t\xE9", "\xC9T\xC9"), 0);
    EXPECT_LT(lstrcmpiA("abc", "ABD"), 0);
    EXPECT_GT(lstrcmpiA("abcd", "ABC"), 0);
    // Letters decide before case does; only when the letters are equal, as in the next check, does
    // the small letter sort first.
    EXPECT_LT(lstrcmpA("abc", "ABD"), 0);
    EXPECT_LT(lstrcmpA("abc", "Abc"), 0);
    EXPECT_EQ(lstrcmpA("abc", "abc"), 0);
    EXPECT_LT(lstrcmpiA(nullptr, "a"), 0);
    const char* s = "ab";
    EXPECT_EQ(CharNextA(s), s + 1);
    // Neither function leaves the string: the step forward stops at the terminator and the step
    // back stops at the start.
    EXPECT_EQ(CharNextA(s + 2), s + 2);
    EXPECT_EQ(CharPrevA(s, s), s);
    EXPECT_EQ(CharPrevA(s, s + 2), s + 1);
}
