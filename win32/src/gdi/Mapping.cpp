// Mapping modes: window and viewport origins and extents, and point conversions.
#include "Dc.h"

#include <cstdlib>

namespace {

using win32::DcRecord;
using win32::DcState;

// The fixed metric and English modes: logical units per inch on a 96-dpi device, y upwards.
bool FixedExtents(int mode, SIZE& window, SIZE& viewport)
{
    // Each value is how many of the mode's units make an inch: MM_LOMETRIC counts tenths of a
    // millimetre, so 25.4 mm gives 254. A mode without fixed extents leaves through the default
    // case with window and viewport untouched.
    int perInch;
    switch (mode) {
    case MM_LOMETRIC: perInch = 254; break;
    case MM_HIMETRIC: perInch = 2540; break;
    case MM_LOENGLISH: perInch = 100; break;
    case MM_HIENGLISH: perInch = 1000; break;
    case MM_TWIPS: perInch = 1440; break;
    default: return false;
    }
    window = SIZE{perInch, perInch};
    // The negative height turns the y axis over. In MM_LOENGLISH a logical y of 50 maps to 50 *
    // -96 / 100 = -48 device units, above the origin.
    viewport = SIZE{96, -96};
    return true;
}

// MM_ISOTROPIC keeps one unit the same size both ways: the larger scale shrinks to the smaller.
void FixIsotropic(DcState& s)
{
    // A zero window extent would divide by zero below, so it leaves the extents alone.
    if (s.mapMode != MM_ISOTROPIC || !s.windowExt.cx || !s.windowExt.cy)
        return;
    double sx = std::abs(double(s.viewportExt.cx) / s.windowExt.cx);
    double sy = std::abs(double(s.viewportExt.cy) / s.windowExt.cy);
    if (sx > sy) {
        // Only the viewport extent changes, rounded to the nearest unit. Window 100x100 with
        // viewport 200x-100 has scales 2 and 1, so the viewport width drops to 100.
        long v = long(double(s.windowExt.cx) * sy + (s.windowExt.cx >= 0 ? 0.5 : -0.5));
        s.viewportExt.cx = LONG((s.viewportExt.cx < 0) == (v < 0) ? v : -v);
    } else if (sy > sx) {
        long v = long(double(s.windowExt.cy) * sx + (s.windowExt.cy >= 0 ? 0.5 : -0.5));
        // The shrunken extent keeps the sign it had, so the axis direction survives. With viewport
        // 96x-96, a window of 1000x500 has scales 0.096 and 0.192; v comes to 48 and is stored as
        // -48.
        s.viewportExt.cy = LONG((s.viewportExt.cy < 0) == (v < 0) ? v : -v);
    }
}

bool Scalable(const DcState& s)
{
    return s.mapMode == MM_ISOTROPIC || s.mapMode == MM_ANISOTROPIC;
}

// Serves both origins through the member pointer; offset chooses between adding x, y and replacing
// the point. The old point is written out first because p refers to the live state.
BOOL SetPoint(HDC hdc, POINT DcState::*field, int x, int y, LPPOINT old, bool offset)
{
    DcRecord* dc = win32::FindDc(hdc);
    if (!dc)
        return FALSE;
    POINT& p = dc->state.*field;
    if (old)
        *old = p;
    p = offset ? POINT{p.x + x, p.y + y} : POINT{x, y};
    dc->clipDirty = true;
    return TRUE;
}

BOOL GetPoint(HDC hdc, POINT DcState::*field, LPPOINT out)
{
    DcRecord* dc = win32::FindDc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

BOOL GetSize(HDC hdc, SIZE DcState::*field, LPSIZE out)
{
    DcRecord* dc = win32::FindDc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

// The old extent is reported before the mode and zero checks, so a caller receives it even when
// nothing is changed.
BOOL SetExtent(HDC hdc, SIZE DcState::*field, int x, int y, LPSIZE old)
{
    DcRecord* dc = win32::FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->state.*field;
    // The other modes have fixed extents; Win32 ignores the call and answers success.
    if (!Scalable(dc->state))
        return TRUE;
    if (x == 0 || y == 0)
        return FALSE;
    dc->state.*field = SIZE{x, y};
    // Runs after either extent is stored, so in MM_ISOTROPIC the viewport extent read back can be
    // smaller than the one set, and setting the window extent can alter the viewport too.
    FixIsotropic(dc->state);
    return TRUE;
}

}  // namespace

WINAPI_DECL int SetMapMode(HDC hdc, int mode)
{
    DcRecord* dc = win32::FindDc(hdc);
    // Valid modes start at 1, which leaves 0 free to mean failure.
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    DcState& s = dc->state;
    int old = s.mapMode;
    s.mapMode = mode;
    if (mode == MM_TEXT) {
        s.windowExt = SIZE{1, 1};
        s.viewportExt = SIZE{1, 1};
    } else if (mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC) {
        // MM_ANISOTROPIC keeps the extents in force; MM_ISOTROPIC entered from another mode
        // starts from the metric ones.
        if (mode == MM_ISOTROPIC && old != MM_ISOTROPIC && old != MM_ANISOTROPIC)
            FixedExtents(MM_LOMETRIC, s.windowExt, s.viewportExt);
        // Does nothing for MM_ANISOTROPIC. Coming from there to MM_ISOTROPIC, uneven extents are
        // evened out here: window 1x1 with viewport 2x3 becomes viewport 2x2.
        FixIsotropic(s);
    } else {
        // The range check and the branches above leave only the fixed modes, so FixedExtents
        // cannot fail here.
        FixedExtents(mode, s.windowExt, s.viewportExt);
    }
    return old;
}

WINAPI_DECL int GetMapMode(HDC hdc)
{
    DcRecord* dc = win32::FindDc(hdc);
    return dc ? dc->state.mapMode : 0;
}

WINAPI_DECL BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPoint(hdc, &DcState::windowOrg, x, y, old, false);
}

WINAPI_DECL BOOL GetWindowOrgEx(HDC hdc, LPPOINT org)
{
    return GetPoint(hdc, &DcState::windowOrg, org);
}

WINAPI_DECL BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPoint(hdc, &DcState::viewportOrg, x, y, old, false);
}

