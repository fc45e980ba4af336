// Input: the key-state table, the cursor, capture, focus and activation, and how injected
// mouse and key input becomes messages (hit test, WM_SETCURSOR, WM_MOUSEACTIVATE, double clicks).
#include "UserState.h"
#include "win32/kernel.h"
#include "win32/testing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace win32 {

// Input lives in two stages that share the queue and state returned by State(). QueueMouse and
// QueueKey update the asynchronous key table and the cursor position at once and append an event;
// no window is chosen yet. NextInputMessage later runs Resolve to pick the target and final
// message, then on removal updates the synchronous key table and sends the cursor, activation and
// parent notifications. Activation, focus and capture changes send messages whose handlers may
// destroy windows or change state again, so the code stores new state before sending and looks
// windows up again afterwards.
static int s_cursorChanges = 0;

// ---------------------------------------------------------------------------------------
// Key state

static void ApplyKey(BYTE* table, int vk, bool down)
{
    // Bit 0x80 means held and bit 0x01 is the toggle, which flips only on the step from up to
    // down, so repeated presses of a held key leave it alone. From 0x00, press gives 0x81, release
    // 0x01, the next press 0x80 and the next release 0x00.
    vk &= 0xFF;
    auto set = [&](int k) {
        if (down) {
            if (!(table[k] & 0x80))
                table[k] ^= 0x01;
            table[k] |= 0x80;
        } else {
            table[k] &= static_cast<BYTE>(~0x80);
        }
    };
    set(vk);
    // The side-specific keys also move the generic ones.
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        set(VK_SHIFT);
        break;
    case VK_LCONTROL:
    case VK_RCONTROL:
        set(VK_CONTROL);
        break;
    case VK_LMENU:
    case VK_RMENU:
        set(VK_MENU);
        break;
    default:
        break;
    }
}

// Builds the MK_ flags from whichever table is passed in. The held bit alone counts here, not the
// toggle bit.
static WPARAM MouseKeyFlags(const BYTE* t)
{
    WPARAM f = 0;
    if (t[VK_LBUTTON] & 0x80)
        f |= MK_LBUTTON;
    if (t[VK_RBUTTON] & 0x80)
        f |= MK_RBUTTON;
    if (t[VK_MBUTTON] & 0x80)
        f |= MK_MBUTTON;
    if (t[VK_SHIFT] & 0x80)
        f |= MK_SHIFT;
    if (t[VK_CONTROL] & 0x80)
        f |= MK_CONTROL;
    return f;
}

static int ButtonOf(UINT msg)
{
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return VK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return VK_RBUTTON;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return VK_MBUTTON;
    default:
        // Zero stands for no button, which lets callers write the result straight into an if
        // condition and skip moves.
        return 0;
    }
}

static bool IsButtonDown(UINT msg)
{
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
}

// ---------------------------------------------------------------------------------------
// Hit testing

