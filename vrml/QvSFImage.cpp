#include "vrml/QvSFImage.h"

#include <algorithm>
#include <cstdint>

#include "vrml/QvReader.h"

namespace {
// Room is made as pixels arrive, so a header that promises a huge image costs
// nothing until the pixels are really there.
constexpr size_t kInitialReserve = 1 << 20;
}

bool QvSFImage::readValue(QvReader* reader)
{
    int32_t components = 0;
    if (!reader->read(size[0]) || !reader->read(size[1]) || !reader->read(components))
        return false;
    numComponents = components;
    bytes.clear();
    bytes.shrink_to_fit();
    int64_t pixels = static_cast<int64_t>(size[0]) * size[1];
    if (pixels <= 0)
        return true;
    if (size[0] < 0)
        return false;   // both negative: no image
    if (components < 1 || components > kMaxComponents)
        return false;
    int64_t total = pixels * components;
    if (total > INT32_MAX)
        return false;
    bytes.reserve(std::min<size_t>(static_cast<size_t>(total), kInitialReserve));
    for (int64_t i = 0; i < pixels; ++i) {
        int32_t pixel = 0;
        if (!reader->read(pixel)) {
            bytes.clear();
            return false;
        }
        uint32_t bits = static_cast<uint32_t>(pixel);
        for (int shift = (components - 1) * 8; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<unsigned char>(bits >> shift));
    }
    return true;
}
