// PNG files through both converters.
#include "FuzzSinks.h"
#include "picture/PngConverter.h"

// Each converter gets its own source over the same bytes, so the second also starts at the input's
// first byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picture::MemorySource toRaster(data, size);
    DiscardSink raster;
    (void)picture::PngToSunRaster(toRaster, raster);
    picture::MemorySource toBmp(data, size);
    DiscardSink bmp;
    (void)picture::PngToBmp(toBmp, bmp);
    return 0;
}
