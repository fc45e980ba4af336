// BMP files through the validating reader, and what it accepts written back.
#include "FuzzSinks.h"
#include "picture/PackedDib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picture::MemorySource source(data, size);
    picture::Result<picture::PackedDib> dib = picture::ReadBmp(source);
    if (dib.ok()) {
        DiscardSink sink;
        (void)picture::WriteBmp(dib.value().Bytes(), sink);
    }
    return 0;
}