int NonClientHitTest(HWND hwnd, POINT pt)
{
    // Works from the outside in: outside the window, client area, border, caption, menu, then
    // scroll bars. Each test relies on the earlier ones having failed, so the order matters.
    // Points are in screen coordinates, and PtInRect leaves out the right and bottom edges.
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return HTNOWHERE;
    RECT wr = WindowScreenRect(hwnd);
    if (!PtInRect(&wr, pt))
        return HTNOWHERE;
    RECT cr = ClientScreenRect(hwnd);
    if (PtInRect(&cr, pt))
        return HTCLIENT;
    // A minimized window has no parts to tell apart, so whatever is not client area counts as
    // caption.
    if (w->minimized())
        return HTCAPTION;
    int b = FrameBorderWidth(*w);
    RECT inner{wr.left + b, wr.top + b, wr.right - b, wr.bottom - b};
    if (!PtInRect(&inner, pt)) {
        if (!(w->style & WS_THICKFRAME))
            return HTBORDER;
        // The corner zones run one caption height along each edge, much longer than the border is
        // thick, which makes diagonal sizing easier to grab. With a window at 100,100, a border of
        // 4 and a caption height of 19, the point 110,101 is above the inner rectangle and left of
        // 119, so it gives HTTOPLEFT.
        int corner = GetSystemMetrics(SM_CYCAPTION);
        bool left = pt.x < wr.left + corner, right = pt.x >= wr.right - corner;
        bool top = pt.y < wr.top + corner, bottom = pt.y >= wr.bottom - corner;
        if (pt.y < inner.top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (pt.y >= inner.bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (pt.x < inner.left)
            return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    // y is the top of the next band still to be tested; the caption moves it down so that the menu
    // test starts below it.
    int y = inner.top;
    // WS_CAPTION is made of two style bits, one of them WS_BORDER, so both must be compared; a
    // plain nonzero test would give every bordered window a caption.
    if ((w->style & WS_CAPTION) == WS_CAPTION) {
        int ch = (w->exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        if (pt.y < y + ch) {
            // The buttons answer where they are painted.
            FrameLayout f = LayoutFrame(*w);
            // The button rectangles from LayoutFrame are relative to the window's corner, so the
            // point is shifted by the window origin before it is compared with them.
            POINT in{pt.x - wr.left, pt.y - wr.top};
            if ((w->style & WS_SYSMENU) && !IsRectEmpty(&f.icon) && pt.x < inner.left + GetSystemMetrics(SM_CXSIZE))
                return HTSYSMENU;
            if (PtInRect(&f.close, in))
                return HTCLOSE;
            if (PtInRect(&f.maximize, in))
                return HTMAXBUTTON;
            if (PtInRect(&f.minimize, in))
                return HTMINBUTTON;
            return HTCAPTION;
        }
        y += ch;
    }
    if (!(w->style & WS_CHILD) && w->menu) {
        if (pt.y < y + GetSystemMetrics(SM_CYMENU))
            return HTMENU;
    }
    // The scroll bars lie just outside the client rectangle, on its right and bottom. A point in
    // both bands is in the square where they meet, so that case is tested before either bar.
    bool inV = w->vScrollShown && pt.x >= cr.right && pt.x < cr.right + GetSystemMetrics(SM_CXVSCROLL);
    bool inH = w->hScrollShown && pt.y >= cr.bottom && pt.y < cr.bottom + GetSystemMetrics(SM_CYHSCROLL);
    if (inV && inH)
        return HTGROWBOX;
    if (inV && pt.y >= cr.top && pt.y < cr.bottom)
        return HTVSCROLL;
    if (inH && pt.x >= cr.left && pt.x < cr.right)
        return HTHSCROLL;
    return HTBORDER;
}

// The deepest visible window under the point, skipping the listed ones; disabled children
// give their parent.
static HWND DeepestAt(POINT pt, const std::vector<HWND>& skip)
{
    // The skip list carries the windows that have already answered HTTRANSPARENT in this search,
    // letting what lies behind them be found.
    auto skipped = [&](HWND h) { return std::find(skip.begin(), skip.end(), h) != skip.end(); };
    HWND found = nullptr;
    // The list is taken front to back: the first visible window containing the point wins and
    // those behind it are not looked at. Disabled top-level windows are still returned, because
    // Resolve turns a press on them into an error rather than letting it fall through.
    for (HWND top : State().topLevel) {
        WindowRecord* w = FindWindowRecord(top);
        if (!w || !(w->style & WS_VISIBLE) || skipped(top))
            continue;
        RECT r = WindowScreenRect(top);
        if (!PtInRect(&r, pt))
            continue;
        found = top;
        break;
    }
    if (!found)
        return nullptr;
    // Each pass goes down one level to the first child in list order that contains the point. It
    // ends when no child does, or when the point is in the non-client area of the window found so
    // far, since children are looked for only inside the client area.
    for (bool descended = true; descended;) {
        descended = false;
        RECT cr = ClientScreenRect(found);
        if (!PtInRect(&cr, pt))
            break;
        for (HWND c : FindWindowRecord(found)->children) {
            WindowRecord* cw = FindWindowRecord(c);
            if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED) || skipped(c))
                continue;
            RECT r = WindowScreenRect(c);
            if (PtInRect(&r, pt)) {
                found = c;
                descended = true;
                break;
            }
        }
    }
    return found;
}

HWND HitWindow(POINT pt, int* hit)
{
    // Asks the window under the point with WM_NCHITTEST and starts again when it answers
    // HTTRANSPARENT or is destroyed by its own handler. The limit of 16 tries keeps a chain of
    // such answers from looping without end; running out gives HTNOWHERE and null.
    std::vector<HWND> skip;
    for (int tries = 0; tries < 16; ++tries) {
        HWND h = DeepestAt(pt, skip);
        if (!h) {
            *hit = HTNOWHERE;
            return nullptr;
        }
        LRESULT ht = SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (!FindWindowRecord(h))
            continue;
        if (ht == HTTRANSPARENT) {
            skip.push_back(h);
            continue;
        }
        *hit = static_cast<int>(ht);
        return h;
    }
    *hit = HTNOWHERE;
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Activation, focus, capture

static bool Ours(HWND h)
{
    WindowRecord* w = FindWindowRecord(h);
    // Process 0 marks this program's own windows; other values belong to other programs. An
    // unknown handle is not ours.
    return w && w->process == 0;
}

static void KillFocusTo(HWND next)
{
    UserState& s = State();
    HWND old = s.focus;
    if (!old)
        return;
    // The new focus is stored before WM_KILLFOCUS goes out, so a handler that calls GetFocus sees
    // the new value. No WM_SETFOCUS is sent from here; that is left to SetFocus.
    s.focus = next;
    if (FindWindowRecord(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
}

void ActivateWindow(HWND hwnd, int how)
{
    UserState& s = State();
    // Activation belongs to top-level windows, so a child handle is replaced by the top-level
    // window it sits in.
    if (hwnd)
        hwnd = TopLevelOf(hwnd);
    HWND old = s.active;
    if (hwnd && !Ours(hwnd)) {
        // Another program comes to the front: this one loses activation.
        s.foreground = hwnd;
        if (old) {
            // Cleared before any message is sent, so handlers already see that this program has no
            // active window.
            s.active = nullptr;
            if (FindWindowRecord(old)) {
                SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
                SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), 0);
            }
            // The loop walks a copy of the list because a WM_ACTIVATEAPP handler may create or
            // destroy top-level windows, which would invalidate iterators into the original.
            for (HWND h : std::vector<HWND>(s.topLevel))
                if (Ours(h))
                    SendMessageA(h, WM_ACTIVATEAPP, FALSE, static_cast<LPARAM>(GetWindowThreadProcessId(hwnd, nullptr)));
            KillFocusTo(nullptr);
        }
        SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    if (hwnd == old)
        return;
    // True when no window of this program was active before, that is, when the program itself
    // comes to the front. Only then is WM_ACTIVATEAPP sent with TRUE; switching between two of its
    // own windows does not send it.
    bool appComes = hwnd && !old;
    s.active = hwnd;
    s.foreground = hwnd;
    // The old window hears of its loss first and the new one of its gain later. The state already
    // names the new window while these messages run.
    if (old && FindWindowRecord(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old)), reinterpret_cast<LPARAM>(hwnd));
    }
    if (!hwnd) {
        for (HWND h : std::vector<HWND>(s.topLevel))
            if (Ours(h))
                SendMessageA(h, WM_ACTIVATEAPP, FALSE, 0);
        KillFocusTo(nullptr);
        return;
    }
    // A deactivation handler may have activated something else or destroyed this window. That
    // later change wins, and the rest of this activation is given up.
    if (s.active != hwnd || !FindWindowRecord(hwnd))
        return;
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (appComes)
        for (HWND h : std::vector<HWND>(s.topLevel))
            if (Ours(h))
                SendMessageA(h, WM_ACTIVATEAPP, TRUE, 0);
    // The same check again, since both the reordering and the WM_ACTIVATEAPP round can run window
    // procedures.
    if (!FindWindowRecord(hwnd) || s.active != hwnd)
        return;
    SendMessageA(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessageA(hwnd, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(hwnd)), reinterpret_cast<LPARAM>(old));
    // Focus never stays in a window that is no longer active.
    if (s.active == hwnd && s.focus && s.focus != hwnd && !IsChild(hwnd, s.focus))
        KillFocusTo(nullptr);
}

static HWND NextToActivate(HWND leaving)
{
    UserState& s = State();
    WindowRecord* lw = FindWindowRecord(leaving);
    // The owner is preferred, so closing an owned dialog returns to the window that opened it. It
    // must be visible, enabled, not being destroyed and part of this program.
    if (lw && lw->owner) {
        WindowRecord* o = FindWindowRecord(lw->owner);
        if (o && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED) && !o->destroying && o->process == 0)
            return lw->owner;
    }
    // Otherwise the first usable window in front-to-back order is taken. Minimized ones are passed
    // over here. Null means that nothing is left, and ActivateWindow then deactivates the whole
    // program.
    for (HWND h : s.topLevel) {
        WindowRecord* w = FindWindowRecord(h);
        if (h == leaving || !w || w->destroying || w->process != 0 || !(w->style & WS_VISIBLE)
            || (w->style & WS_DISABLED) || w->minimized())
            continue;
        return h;
    }
    return nullptr;
}

void WindowGoingAway(HWND hwnd)
{
    UserState& s = State();
    // Capture held by a descendant is released as well, since it cannot outlast the window around
    // it.
    if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
        ReleaseCapture();
    // Activation moves on before focus is looked at, because ActivateWindow may already have taken
    // the focus away.
    if (s.active == hwnd)
        ActivateWindow(NextToActivate(hwnd), WA_ACTIVE);
    if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus))) {
        // Focus is dropped at this step only for a window being destroyed; one that is merely
        // going out of sight does not lose it here.
        WindowRecord* w = FindWindowRecord(hwnd);
        if (w && w->destroying)
            KillFocusTo(nullptr);
    }
}

