// A DIB picture read from a BMP file or stream.
#pragma once

#include "picture/QuelmDIBImage.h"

namespace picture {
class ByteSource;
}

class QK_EXPORT QuelmBMPImage : public QuelmDIBImage {
public:
    QuelmBMPImage() = default;
    ~QuelmBMPImage() override = default;

    // 1 when a BMP picture was read, 0 otherwise (the picture is then empty).
    int LoadFromStream(QuelmStream* stream) override;
    int LoadFromFile(const char* name) override;

    // The 14-byte file header as last read: type, size, two reserved words, offset.
    WORD wGetType() const { return m_wType; }
    DWORD dwGetSize() const { return m_dwSize; }
    DWORD dwGetOffset() const { return m_dwOffset; }

private:
    int Load(picture::ByteSource& source);

    WORD m_wType = 0;
    DWORD m_dwSize = 0;
    WORD m_wReserved1 = 0;
    WORD m_wReserved2 = 0;
    DWORD m_dwOffset = 0;
};
