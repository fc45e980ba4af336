// BMP files through the renderer's texture reader, and through the loader's choice of reader.
#include "render3d/BmpReader.h"
#include "render3d/TextureLoader.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    (void)render3d::BmpReader::Sniff(bytes);
    render3d::Result<render3d::Image> r = render3d::BmpReader::Decode(bytes);
    if (r.ok() && size_t(r.value().width) * size_t(r.value().height) != r.value().pixels.size())
        __builtin_trap();
    (void)render3d::TextureLoader::Decode(bytes);
    return 0;
}
