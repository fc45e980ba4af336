// Scroll bars of windows and the "SCROLLBAR" control: ranges, positions, showing and hiding
// (a window's bar takes its room from the client area), painting and mouse tracking.
#include "ScrollBar.h"

#include "ControlPaint.h"
#include "Menu.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/kernel.h"

#include <algorithm>
#include <memory>

#ifndef ERROR_INVALID_SCROLLBAR_RANGE
#    define ERROR_INVALID_SCROLLBAR_RANGE 1448L
#endif
#ifndef ERROR_NO_SCROLLBARS
#    define ERROR_NO_SCROLLBARS 1447L
#endif

namespace win32 {

void ClickMenuBar(HWND hwnd, POINT screen);
void ForgetMenuBar(HWND hwnd);

namespace {

// min and max are both reachable ends of the range, and page is the number of units visible at
// once, 0 when none was given. A fresh Bar has min equal to max, so Scrollable is false for it
// until a range is set.
struct Bar {
    int min = 0, max = 0;
    UINT page = 0;
    int pos = 0;
    // Holds the position under the dragged thumb and counts only while tracking is set; otherwise
    // GetScrollInfo reports pos in its place.
    int trackPos = 0;
    // ESB_DISABLE_ bits, one for each arrow. With both set the bar also loses its thumb and Track
    // refuses every press on it.
    UINT disabled = ESB_ENABLE_BOTH;
    bool tracking = false;
};

// A window's scroll bars, kept in its record.
struct Bars final : WindowControl {
    // Indexed directly by the SB_ code, so the order must stay 0, 1, 2. SB_BOTH is 3 and must
    // never be used as an index.
    Bar bar[3]; // SB_HORZ, SB_VERT, SB_CTL
};

// The class must be marked as a system one as well, so another class that merely bears the same
// name does not get an SB_CTL bar.
bool IsScrollControl(const WindowRecord* w)
{
    return w && w->cls && w->cls->system && w->cls->name == "SCROLLBAR";
}

// The bar, created on first use: a window made with a scroll-bar style starts with 0..100.
Bar* FindBar(HWND hwnd, int which)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || hwnd == DesktopWindow()) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Keeps the index within 0..2 for the array access at the end. SB_CTL is accepted only on the
    // control itself, and SB_BOTH fails here, so callers have to split it first.
    if (which < SB_HORZ || which > SB_CTL || (which == SB_CTL && !IsScrollControl(w))) {
        SetError(ERROR_NO_SCROLLBARS);
        return nullptr;
    }
    // The styles are read once, when all three bars are made together; a style changed later does
    // not alter the ranges.
    if (!w->scrollBars) {
        auto bars = std::make_unique<Bars>();
        if (w->style & WS_HSCROLL)
            bars->bar[SB_HORZ].max = 100;
        if (w->style & WS_VSCROLL)
            bars->bar[SB_VERT].max = 100;
        if (IsScrollControl(w))
            bars->bar[SB_CTL].max = 100;
        w->scrollBars = std::move(bars);
    }
    // The pointer leads into the window's record and dies with it or with ForgetScrollBars. After
    // sending a message, which may destroy the window, look the bar up again instead of keeping
    // the pointer.
    return &static_cast<Bars&>(*w->scrollBars).bar[which];
}

// The highest position that still leaves a full page in view, never below min. For 0..100 a page
// of 10 gives 100 - 9 = 91, while a page of 0 gives 100.
int MaxPos(const Bar& b)
{
    // page is unsigned, so it is widened before the subtraction; otherwise a page of 0 would wrap
    // to a huge number instead of giving -1, which the max turns into 0.
    long long m = static_cast<long long>(b.max) - std::max<long long>(static_cast<long long>(b.page) - 1, 0);
    return static_cast<int>(std::max<long long>(m, b.min));
}

// True when there are at least two positions to choose from. For 0..9 a page of 9 leaves positions
// 0 and 1, while a page of 10 shows everything and leaves nothing to scroll.
bool Scrollable(const Bar& b)
{
    return b.max > b.min && (b.page == 0 || static_cast<long long>(b.page) <= static_cast<long long>(b.max) - b.min);
}

