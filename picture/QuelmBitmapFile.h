// A desktop bitmap read from a BMP file.
#pragma once

#include "picture/QuelmBitmapImage.h"

namespace picture {
class ByteSource;
}

class QK_EXPORT QuelmBitmapFile : public QuelmBitmapImage {
public:
    QuelmBitmapFile() = default;
    ~QuelmBitmapFile() override = default;

    // 1 when the file exists and holds a BMP picture.
    int Load(const char* name) override;
    int ReadBmp(picture::ByteSource& source);

private:
    WORD m_wType = 0;
    DWORD m_dwSize = 0;
    WORD m_wReserved1 = 0;
    WORD m_wReserved2 = 0;
    DWORD m_dwOffset = 0;
};
