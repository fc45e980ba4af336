// Bitmaps and DIBs: creation, DIB sections, and moving rows between DIBs and bitmaps.
#include "Blit.h"
#include "Dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace win32;

namespace {

// Memory DCs make bitmaps like the one they hold (so a DC with its default 1x1 monochrome bitmap
// makes monochrome ones); screen and window DCs make 32-bit ones.
bool MakesMono(HDC hdc)
{
    // An unknown or null DC counts as not monochrome, so CreateDIBitmap without a DC makes a
    // colour bitmap.
    DcRecord* dc = FindDc(hdc);
    return dc && IsMonoDc(*dc);
}

// Writes DIB scan lines [start, start + lines) into a surface.
int DibToSurface(const DibFormat& f, const uint8_t* bits, UINT start, UINT lines, Surface& out, bool mono)
{
    // start and lines are ignored for these formats, and the full height is reported even if the
    // target is smaller.
    if (f.IsRle()) {
        // Run-length codes describe the whole picture at once.
        Surface image;
        DecodeDib(f, bits, image, mono ? &MonoFromPixel : nullptr);
        for (int y = 0; y < std::min(f.height, out.Height()); ++y)
            std::copy_n(image.Row(y), std::min(f.width, out.Width()), out.Row(y));
        return f.height;
    }
    // Must come before the subtraction below, which is unsigned and would wrap. With height 10,
    // start 8 and 5 lines, n becomes 2.
    if (start >= UINT(f.height))
        return 0;
    UINT n = std::min<UINT>(lines, UINT(f.height) - start);
    int w = std::min(f.width, out.Width());
    // Sized for the DIB's full width, because DecodeDibRow writes that many pixels even when the
    // target is narrower.
    std::vector<uint32_t> row(size_t(f.width));
    for (UINT i = 0; i < n; ++i) {
        int imageRow = f.ImageRow(int(start + i));
        // Skips instead of stopping: a bottom-up DIB begins with the lowest picture rows, so later
        // scan lines may still fit into a shorter target.
        if (imageRow >= out.Height())
            continue;
        // Indexed by i and not start + i, since the caller's buffer begins at scan line start.
        DecodeDibRow(f, bits + size_t(i) * f.stride, row.data(), f.width);
        uint32_t* d = out.Row(imageRow);
        for (int x = 0; x < w; ++x)
            d[x] = mono ? MonoFromPixel(row[size_t(x)]) : row[size_t(x)];
    }
    return int(n);
}

// Chooses the colour table for indexed output. A section with the same depth keeps its own table,
// so its colours survive the round trip; otherwise 8-bit output prefers a non-stock palette
// selected in the DC, and the rest falls back to the standard table. Entries are packed as
// 0xRRGGBB.
std::vector<uint32_t> ReadPalette(const DibFormat& f, const BitmapObject& b, DcRecord* dc)
{
    if (b.section && b.format.bpp == f.bpp && !b.format.palette.empty())
        return b.format.palette;
    if (f.bpp == 1)
        return StandardDibPalette(1);
    if (f.bpp == 8 && dc) {
        PaletteObject* p = FindPalette(dc->state.palette);
        if (p && !p->stock && !p->entries.empty()) {
            std::vector<uint32_t> out;
            for (size_t i = 0; i < p->entries.size() && i < 256; ++i)
                out.push_back(uint32_t(p->entries[i].peRed) << 16 | uint32_t(p->entries[i].peGreen) << 8 |
                              p->entries[i].peBlue);
            return out;
        }
    }
    return StandardDibPalette(f.bpp);
}

HBITMAP MakeSection(const BITMAPINFO* info, UINT usage, DcRecord* dc, void** bitsOut)
{
    DibFormat f;
    // Run-length data is refused because rows of varying length cannot be addressed through a
    // fixed stride.
    if (!ParseDibInfo(info, usage, dc ? SelectedPalette(*dc) : nullptr, f) || f.IsRle())
        return nullptr;
    auto b = std::make_unique<BitmapObject>();
    b->section = true;
    b->bitsPixel = f.bpp;
    b->bitsSize = f.ImageSize();
    // The nothrow form makes a failed large allocation end in a null handle instead of an
    // exception crossing the API.
    b->bits.reset(new (std::nothrow) uint8_t[b->bitsSize]);
    if (!b->bits)
        return nullptr;
    std::memset(b->bits.get(), 0, b->bitsSize);
    // The caller's header may be a longer variant or leave the image size at 0, so both size
    // fields are set again after the copy.
    b->header = info->bmiHeader;
    b->header.biSize = sizeof(BITMAPINFOHEADER);
    b->header.biSizeImage = DWORD(b->bitsSize);
    b->format = f;
    // Only this layout matches the pixels of a Surface, so drawing can go straight into the
    // caller-visible memory. Other formats need a separate surface.
    bool direct = f.bpp == 32 && f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF;
    if (direct) {
        uint32_t* base = reinterpret_cast<uint32_t*>(b->bits.get());
        ptrdiff_t stride = ptrdiff_t(f.stride / 4);
        // A bottom-up picture has its top row last in memory, so the view starts there and steps
        // backwards. For 2 by 3 pixels the stride is 2 and the view starts at base + 4 with stride
        // -2.
        if (f.topDown)
            b->surface.View(f.width, f.height, base, stride);
        else
            b->surface.View(f.width, f.height, base + (f.height - 1) * stride, -stride);
    } else {
        // The surface is a decoded copy here, so Pull is needed to fill it from the bits, and
        // drawing has to be pushed back to them.
        b->shadow = true;
        b->surface.Reset(f.width, f.height, 0);
        b->Pull();
    }
    // Has to happen before b is moved into the object table. The bitmap object owns this memory,
    // so the pointer is valid only as long as the bitmap exists.
    if (bitsOut)
        *bitsOut = b->bits.get();
    return reinterpret_cast<HBITMAP>(AddObject(std::move(b)));
}

}  // namespace