// The control repaints through its own WM_PAINT. A window's bar lies outside the client area,
// where InvalidateRect does not reach, so it is marked through frameDirty.
void Redraw(HWND hwnd, int which)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    if (which == SB_CTL)
        InvalidateRect(hwnd, nullptr, TRUE);
    else
        w->frameDirty = true;
}

// Showing or hiding a bar sends WM_SIZE, whose handler often sets the range again; past this
// depth the bars keep their place, so such a handler cannot recurse without end.
constexpr int kMaxToggleDepth = 4;
// Counts the Apply calls now inside their show-or-hide step, for all windows together, since the
// handler of one window may set the bars of another.
int g_toggleDepth = 0;

// Every setter of range, page or position ends here. The fields picked by fMask are merged in, the
// position is clamped, a window's bar is shown or hidden to suit, and the resulting position is
// returned. A result of 0 can therefore mean either failure or position 0.
int Apply(HWND hwnd, int which, const SCROLLINFO& si, BOOL redraw)
{
    Bar* b = FindBar(hwnd, which);
    if (!b)
        return 0;
    // Taken before the range changes, because the end of the method needs to know whether the bar
    // has just become scrollable.
    bool wasScrollable = Scrollable(*b);
    if (si.fMask & SIF_RANGE) {
        b->min = si.nMin;
        // A maximum below the minimum collapses the range to the single value nMin, which keeps
        // min <= max for the clamp below.
        b->max = std::max(si.nMin, si.nMax);
    }
    if (si.fMask & SIF_PAGE) {
        long long span = static_cast<long long>(b->max) - b->min + 1;
        // A page never exceeds the whole range: for 0..100 a page of 500 is stored as 101.
        b->page = static_cast<UINT>(std::min<long long>(si.nPage, span));
    }
    if (si.fMask & SIF_POS)
        b->pos = si.nPos;
    // Runs even when only the range or page was given, since either can push the old position out
    // of bounds. With 0..100 and position 95, setting a page of 10 moves the position to 91.
    b->pos = std::clamp(b->pos, b->min, MaxPos(*b));
    // A change of position alone never shows or hides a bar, and the control has no frame bar to
    // toggle.
    if (which != SB_CTL && (si.fMask & (SIF_RANGE | SIF_PAGE))) {
        bool now = Scrollable(*b);
        // FindBar has just succeeded for this window and nothing was sent since, so the record is
        // there without a check.
        WindowRecord* w = FindWindowRecord(hwnd);
        bool shown = which == SB_HORZ ? w->hScrollShown : w->vScrollShown;
        bool mayToggle = g_toggleDepth < kMaxToggleDepth;
        ++g_toggleDepth;
        // A bar that can scroll is shown and one that cannot is hidden, unless SIF_DISABLENOSCROLL
        // asks to keep it in place, greyed. Toggling may run the window's WM_SIZE handler, which
        // can enter Apply again for the same bar.
        if (now && !shown && mayToggle)
            SetScrollBarShown(hwnd, which, true);
        else if (!now && shown && !(si.fMask & SIF_DISABLENOSCROLL) && mayToggle)
            SetScrollBarShown(hwnd, which, false);
        else if (!now && (si.fMask & SIF_DISABLENOSCROLL))
            b->disabled = ESB_DISABLE_BOTH;
        --g_toggleDepth;
        // The handler run by the toggle may have destroyed the window, so the old pointer is not
        // used past this point.
        b = FindBar(hwnd, which);
        if (!b)
            return 0;
        // A bar disabled for want of anything to scroll comes back usable, shown anew or not.
        if (now && !wasScrollable && b->disabled == ESB_DISABLE_BOTH)
            b->disabled = ESB_ENABLE_BOTH;
    }
    if (redraw)
        Redraw(hwnd, which);
    // Read from the bar looked up afresh, so it includes a change made by a nested call during the
    // toggle.
    return b->pos;
}

