/*
 * Keeps the GDI object table with its stock objects, and turns colours, brushes and DIB sections
 * into the pixels that drawing works on. Access goes through Table(), whose first call also
 * creates the stock set, so code that reads the stock handles directly has to call it first.
 * Objects are owned by the table and known outside by handle. For sections whose depth is not 32
 * bits, Pull brings the surface up to date before a read and Push writes drawn rows back
 * afterwards.
 */
#include "GdiObject.h"

#include <algorithm>
#include <cstring>

namespace win32 {

namespace {

constexpr int kStockCount = 20;
// Handles by stock index. They are valid only after Table() has run, and ResetObjects fills them
// again.
HGDIOBJ g_stock[kStockCount];
HBITMAP g_defaultBitmap;

// Takes the table as a parameter because it runs inside the initialization of Table()'s statics.
// Calling Table() or AddObject from here would enter that initialization a second time.
void MakeStock(HandleTable<GdiObject>& table)
{
    auto add = [&](std::unique_ptr<GdiObject> o) {
        o->stock = true;
        return reinterpret_cast<HGDIOBJ>(table.Add(std::move(o)));
    };
    auto brush = [&](UINT style, COLORREF c) {
        auto b = std::make_unique<BrushObject>();
        b->style = style;
        b->color = c;
        return add(std::move(b));
    };
    auto pen = [&](UINT style, COLORREF c) {
        auto p = std::make_unique<PenObject>();
        p->style = style;
        p->color = c;
        return add(std::move(p));
    };
    auto font = [&](LONG height, LONG weight, BYTE pitch, const char* face) {
        auto f = std::make_unique<FontObject>();
        f->log.lfHeight = height;
        f->log.lfWeight = weight;
        f->log.lfPitchAndFamily = pitch;
        std::strncpy(f->log.lfFaceName, face, LF_FACESIZE - 1);
        return add(std::move(f));
    };
    // Indexes that get no object below, such as 9, stay null, and StockObject then answers null
    // for them.
    for (HGDIOBJ& h : g_stock)
        h = nullptr;
    g_stock[WHITE_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    g_stock[LTGRAY_BRUSH] = brush(BS_SOLID, RGB(192, 192, 192));
    g_stock[GRAY_BRUSH] = brush(BS_SOLID, RGB(128, 128, 128));
    g_stock[DKGRAY_BRUSH] = brush(BS_SOLID, RGB(64, 64, 64));
    g_stock[BLACK_BRUSH] = brush(BS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_BRUSH] = brush(BS_NULL, 0);
    g_stock[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
    g_stock[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
    g_stock[NULL_PEN] = pen(PS_NULL, 0);
    g_stock[OEM_FIXED_FONT] = font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    g_stock[ANSI_FIXED_FONT] = font(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    g_stock[ANSI_VAR_FONT] = font(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    g_stock[SYSTEM_FONT] = font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    g_stock[DEVICE_DEFAULT_FONT] = font(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    auto palette = std::make_unique<PaletteObject>();
    const std::vector<PALETTEENTRY>& system = SystemPalette();
    // The default palette is the 20 static colours: the first ten and the last ten of the 256
    // system entries.
    palette->entries.assign(system.begin(), system.begin() + 10);
    palette->entries.insert(palette->entries.end(), system.end() - 10, system.end());
    g_stock[DEFAULT_PALETTE] = add(std::move(palette));
    g_stock[SYSTEM_FIXED_FONT] = font(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    g_stock[DEFAULT_GUI_FONT] = font(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    g_stock[DC_BRUSH] = brush(BS_SOLID, RGB(255, 255, 255));
    g_stock[DC_PEN] = pen(PS_SOLID, RGB(0, 0, 0));

    auto bitmap = std::make_unique<BitmapObject>();
    bitmap->surface.Reset(1, 1, 0);
    bitmap->bitsPixel = 1;
    bitmap->mono = true;
    g_defaultBitmap = reinterpret_cast<HBITMAP>(add(std::move(bitmap)));
}

HandleTable<GdiObject>& Table()
{
    static HandleTable<GdiObject> table;
    // The comma expression runs MakeStock once, when this static is initialized. It is declared
    // after the table, which therefore already exists.
    static bool made = (MakeStock(table), true);
    (void)made;
    return table;
}

}  // namespace

HandleTable<GdiObject>& Objects()
{
    return Table();
}

uintptr_t AddObject(std::unique_ptr<GdiObject> object)
{
    return Table().Add(std::move(object));
}

void ResetObjects()
{
    // Stock objects come back at the same handle values, since the table restarts from its first slot.
    Table().Clear();
    // The static in Table() does not run again, so the stock set is rebuilt here. Until then
    // g_stock still holds handles from before the clear.
    MakeStock(Table());
}

HGDIOBJ StockObject(int index)
{
    // Called for its side effect: without it, a lookup made before any other use of the table
    // would read null handles.
    Table();
    return index >= 0 && index < kStockCount ? g_stock[index] : nullptr;
}

// Unknown handles and DCs are left unchanged.
void MarkStockObject(HGDIOBJ object)
{
    if (GdiObject* o = Table().Find(reinterpret_cast<uintptr_t>(object)); o && o->kind != ObjectKind::Dc)
        o->stock = true;
}

HBITMAP DefaultBitmap()
{
    Table();
    return g_defaultBitmap;
}

HBITMAP NewBitmap(int width, int height, bool mono)
{
    if (width < 0 || height < 0)
        return nullptr;
    auto b = std::make_unique<BitmapObject>();
    // Zero sides are replaced before the size check, so 0 x 50 succeeds as a 1x1 monochrome bitmap
    // even if colour was asked for, while a negative side has already failed.
    if (width == 0 || height == 0) {
        width = height = 1;
        mono = true;
    }
    if (!IsBitmapSizeAllowed(width, height))
        return nullptr;
    b->surface.Reset(width, height, 0);
    b->bitsPixel = mono ? 1 : 32;
    b->mono = mono;
    return reinterpret_cast<HBITMAP>(AddObject(std::move(b)));
}

uint32_t ResolveColor(COLORREF color, const PaletteObject* palette)
{
    // A high byte of 1 marks a palette index: 0x01000007 picks entry 7. With no palette, or an
    // index past its end, the answer is black.
    if ((color >> 24) == 0x01) {
        unsigned index = color & 0xFFFF;
        if (palette && index < palette->entries.size()) {
            const PALETTEENTRY& e = palette->entries[index];
            // A pixel has red in bits 16 to 23 and blue in the low byte, the reverse of a
            // COLORREF.
            return uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
        }
        return 0;
    }
    return PixelFromColor(color & 0xFFFFFF);
}

void RealizeBrush(const BrushObject& brush, bool monoTarget, COLORREF text, COLORREF bk, int bkMode,
                  const PaletteObject* palette, Pattern& out)
{
    // Reduces a pixel to black or white for a monochrome target; each colour that enters the
    // pattern passes through it.
    auto fit = [monoTarget](uint32_t p) { return monoTarget ? MonoFromPixel(p) : p; };
    uint32_t color = fit(ResolveColor(brush.color, palette));
    switch (brush.style) {
    case BS_HATCHED: {
        uint32_t back = fit(ResolveColor(bk, palette));
        out.solid = false;
        // Unless the background mode is OPAQUE, the cells between hatch lines get mask 0. Their
        // pixels still receive the background colour, but the mask excludes them.
        out.masked = bkMode != OPAQUE;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The diagonals of the 8x8 cell: (3, 3) lies on f, which falls to the right, and
                // (3, 4) on b, which rises, as 3 + 4 is 7.
                bool h = y == 0, v = x == 0, f = x == y, b = x + y == 7;
                bool on = false;
                switch (brush.hatch) {
                case HS_HORIZONTAL: on = h; break;
                case HS_VERTICAL: on = v; break;
                case HS_FDIAGONAL: on = f; break;
                case HS_BDIAGONAL: on = b; break;
                case HS_CROSS: on = h || v; break;
                case HS_DIAGCROSS: on = f || b; break;
                default: break;
                }
                out.pixels[y * 8 + x] = on ? color : back;
                out.mask[y * 8 + x] = on || bkMode == OPAQUE;
            }
        }
        break;
    }
    case BS_PATTERN: {
        uint32_t fore = fit(ResolveColor(text, palette)), back = fit(ResolveColor(bk, palette));
        out.solid = false;
        out.masked = false;
        for (int i = 0; i < 64; ++i) {
            // A colour tile already holds pixels, so it needs no palette lookup, only the
            // reduction for a monochrome target.
            out.pixels[i] = brush.tileMono ? (brush.tile[i] ? back : fore) : fit(brush.tile[i]);
            out.mask[i] = 1;
        }
        break;
    }
    default:
        out.SetSolid(color);
        break;
    }
}

const std::vector<PALETTEENTRY>& SystemPalette()
{
    static const std::vector<PALETTEENTRY> palette = [] {
        std::vector<PALETTEENTRY> p;
        const uint8_t first[10][3] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128},   {0, 128, 128},   {192, 192, 192},
                                      {192, 220, 192}, {166, 202, 240}};
        const uint8_t last[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                     {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                     {0, 255, 255},   {255, 255, 255}};
        for (auto& c : first)
            p.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        // The middle 236 entries: a 6x6x6 colour cube, then greys.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    p.push_back(PALETTEENTRY{BYTE(r * 51), BYTE(g * 51), BYTE(b * 51), 0});
        // Ten static colours and 216 cube entries make 226, so this adds 20 greys, from 8 to 8 +
        // 19 * 12 = 236. The last ten colours then bring the total to 256.
        for (int i = 0; p.size() < 246; ++i) {
            BYTE v = BYTE(8 + i * 12);
            p.push_back(PALETTEENTRY{v, v, v, 0});
        }
        for (auto& c : last)
            p.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        return p;
    }();
    return palette;
}

void BitmapObject::Pull()
{
    if (!shadow)
        return;
    // A program can write to a section's bits without any call, so a change is found by comparing
    // them with the last synced copy. Before the first sync the sizes differ and the decode goes
    // ahead.
    if (synced.size() == bitsSize && std::memcmp(synced.data(), bits.get(), bitsSize) == 0)
        return;
    // Scans are read in stored order; ImageRow gives the image row each one belongs to.
    for (int scan = 0; scan < format.height; ++scan)
        DecodeDibRow(format, bits.get() + size_t(scan) * format.stride, surface.Row(format.ImageRow(scan)),
                     format.width);
    synced.assign(bits.get(), bits.get() + bitsSize);
}

void BitmapObject::Push(int top, int bottom)
{
    if (!shadow)
        return;
    // The range is clamped to the image: rows -5 to 3 write rows 0 to 2, and an empty range writes
    // nothing.
    top = std::max(top, 0);
    bottom = std::min(bottom, format.height);
    // The record must have its full size before single rows are copied into it at their offsets.
    if (synced.size() != bitsSize)
        synced.assign(bits.get(), bits.get() + bitsSize);
    NearestColor nearest(format.palette);
    for (int row = top; row < bottom; ++row) {
        // ImageRow maps scan lines to rows and rows back to scan lines.
        size_t offset = size_t(format.ImageRow(row)) * format.stride;
        EncodeDibRow(format, surface.Row(row), bits.get() + offset, format.width, nearest);
        // Recording the written row keeps the next Pull from taking it for a change by the
        // program. Otherwise Pull would decode the section again and replace the surface's colours
        // with the nearest ones its format can hold.
        std::memcpy(synced.data() + offset, bits.get() + offset, format.stride);
    }
}

}  // namespace win32
