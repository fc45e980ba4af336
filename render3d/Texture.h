// A texture or raster: one or more frames of a picture, with an optional mask.
#pragma once

#include "render3d/Image.h"

#include <string>
#include <vector>

namespace render3d {

// One level of a frame's mip chain. Each row is followed by a copy of its first texel and the
// last row by a copy of the first row, so the four texels of a bilinear sample are read
// without wrapping: texel (x, y) is texels[y * stride + x] for x <= width, y <= height.
struct MipLevel {
    const uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    uint32_t halfU = 0, halfV = 0; // half a texel, as a fraction of the picture (2^32 = once across)
};

// The levels of one frame, from the picture itself down to one texel, each the box average
// of the one above. Clear texels of a masked picture take the colour of their opaque
// neighbours first, so filtering does not darken the outline.
struct MipChain {
    std::vector<uint32_t> store;
    std::vector<MipLevel> levels;
    uint32_t revision = 0;
    bool opaque = false; // every texel at least half opaque, so every filtered one too
};

struct Texture {
    uint32_t handle = 0;
    std::string name;           // the file it came from, for lookups by name
    Image image;                // all frames, stacked top to bottom
    int frameCount = 1;
    int frame = 0;
    bool masked = false;        // alpha of each pixel is 0 or 255
    bool isRaster = false;
    uint32_t revision = 0;      // counts changes of the pixels

    int FrameHeight() const { return frameCount > 0 ? image.height / frameCount : image.height; }
    const uint32_t* FramePixels() const { return image.pixels.data() + size_t(frame) * size_t(FrameHeight()) * size_t(image.width); }
    // The mip chain of the frame shown, made when first asked for after a change; each frame
    // of an animated texture keeps its own.
    const MipChain& Mips() const;

private:
    mutable std::vector<MipChain> m_mips;
};

} // namespace render3d