void ForgetWindow(HWND hwnd)
{
    // Sends no messages: it just wipes the handle from the shared state, unlike WindowGoingAway,
    // which notifies windows.
    UserState& s = State();
    if (s.capture == hwnd)
        s.capture = nullptr;
    if (s.focus == hwnd)
        s.focus = nullptr;
    if (s.active == hwnd)
        s.active = nullptr;
    if (s.foreground == hwnd)
        s.foreground = nullptr;
    if (s.lastClickHwnd == hwnd)
        s.lastClickHwnd = nullptr;
    // Queued events aimed at this window are kept but marked unresolved, so NextInputMessage finds
    // a new target for them from their stored position.
    for (InputEvent& e : s.input)
        if (e.hwnd == hwnd)
            e.resolved = false;
}

// ---------------------------------------------------------------------------------------
// Input to messages

static void QueueMouse(UINT msg, int x, int y)
{
    UserState& s = State();
    // Positions are kept on the screen: with a width of 800, an x of 900 becomes 799. std::clamp
    // needs its low bound not above its high one, so the screen must be at least one pixel in each
    // direction.
    s.cursorPos = POINT{std::clamp(x, 0, s.screenWidth - 1), std::clamp(y, 0, s.screenHeight - 1)};
    // The button state changes before the flags are read, so a left press carries MK_LBUTTON and
    // the matching release does not.
    if (int b = ButtonOf(msg))
        ApplyKey(s.asyncKeys, b, IsButtonDown(msg));
    InputEvent e;
    e.kind = InputEvent::Mouse;
    e.message = msg;
    e.pt = s.cursorPos;
    e.keyFlags = MouseKeyFlags(s.asyncKeys);
    e.time = static_cast<DWORD>(Now());
    // Moves waiting at the end of the queue are merged, as the system does.
    if (msg == WM_MOUSEMOVE && !s.input.empty() && s.input.back().kind == InputEvent::Mouse
        && s.input.back().message == WM_MOUSEMOVE) {
        // Only the very last event is replaced, and only by another move. A press or key in
        // between keeps both moves, so their order around it is preserved.
        s.input.back() = e;
        return;
    }
    s.input.push_back(e);
}

static UINT ScanCode(int vk)
{
    return MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
}

