// Desktop bitmaps: a DIB from which a palette and a device bitmap are made for drawing.
// Unlike the DIB pictures, the record deletes its palette with itself; the device bitmap
// stays with whoever took it.
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

#include "kit/QkExport.h"

struct QK_EXPORT QuelmBitmapData {
    HGLOBAL hDIB = nullptr;
    HPALETTE hPalette = nullptr;
    HBITMAP hBitmap = nullptr;
    // Used only when there is no packed DIB.
    int32_t nWidth = 0;
    int32_t nHeight = 0;
    WORD wStride = 0;
    WORD wUseCount = 1;
};

class QK_EXPORT QuelmBitmapImage {
public:
    QuelmBitmapImage();
    virtual ~QuelmBitmapImage();
    QuelmBitmapImage(const QuelmBitmapImage&) = delete;
    QuelmBitmapImage& operator=(const QuelmBitmapImage&) = delete;

    virtual int Load(const char* name) = 0;
    virtual int Draw(HDC hdc, const RECT* rect);

    int GetColorCount();
    void MakePalette();
    HBITMAP GetBitmap(HDC hdc);
    void BlitTo(HDC hdc, short xSource, short ySource, short xTarget, short yTarget, WORD width, WORD height, DWORD rop);
    // Selects and realises the palette while the device bitmap is made.
    void MakeDeviceBitmap(HDC hdc);

    QuelmBitmapData* pGetBitmapData() const { return m_pData; }
    int nGetDIBWidth();
    int nGetDIBHeight();

protected:
    void RenewData();
    bool SetDIB(const std::vector<uint8_t>& bytes);

    QuelmBitmapData* m_pData;
};
