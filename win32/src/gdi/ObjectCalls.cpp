// Creating, selecting, describing and deleting GDI objects.
#include "Dc.h"

#include <algorithm>
#include <cstring>

using namespace win32;

WINAPI_DECL HGDIOBJ GetStockObject(int index)
{
    return StockObject(index);
}

WINAPI_DECL HPEN CreatePen(int style, int width, COLORREF color)
{
    // Bits outside the style mask are dropped rather than rejected.
    int s = style & PS_STYLE_MASK;
    if (s > PS_INSIDEFRAME)
        return nullptr;
    auto pen = std::make_unique<PenObject>();
    pen->style = UINT(s);
    // Out-of-range widths are accepted and clamped: -3 becomes 0 and 5000 becomes 4096.
    pen->width = std::clamp(width, 0, 4096);
    pen->color = color;
    return reinterpret_cast<HPEN>(AddObject(std::move(pen)));
}

// The width comes from lopnWidth.x alone; the y member is ignored, and GetObjectA reports it as 0.
WINAPI_DECL HPEN CreatePenIndirect(const LOGPEN* pen)
{
    return pen ? CreatePen(int(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : nullptr;
}

WINAPI_DECL HBRUSH CreateSolidBrush(COLORREF color)
{
    auto brush = std::make_unique<BrushObject>();
    brush->color = color;
    return reinterpret_cast<HBRUSH>(AddObject(std::move(brush)));
}

WINAPI_DECL HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_HATCHED;
    brush->hatch = hatch;
    brush->color = color;
    return reinterpret_cast<HBRUSH>(AddObject(std::move(brush)));
}

// Copies the pixels into the brush's own tile, so later drawing on the bitmap does not alter the
// brush. The coordinates wrap by remainder: with a 4x2 bitmap, tile pixel (5, 3) comes from bitmap
// pixel (1, 1). The bitmap handle is kept too, and GetObjectA returns it as lbHatch.
WINAPI_DECL HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    BitmapObject* b = FindBitmap(bitmap);
    if (!b)
        return nullptr;
    b->Pull();
    auto brush = std::make_unique<BrushObject>();
    brush->style = BS_PATTERN;
    brush->tileMono = b->mono;
    brush->patternBitmap = bitmap;
    // The tile is the bitmap's top-left 8x8 corner; a smaller bitmap repeats.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            brush->tile[y * 8 + x] = b->surface.Get(x % b->surface.Width(), y % b->surface.Height());
    return reinterpret_cast<HBRUSH>(AddObject(std::move(brush)));
}

// The meaning of lbHatch depends on the style: a hatch index for BS_HATCHED, a bitmap handle for
// BS_PATTERN. BS_NULL yields the stock brush instead of a new object.
WINAPI_DECL HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (!lb)
        return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(lb->lbColor);
    case BS_NULL:
        return reinterpret_cast<HBRUSH>(StockObject(NULL_BRUSH));
    case BS_HATCHED:
        return CreateHatchBrush(int(lb->lbHatch), lb->lbColor);
    case BS_PATTERN:
        return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default:
        return nullptr;
    }
}

// Returns the handle previously selected, which callers keep to restore later. A region is the
// exception: its result is the integer code from SelectClipRgn cast to a handle, so it must not be
// selected back or deleted.
WINAPI_DECL HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DcRecord* dc = FindDc(hdc);
    GdiObject* o = Objects().Find(reinterpret_cast<uintptr_t>(object));
    if (!dc || !o)
        return nullptr;
    DcState& s = dc->state;
    auto swap = [&](HGDIOBJ& slot) {
        HGDIOBJ old = slot;
        slot = object;
        return old;
    };
    switch (o->kind) {
    case ObjectKind::Pen:
        return swap(s.pen);
    case ObjectKind::Brush:
        return swap(s.brush);
    case ObjectKind::Font:
        return swap(s.font);
    case ObjectKind::Region:
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, reinterpret_cast<HRGN>(object))));
    case ObjectKind::Bitmap: {
        // Other kinds of DC draw on the screen and cannot take a bitmap as their surface.
        if (dc->kind != DcKind::Memory)
            return nullptr;
        auto* b = static_cast<BitmapObject*>(o);
        // A bitmap lives in one DC at a time.
        if (b->selectedInto && b->selectedInto != hdc)
            return nullptr;
        HBITMAP old = s.bitmap;
        // The old bitmap is released before the new one is claimed. When the same bitmap is
        // selected again, its mark is cleared here and set again below; the reverse order would
        // leave it selected but unmarked, and DeleteObject would then remove it.
        if (BitmapObject* ob = FindBitmap(old); ob && ob->selectedInto == hdc)
            ob->selectedInto = nullptr;
        s.bitmap = reinterpret_cast<HBITMAP>(object);
        // Stock bitmaps are left unmarked, so several DCs can hold the same one at once.
        if (!b->stock)
            b->selectedInto = hdc;
        // Selecting a bitmap drops the clip region and resets the visible area to the new size.
        s.hasClip = false;
        s.clip = Region();
        dc->clipDirty = true;
        return old;
    }
    default:
        return nullptr;
    }
}