WINAPI_DECL HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (planes != 1 || bitsPerPixel == 0 || bitsPerPixel > 32)
        return nullptr;
    bool mono = bitsPerPixel == 1;
    HBITMAP h = NewBitmap(width, height, mono);
    BitmapObject* b = FindBitmap(h);
    // Also covers a failed NewBitmap, where h is null. Without initial bits the new bitmap is
    // returned as it is.
    if (!b || !bits || width == 0 || height == 0)
        return h;
    // Initial rows are in the device layout: rows rounded to 16 bits, top row first.
    DibFormat f;
    f.width = width;
    f.height = height;
    f.topDown = true;
    f.bpp = int(bitsPerPixel);
    if (f.bpp == 16) {
        f.masks[0] = 0x7C00;
        f.masks[1] = 0x03E0;
        f.masks[2] = 0x001F;
    } else if (f.bpp == 32) {
        f.masks[0] = 0xFF0000;
        f.masks[1] = 0xFF00;
        f.masks[2] = 0xFF;
    } else if (f.bpp != 1 && f.bpp != 4 && f.bpp != 8 && f.bpp != 24) {
        // Other depths, such as 2 or 12, still give a bitmap, but the initial bits are not used.
        return h;
    }
    f.palette = f.bpp <= 8 ? StandardDibPalette(f.bpp) : std::vector<uint32_t>{};
    // Rows here end on 2-byte boundaries, unlike the 4-byte ones of a DIB. Three 24-bit pixels are
    // 72 bits, so (72 + 15) / 16 * 2 gives 10 bytes where a DIB row has 12.
    f.stride = ((size_t(width) * f.bpp + 15) / 16) * 2;
    DibToSurface(f, static_cast<const uint8_t*>(bits), 0, UINT(height), b->surface, mono);
    return h;
}

WINAPI_DECL HBITMAP CreateBitmapIndirect(const BITMAP* bm)
{
    return bm ? CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits) : nullptr;
}

WINAPI_DECL HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    if (!FindDc(hdc))
        return nullptr;
    return NewBitmap(width, height, MakesMono(hdc));
}

