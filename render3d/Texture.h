// A texture or raster: one or more frames of a picture, with an optional mask.
#pragma once

#include "render3d/Image.h"

#include <string>

namespace render3d {

struct Texture {
    uint32_t handle = 0;
    std::string name;           // the file it came from, for lookups by name
    Image image;                // all frames, stacked top to bottom
    int frameCount = 1;
    int frame = 0;
    bool masked = false;        // alpha of each pixel is 0 or 255
    bool isRaster = false;

    int FrameHeight() const { return frameCount > 0 ? image.height / frameCount : image.height; }
    const uint32_t* FramePixels() const { return image.pixels.data() + size_t(frame) * size_t(FrameHeight()) * size_t(image.width); }
};

} // namespace render3d
