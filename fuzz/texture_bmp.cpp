// BMP files through the renderer's texture reader, and through the loader's choice of reader.
#include "render3d/BmpReader.h"
#include "render3d/TextureLoader.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    (void)render3d::BmpReader::Sniff(bytes);
    render3d::DecodeResult r = render3d::BmpReader::Decode(bytes);
    if (r.Ok() && size_t(r.image.width) * size_t(r.image.height) != r.image.pixels.size())
        __builtin_trap();
    (void)render3d::TextureLoader::Decode(bytes);
    return 0;
}
