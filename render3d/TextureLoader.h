// Turns BMP and Sun raster files into textures and rasters.
#pragma once

#include "render3d/Texture.h"

#include <memory>
#include <span>

namespace render3d {

class TextureLoader {
public:
    // Decodes a whole file held in memory, choosing the reader by the file's first bytes.
    static Result<Image> Decode(std::span<const uint8_t> bytes);
    // Reads the whole file; nullptr when it cannot be read or decoded.
    static std::unique_ptr<Texture> Load(const std::string& path, bool raster, std::string* error = nullptr);
    // Turns the mask's pixels into the texture's alpha: light mask pixels keep the texel,
    // dark ones make it transparent. False when the sizes differ.
    static bool ApplyMask(Texture& texture, const Image& mask);
};

}  // namespace render3d