WINAPI_DECL HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                   const BITMAPINFO* info, UINT usage)
{
    if (!header)
        return nullptr;
    if (hdc && !FindDc(hdc))
        return nullptr;
    // Widened first because the lowest 32-bit value has no positive counterpart. The size check
    // then runs before the height is narrowed back to int.
    int64_t height = std::abs(int64_t(header->biHeight));
    if (!IsBitmapSizeAllowed(header->biWidth, height))
        return nullptr;
    HBITMAP h = NewBitmap(header->biWidth, int(height), MakesMono(hdc));
    if (h && (init & CBM_INIT) && bits && info) {
        // A failed fill deletes the new bitmap, so the caller gets either an initialised bitmap or
        // nothing and no handle leaks.
        if (!SetDIBits(hdc, h, 0, UINT(height), bits, info, usage)) {
            DeleteObject(h);
            return nullptr;
        }
    }
    return h;
}

WINAPI_DECL HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset)
{
    (void)offset;
    // Cleared before any check, so each failure leaves the caller with a null pointer.
    if (bits)
        *bits = nullptr;
    // File-mapping sections do not exist here.
    if (section)
        return nullptr;
    DcRecord* dc = FindDc(hdc);
    // Palette indices have no meaning without a DC to supply the palette; RGB sections work
    // without one.
    if (usage == DIB_PAL_COLORS && !dc)
        return nullptr;
    return MakeSection(info, usage, dc, bits);
}

WINAPI_DECL int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                          const BITMAPINFO* info, UINT usage)
{
    BitmapObject* b = FindBitmap(bitmap);
    DcRecord* dc = FindDc(hdc);
    if (!b || b->stock || !bits)
        return 0;
    DibFormat f;
    if (!ParseDibInfo(info, usage, dc ? SelectedPalette(*dc) : nullptr, f))
        return 0;
    // Brings in what the program wrote directly to the section's memory, so rows outside the given
    // range keep it. Push then carries the result back to the bits.
    b->Pull();
    int n = DibToSurface(f, static_cast<const uint8_t*>(bits), start, lines, b->surface, b->mono);
    b->Push();
    return n;
}

