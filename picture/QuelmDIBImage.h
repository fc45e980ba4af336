// A picture held as a device-independent bitmap, from which a palette and a device bitmap
// are made on demand for drawing, and which can be written back as a BMP file.
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"
#include "picture/QuelmDIBData.h"

class QK_EXPORT QuelmDIBImage {
public:
    QuelmDIBImage();
    virtual ~QuelmDIBImage();
    QuelmDIBImage(const QuelmDIBImage&) = delete;
    QuelmDIBImage& operator=(const QuelmDIBImage&) = delete;

    virtual int LoadFromStream(QuelmStream* stream) = 0;
    virtual int LoadFromFile(const char* name) = 0;
    virtual int Draw(HDC hdc, const RECT* rect);

    int GetColorCount();
    void MakePalette();
    HGLOBAL GetPaletteStruct();
    void MakeDeviceBitmap(HDC hdc);
    void MakeDIBFromBitmap();
    HBITMAP GetBitmap(HDC hdc);
    int SetBitmap(HBITMAP bitmap);
    void BlitTo(HDC hdc, short xSource, short ySource, short xTarget, short yTarget, WORD width, WORD height, DWORD rop);
    // 1 when the file was written, 0 without a DIB or when it could not be.
    int WriteBmpFile(const char* name);

    QuelmDIBData* pGetDIBData() const { return m_pData; }
    HPALETTE hGetPalette() const { return m_pData->hPalette; }
    // The DIB header's width and height, 0 without a DIB.
    int nGetDIBWidth();
    int nGetDIBHeight();

protected:
    // Releases a record that holds a DIB and starts with an empty one.
    void RenewData();
    // Makes the bytes the record's packed DIB; false when no memory can be had.
    bool SetDIB(const std::vector<uint8_t>& bytes);

    QuelmDIBData* m_pData;
};
