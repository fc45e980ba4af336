// DC creation and the DC's plain state: colours, modes, alignment, brush origin, position.
#include "Dc.h"
#include "Screen.h"

WINAPI_DECL HDC CreateCompatibleDC(HDC hdc)
{
    using namespace win32;
    if (hdc && !FindDc(hdc))
        return nullptr;
    auto dc = std::make_unique<DcRecord>();
    dc->kind = DcKind::Memory;
    HDC h = AddDc(std::move(dc));
    // AddDc took ownership of the record, so it is reached again through its handle. DefaultBitmap
    // fills a slot that would otherwise stay null.
    if (DcRecord* rec = FindDc(h))
        rec->state.bitmap = DefaultBitmap();
    return h;
}

WINAPI_DECL BOOL DeleteDC(HDC hdc)
{
    using namespace win32;
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    // The bitmap is released before RemoveDc, while the record can still be read; otherwise it
    // would go on naming a DC that is gone. A selectedInto that names another DC is left alone.
    if (BitmapObject* b = FindBitmap(dc->state.bitmap); b && b->selectedInto == hdc)
        b->selectedInto = nullptr;
    RemoveDc(hdc);
    return TRUE;
}

// Pushes a copy of the whole state and returns the new depth, so levels count from 1 and 0 can
// mean failure.
WINAPI_DECL int SaveDC(HDC hdc)
{
    win32::DcRecord* dc = win32::FindDc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return int(dc->saved.size());
}

WINAPI_DECL BOOL RestoreDC(HDC hdc, int saved)
{
    using namespace win32;
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    int n = int(dc->saved.size());
    // A negative number counts back from the latest saved state.
    int index = saved < 0 ? n + saved + 1 : saved;
    // Levels run from 1 to n. With three saved states, -1 gives 3 - 1 + 1 = 3, the latest, and -3
    // gives 1; 0 and -4 both end at 0 and change nothing.
    if (index < 1 || index > n)
        return FALSE;
    HBITMAP before = dc->state.bitmap;
    // The state is copied out before the resize destroys its entry. The chosen level and those
    // above it are dropped: restoring level 2 of 3 leaves only level 1.
    DcState state = dc->saved[size_t(index - 1)];
    dc->saved.resize(size_t(index - 1));
    // A memory DC's saved bitmap may since have been deleted or selected into another DC. The
    // present bitmap is then kept, while the rest of the state is still restored.
    if (dc->kind == DcKind::Memory && state.bitmap != before) {
        BitmapObject* restored = FindBitmap(state.bitmap);
        if (!restored || (restored->selectedInto && restored->selectedInto != hdc))
            state.bitmap = before;
        else {
            if (BitmapObject* old = FindBitmap(before); old && old->selectedInto == hdc)
                old->selectedInto = nullptr;
            // Stock bitmaps record no owner, so more than one DC can hold them at once.
            restored->selectedInto = restored->stock ? nullptr : hdc;
        }
    }
    dc->state = state;
    // The restored state brings its own clip region, so the cached clipRects no longer match it.
    dc->clipDirty = true;
    return TRUE;
}

// The handle is only checked; the answers describe the screen, for memory DCs too.
WINAPI_DECL int GetDeviceCaps(HDC hdc, int index)
{
    using namespace win32;
    if (!FindDc(hdc))
        return 0;
    Surface& screen = Screen();
    switch (index) {
    case DRIVERVERSION:
        return 0x400;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Millimetres at 96 pixels an inch: width * 25.4 / 96, scaled by ten to stay in integers,
        // with 480 (half of 960) added to round. A width of 1024 gives 260576 / 960 = 271.
        return (screen.Width() * 254 + 480) / 960;
    case VERTSIZE:
        return (screen.Height() * 254 + 480) / 960;
    case HORZRES:
        return screen.Width();
    case VERTRES:
        return screen.Height();
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
        return -1;
    case NUMFONTS:
        return 0;
    case ASPECTX:
    case ASPECTY:
        return 36;
    case ASPECTXY:
        return 51;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case SIZEPALETTE:
    case NUMRESERVED:
        return 0;
    case COLORRES:
        return 24;
    case CLIPCAPS:
        return 1;
    default:
        return 0;
    }
}

// Generates a setter and getter for one DcState field. The setter returns the previous value and
// stores the new one unchecked; both return Fail when hdc is not a DC.
#define DC_SETTER(Type, Name, Field, Fail)                  \
    WINAPI_DECL Type Set##Name(HDC hdc, Type value)         \
    {                                                       \
        win32::DcRecord* dc = win32::FindDc(hdc);           \
        if (!dc)                                            \
            return Fail;                                    \
        Type old = dc->state.Field;                         \
        dc->state.Field = value;                            \
        return old;                                         \
    }                                                       \
    WINAPI_DECL Type Get##Name(HDC hdc)                     \
    {                                                       \
        win32::DcRecord* dc = win32::FindDc(hdc);           \
        return dc ? dc->state.Field : Fail;                 \
    }

