// SGI RGB files through the reader and both converters.
#include "FuzzSinks.h"
#include "picture/SgiConverter.h"

// Opens the image once and runs both converters on that one object, each with its own sink; input
// that fails to open reaches neither.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picture::MemorySource source(data, size);
    picture::Result<picture::SgiImage> image = picture::SgiImage::Open(source);
    if (image.ok()) {
        DiscardSink raster;
        (void)picture::SgiToSunRaster(image.value(), raster);
        DiscardSink bmp;
        (void)picture::SgiToBmp(image.value(), bmp);
    }
    return 0;
}
