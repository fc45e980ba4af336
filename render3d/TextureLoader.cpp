/*
 * Reads a BMP or Sun raster file into a Texture, choosing the reader by the bytes of the data and
 * not by the file's name. Load also works out whether a picture is a strip of animation frames,
 * and ApplyMask turns a second picture into the alpha of an existing texture.
 */
#include "render3d/TextureLoader.h"

#include "render3d/BmpReader.h"
#include "render3d/FileSource.h"
#include "render3d/SunRasterReader.h"

namespace render3d {

Result<Image> TextureLoader::Decode(std::span<const uint8_t> bytes)
{
    if (BmpReader::Sniff(bytes))
        return BmpReader::Decode(bytes);
    if (SunRasterReader::Sniff(bytes))
        return SunRasterReader::Decode(bytes);
    return Error("neither a BMP nor a Sun raster file");
}

std::unique_ptr<Texture> TextureLoader::Load(const std::string& path, bool raster, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        if (error)
            *error = "cannot read " + path;
        return nullptr;
    }
    Result<Image> decoded = Decode(bytes);
    if (!decoded.ok()) {
        if (error)
            *error = decoded.error();
        return nullptr;
    }
    auto texture = std::make_unique<Texture>();
    texture->name = path;
    texture->image = decoded.release();
    texture->isRaster = raster;
    // An animated texture is a strip of square frames, one under the other.
    const Image& img = texture->image;
    // A picture of 64 by 256 gives 4 frames; 64 by 100 stays a single one, as does any raster.
    if (!raster && img.width > 0 && img.height >= 2 * img.width && img.height % img.width == 0)
        texture->frameCount = img.height / img.width;
    return texture;
}

bool TextureLoader::ApplyMask(Texture& texture, const Image& mask)
{
    Image& img = texture.image;
    // A mask one frame high is repeated down the strip by the y % mask.height below.
    if (mask.width != img.width || (mask.height != img.height && mask.height != texture.FrameHeight()))
        return false;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            uint32_t m = mask.At(x, y % mask.height);
            // The weights add up to 10, so grey 128 gives 1280 and is opaque, while grey 127 gives
            // 1270 and is clear.
            uint32_t lum = ((m >> 16) & 255) * 3 + ((m >> 8) & 255) * 6 + (m & 255);
            uint32_t& p = img.At(x, y);
            p = (p & 0x00FFFFFFu) | (lum >= 1280 ? 0xFF000000u : 0);
        }
    texture.masked = true;
    // Mip chains are made from the pixels, so the change has to be counted.
    ++texture.revision;
    return true;
}

}  // namespace render3d
