// Bounds the decoders put on what a file may ask for, so a lying header cannot make them
// allocate or write without end.
#pragma once

#include <cstdint>

namespace picture {

// Largest width or height of a decoded picture.
constexpr uint32_t kMaxPictureSide = 16384;

}  // namespace picture
