// Region objects and the clip region of a DC (kept in device coordinates, as Win32 does).
#include "Dc.h"

using namespace win32;

namespace {

// Judges what can really be drawn on, after the visible area and the surface bounds have cut the
// clip. A rectangular clip wholly outside the surface therefore reports NULLREGION.
int EffectiveComplexity(DcRecord& dc)
{
    const std::vector<RECT>& rects = ClipRects(dc);
    return rects.empty() ? NULLREGION : rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// The result is relative to the DC's origin, which ClipRects adds later. Sorting the corners is
// needed because a mapping with opposite signs swaps them.
RECT LogicalRectToDevice(const DcState& s, int l, int t, int r, int b)
{
    POINT a = LogicalToDevice(s, l, t);
    POINT c = LogicalToDevice(s, r, b);
    return NormalRect(a.x, a.y, c.x, c.y);
}

// Without a clip the whole device area stands in, so there is something to subtract from. The
// caller gets a copy and may change it freely.
Region CurrentClip(DcRecord& dc)
{
    return dc.state.hasClip ? dc.state.clip : Region(DeviceRect(dc));
}

}  // namespace

// Corners may come in any order, since NormalRect sorts them.
WINAPI_DECL HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    auto rgn = std::make_unique<RegionObject>();
    rgn->region = Region(NormalRect(left, top, right, bottom));
    return reinterpret_cast<HRGN>(AddObject(std::move(rgn)));
}

WINAPI_DECL HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

WINAPI_DECL BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom)
{
    RegionObject* r = FindRegion(rgn);
    if (!r)
        return FALSE;
    r->region = Region(NormalRect(left, top, right, bottom));
    return TRUE;
}

// dest must be an existing region whose contents are replaced. It may also be one of the sources,
// because the combined region is complete before it is assigned.
WINAPI_DECL int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode)
{
    RegionObject* d = FindRegion(dest);
    RegionObject* a = FindRegion(src1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // Handled before src2 is looked up, as a copy does not need a second region.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return d->region.Complexity();
    }
    RegionObject* b = FindRegion(src2);
    if (!b)
        return ERROR;
    d->region = Region::Combine(a->region, b->region, mode);
    return d->region.Complexity();
}

WINAPI_DECL int OffsetRgn(HRGN rgn, int dx, int dy)
{
    RegionObject* r = FindRegion(rgn);
    if (!r)
        return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Complexity();
}

WINAPI_DECL int GetRgnBox(HRGN rgn, LPRECT rect)
{
    RegionObject* r = FindRegion(rgn);
    if (!r || !rect)
        return ERROR;
    *rect = r->region.Bounds();
    return r->region.Complexity();
}

WINAPI_DECL BOOL PtInRegion(HRGN rgn, int x, int y)
{
    RegionObject* r = FindRegion(rgn);
    return r && r->region.Contains(x, y);
}

WINAPI_DECL BOOL RectInRegion(HRGN rgn, const RECT* rect)
{
    RegionObject* r = FindRegion(rgn);
    return r && rect && r->region.Intersects(*rect);
}

WINAPI_DECL BOOL EqualRgn(HRGN a, HRGN b)
{
    RegionObject* ra = FindRegion(a);
    RegionObject* rb = FindRegion(b);
    return ra && rb && ra->region == rb->region;
}

// A null region removes the clip, while a handle that names no region returns ERROR and leaves the
// clip as it was. The DC keeps a copy, so later changes to the region do not reach it.
WINAPI_DECL int SelectClipRgn(HDC hdc, HRGN rgn)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    if (!rgn) {
        SetDeviceClip(*dc, nullptr);
        return EffectiveComplexity(*dc);
    }
    RegionObject* r = FindRegion(rgn);
    if (!r)
        return ERROR;
    SetDeviceClip(*dc, &r->region);
    return EffectiveComplexity(*dc);
}

namespace {

// ExcludeClipRect and IntersectClipRect: the clip region less, or within, a logical rectangle.
int NarrowClip(HDC hdc, int left, int top, int right, int bottom, bool exclude)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return ERROR;
    // Starts from the set clip, not from the effective one, so the result does not take in the
    // current visible area.
    Region clip = CurrentClip(*dc);
    RECT r = LogicalRectToDevice(dc->state, left, top, right, bottom);
    if (exclude)
        clip.Subtract(r);
    else
        clip.IntersectWith(r);
    // Must come before the complexity is read: it marks the cached rectangles stale, and the
    // return value then describes the new clip.
    SetDeviceClip(*dc, &clip);
    return EffectiveComplexity(*dc);
}

}  // namespace

WINAPI_DECL int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return NarrowClip(hdc, left, top, right, bottom, true);
}

WINAPI_DECL int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    return NarrowClip(hdc, left, top, right, bottom, false);
}

// Returns the bounds of the effective clip in logical coordinates, so the set clip, the visible
// area and the surface edges all count.
WINAPI_DECL int GetClipBox(HDC hdc, LPRECT rect)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc || !rect)
        return ERROR;
    const std::vector<RECT>& rects = ClipRects(*dc);
    if (rects.empty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    RECT b = BoundsOf(rects);
    // The rectangles are in surface pixels, so the origin comes off before the mapping is undone.
    // With the origin at 30, a left edge at 50 is device 20.
    POINT a = DeviceToLogical(dc->state, b.left - dc->origin.x, b.top - dc->origin.y);
    POINT c = DeviceToLogical(dc->state, b.right - dc->origin.x, b.bottom - dc->origin.y);
    *rect = NormalRect(a.x, a.y, c.x, c.y);
    return rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Gives back only the clip that was set, in device coordinates. The result is 1 when there is one,
// 0 when there is none, which leaves rgn unchanged, and -1 for a bad handle.
WINAPI_DECL int GetClipRgn(HDC hdc, HRGN rgn)
{
    DcRecord* dc = FindDc(hdc);
    RegionObject* r = FindRegion(rgn);
    if (!dc || !r)
        return -1;
    if (!dc->state.hasClip)
        return 0;
    r->region = dc->state.clip;
    return 1;
}
