#include "picture/QuelmBitmapImage.h"

#include "picture/DibGdi.h"
#include "picture/Endian.h"
#include "picture/PackedDib.h"

using namespace picture;

namespace {

QuelmBitmapData* ReleaseBitmapData(QuelmBitmapData* data)
{
    if (data->wUseCount > 0)
        --data->wUseCount;
    if (data->wUseCount == 0) {
        if (data->hDIB)
            GlobalFree(data->hDIB);
        if (data->hPalette)
            DeleteObject(data->hPalette);
        delete data;
    }
    return nullptr;
}

} // namespace

QuelmBitmapImage::QuelmBitmapImage()
    : m_pData(new QuelmBitmapData)
{
}

QuelmBitmapImage::~QuelmBitmapImage()
{
    if (m_pData->hDIB)
        GlobalFree(m_pData->hDIB);
    if (m_pData->hPalette)
        DeleteObject(m_pData->hPalette);
    delete m_pData;
}

void QuelmBitmapImage::RenewData()
{
    if (m_pData->hDIB) {
        ReleaseBitmapData(m_pData);
        m_pData = new QuelmBitmapData;
    }
}

bool QuelmBitmapImage::SetDIB(const std::vector<uint8_t>& bytes)
{
    HGLOBAL block = DibToGlobal(bytes);
    if (!block)
        return false;
    if (m_pData->hDIB)
        GlobalFree(m_pData->hDIB);
    m_pData->hDIB = block;
    m_pData->wStride = uint16_t(DibStride(ReadLE16(bytes.data() + 14), ReadLE32(bytes.data() + 4)));
    return true;
}

int QuelmBitmapImage::Draw(HDC hdc, const RECT* rect)
{
    if (!rect)
        return 1;
    BlitTo(hdc, 0, 0, short(rect->left), short(rect->top), WORD(rect->right - rect->left),
        WORD(rect->bottom - rect->top), SRCCOPY);
    return 1;
}

int QuelmBitmapImage::GetColorCount()
{
    LockedDib dib(m_pData->hDIB);
    return int(dib.ColorCount());
}

int QuelmBitmapImage::nGetDIBWidth()
{
    LockedDib dib(m_pData->hDIB);
    return dib.Valid() ? dib.Header()->biWidth : 0;
}

int QuelmBitmapImage::nGetDIBHeight()
{
    LockedDib dib(m_pData->hDIB);
    return dib.Valid() ? dib.Header()->biHeight : 0;
}

void QuelmBitmapImage::MakePalette()
{
    if (m_pData->hPalette) {
        DeleteObject(m_pData->hPalette);
        m_pData->hPalette = nullptr;
    }
    LockedDib dib(m_pData->hDIB);
    m_pData->hPalette = CreateDibPalette(dib);
}

void QuelmBitmapImage::MakeDeviceBitmap(HDC hdc)
{
    if (m_pData->hBitmap) {
        DeleteObject(m_pData->hBitmap);
        m_pData->hBitmap = nullptr;
    }
    HPALETTE previous = nullptr;
    if (m_pData->hPalette) {
        previous = SelectPalette(hdc, m_pData->hPalette, FALSE);
        RealizePalette(hdc);
    }
    LockedDib dib(m_pData->hDIB);
    if (dib.Valid())
        m_pData->hBitmap = CreateDIBitmap(hdc, dib.Header(), CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
    if (m_pData->hPalette)
        SelectPalette(hdc, previous, FALSE);
}

HBITMAP QuelmBitmapImage::GetBitmap(HDC hdc)
{
    if (m_pData->hDIB) {
        if (!m_pData->hPalette && GetColorCount())
            MakePalette();
        if (!m_pData->hBitmap)
            MakeDeviceBitmap(hdc);
    }
    return m_pData->hBitmap;
}

void QuelmBitmapImage::BlitTo(HDC hdc, short xSource, short ySource, short xTarget, short yTarget, WORD width,
    WORD height, DWORD rop)
{
    GetBitmap(hdc);
    if (!m_pData->hBitmap)
        return;
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory)
        return;
    HGDIOBJ previous = SelectObject(memory, m_pData->hBitmap);
    int w = width;
    int h = height;
    if (w == 0 || h == 0) {
        LockedDib dib(m_pData->hDIB);
        if (w == 0)
            w = dib.Valid() ? dib.Header()->biWidth : m_pData->nWidth;
        if (h == 0)
            h = dib.Valid() ? dib.Header()->biHeight : m_pData->nHeight;
    }
    BitBlt(hdc, xTarget, yTarget, w, h, memory, xSource, ySource, rop);
    SelectObject(memory, previous);
    DeleteDC(memory);
}
