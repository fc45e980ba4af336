#include "vrml/QvSFImage.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "vrml/QvReader.h"

namespace {
// Room is made as pixels arrive, so a header that promises a huge image costs
// nothing until the pixels are really there.
constexpr size_t kInitialReserve = 1 << 20;
}

bool QvSFImage::readValue(QvReader* reader)
{
    // Whatever fails, the field is left as an empty image: the sizes always describe
    // the bytes held, so nothing reading them can run past the array.
    size[0] = size[1] = 0;
    numComponents = 0;
    bytes.clear();
    bytes.shrink_to_fit();
    short width = 0;
    short height = 0;
    int32_t components = 0;
    if (!reader->read(width) || !reader->read(height) || !reader->read(components))
        return false;
    if (components < 0 || components > kMaxComponents)
        return false;
    int64_t pixels = static_cast<int64_t>(width) * height;
    if (pixels <= 0) {
        size[0] = width;
        size[1] = height;
        numComponents = components;
        return true;
    }
    if (width < 0 || components == 0)
        return false;   // both sizes negative, or pixels without bytes
    int64_t total = pixels * components;
    if (total > INT32_MAX)
        return false;
    std::vector<unsigned char> packed;
    packed.reserve(std::min<size_t>(static_cast<size_t>(total), kInitialReserve));
    for (int64_t i = 0; i < pixels; ++i) {
        int32_t pixel = 0;
        if (!reader->read(pixel))
            return false;
        uint32_t bits = static_cast<uint32_t>(pixel);
        for (int shift = (components - 1) * 8; shift >= 0; shift -= 8)
            packed.push_back(static_cast<unsigned char>(bits >> shift));
    }
    size[0] = width;
    size[1] = height;
    numComponents = components;
    bytes = std::move(packed);
    return true;
}
