/*
 * Streams and named files are wrapped as byte sources and share Load, which calls RenewData before
 * parsing and succeeds only if SetDIB also accepts the result.
 */
#include "picture/QuelmBMPImage.h"

#include "picture/KernelFile.h"
#include "picture/KitStreamIo.h"

using namespace picture;

int QuelmBMPImage::Load(ByteSource& source)
{
    RenewData();
    Result<PackedDib> dib = ReadBmp(source, &m_fileHeader);
    return dib && SetDIB(dib.value().Bytes()) ? 1 : 0;
}

int QuelmBMPImage::LoadFromStream(QuelmStream* stream)
{
    if (!stream) {
        // Load is not reached without a stream, so the renewal is done here.
        RenewData();
        return 0;
    }
    StreamSource source(*stream);
    return Load(source);
}

int QuelmBMPImage::LoadFromFile(const char* name)
{
    FileSource source(name);
    return Load(source);
}