// ---------------------------------------------------------------------------------------
// Geometry: a bar's rectangle split into arrows, page areas and thumb

struct Layout {
    RECT all{};
    bool vertical = true;
    int arrow = 0;      // length of each arrow button
    int trackStart = 0; // along the bar, in the bar's coordinates
    int trackLength = 0;
    int thumbStart = 0;
    // 0 means there is no thumb; PartAt then reports nothing between the arrows.
    int thumbLength = 0;
};

// Painting, hit testing and dragging all take their geometry from here, so what is drawn and what
// the mouse hits agree. The starts are offsets from the bar's top or left edge, not from the
// origin of r.
Layout LayoutOf(const RECT& r, bool vertical, const Bar& b)
{
    Layout l;
    l.all = r;
    l.vertical = vertical;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    // Arrows are square until the bar gets too short, then share its length. A bar 16 wide and 100
    // high has arrows of 16 and a track of 68; at a height of 20 the arrows shrink to 10 and no
    // track is left.
    l.arrow = std::min(thickness, length / 2);
    l.trackStart = l.arrow;
    l.trackLength = std::max(0, length - 2 * l.arrow);
    // Returning here also keeps the divisions below away from an empty range and from a track too
    // short for the smallest thumb.
    if (!Scrollable(b) || b.disabled == ESB_DISABLE_BOTH || l.trackLength < 8) {
        l.thumbLength = 0;
        return l;
    }
    long long span = static_cast<long long>(b.max) - b.min + 1;
    // The thumb takes the same share of the track as the page does of the range: a track of 68,
    // range 0..100 and page 25 give 68 * 25 / 101 = 16. Without a page it is as long as an arrow.
    int thumb = b.page ? static_cast<int>(l.trackLength * static_cast<long long>(b.page) / span) : l.arrow;
    // Large ranges would shrink the thumb to nothing, so it stays at least 8 pixels long.
    thumb = std::clamp(thumb, std::min(8, l.trackLength), l.trackLength);
    l.thumbLength = thumb;
    long long travel = static_cast<long long>(MaxPos(b)) - b.min;
    int room = l.trackLength - thumb;
    // Maps min..MaxPos onto the room the thumb can move in. With the track of 68 and thumb of 16,
    // room is 52 and travel 76, so position 38 gives offset 26 and a thumb start of 16 + 26 = 42.
    int offset = travel > 0 ? static_cast<int>((static_cast<long long>(b.pos) - b.min) * room / travel) : 0;
    l.thumbStart = l.trackStart + std::clamp(offset, 0, room);
    return l;
}

// Turns a stretch along the bar into a rectangle across its full thickness, in the coordinates of
// the bar's own rectangle.
RECT Piece(const Layout& l, int start, int length)
{
    if (l.vertical)
        return RECT{l.all.left, l.all.top + start, l.all.right, l.all.top + start + length};
    return RECT{l.all.left + start, l.all.top, l.all.left + start + length, l.all.bottom};
}

void PaintBar(HDC dc, const RECT& r, bool vertical, const Bar& b)
{
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    Layout l = LayoutOf(r, vertical, b);
    // The track pattern covers the whole bar first; the arrows and the thumb are then drawn over
    // it.
    FillChecker(dc, r, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT));
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    RECT first = Piece(l, 0, l.arrow), second = Piece(l, length - l.arrow, l.arrow);
    DrawButtonFace(dc, first, false);
    DrawButtonFace(dc, second, false);
    COLORREF on = GetSysColor(COLOR_BTNTEXT), off = GetSysColor(COLOR_GRAYTEXT);
    // An arrow is greyed when nothing can scroll or when its own side is disabled, so one arrow
    // may be grey while the other is live.
    bool usable = Scrollable(b);
    DrawArrow(dc, first, vertical ? 0 : 2, usable && !(b.disabled & ESB_DISABLE_LTUP) ? on : off);
    DrawArrow(dc, second, vertical ? 1 : 3, usable && !(b.disabled & ESB_DISABLE_RTDN) ? on : off);
    if (l.thumbLength > 0) {
        RECT thumb = Piece(l, l.thumbStart, l.thumbLength);
        DrawButtonFace(dc, thumb, false);
    }
}

