/*
 * Loads a BMP by name, calling RenewData first, so a missing file also discards the previous
 * picture.
 */
#include "picture/QuelmBitmapFile.h"

#include "picture/KernelFile.h"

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
    // The qualifier is needed because the member ReadBmp hides the namespace function.
    Result<PackedDib> dib = picture::ReadBmp(source, &m_fileHeader);
    return dib && SetDIB(dib.value().Bytes()) ? 1 : 0;
}
