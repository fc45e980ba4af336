// A DIB picture read from a BMP file or stream.
#pragma once

#include "picture/PackedDib.h"
#include "picture/QuelmDIBImage.h"

class QK_EXPORT QuelmBMPImage : public QuelmDIBImage {
public:
    QuelmBMPImage() = default;
    ~QuelmBMPImage() override = default;

    // 1 when a BMP picture was read, 0 otherwise (the picture is then empty).
    int LoadFromStream(QuelmStream* stream) override;
    int LoadFromFile(const char* name) override;

    // The 14-byte file header as last read: type, size, two reserved words, offset.
    WORD wGetType() const { return m_fileHeader.type; }
    DWORD dwGetSize() const { return m_fileHeader.size; }
    DWORD dwGetOffset() const { return m_fileHeader.offset; }

private:
    int Load(picture::ByteSource& source);

    // Type, size, two reserved words, offset; all 0 until a file is read.
    picture::BmpFileHeader m_fileHeader{0, 0, 0, 0, 0};
};
