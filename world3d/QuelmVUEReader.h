// The VUE animation text: frame lines ("frame 12") and transform lines that name an object
// between double quotes and give twelve numbers, the rows of a 4 x 3 matrix.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "kit/QkExport.h"

class QuelmStream;

// Limits of the line grammar.
constexpr int QUELM_VUE_LINE_MAX = 255;     // a longer line ends the reading
constexpr int QUELM_VUE_LINE_LOOKED_AT = 254; // nothing past index 253 is read
constexpr int QUELM_VUE_TITLE_MAX = 47;
constexpr int QUELM_VUE_FRAME_DIGITS = 11;
constexpr int QUELM_VUE_NUMBER_MAX = 19;
constexpr int QUELM_VUE_NUMBERS = 12;

struct QK_EXPORT QuelmVUELine {
    enum class Kind { Other, Frame, Transform };
    Kind kind = Kind::Other;
    // Frame lines: the number, saturated at the largest 32-bit value.
    int32_t frame = 0;
    // Transform lines: the object's title and the twelve numbers, row by row.
    std::string title;
    float numbers[QUELM_VUE_NUMBERS] = {};
};

// Reads one line (without its line feed). A transform line without both quotes is an
// other line; numbers that run past the line are 0.
QK_EXPORT QuelmVUELine QuelmReadVUELine(std::string_view line);

// Reads the stream from its current position line by line, handing every frame and
// transform line to `sink`. Stops at the end of the data, at a byte 0xFF, at a last line
// without a line feed and at a line longer than QUELM_VUE_LINE_MAX; none of those lines
// is used. Answers the number of lines handed on.
QK_EXPORT int QuelmReadVUE(QuelmStream* stream, const std::function<void(const QuelmVUELine&)>& sink);