// Which part of the bar a point (bar coordinates as r) falls in: an SB_ code, SB_THUMBTRACK
// for the thumb, -1 for none.
int PartAt(const Layout& l, POINT p)
{
    if (!PtInRect(&l.all, p))
        return -1;
    int along = l.vertical ? p.y - l.all.top : p.x - l.all.left;
    int length = l.vertical ? l.all.bottom - l.all.top : l.all.right - l.all.left;
    // SB_LINEUP and SB_PAGEUP have the same values as SB_LINELEFT and SB_PAGELEFT, and likewise
    // for down and right, so the codes serve both orientations.
    if (along < l.arrow)
        return SB_LINEUP;
    if (along >= length - l.arrow)
        return SB_LINEDOWN;
    // This must precede the page tests: without a thumb thumbStart means nothing, and the whole
    // track would count as SB_PAGEDOWN.
    if (l.thumbLength == 0)
        return -1;
    if (along < l.thumbStart)
        return SB_PAGEUP;
    if (along >= l.thumbStart + l.thumbLength)
        return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

// The position the thumb stands for when its start is at along.
int PosForThumb(const Layout& l, const Bar& b, int thumbStart)
{
    int room = l.trackLength - l.thumbLength;
    long long travel = static_cast<long long>(MaxPos(b)) - b.min;
    // Guards the division below: a thumb that fills the track, or a range with one position, can
    // only stand for min.
    if (room <= 0 || travel <= 0)
        return b.min;
    int offset = std::clamp(thumbStart - l.trackStart, 0, room);
    // The inverse of the offset in LayoutOf, rounded to the nearest position by adding half the
    // room. With room 52 and travel 76, offset 26 gives (1976 + 26) / 52 = 38, the position that
    // put the thumb there.
    return static_cast<int>(b.min + (offset * travel + room / 2) / room);
}

// Bar rectangles of a window in window coordinates.
RECT WindowBarRect(const WindowRecord& w, int which)
{
    // The client rectangle already excludes the bars, so each one lies just outside its edge.
    // Neither covers the corner where they would meet; PaintWindowScrollBars fills that.
    if (which == SB_VERT)
        return RECT{w.client.right, w.client.top, w.client.right + GetSystemMetrics(SM_CXVSCROLL), w.client.bottom};
    return RECT{w.client.left, w.client.bottom, w.client.right, w.client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

// Follows a press on a bar. target gets the scroll messages (lParam control); the bar's
// rectangle is in the coordinates of hwnd's window (origin: the window's top-left corner).
void Track(HWND hwnd, int which, RECT barRect, POINT start, HWND target, HWND control)
{
    // Tracking never writes pos itself: the target has to set the new position in answer to the
    // messages, or the thumb stays where it was.
    Bar* b = FindBar(hwnd, which);
    if (!b || !Scrollable(*b) || b->disabled == ESB_DISABLE_BOTH)
        return;
    bool vertical = which == SB_VERT ||
        (which == SB_CTL && (FindWindowRecord(hwnd)->style & SBS_VERT));
    UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
    LPARAM lp = reinterpret_cast<LPARAM>(control);
    Layout l = LayoutOf(barRect, vertical, *b);
    int part = PartAt(l, start);
    if (part < 0)
        return;
    if ((part == SB_LINEUP && (b->disabled & ESB_DISABLE_LTUP)) ||
        (part == SB_LINEDOWN && (b->disabled & ESB_DISABLE_RTDN)))
        return;
    // Distance from the thumb's start to the press, kept through the drag so the thumb does not
    // jump under the mouse. A thumb at 42 pressed at 50 gives 8, so the mouse at 60 puts it at 52.
    // Only used when the thumb was hit.
    int grab = (vertical ? start.y - barRect.top : start.x - barRect.left) - l.thumbStart;
    int pos = b->pos;
    // Set before any message goes out, so that a handler asking GetScrollInfo for SIF_TRACKPOS
    // gets the dragged position.
    b->tracking = part == SB_THUMBTRACK;
    b->trackPos = pos;
    if (part != SB_THUMBTRACK)
        SendMessageA(target, msg, MAKEWPARAM(part, 0), lp);

    // No modal loop: follow the mouse input already waiting, and stop when it runs out.
    SetCapture(hwnd);
    // The bound ends the loop even if handlers keep producing mouse input.
    for (int guard = 0; guard < 100000; ++guard) {
        MSG m;
        // No window filter: mouse messages for other windows of the thread are taken from the
        // queue too, and dropped below.
        if (!PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
            break;
        if (m.message == WM_LBUTTONUP)
            break;
        if (m.message != WM_MOUSEMOVE || part != SB_THUMBTRACK || m.hwnd != hwnd)
            continue;
        WindowRecord* w = FindWindowRecord(hwnd);
        // The handler of the previous message may have destroyed the window or remade its bars.
        if (!w || !(b = FindBar(hwnd, which)))
            break;
        // WM_MOUSEMOVE carries client coordinates while barRect is in window coordinates, so the
        // client origin is added.
        POINT p{GET_X_LPARAM(m.lParam) + w->client.left, GET_Y_LPARAM(m.lParam) + w->client.top};
        // Laid out anew for each move, because the handler may have changed the range or page
        // during the drag.
        Layout now = LayoutOf(barRect, vertical, *b);
        int along = vertical ? p.y - barRect.top : p.x - barRect.left;
        pos = PosForThumb(now, *b, along - grab);
        b->trackPos = pos;
        // The message has room for only 16 bits of the position; a handler with a larger range
        // reads the full value from nTrackPos.
        SendMessageA(target, msg, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)), lp);
    }
    // A handler may have given the capture to another window, which must then keep it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // Sent with the last dragged position even when the loop ended because the queue ran dry, with
    // no button release seen.
    if (part == SB_THUMBTRACK && FindWindowRecord(target))
        SendMessageA(target, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)), lp);
    // Cleared only after SB_THUMBPOSITION, whose handler may still ask for the track position, and
    // before SB_ENDSCROLL.
    if ((b = FindBar(hwnd, which)))
        b->tracking = false;
    if (FindWindowRecord(target))
        SendMessageA(target, msg, MAKEWPARAM(SB_ENDSCROLL, 0), lp);
}

