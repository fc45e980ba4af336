// The Sun raster files written for the renderer: the standard 32-byte header (eight
// big-endian fields) and 24-bit rows, top row first, blue, green, red per pixel, each row
// padded with a zero byte to an even length.
#pragma once

#include <cstdint>
#include <string>

#include "picture/Endian.h"

namespace picture {

constexpr uint32_t kSunRasterMagic = 0x59A66A95;
constexpr uint32_t kSunRasterHeaderSize = 32;
constexpr uint32_t kSunRasterStandard = 1;

// Bytes per 24-bit row: three per pixel, rounded up to even.
inline uint64_t SunRasterStride(uint32_t width) { return (3 * uint64_t(width) + 1) & ~uint64_t(1); }

// The eight header fields in file order: magic, width, height, depth 24, pixel data
// length, standard type, no colour map.
inline void SunRasterHeaderFields(uint32_t width, uint32_t height, uint32_t fields[8])
{
    fields[0] = kSunRasterMagic;
    fields[1] = width;
    fields[2] = height;
    fields[3] = 24;
    fields[4] = uint32_t(SunRasterStride(width) * height);
    fields[5] = kSunRasterStandard;
    fields[6] = 0;
    fields[7] = 0;
}

inline std::string SunRasterHeader(uint32_t width, uint32_t height)
{
    uint32_t fields[8];
    SunRasterHeaderFields(width, height, fields);
    std::string out;
    for (uint32_t f : fields)
        AppendBE32(out, f);
    return out;
}

}  // namespace picture