static void QueueKey(int vk, bool down)
{
    UserState& s = State();
    vk &= 0xFF;
    // Read before ApplyKey changes the table, as it decides the previous-state bit below.
    bool wasDown = (s.asyncKeys[vk] & 0x80) != 0;
    ApplyKey(s.asyncKeys, vk, down);
    bool alt = (s.asyncKeys[VK_MENU] & 0x80) != 0;
    InputEvent e;
    e.kind = InputEvent::Key;
    e.message = down ? WM_KEYDOWN : WM_KEYUP;
    e.keyFlags = static_cast<WPARAM>(vk);
    // Low word 1 is the repeat count, bits 16 and up hold the scan code, bit 29 is Alt, bit 30 the
    // previous state and bit 31 the release. For scan code 0x1E without Alt, the first press gives
    // 0x001E0001, a repeated press 0x401E0001 and the release 0xC01E0001.
    DWORD lp = 1 | (ScanCode(vk) << 16);
    if (alt)
        lp |= 1u << 29;
    if (wasDown || !down)
        lp |= 1u << 30;
    if (!down)
        lp |= 1u << 31;
    e.keyData = static_cast<LPARAM>(lp);
    e.time = static_cast<DWORD>(Now());
    e.pt = s.cursorPos;
    s.input.push_back(e);
}

static LPARAM PackPoint(int x, int y)
{
    // The casts keep the low 16 bits, so negative coordinates survive: -5 is packed as 0xFFFB and
    // reads back as -5 when taken as signed. They occur when a capturing window gets a point left
    // of or above its client area.
    return MAKELPARAM(static_cast<SHORT>(x), static_cast<SHORT>(y));
}

// Finds the target and message of an input event. Events for another program's windows are
// handed to them at once and leave this queue.
static void Resolve(InputEvent& e)
{
    UserState& s = State();
    e.resolved = true;
    e.hwnd = nullptr;
    if (e.kind == InputEvent::Key) {
        HWND target = s.focus;
        bool sys = false;
        // With no focus window the key goes to the active window, and as a system key message.
        if (!target) {
            target = s.active;
            sys = true;
        }
        int vk = static_cast<int>(e.keyFlags);
        bool alt = (e.keyData >> 29) & 1;
        bool ctrl = (s.asyncKeys[VK_CONTROL] & 0x80) != 0;
        // Alt alone makes a system key, but Alt together with Ctrl does not. VK_MENU is named on
        // its own because its release no longer has the Alt bit set, QueueKey having cleared the
        // held state first.
        if ((alt && !ctrl) || vk == VK_F10 || vk == VK_MENU)
            sys = true;
        e.hwnd = target;
        e.finalMessage = e.message == WM_KEYDOWN ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
        e.finalWParam = e.keyFlags;
        e.finalLParam = e.keyData;
        return;
    }
    int hit = HTCLIENT;
    // The capture used for this decision is stored with the event, so NextInputMessage can tell
    // when it has changed and resolve again. A capturing window gets the event as client input
    // without any hit test.
    e.capture = s.capture;
    HWND target = s.capture;
    if (!target)
        target = HitWindow(e.pt, &hit);
    if (!target)
        return;
    e.hwnd = target;
    e.hit = hit;
    WindowRecord* w = FindWindowRecord(target);
    if (!w)
        return;
    // A final message of 0 tells NextInputMessage to drop the event, with HTERROR passed on in
    // WM_SETCURSOR. A disabled target or top-level window ends up here unless the mouse is
    // captured.
    if (hit == HTERROR || hit == HTNOWHERE || (!s.capture && (w->style & WS_DISABLED))
        || (!s.capture && !IsWindowEnabled(TopLevelOf(target)))) {
        e.hit = HTERROR;
        e.finalMessage = 0;
        return;
    }
    UINT msg = e.message;
    if (IsButtonDown(msg)) {
        // A press enters the double-click history once, however often it is looked at.
        if (!e.clickCounted) {
            // The metrics give the full size of the double-click area, so half applies on each
            // side of the first press: a width of 4 allows 2 pixels left or right.
            int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
            // A press after a double click never counts as double again, so four quick presses
            // give single, double, single, double.
            bool dbl = !s.lastClickWasDouble && s.lastClickMessage == msg && s.lastClickHwnd == target
                && e.time - s.lastClickTime <= s.doubleClickTime && std::abs(e.pt.x - s.lastClickPt.x) <= cx
                && std::abs(e.pt.y - s.lastClickPt.y) <= cy;
            // In the client area only classes with CS_DBLCLKS get double clicks, while the
            // non-client area gets them regardless. Clearing dbl also stores the press as a single
            // one in the history.
            if (dbl && hit == HTCLIENT && !(w->cls->style & CS_DBLCLKS))
                dbl = false;
            s.lastClickMessage = msg;
            s.lastClickHwnd = target;
            s.lastClickTime = e.time;
            s.lastClickPt = e.pt;
            s.lastClickWasDouble = dbl;
            e.clickCounted = true;
            e.doubleClick = dbl;
        }
        // The gap between press and double click is 2 for each button, so the left button's
        // difference serves all three: 0x204 for the right button becomes 0x206.
        if (e.doubleClick && (hit != HTCLIENT || (w->cls->style & CS_DBLCLKS)))
            msg += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
    }
    if (hit == HTCLIENT) {
        POINT o = ClientOrigin(target);
        e.finalMessage = msg;
        e.finalWParam = e.keyFlags;
        e.finalLParam = PackPoint(e.pt.x - o.x, e.pt.y - o.y);
    } else {
        // Client and non-client mouse messages run in the same order, so a fixed shift converts
        // them: 0x201 becomes 0xA1. Non-client messages carry the hit code in wParam and screen
        // coordinates in lParam.
        e.finalMessage = msg - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
        e.finalWParam = static_cast<WPARAM>(hit);
        e.finalLParam = PackPoint(e.pt.x, e.pt.y);
    }
}

