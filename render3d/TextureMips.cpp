#include "render3d/Texture.h"

#include <algorithm>

namespace render3d {

namespace {

// Gives clear texels the average colour of their opaque neighbours (keeping them clear), so
// that a filtered sample near the outline mixes in no colour that is never shown.
void SpreadIntoClear(std::vector<uint32_t>& pixels, int w, int h)
{
    std::vector<uint32_t> source = pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = pixels[size_t(y) * size_t(w) + size_t(x)];
            if ((p >> 24) >= 128)
                continue;
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int sx = (x + dx + w) % w, sy = (y + dy + h) % h;
                    uint32_t s = source[size_t(sy) * size_t(w) + size_t(sx)];
                    if ((s >> 24) < 128)
                        continue;
                    r += (s >> 16) & 255;
                    g += (s >> 8) & 255;
                    b += s & 255;
                    ++n;
                }
            if (n)
                p = (p & 0xFF000000u) | (((r + n / 2) / n) << 16) | (((g + n / 2) / n) << 8) | ((b + n / 2) / n);
        }
}

// Copies a w x h picture into a level with its wrap-around column and row.
void PutLevel(uint32_t* dst, const uint32_t* src, int w, int h)
{
    const size_t stride = size_t(w) + 1;
    for (int y = 0; y <= h; ++y) {
        const uint32_t* s = src + size_t(y == h ? 0 : y) * size_t(w);
        uint32_t* d = dst + size_t(y) * stride;
        std::copy(s, s + w, d);
        d[w] = s[0];
    }
}

} // namespace

const MipChain& Texture::Mips() const
{
    const int w0 = image.width, h0 = FrameHeight();
    const size_t frames = size_t(std::max(1, frameCount));
    if (m_mips.size() != frames)
        m_mips.assign(frames, MipChain());
    MipChain& chain = m_mips[size_t(frame) < frames ? size_t(frame) : 0];
    if (chain.revision == revision && !chain.levels.empty())
        return chain;
    chain.levels.clear();
    chain.store.clear();
    chain.revision = revision;
    chain.opaque = false;
    if (w0 <= 0 || h0 <= 0)
        return chain;

    std::vector<uint32_t> current(FramePixels(), FramePixels() + size_t(w0) * size_t(h0));
    const bool clear = std::any_of(current.begin(), current.end(), [](uint32_t p) { return (p >> 24) < 128; });
    chain.opaque = !clear;

    // Sizes and offsets first, so the store is filled once.
    std::vector<size_t> offsets;
    size_t total = 0;
    for (int w = w0, h = h0;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
        offsets.push_back(total);
        total += (size_t(w) + 1) * (size_t(h) + 1);
        if (w == 1 && h == 1)
            break;
    }
    chain.store.resize(total);
    int w = w0, h = h0;
    for (size_t level = 0; level < offsets.size(); ++level) {
        uint32_t* dst = chain.store.data() + offsets[level];
        if (clear)
            SpreadIntoClear(current, w, h);
        PutLevel(dst, current.data(), w, h);
        chain.levels.push_back({ dst, w, h, w + 1, uint32_t((uint64_t(1) << 31) / uint64_t(w)), uint32_t((uint64_t(1) << 31) / uint64_t(h)) });
        if (level + 1 == offsets.size())
            break;
        // The next level: each texel the average of the (up to) 2 x 2 texels above it.
        int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        std::vector<uint32_t> next(size_t(nw) * size_t(nh));
        for (int y = 0; y < nh; ++y)
            for (int x = 0; x < nw; ++x) {
                int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                const uint32_t s[4] = { current[size_t(y0) * size_t(w) + size_t(x0)], current[size_t(y0) * size_t(w) + size_t(x1)],
                                        current[size_t(y1) * size_t(w) + size_t(x0)], current[size_t(y1) * size_t(w) + size_t(x1)] };
                uint32_t out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    uint32_t sum = 2;
                    for (uint32_t t : s)
                        sum += (t >> shift) & 255;
                    out |= (sum / 4) << shift;
                }
                next[size_t(y) * size_t(nw) + size_t(x)] = out;
            }
        current.swap(next);
        w = nw;
        h = nh;
    }
    return chain;
}

} // namespace render3d
