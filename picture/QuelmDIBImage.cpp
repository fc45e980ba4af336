#include "picture/QuelmDIBImage.h"

#include "picture/DibGdi.h"
#include "picture/Endian.h"
#include "picture/KernelFile.h"
#include "picture/PackedDib.h"

using namespace picture;

QuelmDIBImage::QuelmDIBImage()
    : m_pData(NewDIBData())
{
}

QuelmDIBImage::~QuelmDIBImage()
{
    if (m_pData->hDIB)
        GlobalFree(m_pData->hDIB);
    delete m_pData;
}

void QuelmDIBImage::RenewData()
{
    if (m_pData->hDIB) {
        ReleaseDIBData(m_pData);
        m_pData = NewDIBData();
    }
}

bool QuelmDIBImage::SetDIB(const std::vector<uint8_t>& bytes)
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

int QuelmDIBImage::Draw(HDC hdc, const RECT* rect)
{
    if (!rect)
        return 1;
    BlitTo(hdc, 0, 0, short(rect->left), short(rect->top), WORD(rect->right - rect->left),
        WORD(rect->bottom - rect->top), SRCCOPY);
    return 1;
}

int QuelmDIBImage::GetColorCount()
{
    LockedDib dib(m_pData->hDIB);
    return int(dib.ColorCount());
}

int QuelmDIBImage::nGetDIBWidth()
{
    LockedDib dib(m_pData->hDIB);
    return dib.Valid() ? dib.Header()->biWidth : 0;
}

int QuelmDIBImage::nGetDIBHeight()
{
    LockedDib dib(m_pData->hDIB);
    return dib.Valid() ? dib.Header()->biHeight : 0;
}

void QuelmDIBImage::MakePalette()
{
    if (m_pData->hPalette) {
        DeleteObject(m_pData->hPalette);
        m_pData->hPalette = nullptr;
    }
    LockedDib dib(m_pData->hDIB);
    m_pData->hPalette = CreateDibPalette(dib);
}

HGLOBAL QuelmDIBImage::GetPaletteStruct()
{
    LockedDib dib(m_pData->hDIB);
    return dib.Valid() ? DibPaletteStruct(dib) : nullptr;
}

void QuelmDIBImage::MakeDeviceBitmap(HDC hdc)
{
    if (m_pData->hBitmap) {
        DeleteObject(m_pData->hBitmap);
        m_pData->hBitmap = nullptr;
    }
    LockedDib dib(m_pData->hDIB);
    m_pData->hBitmap = CreateDibDeviceBitmap(hdc, dib);
}

void QuelmDIBImage::MakeDIBFromBitmap()
{
    if (!m_pData->hBitmap || m_pData->hDIB)
        return;
    BITMAP bm{};
    if (!GetObjectA(m_pData->hBitmap, sizeof bm, &bm))
        return;
    uint16_t stride = 0;
    m_pData->hDIB = DibFromBitmap(m_pData->hBitmap, &stride);
    if (!m_pData->hDIB)
        return;
    m_pData->wWidth = WORD(bm.bmWidth);
    m_pData->wHeight = WORD(bm.bmHeight);
    m_pData->wStride = stride;
}

HBITMAP QuelmDIBImage::GetBitmap(HDC hdc)
{
    if (m_pData->hDIB) {
        if (!m_pData->hPalette && GetColorCount())
            MakePalette();
        if (!m_pData->hBitmap)
            MakeDeviceBitmap(hdc);
    }
    return m_pData->hBitmap;
}

int QuelmDIBImage::SetBitmap(HBITMAP bitmap)
{
    if (!m_pData->hBitmap)
        m_pData->hBitmap = bitmap;
    return 0;
}

void QuelmDIBImage::BlitTo(HDC hdc, short xSource, short ySource, short xTarget, short yTarget, WORD width,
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
            w = dib.Valid() ? dib.Header()->biWidth : m_pData->wWidth;
        if (h == 0)
            h = dib.Valid() ? dib.Header()->biHeight : m_pData->wHeight;
    }
    BitBlt(hdc, xTarget, yTarget, w, h, memory, xSource, ySource, rop);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

int QuelmDIBImage::WriteBmpFile(const char* name)
{
    LockedDib dib(m_pData->hDIB);
    if (!dib.Valid())
        return 0;
    OutputFile file(name);
    if (!WriteBmp(dib.Bytes(), dib.Size(), file) || !file.Commit())
        return 0;
    return 1;
}