WINAPI_DECL int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                          UINT usage)
{
    BitmapObject* b = FindBitmap(bitmap);
    DcRecord* dc = FindDc(hdc);
    if (!b || !dc || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    BITMAPINFOHEADER& h = info->bmiHeader;
    int width = b->surface.Width(), height = b->surface.Height();
    // GetDIBits works in three ways: a bit count of 0 asks for the header only, a null bits
    // pointer for header and colour table, and anything else copies rows too.
    if (h.biBitCount == 0) {
        // Only describe the bitmap.
        h.biWidth = width;
        h.biHeight = height;
        h.biPlanes = 1;
        h.biBitCount = WORD(b->bitsPixel);
        h.biCompression = BI_RGB;
        h.biSizeImage = DWORD(DibStride(width, b->bitsPixel) * size_t(height));
        h.biClrUsed = 0;
        h.biClrImportant = 0;
        return 1;
    }
    // The sign is read before biHeight is overwritten, since it is how the caller asks for
    // top-down rows. The size itself is always the bitmap's, whatever the caller put there.
    bool topDown = h.biHeight < 0;
    h.biWidth = width;
    h.biHeight = topDown ? -height : height;
    h.biPlanes = 1;
    if (h.biCompression != BI_BITFIELDS)
        h.biCompression = BI_RGB;
    DibFormat f;
    // Parsed only after the header has been corrected, so stride and row order in f describe the
    // bitmap's real size.
    if (!ParseDibInfo(info, DIB_RGB_COLORS, nullptr, f) || f.IsRle())
        return 0;
    h.biSizeImage = DWORD(f.ImageSize());
    if (f.bpp <= 8) {
        f.palette = ReadPalette(f, *b, dc);
        size_t n = size_t(1) << f.bpp;
        // A longer table is cut to what the depth can address, for example 16 colours at 4 bits.
        f.palette.resize(std::min(f.palette.size(), n));
        h.biClrUsed = 0;
        // Writes the full table, 256 entries at 8 bits, even when fewer colours are known; the
        // rest become black. The caller's BITMAPINFO must have room for all of them.
        for (size_t i = 0; i < n; ++i) {
            if (usage == DIB_PAL_COLORS) {
                // Palette output holds 16-bit indices instead of colours, so the same memory is
                // filled as WORDs with entry i naming index i.
                reinterpret_cast<WORD*>(info->bmiColors)[i] = WORD(i);
                continue;
            }
            uint32_t p = i < f.palette.size() ? f.palette[i] : 0;
            info->bmiColors[i] = RGBQUAD{BYTE(p), BYTE(p >> 8), BYTE(p >> 16), 0};
        }
    }
    if (!bits)
        return 1;
    if (start >= UINT(height))
        return 0;
    b->Pull();
    UINT n = std::min<UINT>(lines, UINT(height) - start);
    NearestColor nearest(f.palette);
    uint8_t* out = static_cast<uint8_t*>(bits);
    for (UINT i = 0; i < n; ++i)
        EncodeDibRow(f, b->surface.Row(f.ImageRow(int(start + i))), out + size_t(i) * f.stride, width, nearest);
    return int(n);
}

namespace {

// Decodes the given scan lines of a DIB into a surface of the DIB's size.
// Rows [top, bottom) of a DIB's picture as a surface whose row 0 is picture row top. Plain
// 32-bit rows are looked at in place; others are decoded. bits holds scan lines from firstScan on.
void ReadRows(const DibFormat& f, const void* bits, int firstScan, int top, int bottom, Surface& out)
{
    const auto* data = static_cast<const uint8_t*>(bits);
    if (f.IsRle()) {
        Surface whole;
        DecodeDib(f, data, whole);
        out.Reset(f.width, bottom - top);
        for (int y = top; y < bottom; ++y)
            std::copy_n(whole.Row(y), f.width, out.Row(y - top));
        return;
    }
    auto scanOf = [&](int row) { return f.ImageRow(row) - firstScan; };
    if (f.bpp == 32 && f.masks[0] == 0xFF0000 && f.masks[1] == 0xFF00 && f.masks[2] == 0xFF) {
        // Read only: the view's pixels are never written.
        auto* first = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(data + size_t(scanOf(top)) * f.stride));
        // The surface only points into the caller's memory in this case, so it must not outlive
        // bits. The negative stride walks a bottom-up DIB from its top row downwards.
        ptrdiff_t stride = ptrdiff_t(f.stride / 4);
        out.View(f.width, bottom - top, first, f.topDown ? stride : -stride);
        return;
    }
    out.Reset(f.width, bottom - top);
    for (int y = top; y < bottom; ++y)
        DecodeDibRow(f, data + size_t(scanOf(y)) * f.stride, out.Row(y - top), f.width);
}

}  // namespace

WINAPI_DECL int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                              int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                              DWORD rop)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc || !bits)
        return 0;
    DibFormat f;
    if (!ParseDibInfo(info, usage, SelectedPalette(*dc), f))
        return 0;
    // Source y counts from the DIB's first row in memory: the bottom row for a bottom-up DIB.
    ySrc = ClampCoordinate(ySrc);
    srcHeight = ClampCoordinate(srcHeight);
    // With height 100, ySrc 10 and srcHeight 20, a bottom-up source covers picture rows 70 to 89.
    int top = f.topDown ? ySrc : f.height - ySrc - srcHeight;
    // A negative height puts the far edge above top, so both ends are ordered before clamping.
    // Only rows r0 to r1 are read.
    int r0 = std::clamp(std::min(top, top + srcHeight), 0, f.height);
    int r1 = std::clamp(std::max(top, top + srcHeight), 0, f.height);
    if (r1 <= r0)
        return 0;
    Surface image;
    ReadRows(f, bits, 0, r0, r1, image);
    Canvas canvas(hdc);
    POINT a = canvas.ToSurface(xDest, yDest);
    // Both corners are converted and then subtracted, so the DC's mapping also scales the size.
    // The sums are 64-bit because position plus extent may exceed an int.
    POINT b = canvas.ToSurface(ClampCoordinate(int64_t(xDest) + destWidth), ClampCoordinate(int64_t(yDest) + destHeight));
    BlitSource source;
    source.surface = &image;
    // The source row is given relative to the cut image. It is negative when the request starts
    // above the picture, which keeps the scale and position of the visible part unchanged.
    BlitToCanvas(canvas, a.x, a.y, b.x - a.x, b.y - a.y, &source, xSrc, top - r0, srcWidth, srcHeight, rop);
    return srcHeight < 0 ? -srcHeight : srcHeight;
}

