/*
 * Reads VUE animation text and hands its frame and transform lines to a sink as records.
 * QuelmReadVUE fetches the lines; QuelmReadVUELine needs no stream and sorts a single line by its
 * keyword. A number that cannot be read becomes 0 and does not end the reading.
 */
#include "world3d/QuelmVUEReader.h"

#include <charconv>
#include <climits>
#include <cstring>

#include "kit/QuelmStream.h"

namespace {

bool NumberCharacter(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }

int32_t FrameNumber(std::string_view line)
{
    // Digits count from right after the line's first blank: "frame 12" gives 12, but with two
    // blanks the second one ends the number at 0.
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos)
        return 0;
    int64_t value = 0;
    int digits = 0;
    for (size_t i = blank + 1; i < line.size() && digits < QUELM_VUE_FRAME_DIGITS; ++i, ++digits) {
        const char c = line[i];
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    // Eleven digits reach past 32 bits: the number stops at the largest one.
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

float ReadNumber(std::string_view text)
{
    float value = 0;
    // Reads as far as the text makes a number, so "1.5-2" gives 1.5.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

void ReadTransform(std::string_view line, QuelmVUELine& out)
{
    const size_t open = line.find('"');
    const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
    if (close == std::string_view::npos)
        return;
    out.kind = QuelmVUELine::Kind::Transform;
    out.title = std::string(line.substr(open + 1, std::min<size_t>(close - open - 1, QUELM_VUE_TITLE_MAX)));
    // The numbers begin after the quote and one separator; each run of number characters
    // is one number, and exactly one character after it is skipped.
    size_t at = close + 2;
    // Two blanks between numbers make an extra 0: "1  5" reads as 1, 0, 5.
    for (float& number : out.numbers) {
        size_t end = at;
        while (end < line.size() && end - at < QUELM_VUE_NUMBER_MAX && NumberCharacter(line[end]))
            ++end;
        // Past the end of the line no character is taken, so substr is not called out of range.
        number = at < end ? ReadNumber(line.substr(at, end - at)) : 0.0f;
        at = end + 1;
    }
}

}  // namespace

QuelmVUELine QuelmReadVUELine(std::string_view line)
{
    QuelmVUELine out;
    line = line.substr(0, std::min<size_t>(line.size(), QUELM_VUE_LINE_LOOKED_AT));
    // Tested first, so a line holding both keywords is a frame line.
    if (line.find("frame ") != std::string_view::npos) {
        out.kind = QuelmVUELine::Kind::Frame;
        out.frame = FrameNumber(line);
    } else if (line.find("transform ") != std::string_view::npos) {
        ReadTransform(line, out);
    }
    return out;
}

int QuelmReadVUE(QuelmStream* stream, const std::function<void(const QuelmVUELine&)>& sink)
{
    if (!stream)
        return 0;
    int used = 0;
    char buffer[QUELM_VUE_LINE_MAX + 2];
    while (stream->Gets(buffer, QUELM_VUE_LINE_MAX) == 1) {
        const size_t length = strnlen(buffer, QUELM_VUE_LINE_MAX + 1);
        if (std::memchr(buffer, 0xFF, length))
            break;
        QuelmVUELine line = QuelmReadVUELine(std::string_view(buffer, length));
        if (line.kind == QuelmVUELine::Kind::Other)
            continue;
        // Counted even when the sink is empty.
        ++used;
        if (sink)
            sink(line);
    }
    return used;
}
