/*
 * Decodes a GIF from a stream or a file into the inherited DIB record, both routes ending in Load.
 */
#include "picture/QuelmGIFImage.h"

#include "picture/KernelFile.h"
#include "picture/KitStreamIo.h"

using namespace picture;

int QuelmGIFImage::Load(ByteSource& source)
{
    // Renewing before decoding keeps an earlier picture from surviving a failed decode.
    RenewData();
    Result<PackedDib> dib = m_decoder.Decode(source);
    if (!dib)
        return 0;
    return SetDIB(dib.value().Bytes()) ? 1 : 0;
}

int QuelmGIFImage::LoadFromStream(QuelmStream* stream)
{
    if (!stream) {
        RenewData();
        return 0;
    }
    StreamSource source(*stream);
    return Load(source);
}

int QuelmGIFImage::LoadFromFile(const char* name)
{
    FileSource source(name);
    if (!source.Opened())
        return 0;
    return Load(source);
}