WINAPI_DECL int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                                  UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                                  UINT usage)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc || !bits)
        return 0;
    DibFormat f;
    if (!ParseDibInfo(info, usage, SelectedPalette(*dc), f) || width > DWORD(kMaxBitmapSide) ||
        height > DWORD(kMaxBitmapSide) || startScan >= UINT(f.height))
        return 0;
    int w = int(width), h = int(height);
    ySrc = ClampCoordinate(ySrc);
    int top = f.topDown ? ySrc : f.height - ySrc - h;
    // Only the scan lines given are drawn.
    UINT last = std::min<UINT>(startScan + std::min<UINT>(lines, UINT(f.height)), UINT(f.height));
    // The picture rows covered by the supplied scan lines. For a bottom-up DIB of height 100,
    // startScan 20 with 30 lines gives last = 50 and rows 50 to 79.
    int bandTop, bandBottom;
    if (f.topDown) {
        bandTop = int(startScan);
        bandBottom = int(last);
    } else {
        bandTop = f.height - int(last);
        bandBottom = f.height - int(startScan);
    }
    // Keeps only rows that are requested, supplied and inside the picture at once.
    int clipTop = std::max({top, bandTop, 0}), clipBottom = std::min({top + h, bandBottom, f.height});
    if (clipBottom <= clipTop)
        return 0;
    Surface image;
    // Run-length codes are never banded: they describe the whole picture.
    ReadRows(f, bits, f.IsRle() ? 0 : int(startScan), clipTop, clipBottom, image);
    Canvas canvas(hdc);
    POINT a = canvas.ToSurface(xDest, yDest);
    BlitSource source;
    source.surface = &image;
    // Shifting by clipTop - top puts a band where it belongs in the whole image, so a picture sent
    // in several calls joins up. Only the origin goes through the mapping; the size stays in
    // device pixels.
    BlitToCanvas(canvas, a.x, a.y + (clipTop - top), w, clipBottom - clipTop, &source, xSrc, 0, w,
                 clipBottom - clipTop, SRCCOPY);
    // Counts the scan lines taken from the buffer, which can be more than the rows drawn.
    return int(last - startScan);
}

WINAPI_DECL UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors)
{
    DcRecord* dc = FindDc(hdc);
    BitmapObject* b = dc ? SelectedBitmap(*dc) : nullptr;
    if (!b || !b->section || !colors)
        return 0;
    const std::vector<uint32_t>& p = b->format.palette;
    UINT n = 0;
    // A start beyond the table, or a section without one, copies nothing and gives 0.
    for (UINT i = start; i < p.size() && n < count; ++i, ++n)
        colors[n] = RGBQUAD{BYTE(p[i]), BYTE(p[i] >> 8), BYTE(p[i] >> 16), 0};
    return n;
}

WINAPI_DECL UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors)
{
    DcRecord* dc = FindDc(hdc);
    BitmapObject* b = dc ? SelectedBitmap(*dc) : nullptr;
    if (!b || !b->section || !colors)
        return 0;
    std::vector<uint32_t>& p = b->format.palette;
    UINT n = 0;
    // Replaces existing entries only; the table never grows, and surplus colours from the caller
    // are ignored.
    for (UINT i = start; i < p.size() && n < count; ++i, ++n)
        p[i] = uint32_t(colors[n].rgbRed) << 16 | uint32_t(colors[n].rgbGreen) << 8 | colors[n].rgbBlue;
    // The same bits now mean other colours.
    b->synced.clear();
    // Drawing reads the decoded surface and not the indices, so the new colours would not show
    // without decoding again.
    b->Pull();
    return n;
}

WINAPI_DECL BOOL GdiFlush()
{
    // Nothing is flushed here; the call simply reports success.
    return TRUE;
}
