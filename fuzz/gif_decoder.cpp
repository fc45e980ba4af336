// GIF files through the decoder into DIBs.
#include "picture/GifDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    picture::MemorySource source(data, size);
    picture::GifDecoder decoder;
    (void)decoder.Decode(source);
    return 0;
}