// Icons and DCs are refused here, since they have their own calls for destruction. A bitmap's
// selectedInto blocks deletion only while FindDc still knows that DC, so a mark left by a DC that
// is gone does no harm.
WINAPI_DECL BOOL DeleteObject(HGDIOBJ object)
{
    GdiObject* o = Objects().Find(reinterpret_cast<uintptr_t>(object));
    if (!o || o->kind == ObjectKind::Icon || o->kind == ObjectKind::Dc)
        return FALSE;
    // Reports success but keeps the object, because stock objects are shared.
    if (o->stock)
        return TRUE;
    // A bitmap still selected into a DC is that DC's surface; Win32 refuses to delete it.
    if (o->kind == ObjectKind::Bitmap && static_cast<BitmapObject*>(o)->selectedInto &&
        FindDc(static_cast<BitmapObject*>(o)->selectedInto))
        return FALSE;
    Objects().Remove(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

WINAPI_DECL DWORD GetObjectType(HGDIOBJ object)
{
    // DCs are looked up first; screen and window DCs both answer OBJ_DC. Kinds without a case
    // below, such as icons, give 0.
    if (DcRecord* dc = FindDc(reinterpret_cast<HDC>(object)))
        return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
    GdiObject* o = Objects().Find(reinterpret_cast<uintptr_t>(object));
    if (!o)
        return 0;
    switch (o->kind) {
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Region: return OBJ_REGION;
    case ObjectKind::Palette: return OBJ_PAL;
    default: return 0;
    }
}

namespace {

// A null buffer asks for the size needed. Otherwise it copies as much as fits and returns the
// bytes written: a 2-byte record with size 4 copies 2, and with size 1 copies 1.
int CopyOut(const void* record, int needed, int size, LPVOID out)
{
    if (!out)
        return needed;
    if (size <= 0)
        return 0;
    int n = std::min(size, needed);
    std::memcpy(out, record, size_t(n));
    return n;
}

BITMAP DescribeBitmap(const BitmapObject& b)
{
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = b.surface.Width();
    bm.bmHeight = b.surface.Height();
    bm.bmPlanes = 1;
    bm.bmBitsPixel = WORD(b.bitsPixel);
    // Only sections expose their pixels. bmBits points into the bitmap's own storage, so the
    // caller must not free it. For other bitmaps it stays null and the row size is computed: 10
    // pixels at 1 bit give (10 + 15) / 16 = 1 word, or 2 bytes.
    if (b.section) {
        bm.bmWidthBytes = LONG(b.format.stride);
        bm.bmBits = b.bits.get();
    } else {
        // Device bitmaps have rows rounded to 16 bits.
        bm.bmWidthBytes = ((bm.bmWidth * b.bitsPixel + 15) / 16) * 2;
    }
    return bm;
}

}  // namespace

WINAPI_DECL int GetObjectA(HGDIOBJ object, int size, LPVOID out)
{
    GdiObject* o = Objects().Find(reinterpret_cast<uintptr_t>(object));
    if (!o)
        return 0;
    switch (o->kind) {
    case ObjectKind::Pen: {
        auto* p = static_cast<PenObject*>(o);
        LOGPEN lp{p->style, POINT{p->width, 0}, p->color};
        return CopyOut(&lp, sizeof lp, size, out);
    }
    case ObjectKind::Brush: {
        auto* b = static_cast<BrushObject*>(o);
        LOGBRUSH lb{b->style, b->color,
                    b->style == BS_PATTERN ? reinterpret_cast<ULONG_PTR>(b->patternBitmap) : ULONG_PTR(b->hatch)};
        return CopyOut(&lb, sizeof lb, size, out);
    }
    case ObjectKind::Font:
        return CopyOut(&static_cast<FontObject*>(o)->log, sizeof(LOGFONTA), size, out);
    case ObjectKind::Palette: {
        // A palette is described by its entry count alone, not by the entries.
        WORD n = WORD(static_cast<PaletteObject*>(o)->entries.size());
        return CopyOut(&n, sizeof n, size, out);
    }
    case ObjectKind::Bitmap: {
        auto* b = static_cast<BitmapObject*>(o);
        // A section gives the longer DIBSECTION when the buffer can hold it, and a null buffer is
        // answered with that size. A smaller buffer falls through to the plain BITMAP.
        if (b->section && (size >= int(sizeof(DIBSECTION)) || !out)) {
            DIBSECTION ds{};
            ds.dsBm = DescribeBitmap(*b);
            ds.dsBmih = b->header;
            for (int i = 0; i < 3; ++i)
                ds.dsBitfields[i] = b->format.compression == BI_BITFIELDS ? b->format.masks[i] : 0;
            return CopyOut(&ds, sizeof ds, size, out);
        }
        // Unlike the other kinds, a bitmap's record is not truncated: a buffer too small for
        // BITMAP gets nothing.
        if (out && size < int(sizeof(BITMAP)))
            return 0;
        BITMAP bm = DescribeBitmap(*b);
        return CopyOut(&bm, sizeof bm, size, out);
    }
    default:
        return 0;
    }
}

WINAPI_DECL HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_PAL: return dc->state.palette;
    // Only a memory DC has a bitmap selected, so window and screen DCs answer null.
    case OBJ_BITMAP: return dc->kind == DcKind::Memory ? dc->state.bitmap : nullptr;
    default: return nullptr;
    }
}

WINAPI_DECL BOOL UnrealizeObject(HGDIOBJ object)
{
    // Brushes are realised afresh, at the DC's brush origin, on every use; nothing is cached.
    GdiObject* o = Objects().Find(reinterpret_cast<uintptr_t>(object));
    // The call changes nothing; the result only tells whether the handle is a brush or a palette.
    return o && (o->kind == ObjectKind::Brush || o->kind == ObjectKind::Palette);
}
