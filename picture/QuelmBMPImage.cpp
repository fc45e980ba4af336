#include "picture/QuelmBMPImage.h"

#include "picture/KernelFile.h"
#include "picture/KitStreamIo.h"
#include "picture/PackedDib.h"

using namespace picture;

int QuelmBMPImage::Load(ByteSource& source)
{
    RenewData();
    BmpFileHeader file;
    Result<PackedDib> dib = ReadBmp(source, &file);
    m_wType = file.type;
    m_dwSize = file.size;
    m_wReserved1 = file.reserved1;
    m_wReserved2 = file.reserved2;
    m_dwOffset = file.offset;
    if (!dib)
        return 0;
    return SetDIB(dib.value().Bytes()) ? 1 : 0;
}

int QuelmBMPImage::LoadFromStream(QuelmStream* stream)
{
    if (!stream) {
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
