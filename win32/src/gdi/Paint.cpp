// Window DCs on the screen surface: GetDC, GetWindowDC, BeginPaint/EndPaint with the erase,
// and ScrollWindow. A window DC may draw only on the window's visible part.
#include "Dc.h"
#include "Screen.h"
#include "user/WindowRecord.h"
#include "win32/user.h"

#include <algorithm>

using namespace win32;

namespace win32 {

// Screen area a window may paint: its client area (or whole window), inside every ancestor's
// client area, less the windows above it and less its children under WS_CLIPCHILDREN.
Region VisibleRegion(HWND hwnd, bool whole)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !IsShownOnScreen(hwnd))
        return Region();
    Region r(whole ? WindowScreenRect(hwnd) : ClientScreenRect(hwnd));
    // Up the parent chain: each level is clipped by its parent's client area and by the
    // siblings above it (always for top-level windows, under WS_CLIPSIBLINGS for children).
    for (HWND h = hwnd; h && !r.IsEmpty();) {
        WindowRecord* rec = FindWindowRecord(h);
        if (!rec)
            break;
        HWND parent = rec->parent;
        if (parent && parent != DesktopWindow())
            r.IntersectWith(ClientScreenRect(parent));
        bool topLevel = !parent || parent == DesktopWindow();
        if (topLevel || (rec->style & WS_CLIPSIBLINGS)) {
            for (HWND s : ChildrenTopFirst(topLevel ? nullptr : parent)) {
                if (s == h)
                    break;
                if (IsShownOnScreen(s))
                    r.Subtract(WindowScreenRect(s));
            }
        }
        h = topLevel ? nullptr : parent;
    }
    if (w->style & WS_CLIPCHILDREN) {
        // A child shows only inside this window's client area: what it covers of the frame
        // is still this window's to paint.
        RECT client = ClientScreenRect(hwnd);
        for (HWND c : ChildrenTopFirst(hwnd))
            if (IsShownOnScreen(c))
                r.Subtract(IntersectRects(WindowScreenRect(c), client));
    }
    return r;
}

}  // namespace win32

namespace {

bool IsDesktop(HWND hwnd)
{
    return !hwnd || hwnd == DesktopWindow();
}

HDC ScreenDc()
{
    Surface& s = Screen();
    return NewScreenDc(DcKind::Screen, nullptr, POINT{0, 0}, SIZE{s.Width(), s.Height()},
                       Region(RECT{0, 0, s.Width(), s.Height()}));
}

HDC WindowDc(HWND hwnd, bool whole, const Region* limit)
{
    RECT area = whole ? WindowScreenRect(hwnd) : ClientScreenRect(hwnd);
    Region visible = VisibleRegion(hwnd, whole);
    if (limit)
        visible = Region::Combine(visible, *limit, RGN_AND);
    HDC hdc = NewScreenDc(DcKind::Window, hwnd, POINT{area.left, area.top},
                          SIZE{area.right - area.left, area.bottom - area.top}, visible);
    if (DcRecord* dc = FindDc(hdc))
        dc->wholeWindow = whole;
    return hdc;
}

// DefWindowProc's WM_ERASEBKGND: the client area in the class brush.
bool EraseHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result)
{
    if (msg != WM_ERASEBKGND)
        return false;
    WindowRecord* w = FindWindowRecord(hwnd);
    HBRUSH brush = w && w->cls ? w->cls->background : nullptr;
    HDC hdc = reinterpret_cast<HDC>(wParam);
    if (!brush || !FindDc(hdc)) {
        *result = 0;
        return true;
    }
    RECT client = ClientScreenRect(hwnd);
    RECT r{0, 0, client.right - client.left, client.bottom - client.top};
    // The brush fills in device units whatever the DC's mapping.
    DcRecord* dc = FindDc(hdc);
    DcState saved = dc->state;
    dc->state.mapMode = MM_TEXT;
    dc->state.windowOrg = dc->state.viewportOrg = POINT{0, 0};
    dc->state.windowExt = dc->state.viewportExt = SIZE{1, 1};
    FillRect(hdc, &r, brush);
    if ((dc = FindDc(hdc))) {
        dc->state = saved;
        dc->clipDirty = true;
    }
    *result = 1;
    return true;
}

struct HookRegistration {
    HookRegistration() { AddDefWindowProcHook(&EraseHook); }
} g_hook;

}  // namespace

WINAPI_DECL HDC GetDC(HWND hwnd)
{
    if (IsDesktop(hwnd))
        return ScreenDc();
    if (!FindWindowRecord(hwnd))
        return nullptr;
    return WindowDc(hwnd, false, nullptr);
}

WINAPI_DECL HDC GetWindowDC(HWND hwnd)
{
    if (IsDesktop(hwnd))
        return ScreenDc();
    if (!FindWindowRecord(hwnd))
        return nullptr;
    return WindowDc(hwnd, true, nullptr);
}

