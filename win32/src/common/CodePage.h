// Character classes and case of the Windows ANSI code page (1252), shared by the string
// calls, ini files and file-name matching.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace win32 {

inline unsigned char ToUpperAnsi(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    if (c < 0x80)
        return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A: return 0x8A; // s caron
    case 0x9C: return 0x8C; // oe
    case 0x9E: return 0x8E; // z caron
    case 0xFF: return 0x9F; // y diaeresis
    default: return c;
    }
}

inline unsigned char ToLowerAnsi(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    if (c < 0x80)
        return c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

inline bool IsUpperAnsi(unsigned char c) { return ToLowerAnsi(c) != c; }
inline bool IsLowerAnsi(unsigned char c) { return ToUpperAnsi(c) != c; }

inline bool IsAlphaAnsi(unsigned char c)
{
    // Letters without a case partner: sharp s, f hook, ordinal indicators, micro sign.
    return IsUpperAnsi(c) || IsLowerAnsi(c) || c == 0xDF || c == 0x83 || c == 0xAA || c == 0xBA || c == 0xB5;
}

inline int CompareNoCase(std::string_view a, std::string_view b)
{
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = ToLowerAnsi(static_cast<unsigned char>(a[i]));
        unsigned char y = ToLowerAnsi(static_cast<unsigned char>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

inline std::string LowerAnsi(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(ToLowerAnsi(static_cast<unsigned char>(c)));
    return out;
}

inline std::string UpperAnsi(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(ToUpperAnsi(static_cast<unsigned char>(c)));
    return out;
}

// Copies text into a caller's buffer of 'size' characters, cut to size - 1 and terminated.
// Answers the number of characters copied.
inline size_t CopyCut(std::string_view text, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    text.copy(buffer, n);
    buffer[n] = '\0';
    return n;
}

}  // namespace win32
