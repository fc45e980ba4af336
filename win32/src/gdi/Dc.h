// Device contexts: the DC table, the state SaveDC keeps, coordinate mapping, clipping, and
// Canvas, through which every drawing call reaches the pixels.
#pragma once

#include "GdiObject.h"
#include "common/HandleTable.h"
#include "Region.h"
#include "Surface.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace win32 {

// Win32 draws within 27-bit coordinates; positions and sizes kept to them leave room for any
// sum of two.
constexpr int64_t kCoordinateLimit = int64_t(1) << 27;

inline int ClampCoordinate(int64_t v)
{
    return int(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

enum class DcKind { Memory, Screen, Window };

struct DcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ palette = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    int mapMode = MM_TEXT;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    bool hasClip = false;
    Region clip; // device coordinates
};

struct DcRecord : GdiObject {
    DcRecord()
        : GdiObject(ObjectKind::Dc)
    {
    }
    DcKind kind = DcKind::Memory;
    HWND hwnd = nullptr;
    bool wholeWindow = false;
    DcState state;
    std::vector<DcState> saved;
    // Where device (0, 0) lies on the surface, and the device's extent.
    POINT origin{0, 0};
    SIZE size{0, 0};
    // The part of the surface the DC may touch (surface coordinates), for screen and window DCs.
    Region visible;
    // Visible part and clip region together, in surface coordinates; rebuilt when marked dirty.
    bool clipDirty = true;
    std::vector<RECT> clipRects;
};

DcRecord* FindDc(HDC hdc);
HDC AddDc(std::unique_ptr<DcRecord> dc);
bool RemoveDc(HDC hdc);
template<typename F>
void ForEachDc(F&& f)
{
    Objects().ForEach([&](uintptr_t, GdiObject& o) {
        if (o.kind == ObjectKind::Dc)
            f(static_cast<DcRecord&>(o));
    });
}
// A DC for the whole screen, or for a window whose visible region and origin the caller gives.
HDC NewScreenDc(DcKind kind, HWND hwnd, POINT origin, SIZE size, const Region& visible);
void ResetDcs();

BitmapObject* SelectedBitmap(DcRecord& dc);
Surface& TargetSurface(DcRecord& dc);
bool IsMonoDc(DcRecord& dc);
PaletteObject* SelectedPalette(DcRecord& dc);
PenObject& SelectedPen(DcRecord& dc);
BrushObject& SelectedBrush(DcRecord& dc);
FontObject& SelectedFont(DcRecord& dc);

// Logical <-> device coordinates, with Win32's rounding.
POINT LogicalToDevice(const DcState& s, int x, int y);
POINT DeviceToLogical(const DcState& s, int x, int y);
// A logical length along x or y as device pixels (absolute).
int LengthToDevice(const DcState& s, int length, bool vertical);
// A device length along x or y as logical units (absolute).
int LengthToLogical(const DcState& s, int length, bool vertical);
bool IsIdentityMapping(const DcState& s);

// Clip rectangles in surface coordinates (banded).
const std::vector<RECT>& ClipRects(DcRecord& dc);
RECT DeviceRect(DcRecord& dc);
void SetDeviceClip(DcRecord& dc, const Region* region);

// Drawing access to a DC's pixels. Keeps a DIB section's copy in step with its bits.
class Canvas {
public:
    explicit Canvas(HDC hdc);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    explicit operator bool() const { return m_dc != nullptr; }
    DcRecord& Dc() { return *m_dc; }
    Surface& Target() { return *m_surface; }
    bool Mono() const { return m_mono; }

    POINT ToSurface(int x, int y) const;
    POINT DeviceToSurface(int x, int y) const { return POINT{x + m_dc->origin.x, y + m_dc->origin.y}; }
    const std::vector<RECT>& Clip() { return ClipRects(*m_dc); }
    // The smallest rectangle holding every clip rectangle (empty when nothing is drawable).
    RECT ClipBounds() { return BoundsOf(Clip()); }

    // A pixel for a colour on this target (monochrome targets get black or white).
    uint32_t Pixel(COLORREF c);

    // Surface-coordinate primitives, clipped. x1 and bottom/right are exclusive.
    void Span(int y, int x0, int x1, uint8_t code, const Pattern* pattern);
    void FillRect(RECT r, uint8_t code, const Pattern* pattern);
    void Plot(int x, int y, uint8_t code, uint32_t pixel);
    bool Visible(int x, int y);
    // Marks surface rows [top, bottom) as drawn on.
    void Touched(int top, int bottom)
    {
        m_dirtyTop = std::min(m_dirtyTop, top);
        m_dirtyBottom = std::max(m_dirtyBottom, bottom);
    }

private:
    DcRecord* m_dc = nullptr;
    Surface* m_surface = nullptr;
    BitmapObject* m_bitmap = nullptr;
    bool m_mono = false;
    int m_dirtyTop = INT32_MAX;
    int m_dirtyBottom = INT32_MIN;
};

}  // namespace win32
