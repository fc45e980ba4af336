// What the DIB pictures share with GDI: packed DIBs in global memory, the palette of a
// colour table and device bitmaps made from the rows.
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

namespace picture {

// A moveable global block holding the bytes; NULL when none can be had.
HGLOBAL DibToGlobal(const std::vector<uint8_t>& bytes);

// Locks a packed DIB for the time of a scope.
class LockedDib {
public:
    explicit LockedDib(HGLOBAL dib);
    ~LockedDib();
    LockedDib(const LockedDib&) = delete;
    LockedDib& operator=(const LockedDib&) = delete;

    bool Valid() const { return m_bytes != nullptr && m_size >= 40; }
    const BITMAPINFOHEADER* Header() const { return reinterpret_cast<const BITMAPINFOHEADER*>(m_bytes); }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(m_bytes); }
    uint8_t* Bytes() const { return m_bytes; }
    size_t Size() const { return m_size; }
    uint32_t ColorCount() const;
    // The rows, after the header and the colour table.
    const uint8_t* Bits() const { return m_bytes + 40 + 4 * size_t(ColorCount()); }
    std::vector<uint8_t> Copy() const { return std::vector<uint8_t>(m_bytes, m_bytes + m_size); }

private:
    HGLOBAL m_dib;
    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
};

// The colour count, width and height of a packed DIB's header; 0 without a DIB.
uint32_t DibColors(HGLOBAL dib);
int DibWidth(HGLOBAL dib);
int DibHeight(HGLOBAL dib);

// The logical palette (version 0x300) of a packed DIB's colour table, in a new global
// block; NULL without colours.
HGLOBAL DibPaletteStruct(const LockedDib& dib);
// The palette itself; NULL without colours.
HPALETTE CreateDibPalette(const LockedDib& dib);
// Deletes the old palette and makes the one of the DIB's colour table (NULL without colours).
void RemakeDibPalette(HPALETTE& palette, HGLOBAL dib);
// Copies a device bitmap to the target through a compatible memory context. A width or
// height of 0 is the DIB header's, or the given fallback size without a DIB.
void BlitDeviceBitmap(HDC hdc, HBITMAP bitmap, HGLOBAL dib, int fallbackWidth, int fallbackHeight, short xSource,
    short ySource, short xTarget, short yTarget, WORD width, WORD height, DWORD rop);
// A device bitmap of the context's depth with the DIB's pixels.
HBITMAP CreateDibDeviceBitmap(HDC hdc, const LockedDib& dib);
// A packed DIB of a device bitmap's pixels, read through the screen's context.
HGLOBAL DibFromBitmap(HBITMAP bitmap, uint16_t* stride);

}  // namespace picture