WINAPI_DECL int ReleaseDC(HWND hwnd, HDC hdc)
{
    (void)hwnd;
    DcRecord* dc = FindDc(hdc);
    if (!dc || dc->kind == DcKind::Memory)
        return 0;
    RemoveDc(hdc);
    return 1;
}

WINAPI_DECL HWND WindowFromDC(HDC hdc)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    return dc->kind == DcKind::Window ? dc->hwnd : dc->kind == DcKind::Screen ? DesktopWindow() : nullptr;
}

WINAPI_DECL HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps)
{
    if (!ps || !FindWindowRecord(hwnd))
        return nullptr;
    *ps = PAINTSTRUCT{};
    // The DC may paint only the update region.
    POINT origin = ClientOrigin(hwnd);
    Region update;
    for (const RECT& r : UpdateRects(hwnd))
        update = Region::Combine(update, Region(r), RGN_OR);
    RECT bounds = UpdateBounds(hwnd);
    update.Offset(origin.x, origin.y);
    bool erase = TakeEraseFlag(hwnd);
    ValidateWhole(hwnd);
    HDC hdc = WindowDc(hwnd, false, &update);
    ps->hdc = hdc;
    ps->rcPaint = bounds;
    ps->fErase = FALSE;
    if (erase && hdc) {
        // fErase tells the window whether the background still needs erasing.
        LRESULT erased = CallWindowProcedure(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        ps->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

WINAPI_DECL BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    (void)hwnd;
    if (!ps)
        return FALSE;
    ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

WINAPI_DECL BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return FALSE;
    // Beyond the coordinate limit nothing stays in view either way.
    dx = ClampCoordinate(dx);
    dy = ClampCoordinate(dy);
    RECT client = ClientScreenRect(hwnd);
    POINT o{client.left, client.top};
    RECT area{0, 0, client.right - client.left, client.bottom - client.top};
    if (scroll)
        area = IntersectRects(area, NormalRect(scroll->left, scroll->top, scroll->right, scroll->bottom));
    if (clip)
        area = IntersectRects(area, NormalRect(clip->left, clip->top, clip->right, clip->bottom));

    // Client coordinates from here on.
    Region visible = VisibleRegion(hwnd, false);
    visible.Offset(-o.x, -o.y);
    Region bounds(area);
    Region source = Region::Combine(bounds, visible, RGN_AND);
    Region moved = source;
    moved.Offset(dx, dy);
    moved = Region::Combine(Region::Combine(moved, bounds, RGN_AND), visible, RGN_AND);

    // Move the pixels that stay visible.
    Surface& screen = Screen();
    if (!moved.IsEmpty()) {
        RECT mb = moved.Bounds();
        RECT from{mb.left - dx + o.x, mb.top - dy + o.y, mb.right - dx + o.x, mb.bottom - dy + o.y};
        from = IntersectRects(from, RECT{0, 0, screen.Width(), screen.Height()});
        Surface copy(from.right - from.left, from.bottom - from.top);
        for (int y = from.top; y < from.bottom; ++y)
            std::copy_n(screen.Row(y) + from.left, from.right - from.left, copy.Row(y - from.top));
        for (const RECT& r : moved.Rects()) {
            for (int y = r.top; y < r.bottom; ++y) {
                int sy = y - dy + o.y - from.top, ty = y + o.y;
                if (ty < 0 || ty >= screen.Height() || sy < 0 || sy >= copy.Height())
                    continue;
                for (int x = r.left; x < r.right; ++x) {
                    int sx = x - dx + o.x - from.left, tx = x + o.x;
                    if (tx >= 0 && tx < screen.Width() && sx >= 0 && sx < copy.Width())
                        screen.Row(ty)[tx] = copy.Row(sy)[sx];
                }
            }
        }
    }

    // The invalid part inside the area moves with the contents.
    if ((w = FindWindowRecord(hwnd))) {
        Region inside, outside;
        for (const RECT& r : w->update) {
            inside = Region::Combine(inside, Region::Combine(Region(r), bounds, RGN_AND), RGN_OR);
            outside = Region::Combine(outside, Region::Combine(Region(r), bounds, RGN_DIFF), RGN_OR);
        }
        inside.Offset(dx, dy);
        inside = Region::Combine(inside, bounds, RGN_AND);
        Region all = Region::Combine(inside, outside, RGN_OR);
        w->update = all.Rects();
    }
    // What the move uncovered, and what came from hidden pixels, must be painted again.
    Region exposed = Region::Combine(bounds, moved, RGN_DIFF);
    for (const RECT& r : exposed.Rects())
        InvalidateClientRect(hwnd, &r, true);

    // With no scroll rectangle the children move along.
    if (!scroll) {
        for (HWND child : ChildrenTopFirst(hwnd)) {
            WindowRecord* c = FindWindowRecord(child);
            if (!c)
                continue;
            SetWindowPos(child, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        }
    }
    return TRUE;
}
