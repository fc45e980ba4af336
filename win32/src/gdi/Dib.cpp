/*
 * Turns DIB headers into a DibFormat and converts pixels between the DIB depths and 32-bit
 * 0x00RRGGBB values. ParseDibInfo (a header in memory) and ParsePackedDib (counted bytes) both go
 * through CheckLayout, which settles size, direction, default masks and stride, and then add
 * explicit masks and the colour table. The row converters and DecodeDib rely on that finished
 * format and check little themselves, so a parse must succeed first. Encoding to palette depths
 * also needs a NearestColor, which remembers its answers from one row to the next.
 */
#include "Dib.h"

#include "GdiObject.h"
#include "Surface.h"

#include <cstring>

namespace win32 {

namespace {

// Assembles the value byte by byte, so p needs no alignment and the host's byte order does not
// matter.
uint32_t Le32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

int ShiftOf(DWORD mask)
{
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

// Counts the run of ones that starts at the lowest set bit: 0x7C00 shifts down by 10 to 0x1F and
// gives 5. Any nonzero mask gives at least 1, which the widening loop in Extract needs in order to
// end.
int BitsOf(DWORD mask)
{
    int n = 0;
    mask >>= ShiftOf(mask);
    while (mask & 1) {
        mask >>= 1;
        ++n;
    }
    return n;
}

// Takes one channel out of v and scales it to 8 bits. With a 5-bit mask, c = 0x10 is repeated to
// 0x210 (10 bits) and shifted right by 2 to 0x84; 0x1F becomes 0xFF. A zero mask means the channel
// is absent and reads as 0.
uint32_t Extract(uint32_t v, DWORD mask)
{
    if (!mask)
        return 0;
    int bits = BitsOf(mask);
    uint32_t c = (v & mask) >> ShiftOf(mask);
    if (bits >= 8)
        return c >> (bits - 8);
    // Widen by repeating the top bits, so full scale stays full scale.
    uint32_t out = 0;
    int filled = 0;
    while (filled < 8) {
        out = (out << bits) | c;
        filled += bits;
    }
    return out >> (filled - 8);
}

// The reverse of Extract for one channel: under mask 0x7C00, 0x84 drops three bits to 0x10 and
// moves up by 10 to 0x4000.
uint32_t Insert(uint32_t c8, DWORD mask)
{
    if (!mask)
        return 0;
    int bits = BitsOf(mask);
    uint32_t c = bits >= 8 ? c8 << (bits - 8) : c8 >> (8 - bits);
    return (c << ShiftOf(mask)) & mask;
}

bool CheckLayout(DibFormat& f, int64_t width, int64_t height)
{
    // A negative height marks rows stored top first. The 64-bit type lets even the lowest 32-bit
    // height be negated, and the size is approved before it is narrowed to int. The direction must
    // be known before the run-length check below.
    if (height < 0) {
        f.topDown = true;
        height = -height;
    }
    if (!IsBitmapSizeAllowed(width, height))
        return false;
    f.width = int(width);
    f.height = int(height);
    switch (f.bpp) {
    case 1:
    case 24:
        if (f.compression != BI_RGB)
            return false;
        break;
    case 4:
    case 8:
        // Run-length codes run bottom-up only.
        if (f.compression != BI_RGB && !(f.compression == (f.bpp == 8 ? DWORD(BI_RLE8) : DWORD(BI_RLE4)) && !f.topDown))
            return false;
        break;
    case 16:
        // Plain 16-bit pixels are 5-5-5. For BI_BITFIELDS the masks are left for the caller to
        // read, since their place depends on the header.
        if (f.compression == BI_RGB) {
            f.masks[0] = 0x7C00;
            f.masks[1] = 0x03E0;
            f.masks[2] = 0x001F;
        } else if (f.compression != BI_BITFIELDS) {
            return false;
        }
        break;
    case 32:
        if (f.compression == BI_RGB) {
            f.masks[0] = 0xFF0000;
            f.masks[1] = 0x00FF00;
            f.masks[2] = 0x0000FF;
        } else if (f.compression != BI_BITFIELDS) {
            return false;
        }
        break;
    default:
        return false;
    }
    f.stride = DibStride(f.width, f.bpp);
    return true;
}

// Number of colour table entries. A used count of 0, or one beyond what the depth can index, means
// the full table: at 8 bits, 16 gives 16, while 0 and 300 give 256.
size_t TableSize(int bpp, DWORD used)
{
    if (bpp > 8)
        return 0;
    size_t full = size_t(1) << bpp;
    return used && used < full ? used : full;
}

}  // namespace

// Rows are padded to a multiple of 4 bytes: 10 pixels at 24 bits are 240 bits, (240 + 31) / 32 = 8
// words, so 32 bytes.
size_t DibStride(int width, int bpp)
{
    return ((size_t(width) * size_t(bpp) + 31) / 32) * 4;
}

std::vector<uint32_t> StandardDibPalette(int bpp)
{
    if (bpp == 1)
        return {0x000000, 0xFFFFFF};
    if (bpp == 4)
        return {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    std::vector<uint32_t> out;
    for (const PALETTEENTRY& e : SystemPalette())
        out.push_back(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
    return out;
}

// No byte count comes with info, so the caller must supply a header followed by its whole mask or
// colour table. On failure f may be partly filled and must not be used.
bool ParseDibInfo(const BITMAPINFO* info, UINT usage, const PaletteObject* dcPalette, DibFormat& f)
{
    if (!info)
        return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1)
        return false;
    f = DibFormat{};
    f.bpp = h.biBitCount;
    f.compression = h.biCompression;
    if (!CheckLayout(f, h.biWidth, h.biHeight))
        return false;
    // The length of the coded rows cannot be worked out from the dimensions, so a zero size is
    // refused here; ParsePackedDib can fall back on the bytes left.
    if (f.IsRle()) {
        f.compressedSize = h.biSizeImage;
        if (f.compressedSize == 0)
            return false;
    }
    const uint8_t* table = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    if (f.compression == BI_BITFIELDS) {
        if (h.biSize >= 52) {
            // Version 4 and 5 headers carry the masks in the header itself.
            const uint8_t* m = reinterpret_cast<const uint8_t*>(info) + 40;
            for (int i = 0; i < 3; ++i)
                std::memcpy(&f.masks[i], m + 4 * i, 4);
        } else {
            for (int i = 0; i < 3; ++i)
                std::memcpy(&f.masks[i], table + 4 * i, 4);
        }
        // One or two zero masks are allowed, and those channels read as 0. Bit fields occur only
        // at 16 and 32 bits, where TableSize is 0, so the masks are never read again as colours.
        if (!f.masks[0] && !f.masks[1] && !f.masks[2])
            return false;
    }
    size_t n = TableSize(f.bpp, h.biClrUsed);
    for (size_t i = 0; i < n; ++i) {
        if (usage == DIB_PAL_COLORS) {
            uint16_t index;
            std::memcpy(&index, table + 2 * i, 2);
            // The table holds 16-bit indexes into the DC's palette. An index past its end, or no
            // palette at all, gives black.
            const PALETTEENTRY* e = dcPalette && index < dcPalette->entries.size() ? &dcPalette->entries[index] : nullptr;
            f.palette.push_back(e ? uint32_t(e->peRed) << 16 | uint32_t(e->peGreen) << 8 | e->peBlue : 0u);
        } else {
            const uint8_t* q = table + 4 * i;
            f.palette.push_back(uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
        }
    }
    return true;
}

bool StripBmpFileHeader(const uint8_t*& data, size_t& size)
{
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        data += 14;
        size -= 14;
    }
    // 12 bytes is the smallest header ParsePackedDib takes. The caller's data and size have
    // already been moved on when a file header was found.
    return size >= 12;
}

bool ParsePackedDib(const uint8_t* data, size_t size, DibFormat& f, size_t& bitsOffset)
{
    f = DibFormat{};
    if (!data || size < 12)
        return false;
    uint32_t headerSize = Le32(data);
    // Once the header is known to fit, size - pos below cannot wrap around, and the fixed offsets
    // read for a 12-byte or a 40-byte header lie inside the data.
    if (headerSize > size)
        return false;
    int64_t width, height;
    size_t entryBytes = 4;
    DWORD used = 0;
    if (headerSize == 12) {
        // The OS/2 core header: 16-bit sizes, three-byte colour entries.
        width = Le16(data + 4);
        height = int16_t(Le16(data + 6));
        f.bpp = Le16(data + 10);
        entryBytes = 3;
    } else if (headerSize >= 40) {
        width = int32_t(Le32(data + 4));
        height = int32_t(Le32(data + 8));
        f.bpp = Le16(data + 14);
        f.compression = Le32(data + 16);
        f.compressedSize = Le32(data + 20);
        used = Le32(data + 32);
    } else {
        return false;
    }
    if (!CheckLayout(f, width, height))
        return false;
    size_t pos = headerSize;
    if (f.compression == BI_BITFIELDS) {
        if (headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                f.masks[i] = Le32(data + 40 + 4 * i);
        } else {
            // With a shorter header the masks follow it as three extra values, and the colour
            // table or rows start after them.
            if (size - pos < 12)
                return false;
            for (int i = 0; i < 3; ++i)
                f.masks[i] = Le32(data + pos + 4 * i);
            pos += 12;
        }
    }
    size_t n = TableSize(f.bpp, used);
    // Dividing the bytes left, rather than multiplying n, tests that the table fits without any
    // overflow. The core header leaves used at 0 and so needs the full table.
    if ((size - pos) / entryBytes < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* q = data + pos + i * entryBytes;
        f.palette.push_back(uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0]);
    }
    pos += n * entryBytes;
    // A run-length DIB whose size field is 0 takes the bytes there are.
    if (f.IsRle() && f.compressedSize == 0)
        f.compressedSize = size - pos;
    if (size - pos < f.ImageSize())
        return false;
    bitsOffset = pos;
    return true;
}

// Converts count pixels; row must hold that many. Palette indexes beyond the table come out black.
void DecodeDibRow(const DibFormat& f, const uint8_t* row, uint32_t* out, int count)
{
    auto lookup = [&](unsigned index) { return index < f.palette.size() ? f.palette[index] : 0u; };
    switch (f.bpp) {
    case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
        for (int x = 0; x < count; ++x)
            out[x] = lookup((row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case 4:
        for (int x = 0; x < count; ++x)
            out[x] = lookup((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF);
        break;
    case 8:
        for (int x = 0; x < count; ++x)
            out[x] = lookup(row[x]);
        break;
    case 16:
        for (int x = 0; x < count; ++x) {
            uint32_t v = Le16(row + 2 * x);
            out[x] = Extract(v, f.masks[0]) << 16 | Extract(v, f.masks[1]) << 8 | Extract(v, f.masks[2]);
        }
        break;
    case 24:
        for (int x = 0; x < count; ++x) {
            const uint8_t* p = row + 3 * x;
            out[x] = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
        }
        break;
    case 32:
        if (f.compression == BI_RGB) {
            for (int x = 0; x < count; ++x)
                out[x] = Le32(row + 4 * x) & 0xFFFFFF;
        } else {
            for (int x = 0; x < count; ++x) {
                uint32_t v = Le32(row + 4 * x);
                out[x] = Extract(v, f.masks[0]) << 16 | Extract(v, f.masks[1]) << 8 | Extract(v, f.masks[2]);
            }
        }
        break;
    default:
        break;
    }
}

namespace {

// Expands run-length codes into one palette index per pixel, top row first. Pixels that the codes
// skip keep the value the caller filled in.
void DecodeRle(const DibFormat& f, const uint8_t* data, size_t size, std::vector<uint8_t>& indexes)
{
    bool four = f.compression == BI_RLE4;
    int x = 0, y = 0; // y counts scan lines from the bottom
    size_t i = 0;
    auto put = [&](unsigned index) {
        if (x < f.width && y < f.height)
            indexes[size_t(f.height - 1 - y) * size_t(f.width) + size_t(x)] = uint8_t(index);
        ++x;
    };
    while (i + 1 < size && y < f.height) {
        unsigned count = data[i], value = data[i + 1];
        i += 2;
        if (count > 0) {
            // A run repeats one byte; at 4 bits its two halves alternate, so count 5 with value
            // 0x12 gives 1, 2, 1, 2, 1.
            for (unsigned k = 0; k < count && x < f.width; ++k)
                put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            // A move: the next two bytes shift the position right and up without drawing.
            if (i + 1 >= size)
                return;
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else {
            // An absolute run of value pixels, padded to a 16-bit boundary.
            size_t bytes = four ? (size_t(value) + 1) / 2 : value;
            if (size - i < bytes)
                return;
            for (unsigned k = 0; k < value; ++k)
                put(four ? ((k & 1) ? data[i + k / 2] & 0xF : data[i + k / 2] >> 4) : data[i + k]);
            // Five 4-bit pixels take 3 bytes, and the padding makes that 4. Without it the next
            // code would be read one byte off.
            i += bytes + (bytes & 1);
        }
    }
}

}  // namespace

// bits must hold f.ImageSize() bytes. The surface is reset to the DIB's size, so its former
// contents are lost.
void DecodeDib(const DibFormat& f, const uint8_t* bits, Surface& out, uint32_t (*convert)(uint32_t))
{
    out.Reset(f.width, f.height, 0);
    if (f.IsRle()) {
        std::vector<uint8_t> indexes(size_t(f.width) * size_t(f.height), 0);
        DecodeRle(f, bits, f.compressedSize, indexes);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                unsigned index = indexes[size_t(y) * size_t(f.width) + size_t(x)];
                uint32_t p = index < f.palette.size() ? f.palette[index] : 0u;
                out.Set(x, y, convert ? convert(p) : p);
            }
        return;
    }
    for (int scan = 0; scan < f.height; ++scan) {
        // Scan lines are read in stored order and ImageRow picks the destination, which turns
        // bottom-up pictures the right way round. Conversion then happens in place.
        uint32_t* row = out.Row(f.ImageRow(scan));
        DecodeDibRow(f, bits + size_t(scan) * f.stride, row, f.width);
        if (convert)
            for (int x = 0; x < f.width; ++x)
                row[x] = convert(row[x]);
    }
}

// Finds the palette entry with the smallest squared RGB distance; the lowest index wins a tie, and
// an empty palette gives 0. The palette is held by reference and answers are cached, so it must
// outlive this object and stay unchanged.
int NearestColor::IndexOf(uint32_t pixel)
{
    pixel &= 0xFFFFFF;
    auto it = m_cache.find(pixel);
    if (it != m_cache.end())
        return it->second;
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < m_palette.size(); ++i) {
        uint32_t q = m_palette[i];
        long dr = long((q >> 16) & 0xFF) - long((pixel >> 16) & 0xFF);
        long dg = long((q >> 8) & 0xFF) - long((pixel >> 8) & 0xFF);
        long db = long(q & 0xFF) - long(pixel & 0xFF);
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
            if (d == 0)
                break;
        }
    }
    // The cap bounds memory for pictures with very many colours; later colours are searched for
    // each time.
    if (m_cache.size() < 65536)
        m_cache.emplace(pixel, best);
    return best;
}

// Writes count pixels and leaves the padding up to the stride untouched. At 8 bits and below the
// stored indexes refer to the palette behind nearest, so that must match the DIB's table.
void EncodeDibRow(const DibFormat& f, const uint32_t* in, uint8_t* row, int count, NearestColor& nearest)
{
    switch (f.bpp) {
    case 1:
        // Pixels are merged into shared bytes with OR, so the bytes must start at zero.
        std::memset(row, 0, (size_t(count) + 7) / 8);
        for (int x = 0; x < count; ++x)
            row[x >> 3] |= uint8_t((nearest.IndexOf(in[x]) & 1) << (7 - (x & 7)));
        break;
    case 4:
        std::memset(row, 0, (size_t(count) + 1) / 2);
        for (int x = 0; x < count; ++x)
            row[x >> 1] |= uint8_t((nearest.IndexOf(in[x]) & 0xF) << ((x & 1) ? 0 : 4));
        break;
    case 8:
        for (int x = 0; x < count; ++x)
            row[x] = uint8_t(nearest.IndexOf(in[x]));
        break;
    case 16:
        for (int x = 0; x < count; ++x) {
            uint32_t p = in[x];
            uint32_t v = Insert((p >> 16) & 0xFF, f.masks[0]) | Insert((p >> 8) & 0xFF, f.masks[1]) |
                         Insert(p & 0xFF, f.masks[2]);
            row[2 * x] = uint8_t(v);
            row[2 * x + 1] = uint8_t(v >> 8);
        }
        break;
    case 24:
        for (int x = 0; x < count; ++x) {
            row[3 * x] = uint8_t(in[x]);
            row[3 * x + 1] = uint8_t(in[x] >> 8);
            row[3 * x + 2] = uint8_t(in[x] >> 16);
        }
        break;
    case 32:
        for (int x = 0; x < count; ++x) {
            uint32_t p = in[x];
            uint32_t v = f.compression == BI_RGB ? (p & 0xFFFFFF)
                                                 : Insert((p >> 16) & 0xFF, f.masks[0]) |
                                                       Insert((p >> 8) & 0xFF, f.masks[1]) |
                                                       Insert(p & 0xFF, f.masks[2]);
            std::memcpy(row + 4 * x, &v, 4);
        }
        break;
    default:
        break;
    }
}

}  // namespace win32