WINAPI_DECL BOOL GetViewportOrgEx(HDC hdc, LPPOINT org)
{
    return GetPoint(hdc, &DcState::viewportOrg, org);
}

WINAPI_DECL BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return SetPoint(hdc, &DcState::viewportOrg, dx, dy, old, true);
}

WINAPI_DECL BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return SetPoint(hdc, &DcState::windowOrg, dx, dy, old, true);
}

WINAPI_DECL BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    return SetExtent(hdc, &DcState::windowExt, x, y, old);
}

WINAPI_DECL BOOL GetWindowExtEx(HDC hdc, LPSIZE ext)
{
    return GetSize(hdc, &DcState::windowExt, ext);
}

WINAPI_DECL BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    return SetExtent(hdc, &DcState::viewportExt, x, y, old);
}

WINAPI_DECL BOOL GetViewportExtEx(HDC hdc, LPSIZE ext)
{
    return GetSize(hdc, &DcState::viewportExt, ext);
}

namespace {

// Converts in place, overwriting the caller's array. The arguments are checked before the loop, so
// a failed call leaves the points as they were; a count of zero succeeds even with a null array.
BOOL ConvertPoints(HDC hdc, LPPOINT points, int count, POINT (*convert)(const DcState&, int, int))
{
    DcRecord* dc = win32::FindDc(hdc);
    if (!dc || (!points && count > 0) || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = convert(dc->state, points[i].x, points[i].y);
    return TRUE;
}

}  // namespace

WINAPI_DECL BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    return ConvertPoints(hdc, points, count, win32::DeviceToLogical);
}

WINAPI_DECL BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    return ConvertPoints(hdc, points, count, win32::LogicalToDevice);
}
