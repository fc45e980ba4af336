/*
 * Moves packed DIBs (a 40-byte header, the colour table, then the rows) between global memory and
 * GDI objects. DibToGlobal and DibFromBitmap make the blocks, LockedDib keeps one locked for a
 * scope, and the palette and bitmap functions read through it. A LockedDib does not own its block,
 * it only unlocks it. New blocks, palettes and bitmaps are handed to the caller, who has to free
 * them.
 */
#include "picture/DibGdi.h"

#include <cstring>

#include "picture/PackedDib.h"

namespace picture {

// A zeroed moveable block, returned locked with *bytes pointing into it; NULL when none
// can be had.
template<typename T>
static HGLOBAL AllocLocked(size_t size, T** bytes)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block)
        return nullptr;
    *bytes = static_cast<T*>(GlobalLock(block));
    if (!*bytes) {
        GlobalFree(block);
        return nullptr;
    }
    return block;
}

HGLOBAL DibToGlobal(const std::vector<uint8_t>& bytes)
{
    uint8_t* p = nullptr;
    HGLOBAL block = AllocLocked(bytes.size(), &p);
    if (!block)
        return nullptr;
    std::memcpy(p, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

LockedDib::LockedDib(HGLOBAL dib)
    : m_dib(dib)
{
    if (!dib)
        return;
    m_bytes = static_cast<uint8_t*>(GlobalLock(dib));
    // GlobalSize may be more than was asked for at allocation, so m_size bounds the reads but is
    // not the exact length of the DIB.
    m_size = m_bytes ? GlobalSize(dib) : 0;
}

LockedDib::~LockedDib()
{
    if (m_bytes)
        GlobalUnlock(m_dib);
}

uint32_t LockedDib::ColorCount() const { return Valid() ? DibColorCount(m_bytes, m_size) : 0; }

uint32_t DibColors(HGLOBAL dib)
{
    LockedDib locked(dib);
    return locked.ColorCount();
}

int DibWidth(HGLOBAL dib)
{
    LockedDib locked(dib);
    return locked.Valid() ? locked.Header()->biWidth : 0;
}

int DibHeight(HGLOBAL dib)
{
    LockedDib locked(dib);
    return locked.Valid() ? locked.Header()->biHeight : 0;
}

HGLOBAL DibPaletteStruct(const LockedDib& dib)
{
    uint32_t n = dib.ColorCount();
    // 256 colours need 40 + 1024 = 1064 bytes; a block too short for its table gives no palette
    // rather than a read past its end.
    if (n == 0 || 40 + 4 * size_t(n) > dib.Size())
        return nullptr;
    LOGPALETTE* palette = nullptr;
    HGLOBAL block = AllocLocked(sizeof(LOGPALETTE) + n * sizeof(PALETTEENTRY), &palette);
    if (!block)
        return nullptr;
    palette->palVersion = 0x300;
    palette->palNumEntries = WORD(n);
    const uint8_t* table = dib.Bytes() + 40;
    for (uint32_t i = 0; i < n; ++i) {
        // The table stores blue, green, red while a palette entry starts with red, so the first
        // and third bytes change places.
        palette->palPalEntry[i].peRed = table[4 * i + 2];
        palette->palPalEntry[i].peGreen = table[4 * i + 1];
        palette->palPalEntry[i].peBlue = table[4 * i];
        palette->palPalEntry[i].peFlags = 0;
    }
    GlobalUnlock(block);
    return block;
}

HPALETTE CreateDibPalette(const LockedDib& dib)
{
    HGLOBAL block = DibPaletteStruct(dib);
    if (!block)
        return nullptr;
    HPALETTE palette = CreatePalette(static_cast<LOGPALETTE*>(GlobalLock(block)));
    // CreatePalette has copied the entries by now, so the block is needed no longer.
    GlobalUnlock(block);
    GlobalFree(block);
    return palette;
}

void RemakeDibPalette(HPALETTE& palette, HGLOBAL dib)
{
    if (palette) {
        DeleteObject(palette);
        palette = nullptr;
    }
    LockedDib locked(dib);
    palette = CreateDibPalette(locked);
}

void BlitDeviceBitmap(HDC hdc, HBITMAP bitmap, HGLOBAL dib, int fallbackWidth, int fallbackHeight, short xSource,
    short ySource, short xTarget, short yTarget, WORD width, WORD height, DWORD rop)
{
    if (!bitmap)
        return;
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory)
        return;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    int w = width;
    int h = height;
    // Each zero side is looked up on its own: width 0 with height 20 takes the header's width and
    // keeps the 20.
    if (w == 0 || h == 0) {
        LockedDib locked(dib);
        if (w == 0)
            w = locked.Valid() ? locked.Header()->biWidth : fallbackWidth;
        if (h == 0)
            h = locked.Valid() ? locked.Header()->biHeight : fallbackHeight;
    }
    BitBlt(hdc, xTarget, yTarget, w, h, memory, xSource, ySource, rop);
    SelectObject(memory, previous);
    DeleteDC(memory);
}

HBITMAP CreateDibDeviceBitmap(HDC hdc, const LockedDib& dib)
{
    if (!dib.Valid())
        return nullptr;
    // A memory context makes bitmaps like the one selected into it: a 1 by 1 bitmap of
    // the device's depth gives a colour bitmap rather than a monochrome one.
    HBITMAP probe = CreateBitmap(1, 1, 1, UINT(GetDeviceCaps(hdc, BITSPIXEL)), nullptr);
    HGDIOBJ previous = probe ? SelectObject(hdc, probe) : nullptr;
    HBITMAP bitmap = CreateDIBitmap(hdc, dib.Header(), CBM_INIT, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
    if (probe) {
        // A bitmap can be selected only into a memory context; with another kind previous is NULL
        // and there is nothing to put back. The probe has to be out of the context before it is
        // deleted.
        if (previous)
            SelectObject(hdc, previous);
        DeleteObject(probe);
    }
    return bitmap;
}

HGLOBAL DibFromBitmap(HBITMAP bitmap, uint16_t* stride)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0)
        return nullptr;
    uint16_t bits = uint16_t(bm.bmPlanes * bm.bmBitsPixel);
    // Only 1, 4 and 8 bits carry a table: at 8 bits the rows start at 40 + 1024 = 1064, at 24 bits
    // right at 40.
    uint32_t colours = bits == 1 ? 2 : bits == 4 ? 16 : bits == 8 ? 256 : 0;
    uint64_t rowBytes = DibStride(bits, uint32_t(bm.bmWidth));
    uint64_t imageSize = rowBytes * uint64_t(bm.bmHeight);
    uint8_t* bytes = nullptr;
    HGLOBAL block = AllocLocked(size_t(40 + 4 * colours + imageSize), &bytes);
    if (!block)
        return nullptr;
    BmpInfoHeader header;
    header.width = bm.bmWidth;
    header.height = bm.bmHeight;
    header.bitCount = bits;
    header.sizeImage = uint32_t(imageSize);
    header.clrUsed = colours;
    // GetDIBits takes the wanted size and depth from this header and writes the colour table
    // behind it, so the header must be stored first.
    header.Store(bytes);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, UINT(bm.bmHeight), bytes + 40 + 4 * colours, reinterpret_cast<BITMAPINFO*>(bytes),
        DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    GlobalUnlock(block);
    if (stride)
        *stride = uint16_t(rowBytes);
    return block;
}

}  // namespace picture
