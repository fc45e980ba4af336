// gzip data through the inflater, members, magics and output limit included.
#include "FuzzSinks.h"
#include "picture/GzipInflater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picture::MemorySource source(data, size);
    DiscardSink out;
    picture::GzipInflater inflater(uint64_t(64) << 20);
    (void)inflater.Inflate(source, out);
    return 0;
}