DC_SETTER(COLORREF, TextColor, textColor, CLR_INVALID)
DC_SETTER(COLORREF, BkColor, bkColor, CLR_INVALID)
#undef DC_SETTER

namespace {

// Swaps an int field of the state, picked by member pointer, once valid accepts the value; a
// refused value leaves the field unchanged. No accepted mode is 0, so a 0 result means failure.
template<typename Check>
int SetMode(HDC hdc, int win32::DcState::*field, int value, Check valid)
{
    win32::DcRecord* dc = win32::FindDc(hdc);
    if (!dc || !valid(value))
        return 0;
    int old = dc->state.*field;
    dc->state.*field = value;
    return old;
}

int GetMode(HDC hdc, int win32::DcState::*field)
{
    win32::DcRecord* dc = win32::FindDc(hdc);
    return dc ? dc->state.*field : 0;
}

}  // namespace

WINAPI_DECL int SetBkMode(HDC hdc, int mode)
{
    return SetMode(hdc, &win32::DcState::bkMode, mode, [](int m) { return m == OPAQUE || m == TRANSPARENT; });
}

WINAPI_DECL int GetBkMode(HDC hdc)
{
    return GetMode(hdc, &win32::DcState::bkMode);
}

WINAPI_DECL int SetROP2(HDC hdc, int mode)
{
    return SetMode(hdc, &win32::DcState::rop2, mode, [](int m) { return m >= R2_BLACK && m <= R2_WHITE; });
}

WINAPI_DECL int GetROP2(HDC hdc)
{
    return GetMode(hdc, &win32::DcState::rop2);
}

WINAPI_DECL int SetStretchBltMode(HDC hdc, int mode)
{
    return SetMode(hdc, &win32::DcState::stretchMode, mode, [](int m) { return m >= BLACKONWHITE && m <= HALFTONE; });
}

WINAPI_DECL int GetStretchBltMode(HDC hdc)
{
    return GetMode(hdc, &win32::DcState::stretchMode);
}

WINAPI_DECL int SetPolyFillMode(HDC hdc, int mode)
{
    return SetMode(hdc, &win32::DcState::polyFillMode, mode, [](int m) { return m == ALTERNATE || m == WINDING; });
}

WINAPI_DECL int GetPolyFillMode(HDC hdc)
{
    return GetMode(hdc, &win32::DcState::polyFillMode);
}

WINAPI_DECL UINT SetTextAlign(HDC hdc, UINT align)
{
    win32::DcRecord* dc = win32::FindDc(hdc);
    if (!dc)
        return 0xFFFFFFFF;
    UINT old = dc->state.textAlign;
    // Bits outside TA_MASK are dropped rather than refused. TA_LEFT | TA_TOP is itself 0, which is
    // why failure is reported as 0xFFFFFFFF here.
    dc->state.textAlign = align & TA_MASK;
    return old;
}

WINAPI_DECL UINT GetTextAlign(HDC hdc)
{
    win32::DcRecord* dc = win32::FindDc(hdc);
    return dc ? dc->state.textAlign : 0xFFFFFFFF;
}

namespace {

// SetBrushOrgEx, MoveToEx and their getters.
BOOL SetPoint(HDC hdc, POINT win32::DcState::*field, int x, int y, LPPOINT old)
{
    win32::DcRecord* dc = win32::FindDc(hdc);
    if (!dc)
        return FALSE;
    // The old point is handed out before it is overwritten, and old may be null. x and y are
    // stored as given, with no coordinate mapping.
    if (old)
        *old = dc->state.*field;
    dc->state.*field = POINT{x, y};
    return TRUE;
}

BOOL GetPoint(HDC hdc, POINT win32::DcState::*field, LPPOINT out)
{
    win32::DcRecord* dc = win32::FindDc(hdc);
    if (!dc || !out)
        return FALSE;
    *out = dc->state.*field;
    return TRUE;
}

}  // namespace

WINAPI_DECL BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPoint(hdc, &win32::DcState::brushOrg, x, y, old);
}

WINAPI_DECL BOOL GetBrushOrgEx(HDC hdc, LPPOINT org)
{
    return GetPoint(hdc, &win32::DcState::brushOrg, org);
}

WINAPI_DECL BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetPoint(hdc, &win32::DcState::position, x, y, old);
}

WINAPI_DECL BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos)
{
    return GetPoint(hdc, &win32::DcState::position, pos);
}