// A press over a child tells its parent (the button message and the point in the parent's
// client coordinates), and so on up while each window on the way is a child that does not
// have WS_EX_NOPARENTNOTIFY.
static void NotifyParentsOfPress(HWND hwnd, UINT msg, POINT screen)
{
    UserState& s = State();
    // The record is looked up afresh at each level because a WM_PARENTNOTIFY handler may have
    // destroyed the next window; the walk then ends.
    for (HWND h = hwnd; h;) {
        WindowRecord* w = FindWindowRecord(h);
        if (!w || !(w->style & WS_CHILD) || !w->parent || w->parent == s.desktop || (w->exStyle & WS_EX_NOPARENTNOTIFY))
            return;
        HWND parent = w->parent;
        POINT o = ClientOrigin(parent);
        SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(msg, 0), PackPoint(screen.x - o.x, screen.y - o.y));
        h = parent;
    }
}

static void ApplySync(const InputEvent& e)
{
    // Brings the synchronous table up to date with one event as it leaves the queue. Until then
    // the two tables differ: after a queued Shift press, GetAsyncKeyState shows Shift held while
    // GetKeyState still shows it up.
    UserState& s = State();
    if (e.kind == InputEvent::Key)
        ApplyKey(s.keys, static_cast<int>(e.keyFlags), e.message == WM_KEYDOWN);
    else if (int b = ButtonOf(e.message))
        ApplyKey(s.keys, b, IsButtonDown(e.message));
}

static bool Matches(HWND msgHwnd, HWND filter, UINT msg, UINT min, UINT max)
{
    // A filter of -1 asks only for messages without a window, and since input is matched by its
    // window it never qualifies.
    if (filter && (filter == reinterpret_cast<HWND>(-1) || msgHwnd != filter))
        return false;
    if (min == 0 && max == 0)
        return true;
    // When min is above max the range wraps around: min 0x201 with max 0x100 accepts messages from
    // 0x201 up and those up to 0x100.
    return min <= max ? (msg >= min && msg <= max) : (msg >= min || msg <= max);
}

bool NextInputMessage(HWND filter, UINT min, UINT max, bool remove, MSG* out)
{
    UserState& s = State();
    for (size_t i = 0; i < s.input.size();) {
        // Keys go to the focus of the moment they are taken.
        const InputEvent& look = s.input[i];
        // A mouse event keeps its earlier result, which spares the window a second WM_NCHITTEST,
        // unless its window is gone or capture has changed since. Keys are resolved on each look.
        if (look.kind == InputEvent::Key || !look.resolved || !FindWindowRecord(look.hwnd)
            || look.capture != s.capture) {
            // Resolve works on a copy because handlers it runs may add to or shrink the queue,
            // which could leave a reference into it dangling. Writing the copy back also keeps
            // clickCounted, so peeking at a press and then taking it enters it in the click
            // history once.
            InputEvent c = s.input[i];
            Resolve(c); // may send WM_NCHITTEST, which may change the queue
            if (i >= s.input.size())
                break;
            s.input[i] = c;
        }
        InputEvent ev = s.input[i];
        WindowRecord* w = FindWindowRecord(ev.hwnd);
        bool foreign = w && w->process != 0;
        if (!w || ev.finalMessage == 0 || foreign) {
            // Nowhere to go here: drop it, keeping the key state and telling the window under
            // the cursor (HTERROR) as the system does.
            s.input.erase(s.input.begin() + static_cast<long>(i));
            ApplySync(ev);
            if (w && ev.kind == InputEvent::Mouse && !foreign) {
                SendMessageA(ev.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(ev.hwnd), MAKELPARAM(HTERROR, ev.message));
                if (IsButtonDown(ev.message))
                    MessageBeep(0);
            } else if (foreign) {
                // A press on another program's window brings that window forward first. Activation
                // sends messages, so the window is looked up again before it is given the event
                // directly.
                if (ev.kind == InputEvent::Mouse && IsButtonDown(ev.message) && s.foreground != TopLevelOf(ev.hwnd))
                    ActivateWindow(ev.hwnd, WA_CLICKACTIVE);
                if (FindWindowRecord(ev.hwnd))
                    CallWindowProcedure(ev.hwnd, ev.finalMessage, ev.finalWParam, ev.finalLParam);
            }
            continue;
        }
        // Events that do not fit the filter stay queued in place, and the search goes on to later
        // ones.
        if (!Matches(ev.hwnd, filter, ev.finalMessage, min, max)) {
            ++i;
            continue;
        }
        MSG m{ev.hwnd, ev.finalMessage, ev.finalWParam, ev.finalLParam, ev.time, ev.pt};
        // A peek stops here: the event stays queued, and neither the key table nor cursor,
        // activation or parents are touched.
        if (!remove) {
            *out = m;
            return true;
        }
        // Taken out before any message is sent, so a handler that pumps messages itself cannot
        // receive the same event twice.
        s.input.erase(s.input.begin() + static_cast<long>(i));
        ApplySync(ev);
        if (ev.kind == InputEvent::Mouse) {
            if (!s.capture) {
                SendMessageA(ev.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(ev.hwnd), MAKELPARAM(ev.hit, ev.message));
                if (!FindWindowRecord(ev.hwnd))
                    continue;
            }
            // Capture is tested again because the WM_SETCURSOR handler may have just taken it;
            // activation and parent notices are then skipped.
            if (IsButtonDown(ev.message) && !s.capture) {
                HWND top = TopLevelOf(ev.hwnd);
                if (top != s.active) {
                    LRESULT r = SendMessageA(ev.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                        MAKELPARAM(ev.hit, ev.message));
                    // An answer of 0 is treated like MA_ACTIVATE. MA_NOACTIVATE skips activation
                    // but still delivers the press.
                    if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0)
                        if (FindWindowRecord(top))
                            ActivateWindow(top, WA_CLICKACTIVE);
                    // The two eating answers discard the press after the key table has recorded
                    // it. The search goes on with the event now at the same index.
                    if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT)
                        continue;
                }
                if (!FindWindowRecord(ev.hwnd))
                    continue;
                NotifyParentsOfPress(ev.hwnd, ev.message, ev.pt);
                if (!FindWindowRecord(ev.hwnd))
                    continue;
            }
        }
        *out = m;
        return true;
    }
    return false;
}

}  // namespace win32

