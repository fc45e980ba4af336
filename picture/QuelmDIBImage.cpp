/*
 * Holds a picture as a packed DIB and derives its palette, palette structure, device bitmap and
 * BMP file from that. A loader fills the record through RenewData and SetDIB; BlitTo then gets its
 * bitmap through GetBitmap, which relies on MakeDeviceBitmap. The path also runs backwards: a
 * handle given to SetBitmap can be turned into a DIB by MakeDIBFromBitmap, after which the
 * DIB-based methods have something to read.
 */
#include "picture/QuelmDIBImage.h"

#include "picture/DibGdi.h"
#include "picture/DibRecord.h"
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

void QuelmDIBImage::RenewData() { RenewRecord(m_pData, ReleaseDIBData); }

bool QuelmDIBImage::SetDIB(const std::vector<uint8_t>& bytes) { return StoreDib(*m_pData, bytes); }

int QuelmDIBImage::Draw(HDC hdc, const RECT* rect) { return DrawInRect(*this, hdc, rect); }

int QuelmDIBImage::GetColorCount() { return int(DibColors(m_pData->hDIB)); }

int QuelmDIBImage::nGetDIBWidth() { return DibWidth(m_pData->hDIB); }

int QuelmDIBImage::nGetDIBHeight() { return DibHeight(m_pData->hDIB); }

void QuelmDIBImage::MakePalette() { RemakeDibPalette(m_pData->hPalette, m_pData->hDIB); }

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
    // An existing DIB wins over the bitmap, so its memory block is not replaced and lost.
    if (!m_pData->hBitmap || m_pData->hDIB)
        return;
    // Measuring comes first, so a handle GDI cannot describe leaves the record untouched. The
    // sizes are stored only once the DIB exists.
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
    return EnsureDeviceBitmap(*m_pData, [&] { MakeDeviceBitmap(hdc); });
}

int QuelmDIBImage::SetBitmap(HBITMAP bitmap)
{
    // A handle already held is kept and the argument ignored. The result is 0 in both cases, so it
    // does not tell the caller which happened.
    if (!m_pData->hBitmap)
        m_pData->hBitmap = bitmap;
    return 0;
}

void QuelmDIBImage::BlitTo(HDC hdc, short xSource, short ySource, short xTarget, short yTarget, WORD width,
    WORD height, DWORD rop)
{
    GetBitmap(hdc);
    BlitDeviceBitmap(hdc, m_pData->hBitmap, m_pData->hDIB, m_pData->wWidth, m_pData->wHeight, xSource, ySource,
        xTarget, yTarget, width, height, rop);
}

int QuelmDIBImage::WriteBmpFile(const char* name)
{
    LockedDib dib(m_pData->hDIB);
    if (!dib.Valid())
        return 0;
    OutputFile file(name);
    // Commit is reached only after the whole BMP has been written, and both must succeed for a
    // result of 1.
    if (!WriteBmp(dib.Bytes(), dib.Size(), file) || !file.Commit())
        return 0;
    return 1;
}
