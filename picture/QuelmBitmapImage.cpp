/*
 * Keeps a packed DIB in a counted record and derives the palette and device bitmap used for
 * drawing from it. SetDIB supplies the bytes, and MakePalette and MakeDeviceBitmap build GDI
 * objects from them. BlitTo goes through GetBitmap first, so a bitmap has been asked for before
 * pixels are copied. MakeDeviceBitmap uses a palette but does not make one, so MakePalette has to
 * run earlier if the palette is to count.
 */
#include "picture/QuelmBitmapImage.h"

#include "picture/DibGdi.h"
#include "picture/DibRecord.h"

using namespace picture;

namespace {

QuelmBitmapData* ReleaseBitmapData(QuelmBitmapData* data)
{
    if (data->wUseCount > 0)
        --data->wUseCount;
    // A count of 2 drops to 1 and the record stays for its other holder; a count of 1 drops to 0
    // and everything owned is freed.
    if (data->wUseCount == 0) {
        if (data->hDIB)
            GlobalFree(data->hDIB);
        if (data->hPalette)
            DeleteObject(data->hPalette);
        delete data;
    }
    return nullptr;
}

}  // namespace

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

void QuelmBitmapImage::RenewData() { RenewRecord(m_pData, ReleaseBitmapData); }

bool QuelmBitmapImage::SetDIB(const std::vector<uint8_t>& bytes) { return StoreDib(*m_pData, bytes); }

int QuelmBitmapImage::Draw(HDC hdc, const RECT* rect) { return DrawInRect(*this, hdc, rect); }

int QuelmBitmapImage::GetColorCount() { return int(DibColors(m_pData->hDIB)); }

int QuelmBitmapImage::nGetDIBWidth() { return DibWidth(m_pData->hDIB); }

int QuelmBitmapImage::nGetDIBHeight() { return DibHeight(m_pData->hDIB); }

void QuelmBitmapImage::MakePalette() { RemakeDibPalette(m_pData->hPalette, m_pData->hDIB); }

void QuelmBitmapImage::MakeDeviceBitmap(HDC hdc)
{
    if (m_pData->hBitmap) {
        DeleteObject(m_pData->hBitmap);
        m_pData->hBitmap = nullptr;
    }
    // On a palette device the DIB's colours are matched against the palette selected in the DC, so
    // selection and realisation come before CreateDIBitmap.
    HPALETTE previous = nullptr;
    if (m_pData->hPalette) {
        previous = SelectPalette(hdc, m_pData->hPalette, FALSE);
        RealizePalette(hdc);
    }
    LockedDib dib(m_pData->hDIB);
    if (dib.Valid())
        m_pData->hBitmap = CreateDIBitmap(hdc, dib.Header(), CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
    // The DC is the caller's, so its earlier palette goes back in.
    if (m_pData->hPalette)
        SelectPalette(hdc, previous, FALSE);
}

HBITMAP QuelmBitmapImage::GetBitmap(HDC hdc)
{
    return EnsureDeviceBitmap(*m_pData, [&] { MakeDeviceBitmap(hdc); });
}

void QuelmBitmapImage::BlitTo(HDC hdc, short xSource, short ySource, short xTarget, short yTarget, WORD width,
    WORD height, DWORD rop)
{
    GetBitmap(hdc);
    BlitDeviceBitmap(hdc, m_pData->hBitmap, m_pData->hDIB, m_pData->nWidth, m_pData->nHeight, xSource, ySource,
        xTarget, yTarget, width, height, rop);
}