using namespace win32;

SHORT GetKeyState(int vk)
{
    BYTE b = State().keys[vk & 0xFF];
    // The held bit is widened to 0xFF80 so that the result is negative while the key is down: a
    // table byte of 0x81 gives 0xFF81, which is -127, and 0x01 gives 1.
    return static_cast<SHORT>(((b & 0x80) ? 0xFF80 : 0) | (b & 0x01));
}

SHORT GetAsyncKeyState(int vk)
{
    return (State().asyncKeys[vk & 0xFF] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

BOOL GetKeyboardState(PBYTE out)
{
    if (!out)
        return FALSE;
    std::memcpy(out, State().keys, 256);
    return TRUE;
}

BOOL SetKeyboardState(PBYTE in)
{
    if (!in)
        return FALSE;
    // Replaces the synchronous table only; GetAsyncKeyState and the flags of newly queued events
    // keep using the other one.
    std::memcpy(State().keys, in, 256);
    return TRUE;
}

// US layout.
SHORT VkKeyScanA(CHAR ch)
{
    // The low byte of the result is the virtual key and 0x100 means that Shift is needed: 'a'
    // gives 0x41, 'A' gives 0x141 and '!' gives 0x131. A character outside the tables gives -1.
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
        return static_cast<SHORT>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return static_cast<SHORT>(0x100 | c);
    if (c >= '0' && c <= '9')
        return c;
    static const char shiftedDigits[] = ")!@#$%^&*(";
    // strchr also finds the terminating zero, so c is tested as well; without that a zero
    // character would count as an eleventh digit.
    if (const char* p = std::strchr(shiftedDigits, c); p && c)
        return static_cast<SHORT>(0x100 | ('0' + (p - shiftedDigits)));
    struct Pair {
        char plain, shifted;
        int vk;
    };
    static const Pair oem[] = {{';', ':', VK_OEM_1}, {'=', '+', VK_OEM_PLUS}, {',', '<', VK_OEM_COMMA},
        {'-', '_', VK_OEM_MINUS}, {'.', '>', VK_OEM_PERIOD}, {'/', '?', VK_OEM_2}, {'`', '~', VK_OEM_3},
        {'[', '{', VK_OEM_4}, {'\\', '|', VK_OEM_5}, {']', '}', VK_OEM_6}, {'\'', '"', VK_OEM_7}};
    for (const Pair& p : oem) {
        if (c == static_cast<unsigned char>(p.plain))
            return static_cast<SHORT>(p.vk);
        if (c == static_cast<unsigned char>(p.shifted))
            return static_cast<SHORT>(0x100 | p.vk);
    }
    switch (c) {
    case ' ':
        return VK_SPACE;
    case '\r':
    case '\n':
        return VK_RETURN;
    case '\t':
        return VK_TAB;
    case '\b':
        return VK_BACK;
    case 27:
        return VK_ESCAPE;
    default:
        return -1;
    }
}

// The character a key makes with the given state, or 0.
static int CharOfKey(int vk, const BYTE* keys)
{
    bool shift = keys[VK_SHIFT] & 0x80;
    bool ctrl = keys[VK_CONTROL] & 0x80;
    bool caps = keys[VK_CAPITAL] & 0x01;
    if (vk >= 'A' && vk <= 'Z') {
        // Ctrl with a letter makes the control codes 1 to 26, so Ctrl+C gives 3, whatever Shift
        // and Caps Lock say.
        if (ctrl)
            return vk - 'A' + 1;
        // Shift and Caps Lock cancel each other, so with both on the letter is lower case. Caps
        // Lock affects letters only.
        return (shift != caps) ? vk : vk - 'A' + 'a';
    }
    // Handled before digits and punctuation, so Ctrl with a key not listed here makes no
    // character.
    if (ctrl) {
        switch (vk) {
        case VK_OEM_4:
            return 27;
        case VK_OEM_5:
            return 28;
        case VK_OEM_6:
            return 29;
        case VK_RETURN:
            return '\n';
        case VK_BACK:
            return 127;
        default:
            return 0;
        }
    }
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    struct Pair {
        int vk;
        char plain, shifted;
    };
    static const Pair oem[] = {{VK_OEM_1, ';', ':'}, {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
        {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'}, {VK_OEM_3, '`', '~'},
        {VK_OEM_4, '[', '{'}, {VK_OEM_5, '\\', '|'}, {VK_OEM_6, ']', '}'}, {VK_OEM_7, '\'', '"'},
        {VK_MULTIPLY, '*', '*'}, {VK_ADD, '+', '+'}, {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
        {VK_DIVIDE, '/', '/'}};
    for (const Pair& p : oem)
        if (p.vk == vk)
            return shift ? p.shifted : p.plain;
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_TAB:
        return '\t';
    case VK_BACK:
        return '\b';
    case VK_ESCAPE:
        return 27;
    default:
        return 0;
    }
}

UINT MapVirtualKeyA(UINT code, UINT type)
{
    static const BYTE scan[256] = {
        0, 0, 0, 0x46, 0, 0, 0, 0, 0x0E, 0x0F, 0, 0, 0x4C, 0x1C, 0, 0, // 0x00
        0x2A, 0x1D, 0x38, 0, 0x3A, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0, 0, // 0x10
        0x39, 0x49, 0x51, 0x4F, 0x47, 0x4B, 0x48, 0x4D, 0x50, 0, 0, 0, 0x54, 0x52, 0x53, 0, // 0x20
        0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0, 0, 0, 0, 0, 0, // 0x30
        0, 0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32, 0x31, 0x18, // 0x40
        0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C, 0, 0, 0, 0, 0, // 0x50
        0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49, 0x37, 0x4E, 0, 0x4A, 0x53, 0x35, // 0x60
        0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58, 0, 0, 0, 0, // 0x70
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x80
        0x45, 0x46, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x90
        0x2A, 0x36, 0x1D, 0x1D, 0x38, 0x38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0xA0
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x27, 0x0D, 0x33, 0x0C, 0x34, 0x35, // 0xB0
        0x29, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0xC0
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1A, 0x2B, 0x1B, 0x28, 0, // 0xD0
    };
    switch (type) {
    case MAPVK_VK_TO_VSC:
        return code < 256 ? scan[code] : 0;
    case MAPVK_VSC_TO_VK:
        // Keys can share a scan code, and the lowest virtual key wins. Code 0 marks an empty entry
        // in the table and so is never matched.
        for (UINT vk = 1; vk < 256; ++vk)
            if (scan[vk] == code && code)
                return vk;
        return 0;
    case MAPVK_VK_TO_CHAR: {
        BYTE none[256] = {};
        return code < 256 ? static_cast<UINT>(CharOfKey(static_cast<int>(code), none)) : 0;
    }
    default:
        return 0;
    }
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg)
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)
        return msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP;
    // Uses the synchronous table, which has the state as of the last input taken. A Shift release
    // still waiting in the queue therefore does not spoil the character.
    int ch = CharOfKey(static_cast<int>(msg->wParam & 0xFF), State().keys);
    // The character is posted, not sent, so it arrives through the message queue after this key
    // message. Keys without a character still return TRUE.
    if (ch)
        PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch),
            msg->lParam);
    return TRUE;
}

BOOL GetCursorPos(LPPOINT p)
{
    if (!p)
        return FALSE;
    *p = State().cursorPos;
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    // Moving the cursor goes through the queue like real movement, so the position is clamped and
    // a WM_MOUSEMOVE follows.
    QueueMouse(WM_MOUSEMOVE, x, y);
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    UserState& s = State();
    HCURSOR old = s.cursor;
    // Setting the same cursor again is not counted, so Win32TestCursorChanges reports actual
    // changes of shape.
    if (cursor != old)
        ++s_cursorChanges;
    s.cursor = cursor;
    return old;
}

HCURSOR GetCursor()
{
    return State().cursor;
}

int ShowCursor(BOOL show)
{
    UserState& s = State();
    s.cursorCount += show ? 1 : -1;
    return s.cursorCount;
}

BOOL ClipCursor(const RECT*)
{
    return TRUE;
}

BOOL GetClipCursor(LPRECT r)
{
    if (!r)
        return FALSE;
    *r = RECT{0, 0, ScreenWidth(), ScreenHeight()};
    return TRUE;
}

HWND SetCapture(HWND hwnd)
{
    UserState& s = State();
    HWND old = s.capture;
    if (!hwnd) {
        ReleaseCapture();
        return old;
    }
    if (!Live(hwnd))
        return nullptr;
    if (old == hwnd)
        return old;
    // Stored before WM_CAPTURECHANGED goes to the old holder, so its handler already sees the new
    // one. Capturing again with the same window returned above without a message.
    s.capture = hwnd;
    if (old && FindWindowRecord(old))
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    UserState& s = State();
    HWND old = s.capture;
    // Cleared before the message is sent, so a handler that calls ReleaseCapture again finds no
    // holder and the call ends without another notice.
    s.capture = nullptr;
    if (old && FindWindowRecord(old)) {
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
        // The window now under the cursor learns the cursor shape.
        QueueMouse(WM_MOUSEMOVE, s.cursorPos.x, s.cursorPos.y);
    }
    return TRUE;
}

HWND GetCapture()
{
    return State().capture;
}

HWND SetFocus(HWND hwnd)
{
    UserState& s = State();
    if (!hwnd) {
        HWND old = s.focus;
        KillFocusTo(nullptr);
        return old;
    }
    WindowRecord* w = Live(hwnd);
    if (!w)
        return nullptr;
    if (s.focus == hwnd)
        return hwnd;
    HWND top = TopLevelOf(hwnd);
    // Focus is refused when the window or one of its ancestors is minimized or disabled.
    for (HWND p = hwnd; p; p = FindWindowRecord(p) ? FindWindowRecord(p)->parent : nullptr)
        if (IsIconic(p) || !IsWindowEnabled(p))
            return nullptr;
    // The window's top-level window has to be active before it can have focus. Handlers run during
    // activation may destroy the window, activate another or set this very focus themselves, and
    // each outcome is checked.
    if (w->process == 0 && top != s.active) {
        ActivateWindow(top, WA_ACTIVE);
        if (!FindWindowRecord(hwnd) || s.active != top)
            return nullptr;
        if (s.focus == hwnd)
            return hwnd;
    }
    HWND old = s.focus;
    s.focus = hwnd;
    if (old && FindWindowRecord(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere or destroyed the window;
    // WM_SETFOCUS is then left out. An old window that no longer exists is reported as null.
    if (s.focus == hwnd && FindWindowRecord(hwnd))
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(FindWindowRecord(old) ? old : nullptr), 0);
    return old;
}

HWND GetFocus()
{
    return State().focus;
}

HWND SetActiveWindow(HWND hwnd)
{
    UserState& s = State();
    HWND old = s.active;
    if (hwnd && !Live(hwnd))
        return nullptr;
    ActivateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    return State().active;
}

HWND GetForegroundWindow()
{
    UserState& s = State();
    // The stored handle is checked against the window records, so a window that has gone is
    // reported as null.
    return FindWindowRecord(s.foreground) ? s.foreground : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!Live(hwnd))
        return FALSE;
    ActivateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

BOOL MessageBeep(UINT)
{
    return TRUE;
}

UINT GetDoubleClickTime()
{
    return State().doubleClickTime;
}

BOOL SetDoubleClickTime(UINT ms)
{
    // Zero restores the default of 500 milliseconds, the same value that ResetInput sets.
    State().doubleClickTime = ms ? ms : 500;
    return TRUE;
}

void win32::ResetInput()
{
    // Writes the state directly and sends no focus, capture or activation messages, so windows are
    // not told of the change.
    UserState& s = State();
    std::memset(s.keys, 0, sizeof s.keys);
    std::memset(s.asyncKeys, 0, sizeof s.asyncKeys);
    s.cursorPos = POINT{};
    s.cursor = nullptr;
    s.cursorCount = 0;
    s.capture = s.focus = s.active = s.foreground = nullptr;
    s.doubleClickTime = 500;
    s.lastClickMessage = 0;
    s.lastClickHwnd = nullptr;
    s.lastClickTime = 0;
    s.lastClickPt = POINT{};
    s.lastClickWasDouble = false;
    s_cursorChanges = 0;
}

// ---------------------------------------------------------------------------------------
// Test interface: input

static UINT DownMessage(int button)
{
    // A button value other than right or middle counts as the left one.
    return button == VK_RBUTTON ? WM_RBUTTONDOWN : button == VK_MBUTTON ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
}

void Win32TestMouseMove(int x, int y)
{
    QueueMouse(WM_MOUSEMOVE, x, y);
}

void Win32TestMouseDown(int x, int y, int button)
{
    // A move to the same spot comes first, so the window gets its move and WM_SETCURSOR before the
    // press. It merges with a move already waiting at the end of the queue.
    QueueMouse(WM_MOUSEMOVE, x, y);
    QueueMouse(DownMessage(button), x, y);
}

void Win32TestMouseUp(int x, int y, int button)
{
    QueueMouse(WM_MOUSEMOVE, x, y);
    // Each release message directly follows its press, so adding 1 turns 0x201 into 0x202.
    QueueMouse(DownMessage(button) + 1, x, y);
}

void Win32TestClick(int x, int y, int button)
{
    Win32TestMouseDown(x, y, button);
    Win32TestMouseUp(x, y, button);
}

void Win32TestDoubleClick(int x, int y, int button)
{
    // Just queues two clicks; whether the second becomes a double click is decided in Resolve from
    // time, distance and window class. The moves between them do not disturb the click history.
    Win32TestClick(x, y, button);
    Win32TestClick(x, y, button);
}

void Win32TestKeyDown(int vk)
{
    QueueKey(vk, true);
}

void Win32TestKeyUp(int vk)
{
    QueueKey(vk, false);
}

void Win32TestKeyPress(int vk)
{
    QueueKey(vk, true);
    QueueKey(vk, false);
}

void Win32TestTypeChar(char ch)
{
    SHORT scan = VkKeyScanA(ch);
    if (scan == -1)
        return;
    bool shift = (scan & 0x100) != 0;
    // Shift is pressed and released here only if it is not held already, so a Shift that a test
    // holds down stays down. Typing 'A' queues Shift down, A down, A up, Shift up.
    bool shiftDown = (State().asyncKeys[VK_SHIFT] & 0x80) != 0;
    if (shift && !shiftDown)
        QueueKey(VK_SHIFT, true);
    Win32TestKeyPress(scan & 0xFF);
    if (shift && !shiftDown)
        QueueKey(VK_SHIFT, false);
}

void Win32TestTypeText(const char* text)
{
    // A null text types nothing, and characters without a key are skipped by Win32TestTypeChar.
    for (; text && *text; ++text)
        Win32TestTypeChar(*text);
}

int Win32TestCursorChanges()
{
    return s_cursorChanges;
}
