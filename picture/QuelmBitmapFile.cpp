#include "picture/QuelmBitmapFile.h"

#include "picture/KernelFile.h"
#include "picture/PackedDib.h"

using namespace picture;

int QuelmBitmapFile::Load(const char* name)
{
    RenewData();
    if (!name || GetFileAttributesA(name) == INVALID_FILE_ATTRIBUTES)
        return 0;
    FileSource source(name);
    if (!source.Opened())
        return 0;
    return ReadBmp(source);
}

int QuelmBitmapFile::ReadBmp(ByteSource& source)
{
    BmpFileHeader file;
    Result<PackedDib> dib = picture::ReadBmp(source, &file);
    m_wType = file.type;
    m_dwSize = file.size;
    m_wReserved1 = file.reserved1;
    m_wReserved2 = file.reserved2;
    m_dwOffset = file.offset;
    if (!dib)
        return 0;
    return SetDIB(dib.value().Bytes()) ? 1 : 0;
}
