#include "kit/QuelmTextMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStreamFile.h"
#include "render3d/Quelm3DAPI.h"

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest decimal number at the start of `text`: sign, digits, a point and digits,
// an exponent. Text that is no number gives 0, and so does one too large for a float.
float DecimalAt(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    size_t start = i;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0.0f;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + i || !std::isfinite(value))
        return 0.0f;
    return negative ? -value : value;
}

// The whole number at the start of `text`: sign and digits, held to the 32-bit range.
// Text that is no number gives 0.
int32_t WholeAt(std::string_view text)
{
    constexpr int64_t kCap = int64_t(1) << 31;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min(kCap, value * 10 + (text[i] - '0'));
    if (negative)
        return int32_t(-value);
    return int32_t(std::min(value, kCap - 1));
}

// The numbers of `line` from `from` on that are introduced by a blank: each is what
// follows a blank and any further white space, and the scan goes on at the next blank.
// At most `limit` of them.
template<typename Number>
std::vector<Number> NumbersAfterBlanks(std::string_view line, size_t from, size_t limit, Number (*convert)(std::string_view))
{
    std::vector<Number> numbers;
    size_t blank = line.find(' ', from);
    while (blank != std::string_view::npos && numbers.size() < limit) {
        size_t at = blank + 1;
        while (at < line.size() && IsWhite(line[at]))
            ++at;
        numbers.push_back(convert(line.substr(at)));
        blank = line.find(' ', blank + 1);
    }
    return numbers;
}

constexpr size_t kAll = std::numeric_limits<size_t>::max();

// "065" for 65: the code with at least three digits.
std::string ThreeDigits(int code)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", code);
    return digits;
}

}  // namespace

QuelmTextMgr::QuelmTextMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
    ResetAdvances();
}

QuelmTextMgr::~QuelmTextMgr() = default;

void QuelmTextMgr::LoadFonts() { }

void QuelmTextMgr::ResetAdvances()
{
    for (float& advance : m_advances)
        advance = QK_TEXT_NO_ADVANCE;
}

float QuelmTextMgr::fGetAdvance(int code) const
{
    if (code < QK_TEXT_FIRST_CODE || code >= QK_TEXT_FIRST_CODE + QK_TEXT_ADVANCE_COUNT)
        return QK_TEXT_NO_ADVANCE;
    return m_advances[code - QK_TEXT_FIRST_CODE];
}

void QuelmTextMgr::ProtoString(char* text)
{
    ResetAdvances();
    if (!text)
        return;
    const size_t length = std::strlen(text);
    for (size_t i = 0; i < length; ++i) {
        int code = static_cast<unsigned char>(text[i]) % 128;
        if (code <= 32)
            continue;
        // A glyph made earlier in this string has its advance; -0.0 counts as made.
        float advance = m_advances[code - QK_TEXT_FIRST_CODE];
        if (!(std::signbit(advance) && advance != 0.0f))
            continue;
        MakePrototype(code);
    }
}

void QuelmTextMgr::MakePrototype(int code)
{
    std::string digits = ThreeDigits(code);
    _Quelm3DProtoBegin((digits + "Text").c_str());

    std::string path;
    if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
        path = resources->szGetDataPath();
    path += digits + ".rwx";

    float& advance = m_advances[code - QK_TEXT_FIRST_CODE];
    std::unique_ptr<QuelmStreamFile> stream(new (std::nothrow) QuelmStreamFile(QUELM_STREAM_FILE));
    if (stream) {
        stream->Open(path.data(), 0, 0);
        char buffer[QK_TEXT_LINE_BUFFER];
        for (;;) {
            buffer[0] = '\0';
            int ended = stream->Gets(buffer, QK_TEXT_LINE_BUFFER - 2);
            buffer[QK_TEXT_LINE_BUFFER - 1] = '\0';
            // The last line counts even without its line feed; a line too long for the
            // buffer ends the reading.
            if (!ended && !(stream->Feof() && buffer[0] != '\0'))
                break;
            std::string_view line(buffer, std::strlen(buffer));
            if (size_t at = line.find("Vertex"); at != std::string_view::npos) {
                std::vector<float> xyz = NumbersAfterBlanks<float>(line, at, 3, DecimalAt);
                if (xyz.size() == 3)
                    _Quelm3DVertex(xyz[0], xyz[1], xyz[2], 0, 0, 0, 0, 0);
            } else if (size_t at = line.find("Polygon"); at != std::string_view::npos) {
                std::vector<int32_t> numbers = NumbersAfterBlanks<int32_t>(line, at, kAll, WholeAt);
                // The first number is the count the file gives; the corners follow it.
                if (numbers.size() > 2)
                    _Quelm3DPolygon(int(numbers.size() - 1), numbers.data() + 1, 0);
            } else if (line.find("x offset") != std::string_view::npos) {
                if (size_t equals = line.find('='); equals != std::string_view::npos) {
                    std::vector<float> found = NumbersAfterBlanks<float>(line, equals, kAll, DecimalAt);
                    advance = found.empty() ? QK_TEXT_NO_ADVANCE : found.back();
                }
            }
            if (!ended)
                break;
        }
    }
    stream.reset();
    _Quelm3DProtoEnd(0);
}