// ---------------------------------------------------------------------------------------
// Non-client hook: painting and presses for window bars and the menu bar

bool NonClientHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Called by DefWindowProcA ahead of its own handling. Returning true ends the processing with
    // *result; returning false lets later hooks and the default code see the message.
    switch (msg) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: // a quick second press on a bar is a press like any other
        if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
            TrackWindowScrollBar(hwnd, static_cast<int>(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            *result = 0;
            return true;
        }
        if (wParam == HTMENU && msg == WM_NCLBUTTONDOWN) {
            ClickMenuBar(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            *result = 0;
            return true;
        }
        return false;
    // Only frees state, so it returns false and the rest of the destruction goes on as usual.
    case WM_NCDESTROY:
        ForgetScrollBars(hwnd);
        ForgetMenuBar(hwnd);
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------
// The "SCROLLBAR" control

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        FindBar(hwnd, SB_CTL);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        if (HWND parent = GetParent(hwnd))
            SendMessageA(parent, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
        // The bar is looked up after the message to the parent, whose handler could have changed
        // or removed it.
        if (Bar* b = FindBar(hwnd, SB_CTL))
            PaintBar(dc, r, (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0, *b);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        RECT r;
        GetClientRect(hwnd, &r);
        WindowRecord* w = FindWindowRecord(hwnd);
        if (!w)
            return 0;
        // Track works in window coordinates.
        OffsetRect(&r, w->client.left, w->client.top);
        POINT p{GET_X_LPARAM(lParam) + w->client.left, GET_Y_LPARAM(lParam) + w->client.top};
        HWND parent = GetParent(hwnd);
        // The parent gets the scroll messages with this control in lParam; a control without a
        // parent gets them itself.
        Track(hwnd, SB_CTL, r, p, parent ? parent : hwnd, hwnd);
        return 0;
    }
    case SBM_SETPOS: {
        Bar* b = FindBar(hwnd, SB_CTL);
        // These messages answer with the previous position, so it is read before Apply changes it.
        int old = b ? b->pos : 0;
        SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        Apply(hwnd, SB_CTL, si, static_cast<BOOL>(lParam));
        return old;
    }
    case SBM_GETPOS: {
        Bar* b = FindBar(hwnd, SB_CTL);
        return b ? b->pos : 0;
    }
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        Bar* b = FindBar(hwnd, SB_CTL);
        int old = b ? b->pos : 0;
        SCROLLINFO si{sizeof(si), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        Apply(hwnd, SB_CTL, si, msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE: {
        Bar* b = FindBar(hwnd, SB_CTL);
        if (b && wParam)
            *reinterpret_cast<LPINT>(wParam) = b->min;
        if (b && lParam)
            *reinterpret_cast<LPINT>(lParam) = b->max;
        return 0;
    }
    case SBM_ENABLE_ARROWS:
        return EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
        return lParam ? Apply(hwnd, SB_CTL, *reinterpret_cast<LPCSCROLLINFO>(lParam), static_cast<BOOL>(wParam)) : 0;
    case SBM_GETSCROLLINFO:
        return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_NCDESTROY:
        // NonClientHook does this again through DefWindowProcA; a second reset finds nothing left
        // to free.
        ForgetScrollBars(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The global object below runs this constructor during static initialisation, so the hook and the
// class are in place without any call to set them up.
struct Registration {
    Registration()
    {
        AddDefWindowProcHook(&NonClientHook);
        WNDCLASSA wc{};
        // With CS_DBLCLKS a fast second press arrives as WM_LBUTTONDBLCLK, which is why the
        // procedure treats it like WM_LBUTTONDOWN. The redraw styles repaint the whole bar on a
        // size change, since every piece of it depends on the size.
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_VREDRAW | CS_HREDRAW;
        wc.lpfnWndProc = &ScrollBarProc;
        wc.lpszClassName = "SCROLLBAR";
        RegisterSystemClass(wc);
    }
} g_registration;

} // namespace

void PaintWindowScrollBars(HWND hwnd, HDC dc)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    bool v = w->vScrollShown, h = w->hScrollShown;
    if (v)
        if (Bar* b = FindBar(hwnd, SB_VERT))
            PaintBar(dc, WindowBarRect(*FindWindowRecord(hwnd), SB_VERT), true, *b);
    if (h)
        if (Bar* b = FindBar(hwnd, SB_HORZ))
            PaintBar(dc, WindowBarRect(*FindWindowRecord(hwnd), SB_HORZ), false, *b);
    // With both bars shown, the square between their ends belongs to neither and is filled here.
    if (v && h && (w = FindWindowRecord(hwnd))) {
        RECT grow{w->client.right, w->client.bottom, w->client.right + GetSystemMetrics(SM_CXVSCROLL),
            w->client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
        FillRect(dc, &grow, GetSysColorBrush(COLOR_BTNFACE));
    }
}

void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    int which = hit == HTVSCROLL ? SB_VERT : SB_HORZ;
    // A hidden bar has no place on the window, so a press reported for it is ignored.
    if (!(which == SB_VERT ? w->vScrollShown : w->hScrollShown))
        return;
    // Track wants points measured from the window's top-left corner, not the screen's. The null
    // control passed below makes lParam 0, which tells the handler that the bar is the window's
    // own.
    RECT wr = WindowScreenRect(hwnd);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    Track(hwnd, which, WindowBarRect(*w, which), p, hwnd, nullptr);
}

void ForgetScrollBars(HWND hwnd)
{
    if (WindowRecord* w = FindWindowRecord(hwnd))
        w->scrollBars.reset();
}

} // namespace win32

using namespace win32;

int SetScrollInfo(HWND hwnd, int which, LPCSCROLLINFO si, BOOL redraw)
{
    // Two sizes are accepted: the full structure and the shorter one that ends before nTrackPos.
    if (!si || (si->cbSize != sizeof(SCROLLINFO) && si->cbSize != sizeof(SCROLLINFO) - sizeof(int))) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return Apply(hwnd, which, *si, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int which, LPSCROLLINFO si)
{
    if (!si) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Bar* b = FindBar(hwnd, which);
    if (!b)
        return FALSE;
    if (si->fMask & SIF_RANGE) {
        si->nMin = b->min;
        si->nMax = b->max;
    }
    if (si->fMask & SIF_PAGE)
        si->nPage = b->page;
    if (si->fMask & SIF_POS)
        si->nPos = b->pos;
    // A caller with the shorter structure has no room for nTrackPos, so the size is checked before
    // writing it.
    if ((si->fMask & SIF_TRACKPOS) && si->cbSize >= sizeof(SCROLLINFO))
        si->nTrackPos = b->tracking ? b->trackPos : b->pos;
    return (si->fMask & SIF_ALL) != 0;
}

BOOL SetScrollRange(HWND hwnd, int which, int minPos, int maxPos, BOOL redraw)
{
    // The difference is taken in 64 bits, as it may not fit an int: -2000000000..2000000000 spans
    // 4000000000 and is refused.
    if (static_cast<long long>(maxPos) - minPos > 0x7FFFFFFFLL) {
        SetError(ERROR_INVALID_SCROLLBAR_RANGE);
        return FALSE;
    }
    // Checked apart from Apply, whose 0 could also be a valid position and so cannot signal
    // failure.
    if (!FindBar(hwnd, which))
        return FALSE;
    SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
    Apply(hwnd, which, si, redraw);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int which, int pos, BOOL redraw)
{
    Bar* b = FindBar(hwnd, which);
    if (!b)
        return 0;
    int old = b->pos;
    SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
    Apply(hwnd, which, si, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int which)
{
    Bar* b = FindBar(hwnd, which);
    return b ? b->pos : 0;
}

BOOL GetScrollRange(HWND hwnd, int which, LPINT minPos, LPINT maxPos)
{
    Bar* b = FindBar(hwnd, which);
    if (!b || !minPos || !maxPos) {
        // When the bar is missing, FindBar has already set the error, which must not be
        // overwritten.
        if (b)
            SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *minPos = b->min;
    *maxPos = b->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int which, BOOL show)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || hwnd == DesktopWindow()) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The control is a window of its own, so it is shown or hidden as a whole.
    if (which == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    if (which != SB_HORZ && which != SB_VERT && which != SB_BOTH) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SetScrollBarShown(hwnd, which, show != FALSE);
    // Toggling can send WM_SIZE, whose handler may destroy the window, hence the second lookup.
    if ((w = FindWindowRecord(hwnd)))
        w->frameDirty = true;
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT which, UINT arrows)
{
    // Both calls run before the results are combined, so the vertical bar is set even when the
    // horizontal one already succeeded.
    if (which == SB_BOTH) {
        BOOL a = EnableScrollBar(hwnd, SB_HORZ, arrows);
        BOOL b = EnableScrollBar(hwnd, SB_VERT, arrows);
        return a || b;
    }
    Bar* b = FindBar(hwnd, static_cast<int>(which));
    if (!b)
        return FALSE;
    arrows &= ESB_DISABLE_BOTH;
    // FALSE also means that nothing changed, not only that the bar was missing.
    if (b->disabled == arrows)
        return FALSE;
    b->disabled = arrows;
    Redraw(hwnd, static_cast<int>(which));
    return TRUE;
}
