// JPEG files through the BMP converter.
#include "FuzzSinks.h"
#include "picture/JpegConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picture::MemorySource source(data, size);
    DiscardSink bmp;
    (void)picture::JpegToBmp(source, bmp);
    return 0;
}
