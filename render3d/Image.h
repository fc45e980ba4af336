// A picture in memory: 32-bit pixels 0xAARRGGBB, row 0 at the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/Result.h"

namespace render3d {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0xFF000000u) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) { }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint32_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool Empty() const { return width <= 0 || height <= 0; }
};

// A decoder answers a picture, or the reason it was refused.
using vok::Error;
using vok::Result;

// Largest picture a decoder accepts, so a forged header cannot ask for gigabytes.
constexpr int64_t kMaxImagePixels = int64_t(1) << 26;
constexpr int kMaxImageSide = 32768;

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

}  // namespace render3d
