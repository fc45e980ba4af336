// Device-independent bitmap layouts: reading a BITMAPINFO (in memory) or a packed DIB (bytes
// from a file or resource), and converting pixel rows between a DIB and 32-bit pixels.
#pragma once

#include "win32/gdi.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace win32 {

struct PaletteObject;
class Surface;

struct DibFormat {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bpp = 0;
    DWORD compression = BI_RGB;
    DWORD masks[3] = {};
    std::vector<uint32_t> palette; // as 0x00RRGGBB pixels
    size_t stride = 0;
    size_t compressedSize = 0; // BI_RLE8 and BI_RLE4: bytes of the coded rows

    bool IsRle() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    // Bytes of the rows as stored.
    size_t ImageSize() const { return IsRle() ? compressedSize : stride * size_t(height); }
    // The image row (0 at the top) that scan line i of the bits holds.
    int ImageRow(int scan) const { return topDown ? scan : height - 1 - scan; }
};

// Reads a BITMAPINFO handed to a call. DIB_PAL_COLORS tables index the DC's palette.
// False for layouts this layer does not take (bad depths, sizes beyond the caps). Run-length
// coded DIBs (bottom-up, with their coded size in biSizeImage) are read, never written.
bool ParseDibInfo(const BITMAPINFO* info, UINT usage, const PaletteObject* dcPalette, DibFormat& out);

// Reads a packed DIB (an information header, colour table and rows, as in a BMP file after its
// 14-byte file header, or a bitmap resource): every size is checked against the bytes.
// bitsOffset receives where the rows start.
bool ParsePackedDib(const uint8_t* data, size_t size, DibFormat& out, size_t& bitsOffset);

// Skips a BMP file header when there is one; answers the packed DIB.
bool StripBmpFileHeader(const uint8_t*& data, size_t& size);

void DecodeDibRow(const DibFormat& f, const uint8_t* row, uint32_t* out, int count);

// Decodes a whole DIB (plain rows or run-length codes) into a surface of its size; each pixel
// goes through convert. A code that runs past its data or the picture stops the decoding there.
void DecodeDib(const DibFormat& f, const uint8_t* bits, Surface& out, uint32_t (*convert)(uint32_t) = nullptr);

class NearestColor {
public:
    explicit NearestColor(const std::vector<uint32_t>& palette)
        : m_palette(palette)
    {
    }
    int IndexOf(uint32_t pixel);

private:
    const std::vector<uint32_t>& m_palette;
    std::unordered_map<uint32_t, int> m_cache;
};

void EncodeDibRow(const DibFormat& f, const uint32_t* in, uint8_t* row, int count, NearestColor& nearest);

size_t DibStride(int width, int bpp);

// The standard colour tables: 2 (black, white), 16 (the VGA colours) or 256 entries.
std::vector<uint32_t> StandardDibPalette(int bpp);

}  // namespace win32
