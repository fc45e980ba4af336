// The GDI object table: pens, brushes, fonts, bitmaps, regions, palettes and icons share one
// generation-counted table, each record carrying its kind. Stock objects live in it too and
// are never deleted.
#pragma once

#include "Dib.h"
#include "common/HandleTable.h"
#include "RasterOp.h"
#include "Region.h"
#include "Surface.h"
#include "win32/gdi.h"

#include <memory>
#include <vector>

namespace win32 {

// DCs share the table so that no DC handle ever equals an object handle, as in Win32.
enum class ObjectKind { Pen, Brush, Font, Bitmap, Region, Palette, Icon, Dc };

struct GdiObject {
    explicit GdiObject(ObjectKind k)
        : kind(k)
    {
    }
    virtual ~GdiObject() = default;
    ObjectKind kind;
    bool stock = false;
};

struct PenObject : GdiObject {
    PenObject()
        : GdiObject(ObjectKind::Pen)
    {
    }
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BitmapObject;

struct BrushObject : GdiObject {
    BrushObject()
        : GdiObject(ObjectKind::Brush)
    {
    }
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
    // BS_PATTERN: the 8x8 tile copied from the bitmap at creation (Win32 copies it too).
    uint32_t tile[64] = {};
    bool tileMono = false;
    HBITMAP patternBitmap = nullptr;
};

struct FontRealization;

struct FontObject : GdiObject {
    FontObject();
    ~FontObject() override;
    LOGFONTA log{};
    std::unique_ptr<FontRealization> realization;
};

struct RegionObject : GdiObject {
    RegionObject()
        : GdiObject(ObjectKind::Region)
    {
    }
    Region region;
};

struct PaletteObject : GdiObject {
    PaletteObject()
        : GdiObject(ObjectKind::Palette)
    {
    }
    std::vector<PALETTEENTRY> entries;
};

// A bitmap: device-dependent (monochrome or 32-bit) or a DIB section. A 32-bit section's
// surface looks straight at its bits; a section of another depth keeps a 32-bit copy that is
// refreshed from the bits before GDI reads it and written back after GDI draws into it.
struct BitmapObject : GdiObject {
    BitmapObject()
        : GdiObject(ObjectKind::Bitmap)
    {
    }
    Surface surface;
    int bitsPixel = 32;
    bool mono = false;
    bool section = false;
    bool shadow = false;
    BITMAPINFOHEADER header{};
    DibFormat format;
    std::unique_ptr<uint8_t[]> bits;
    size_t bitsSize = 0;
    HDC selectedInto = nullptr;
    // The bits as the copy last matched them, so an unchanged section is not decoded again.
    std::vector<uint8_t> synced;

    void Pull();
    // Writes image rows [top, bottom) of the copy back into the bits.
    void Push(int top, int bottom);
    void Push() { Push(0, surface.Height()); }
};

// A cursor or icon: the AND mask (monochrome) and the XOR image (32-bit, or monochrome for a
// monochrome icon), both width x height.
struct IconObject : GdiObject {
    IconObject()
        : GdiObject(ObjectKind::Icon)
    {
    }
    bool isIcon = true;
    bool shared = false;
    POINT hotspot{0, 0};
    int width = 0;
    int height = 0;
    Surface mask;
    Surface image;
};

HandleTable<GdiObject>& Objects();

uintptr_t AddObject(std::unique_ptr<GdiObject> object);

template<typename T>
T* FindObjectAs(const void* handle, ObjectKind kind)
{
    GdiObject* o = Objects().Find(reinterpret_cast<uintptr_t>(handle));
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

inline PenObject* FindPen(const void* h) { return FindObjectAs<PenObject>(h, ObjectKind::Pen); }
inline BrushObject* FindBrush(const void* h) { return FindObjectAs<BrushObject>(h, ObjectKind::Brush); }
inline FontObject* FindFont(const void* h) { return FindObjectAs<FontObject>(h, ObjectKind::Font); }
inline BitmapObject* FindBitmap(const void* h) { return FindObjectAs<BitmapObject>(h, ObjectKind::Bitmap); }
inline RegionObject* FindRegion(const void* h) { return FindObjectAs<RegionObject>(h, ObjectKind::Region); }
inline PaletteObject* FindPalette(const void* h) { return FindObjectAs<PaletteObject>(h, ObjectKind::Palette); }
inline IconObject* FindIcon(const void* h) { return FindObjectAs<IconObject>(h, ObjectKind::Icon); }

// The default 1x1 monochrome bitmap of a new memory DC.
HBITMAP DefaultBitmap();

// Makes a device-dependent bitmap: monochrome when bitsPixel is 1, else 32-bit. NULL when the
// size is not allowed; a 0 side gives a 1x1 monochrome bitmap, as Win32 does.
HBITMAP NewBitmap(int width, int height, bool mono);

// A COLORREF as a pixel: PALETTEINDEX values look the entry up in the palette, PALETTERGB
// values drop their flag.
uint32_t ResolveColor(COLORREF color, const PaletteObject* palette);

// Makes a brush's tile for a target: mono targets get black or white. A monochrome pattern's
// 0 bits take the text colour and its 1 bits the background colour.
void RealizeBrush(const BrushObject& brush, bool monoTarget, COLORREF text, COLORREF bk, int bkMode,
                  const PaletteObject* palette, Pattern& out);

// Stock object of an index, or NULL.
HGDIOBJ StockObject(int index);

// Makes an object permanent like a stock one (DeleteObject leaves it; leak counts skip it),
// for the layer's own shared objects such as the system colour brushes. Until the next reset.
void MarkStockObject(HGDIOBJ object);

// Starting state: no objects but the stock ones.
void ResetObjects();

// The 256 colours answered for 8-bit DIBs of device bitmaps: the 20 static colours and a colour cube.
const std::vector<PALETTEENTRY>& SystemPalette();

}  // namespace win32
