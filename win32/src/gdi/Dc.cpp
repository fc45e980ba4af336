/*
 * Keeps the device contexts and turns their state into something drawable. A handle leads to a
 * DcRecord, whose kind decides between the selected bitmap and the screen as the surface.
 * Coordinates go from logical to device by the window and viewport settings, then to surface
 * pixels by adding the DC's origin. The clip is cached as surface rectangles until clipDirty is
 * set. A Canvas ties these together for one drawing call: it pulls the bitmap at the start, draws
 * only inside the clip, and pushes the changed rows when it is destroyed.
 */
#include "Dc.h"

#include "Screen.h"

#include <algorithm>
#include <cstdlib>

namespace win32 {

DcRecord* FindDc(HDC hdc)
{
    return FindObjectAs<DcRecord>(hdc, ObjectKind::Dc);
}

bool RemoveDc(HDC hdc)
{
    // Looking the handle up as a DC first keeps a pen's or a bitmap's handle from being removed
    // through this call.
    if (!FindDc(hdc))
        return false;
    Objects().Remove(reinterpret_cast<uintptr_t>(hdc));
    return true;
}

// Takes ownership of the record and selects the stock objects, overwriting any pen, brush, font or
// palette set before. No bitmap is selected; a memory DC falls back to the default one.
HDC AddDc(std::unique_ptr<DcRecord> dc)
{
    dc->state.pen = StockObject(BLACK_PEN);
    dc->state.brush = StockObject(WHITE_BRUSH);
    dc->state.font = StockObject(SYSTEM_FONT);
    dc->state.palette = StockObject(DEFAULT_PALETTE);
    return reinterpret_cast<HDC>(AddObject(std::move(dc)));
}

// visible is in surface pixels, unlike the clip, which is relative to origin.
HDC NewScreenDc(DcKind kind, HWND hwnd, POINT origin, SIZE size, const Region& visible)
{
    auto dc = std::make_unique<DcRecord>();
    dc->kind = kind;
    dc->hwnd = hwnd;
    dc->origin = origin;
    dc->size = size;
    dc->visible = visible;
    return AddDc(std::move(dc));
}

void ResetDcs()
{
    // The handles are collected first, so that the object table is not changed while it is being
    // walked.
    std::vector<HDC> all;
    Objects().ForEach([&](uintptr_t v, GdiObject& o) {
        if (o.kind == ObjectKind::Dc)
            all.push_back(reinterpret_cast<HDC>(v));
    });
    for (HDC h : all)
        RemoveDc(h);
}

// Null means that the DC draws on the screen. A memory DC whose bitmap has been deleted gets the
// default bitmap instead.
BitmapObject* SelectedBitmap(DcRecord& dc)
{
    if (dc.kind != DcKind::Memory)
        return nullptr;
    BitmapObject* b = FindBitmap(dc.state.bitmap);
    return b ? b : FindBitmap(DefaultBitmap());
}

Surface& TargetSurface(DcRecord& dc)
{
    if (BitmapObject* b = SelectedBitmap(dc))
        return b->surface;
    return Screen();
}

bool IsMonoDc(DcRecord& dc)
{
    BitmapObject* b = SelectedBitmap(dc);
    return b && b->mono;
}

PaletteObject* SelectedPalette(DcRecord& dc)
{
    PaletteObject* p = FindPalette(dc.state.palette);
    return p ? p : FindPalette(StockObject(DEFAULT_PALETTE));
}

// A deleted object that is still selected reads as the DC's default.
PenObject& SelectedPen(DcRecord& dc)
{
    PenObject* p = FindPen(dc.state.pen);
    return p ? *p : *FindPen(StockObject(BLACK_PEN));
}

BrushObject& SelectedBrush(DcRecord& dc)
{
    BrushObject* b = FindBrush(dc.state.brush);
    return b ? *b : *FindBrush(StockObject(WHITE_BRUSH));
}

FontObject& SelectedFont(DcRecord& dc)
{
    FontObject* f = FindFont(dc.state.font);
    return f ? *f : *FindFont(StockObject(SYSTEM_FONT));
}

namespace {

LONG ClampLong(int64_t v)
{
    return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Rounds n / d to the nearest integer, halves away from zero.
LONG DivRound(int64_t n, int64_t d)
{
    // A zero extent maps everything to 0 instead of dividing by zero.
    if (d == 0)
        return 0;
    // The sign moves to the numerator, so the rounding below deals with a positive divisor only.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Negative values are rounded by their magnitude: 7 / 2 gives (7 + 1) / 2 = 4, and -7 / 2
    // gives -4.
    int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
    return ClampLong(q);
}

}  // namespace

// The extents need only equal each other, as only their ratio enters the mapping.
bool IsIdentityMapping(const DcState& s)
{
    return s.windowOrg.x == 0 && s.windowOrg.y == 0 && s.viewportOrg.x == 0 && s.viewportOrg.y == 0 &&
           s.windowExt.cx == s.viewportExt.cx && s.windowExt.cy == s.viewportExt.cy;
}

namespace {

// (v - from) * to / per + at, in 64 bits so that no step overflows, clamped to 32 bits.
LONG MapCoordinate(int v, LONG from, LONG to, LONG per, LONG at)
{
    // With from 10, to 200, per 100 and at 5, a v of 35 gives 25 * 200 / 100 + 5 = 55.
    return ClampLong(int64_t(DivRound((int64_t(v) - from) * to, per)) + at);
}

}  // namespace

POINT LogicalToDevice(const DcState& s, int x, int y)
{
    return POINT{MapCoordinate(x, s.windowOrg.x, s.viewportExt.cx, s.windowExt.cx, s.viewportOrg.x),
                 MapCoordinate(y, s.windowOrg.y, s.viewportExt.cy, s.windowExt.cy, s.viewportOrg.y)};
}

// The same formula with window and viewport exchanged. Rounding can keep it from being an exact
// inverse: at half scale, logical 3 becomes device 2, which comes back as 4.
POINT DeviceToLogical(const DcState& s, int x, int y)
{
    return POINT{MapCoordinate(x, s.viewportOrg.x, s.windowExt.cx, s.viewportExt.cx, s.windowOrg.x),
                 MapCoordinate(y, s.viewportOrg.y, s.windowExt.cy, s.viewportExt.cy, s.windowOrg.y)};
}

// Lengths ignore the origins and lose their sign. The absolute value is taken in 64 bits because
// the lowest 32-bit value has no positive counterpart there.
int LengthToDevice(const DcState& s, int length, bool vertical)
{
    int64_t v = vertical ? s.viewportExt.cy : s.viewportExt.cx;
    int64_t w = vertical ? s.windowExt.cy : s.windowExt.cx;
    return ClampLong(std::abs(int64_t(DivRound(int64_t(length) * v, w))));
}

int LengthToLogical(const DcState& s, int length, bool vertical)
{
    int64_t v = vertical ? s.viewportExt.cy : s.viewportExt.cx;
    int64_t w = vertical ? s.windowExt.cy : s.windowExt.cx;
    return ClampLong(std::abs(int64_t(DivRound(int64_t(length) * w, v))));
}

RECT DeviceRect(DcRecord& dc)
{
    if (dc.kind == DcKind::Memory) {
        Surface& s = TargetSurface(dc);
        return RECT{0, 0, s.Width(), s.Height()};
    }
    return RECT{0, 0, dc.size.cx, dc.size.cy};
}

void SetDeviceClip(DcRecord& dc, const Region* region)
{
    dc.state.hasClip = region != nullptr;
    dc.state.clip = region ? *region : Region();
    dc.clipDirty = true;
}

// The result is in surface pixels and is rebuilt only when clipDirty is set. It also depends on
// the origin, the visible region and the selected bitmap, so code that changes one of these has to
// set the flag too. The reference shows new contents after a rebuild.
const std::vector<RECT>& ClipRects(DcRecord& dc)
{
    if (!dc.clipDirty)
        return dc.clipRects;
    Region r;
    if (dc.kind == DcKind::Memory) {
        Surface& s = TargetSurface(dc);
        r = Region(RECT{0, 0, s.Width(), s.Height()});
    } else {
        r = dc.visible;
        Surface& s = Screen();
        r.IntersectWith(RECT{0, 0, s.Width(), s.Height()});
    }
    if (dc.state.hasClip) {
        // A copy is shifted, because the stored clip must stay relative to the origin.
        Region clip = dc.state.clip;
        clip.Offset(dc.origin.x, dc.origin.y);
        r = Region::Combine(r, clip, RGN_AND);
    }
    dc.clipRects = r.Rects();
    dc.clipDirty = false;
    return dc.clipRects;
}

// An unknown handle leaves the canvas without a DC, which callers must test before using it. The
// record is held by pointer, so the DC has to outlive the canvas.
Canvas::Canvas(HDC hdc)
{
    m_dc = FindDc(hdc);
    if (!m_dc)
        return;
    m_bitmap = SelectedBitmap(*m_dc);
    m_surface = &TargetSurface(*m_dc);
    m_mono = m_bitmap && m_bitmap->mono;
    if (m_bitmap)
        m_bitmap->Pull();
}

Canvas::~Canvas()
{
    // A canvas that was only read from has no changed rows and pushes nothing.
    if (m_bitmap && m_dirtyBottom > m_dirtyTop)
        m_bitmap->Push(m_dirtyTop, m_dirtyBottom);
}

POINT Canvas::ToSurface(int x, int y) const
{
    POINT p = LogicalToDevice(m_dc->state, x, y);
    return POINT{ClampCoordinate(int64_t(p.x) + m_dc->origin.x), ClampCoordinate(int64_t(p.y) + m_dc->origin.y)};
}

// On a monochrome target the resolved colour is reduced further, so the result can be written to
// the surface directly.
uint32_t Canvas::Pixel(COLORREF c)
{
    uint32_t p = ResolveColor(c, SelectedPalette(*m_dc));
    return m_mono ? MonoFromPixel(p) : p;
}

void Canvas::Span(int y, int x0, int x1, uint8_t code, const Pattern* pattern)
{
    if (x1 <= x0)
        return;
    for (const RECT& r : Clip()) {
        // Leaving the loop here relies on the clip rectangles being sorted by their top edge. x1
        // and r.bottom are exclusive.
        if (r.top > y)
            break;
        if (y >= r.bottom)
            continue;
        int a = std::max<int>(x0, r.left), b = std::min<int>(x1, r.right);
        if (a < b) {
            RopRow(code, m_surface->Row(y) + a, nullptr, pattern, a, y, b - a);
            Touched(y, y + 1);
        }
    }
}

void Canvas::FillRect(RECT rc, uint8_t code, const Pattern* pattern)
{
    for (const RECT& r : Clip()) {
        RECT c = IntersectRects(r, rc);
        if (IsRectEmptyNormal(c))
            continue;
        for (int y = c.top; y < c.bottom; ++y)
            RopRow(code, m_surface->Row(y) + c.left, nullptr, pattern, c.left, y, c.right - c.left);
        Touched(c.top, c.bottom);
    }
}

bool Canvas::Visible(int x, int y)
{
    for (const RECT& r : Clip()) {
        if (r.top > y)
            break;
        if (y < r.bottom && x >= r.left && x < r.right)
            return true;
    }
    return false;
}

// Combines the pixel with what is already there, as the operation demands. The test comes first
// because x and y may lie outside the surface.
void Canvas::Plot(int x, int y, uint8_t code, uint32_t pixel)
{
    if (!Visible(x, y))
        return;
    uint32_t* d = m_surface->Row(y) + x;
    *d = EvalRop3(code, pixel, 0, *d);
    Touched(y, y + 1);
}

}  // namespace win32
