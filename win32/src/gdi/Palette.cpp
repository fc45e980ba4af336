// Logical palettes. The screen is 32-bit, so realising a palette maps nothing; palettes still
// hold their entries for DIB_PAL_COLORS, PALETTEINDEX colours and 8-bit DIB colour tables.
#include "Dc.h"

#include <algorithm>

using namespace win32;

// The entries are copied into the new object, so the caller keeps ownership of its LOGPALETTE. A
// null pointer, a version other than 0x300 or a count outside 1 to 1024 gives null before any
// entry is read.
WINAPI_DECL HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0 || palette->palNumEntries > 1024)
        return nullptr;
    auto p = std::make_unique<PaletteObject>();
    p->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return reinterpret_cast<HPALETTE>(AddObject(std::move(p)));
}

// Both handles are looked up before the DC changes, so a failed call leaves the old palette
// selected. The previous handle is returned so that the caller can select it back.
WINAPI_DECL HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background)
{
    (void)background;
    DcRecord* dc = FindDc(hdc);
    if (!dc || !FindPalette(palette))
        return nullptr;
    HGDIOBJ old = dc->state.palette;
    dc->state.palette = palette;
    return reinterpret_cast<HPALETTE>(old);
}

// Zero is the number of entries remapped, which is a success here; 0xFFFFFFFF reports an unknown
// DC.
WINAPI_DECL UINT RealizePalette(HDC hdc)
{
    return FindDc(hdc) ? 0 : 0xFFFFFFFF;
}

WINAPI_DECL UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries)
{
    PaletteObject* p = FindPalette(palette);
    if (!p)
        return 0;
    UINT size = UINT(p->entries.size());
    // A null buffer asks for the palette's size, and start and count are then ignored.
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    // The check above keeps size - start from wrapping, and start + count is not formed because it
    // could overflow. With 256 entries, start 250 and count 20, n is 6.
    UINT n = std::min(count, size - start);
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

WINAPI_DECL UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    PaletteObject* p = FindPalette(palette);
    // Stock palettes are read-only: writing to one changes nothing and returns 0.
    if (!p || p->stock || !entries)
        return 0;
    UINT size = UINT(p->entries.size());
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

WINAPI_DECL UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries)
{
    if (!FindDc(hdc))
        return 0;
    const std::vector<PALETTEENTRY>& system = SystemPalette();
    UINT size = UINT(system.size());
    if (!entries)
        return size;
    if (start >= size)
        return 0;
    UINT n = std::min(count, size - start);
    std::copy_n(system.begin() + start, n, entries);
    return n;
}

WINAPI_DECL UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color)
{
    PaletteObject* p = FindPalette(palette);
    if (!p || p->entries.empty())
        return CLR_INVALID;
    UINT best = 0;
    // -1 means no candidate yet, since a squared distance is at least 0. The later comparison is
    // strict, so of equally near entries the lowest index wins.
    long bestDistance = -1;
    for (size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        long dr = long(e.peRed) - long(GetRValue(color));
        long dg = long(e.peGreen) - long(GetGValue(color));
        long db = long(e.peBlue) - long(GetBValue(color));
        long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = UINT(i);
        }
    }
    return best;
}

WINAPI_DECL COLORREF GetNearestColor(HDC hdc, COLORREF color)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return CLR_INVALID;
    // Every colour exists on a 32-bit surface; a monochrome bitmap has two.
    uint32_t p = ResolveColor(color, SelectedPalette(*dc));
    // A monochrome DC answers black or white by brightness: 0x808080 sums to 384 and gives white,
    // 0x7F7F7F sums to 381 and gives black.
    if (IsMonoDc(*dc))
        p = MonoFromPixel(p);
    return ColorFromPixel(p);
}
