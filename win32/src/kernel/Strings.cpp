// The lstr* and Char* string calls of the ANSI code page.
#include "common/CodePage.h"
#include "win32/kernel.h"

#include <cstring>

using namespace win32;

// Compares, copies, joins, measures and case-maps zero-terminated single-byte texts. The
// comparisons and the case mapping take their letter rules from the shared code-page helpers; the
// Char* mapping calls are thin instances of two templates, one for terminated text and one for
// counted buffers. A null text gets a defined result in the lstr* calls, and in comparisons it
// sorts before any text.
int lstrcmpiA(LPCSTR a, LPCSTR b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return CompareNoCase(a, b);
}

int lstrcmpA(LPCSTR a, LPCSTR b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    // Letters compare without regard to case first; of two texts that differ only in case,
    // the one with the lower-case letter at the first difference sorts first.
    int c = CompareNoCase(a, b);
    if (c != 0)
        return c;
    // Only texts equal but for case get here. For "abC" and "abc" the loop stops at 'C', which is
    // not lower case, and returns 1.
    for (; *a && *b; ++a, ++b) {
        if (*a != *b)
            return IsLowerAnsi(static_cast<unsigned char>(*a)) ? -1 : 1;
    }
    return 0;
}

LPSTR lstrcpyA(LPSTR target, LPCSTR source)
{
    if (!target || !source)
        return nullptr;
    // The count includes the terminator, and memmove allows source and target to overlap.
    std::memmove(target, source, std::strlen(source) + 1);
    return target;
}

LPSTR lstrcpynA(LPSTR target, LPCSTR source, int length)
{
    if (!target || !source)
        return nullptr;
    if (length <= 0)
        return target;
    // One byte is kept for the terminator: "hello" with length 4 copies 3 bytes and gives "hel".
    size_t n = strnlen(source, static_cast<size_t>(length - 1));
    std::memmove(target, source, n);
    target[n] = '\0';
    return target;
}

LPSTR lstrcatA(LPSTR target, LPCSTR source)
{
    if (!target || !source)
        return nullptr;
    std::memmove(target + std::strlen(target), source, std::strlen(source) + 1);
    return target;
}

int lstrlenA(LPCSTR text)
{
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

namespace {

// A text, or a single character in the low word of the pointer, mapped in place.
template <unsigned char (*Map)(unsigned char)>
LPSTR MapText(LPSTR text)
{
    // Values below 0x10000 are taken as a character, not an address, so they must never be
    // dereferenced; the mapped character returns in the same form.
    if ((reinterpret_cast<uintptr_t>(text) >> 16) == 0)
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(Map(static_cast<unsigned char>(reinterpret_cast<uintptr_t>(text)))));
    for (char* p = text; *p; ++p)
        *p = static_cast<char>(Map(static_cast<unsigned char>(*p)));
    return text;
}

template <unsigned char (*Map)(unsigned char)>
DWORD MapBuffer(LPSTR text, DWORD length)
{
    if (!text)
        return 0;
    // The count alone ends the loop, so zero bytes inside the buffer do not stop it.
    for (DWORD i = 0; i < length; ++i)
        text[i] = static_cast<char>(Map(static_cast<unsigned char>(text[i])));
    return length;
}

}  // namespace

LPSTR CharUpperA(LPSTR text)
{
    return MapText<ToUpperAnsi>(text);
}

LPSTR CharLowerA(LPSTR text)
{
    return MapText<ToLowerAnsi>(text);
}

DWORD CharUpperBuffA(LPSTR text, DWORD length)
{
    return MapBuffer<ToUpperAnsi>(text, length);
}

DWORD CharLowerBuffA(LPSTR text, DWORD length)
{
    return MapBuffer<ToLowerAnsi>(text, length);
}

LPSTR CharNextA(LPCSTR text)
{
    if (!text)
        return nullptr;
    // At the terminator the pointer stays put, so a caller's loop cannot step past the end.
    return const_cast<LPSTR>(*text ? text + 1 : text);
}

LPSTR CharPrevA(LPCSTR start, LPCSTR current)
{
    if (!start || !current)
        return const_cast<LPSTR>(current);
    return const_cast<LPSTR>(current > start ? current - 1 : start);
}

BOOL IsCharAlphaA(CHAR c)
{
    return IsAlphaAnsi(static_cast<unsigned char>(c));
}

BOOL IsCharAlphaNumericA(CHAR c)
{
    return IsAlphaAnsi(static_cast<unsigned char>(c)) || (c >= '0' && c <= '9');
}

BOOL IsCharUpperA(CHAR c)
{
    return IsUpperAnsi(static_cast<unsigned char>(c));
}

BOOL IsCharLowerA(CHAR c)
{
    return IsLowerAnsi(static_cast<unsigned char>(c));
}
