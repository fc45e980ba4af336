// A desktop bitmap read from a BMP file.
#pragma once

#include "picture/PackedDib.h"
#include "picture/QuelmBitmapImage.h"

class QK_EXPORT QuelmBitmapFile : public QuelmBitmapImage {
public:
    QuelmBitmapFile() = default;
    ~QuelmBitmapFile() override = default;

    // 1 when the file exists and holds a BMP picture.
    int Load(const char* name) override;
    int ReadBmp(picture::ByteSource& source);

private:
    // Type, size, two reserved words, offset; all 0 until a file is read.
    picture::BmpFileHeader m_fileHeader{0, 0, 0, 0, 0};
};
