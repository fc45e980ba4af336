/*
 * Copies and compares text by length, not by terminator, and maps case for the ASCII letters
 * alone, whatever the locale. The comparisons and whole-string conversions are built on the
 * single-character ToLower and ToUpper.
 */
#include "kit/QuelmTextUtil.h"

#include <cstring>

namespace QuelmTextUtil {

size_t CopyBounded(char* destination, std::string_view source, size_t size)
{
    if (!destination || size == 0)
        return 0;
    // One byte is kept for the terminator: "hello" into size 4 copies 3 and leaves "hel".
    size_t n = source.size() < size - 1 ? source.size() : size - 1;
    // An empty view may hold a null pointer, which memmove must not get.
    if (n)
        std::memmove(destination, source.data(), n);
    destination[n] = '\0';
    return n;
}

char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToLower(a[i]) != ToLower(b[i]))
            return false;
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToLower(c);
    return out;
}

std::string Upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = ToUpper(c);
    return out;
}

}  // namespace QuelmTextUtil
