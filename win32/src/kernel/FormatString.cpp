// wsprintfA and wvsprintfA: Win32's format subset, at most 1024 characters with the terminator.
#include "win32/kernel.h"

#include <cstring>
#include <string>

namespace {

// Expands a printf-like format into a string and copies it, cut to this limit, to the caller's
// buffer. wsprintfA wraps its arguments in a va_list for wvsprintfA, which reads flags, width,
// precision and size into a fresh Spec for the conversion at hand. It then builds the text, with
// Digits for numbers, and Pad brings it to the width. The buffer's size isn't passed in, so the
// caller must provide room for up to 1024 bytes.
constexpr size_t kMaxOutput = 1023;

struct Spec {
    bool left = false;
    bool zero = false;
    bool alternate = false;
    unsigned width = 0;
    // -1 means that no precision was given, which differs from 0: "%.0d" prints nothing for the
    // value 0, while "%d" prints "0".
    int precision = -1;
    int size = 0; // 0 int, 1 long, -1 short, 2 64-bit
};

// prefixLength is the number of leading characters, a sign or "0x", that must stay in front of the
// zeros: "-5" at width 4 becomes "-005". Left alignment wins over zero fill, and text that isn't
// numeric is filled with spaces.
void Pad(std::string& out, const std::string& body, const Spec& s, size_t prefixLength, bool numeric)
{
    size_t pad = body.size() < s.width ? s.width - body.size() : 0;
    if (s.left) {
        out += body;
        out.append(pad, ' ');
    } else if (s.zero && numeric) {
        out.append(body, 0, prefixLength);
        out.append(pad, '0');
        out.append(body, prefixLength, std::string::npos);
    } else {
        out.append(pad, ' ');
        out += body;
    }
}

std::string Digits(uint64_t v, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char buffer[32];
    int n = 0;
    // The digits come out lowest first and are reversed below. Testing at the end of the loop
    // makes 0 give "0" and not an empty string.
    do {
        buffer[n++] = digits[v % base];
        v /= base;
    } while (v);
    std::string s;
    while (n)
        s += buffer[--n];
    return s;
}

}  // namespace

int wvsprintfA(LPSTR buffer, LPCSTR format, va_list arguments)
{
    if (!buffer || !format)
        return 0;
    std::string out;
    const char* f = format;
    // A single conversion can still carry out past the limit, which is why it is cut again after
    // the loop.
    while (*f && out.size() < kMaxOutput) {
        if (*f != '%') {
            out += *f++;
            continue;
        }
        ++f;
        if (*f == '%') {
            out += *f++;
            continue;
        }
        Spec s;
        for (;; ++f) {
            if (*f == '-')
                s.left = true;
            else if (*f == '0')
                s.zero = true;
            else if (*f == '#')
                s.alternate = true;
            else
                break;
        }
        // Testing the value before taking a digit keeps the width at 999999 or less, so the
        // multiplication can't overflow. The precision is held the same way.
        while (*f >= '0' && *f <= '9' && s.width < 100000)
            s.width = s.width * 10 + static_cast<unsigned>(*f++ - '0');
        if (*f == '.') {
            ++f;
            s.precision = 0;
            while (*f >= '0' && *f <= '9' && s.precision < 100000)
                s.precision = s.precision * 10 + (*f++ - '0');
        }
        if (*f == 'l') {
            s.size = 1;
            ++f;
        } else if (*f == 'h') {
            s.size = -1;
            ++f;
        } else if (f[0] == 'I' && f[1] == '6' && f[2] == '4') {
            s.size = 2;
            f += 3;
        }
        char type = *f;
        // The format ended inside a conversion; stepping past the terminator would read beyond the
        // string.
        if (!type)
            break;
        ++f;
        switch (type) {
        case 'c':
        case 'C': {
            char c = static_cast<char>(va_arg(arguments, int));
            Pad(out, std::string(1, c), s, 0, false);
            break;
        }
        case 's':
        case 'S': {
            std::string text;
            if (type == 's' && s.size != 1 && s.size != 2) {
                const char* p = va_arg(arguments, const char*);
                if (!p)
                    p = "(null)";
                // With a precision, the text needs no terminator within that many bytes, since
                // strnlen stops there.
                size_t n = s.precision >= 0 ? strnlen(p, static_cast<size_t>(s.precision)) : std::strlen(p);
                text.assign(p, n);
            } else {
                // A wide string (%S, %ls): characters outside the code page become '?'.
                const WCHAR* p = va_arg(arguments, const WCHAR*);
                if (!p) {
                    text = "(null)";
                } else {
                    for (; *p && (s.precision < 0 || text.size() < static_cast<size_t>(s.precision)); ++p)
                        text += *p < 0x100 ? static_cast<char>(*p) : '?';
                }
                // The loop already keeps to the precision, so this matters for the "(null)" text:
                // "%.3S" turns it into "(nu".
                if (s.precision >= 0 && text.size() > static_cast<size_t>(s.precision))
                    text.resize(static_cast<size_t>(s.precision));
            }
            Pad(out, text, s, 0, false);
            break;
        }
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X': {
            bool isSigned = type == 'd' || type == 'i';
            int64_t sv = 0;
            uint64_t uv = 0;
            if (s.size == 2) {
                sv = va_arg(arguments, long long);
                uv = static_cast<uint64_t>(sv);
            } else {
                // Win32's int and long are both 32-bit.
                long raw = s.size == 1 ? va_arg(arguments, long) : va_arg(arguments, int);
                // The value is cut to 16 bits and then widened by sign: 65535 prints as -1 with
                // "%hd" and as 65535 with "%hu".
                if (s.size == -1) {
                    sv = static_cast<int16_t>(raw);
                    uv = static_cast<uint16_t>(raw);
                } else {
                    sv = static_cast<int32_t>(raw);
                    uv = static_cast<uint32_t>(raw);
                }
            }
            bool negative = isSigned && sv < 0;
            // Negating in unsigned arithmetic avoids signed overflow for the lowest 64-bit value,
            // whose magnitude doesn't fit in int64_t.
            uint64_t magnitude = isSigned ? (negative ? 0 - static_cast<uint64_t>(sv) : static_cast<uint64_t>(sv)) : uv;
            std::string digits = (s.precision == 0 && magnitude == 0)
                                     ? std::string()
                                     : Digits(magnitude, type == 'x' || type == 'X' ? 16 : 10, type == 'X');
            // Precision counts digits without the sign, so "%.3d" of -5 gives "-005".
            if (s.precision > 0 && digits.size() < static_cast<size_t>(s.precision))
                digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
            std::string prefix = negative ? "-" : "";
            if (s.alternate && magnitude && (type == 'x' || type == 'X'))
                prefix = type == 'x' ? "0x" : "0X";
            // An explicit precision switches the zero flag off and the width is then filled with
            // spaces. Without one, "%#06x" of 26 has the body "0x1a" and becomes "0x001a".
            Pad(out, prefix + digits, s, prefix.size(), s.precision < 0);
            break;
        }
        // No argument is taken here, and the flags and width read so far are dropped.
        default:
            // Not a conversion of this format: the character stands for itself.
            out += type;
            break;
        }
    }
    if (out.size() > kMaxOutput)
        out.resize(kMaxOutput);
    std::memcpy(buffer, out.data(), out.size());
    buffer[out.size()] = '\0';
    return static_cast<int>(out.size());
}

int wsprintfA(LPSTR buffer, LPCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    int n = wvsprintfA(buffer, format, arguments);
    va_end(arguments);
    return n;
}
