// Windows: creation and destruction in Win32's message order, the window tree
// and z-order, geometry, window longs and text.
#include "common/CodePage.h"
#include "common/Reset.h"
#include "gdi/Screen.h"
#include "UserState.h"
#include "win32/kernel.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace win32 {

// Keeps the window records and carries out the calls that create, arrange, show, query and destroy
// windows. Handles resolve to records through State(), and CallWindowProcedure keeps a record
// alive while its procedure runs. A procedure may destroy its window, so code that goes on using a
// record after such a call looks it up again. A window's rect is relative to its parent's client
// area, and its client area to its own corner. SetWindowPos is where moves, sizes, z-order and
// visibility meet. Records hold process 0 for the program's own windows; this constant is the
// number reported for them.
static const DWORD kThisProcess = 1;

UserState& State()
{
    // Built on first use and never freed. The initializer works through s, because calling State()
    // from inside would enter the same static again before it is ready.
    static UserState* state = [] {
        auto* s = new UserState;
        DefaultScreenSize(s->screenWidth, s->screenHeight);
        auto desk = std::make_unique<WindowRecord>();
        // Static because the desktop record keeps a plain pointer to it.
        static WindowClass deskClass;
        deskClass.name = "#32769";
        deskClass.system = true;
        desk->cls = &deskClass;
        desk->proc = DefWindowProcA;
        desk->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        desk->rect = {0, 0, s->screenWidth, s->screenHeight};
        desk->client = desk->rect;
        desk->created = true;
        WindowRecord* raw = desk.get();
        s->desktop = reinterpret_cast<HWND>(s->windows.Add(std::move(desk)));
        raw->handle = s->desktop;
        return s;
    }();
    return *state;
}

void SetError(DWORD code)
{
    SetLastError(code);
}

WindowRecord* FindWindowRecord(HWND hwnd)
{
    WindowRecord* w = State().windows.Find(hwnd);
    // A record marked destroyed is no longer found, even while it is kept for a running procedure.
    // One that is merely being destroyed still is, so its last messages can be delivered.
    return w && !w->destroyed ? w : nullptr;
}

void AttachControl(HWND hwnd, std::unique_ptr<WindowControl> control)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    // If the window is already gone, the control passed in is freed on return.
    if (!w)
        return;
    w->control = std::move(control);
    w->controlEnded = false;
}

void EndControl(HWND hwnd)
{
    // Only sets a mark; the control object stays attached here, so code still running inside it
    // keeps its data.
    if (WindowRecord* w = FindWindowRecord(hwnd))
        w->controlEnded = true;
}

WindowRecord* Live(HWND hwnd)
{
    UserState& s = State();
    // The desktop is refused like a bad handle, which keeps the calls that change windows from
    // moving, disabling or destroying it.
    WindowRecord* w = hwnd == s.desktop ? nullptr : FindWindowRecord(hwnd);
    if (!w)
        SetError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

HWND DesktopWindow()
{
    return State().desktop;
}

static bool EqualNoCase(const std::string& a, LPCSTR b)
{
    // A null string matches nothing, not even an empty name.
    return b && strcasecmp(a.c_str(), b) == 0;
}

HWND TopLevelOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    // Follows parents, not owners, so an owned dialog is its own top level. A parent without a
    // record breaks the chain and gives null.
    while (w && w->parent) {
        hwnd = w->parent;
        w = FindWindowRecord(hwnd);
    }
    return w ? hwnd : nullptr;
}

// ---------------------------------------------------------------------------------------
// Geometry

POINT ClientOrigin(HWND hwnd)
{
    POINT p{0, 0};
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || hwnd == State().desktop)
        return p;
    // Adds up the offsets of all ancestors. With a top-level window at (100, 50) whose client area
    // starts at (4, 23), a borderless child at (10, 10) has its client origin at (114, 83).
    POINT base = w->parent ? ClientOrigin(w->parent) : POINT{0, 0};
    p.x = base.x + w->rect.left + w->client.left;
    p.y = base.y + w->rect.top + w->client.top;
    return p;
}

RECT WindowScreenRect(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return RECT{};
    if (hwnd == State().desktop)
        return w->rect;
    // The rect is stored relative to the parent's client area, so only the parent's origin is
    // added, not the window's own client offset.
    POINT base = w->parent ? ClientOrigin(w->parent) : POINT{0, 0};
    return RECT{w->rect.left + base.x, w->rect.top + base.y, w->rect.right + base.x, w->rect.bottom + base.y};
}

RECT ClientScreenRect(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return RECT{};
    POINT o = ClientOrigin(hwnd);
    return RECT{o.x, o.y, o.x + (w->client.right - w->client.left), o.y + (w->client.bottom - w->client.top)};
}

std::vector<HWND> ChildrenTopFirst(HWND parent)
{
    UserState& s = State();
    // Returned by value: callers can run procedures that create or destroy windows while they walk
    // the result. Null and the desktop both mean the top-level list.
    if (!parent || parent == s.desktop)
        return s.topLevel;
    WindowRecord* w = FindWindowRecord(parent);
    return w ? w->children : std::vector<HWND>{};
}

bool IsShownOnScreen(HWND hwnd)
{
    // The window and each ancestor must have WS_VISIBLE; a hidden parent hides its children
    // without changing their styles. A broken chain counts as hidden.
    for (WindowRecord* w = FindWindowRecord(hwnd); w; w = w->parent ? FindWindowRecord(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE))
            return false;
        if (!w->parent)
            return true;
    }
    return false;
}

void SetScreenSize(int width, int height)
{
    UserState& s = State();
    // At least one pixel each way. The desktop record is updated along with the numbers, since the
    // geometry calls read its rect; other windows are neither moved nor told.
    s.screenWidth = width > 0 ? width : 1;
    s.screenHeight = height > 0 ? height : 1;
    WindowRecord* d = FindWindowRecord(s.desktop);
    d->rect = {0, 0, s.screenWidth, s.screenHeight};
    d->client = d->rect;
}

int ScreenWidth()
{
    return State().screenWidth;
}

int ScreenHeight()
{
    return State().screenHeight;
}

int FrameBorderWidth(const WindowRecord& w)
{
    // The first match decides, giving 4, 3 or 1 pixels. WS_CAPTION contains the WS_DLGFRAME bit,
    // so a captioned window without a sizing frame gets the 3-pixel dialog border.
    if (w.style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (w.style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

void ComputeNonClientInsets(const WindowRecord& w, RECT* in)
{
    *in = RECT{0, 0, 0, 0};
    // The bottom inset is over a million pixels, more than a real window is high, so a client area
    // computed from it turns inside out and is then clamped to no height, as RecalcClient does.
    if (w.minimized()) {
        // A minimized window is all caption.
        in->bottom = 1 << 20;
        return;
    }
    int b = FrameBorderWidth(w);
    if (w.exStyle & WS_EX_CLIENTEDGE)
        b += GetSystemMetrics(SM_CXEDGE);
    else if (w.exStyle & WS_EX_STATICEDGE)
        b += GetSystemMetrics(SM_CXBORDER);
    // The base for all four sides; the parts below add to single sides. A sizing frame with
    // caption and menu gives top 4 + 19 + 19 = 42 and 4 on the others; a vertical scroll bar makes
    // the right 20.
    in->left = in->right = in->top = in->bottom = b;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared; a plain border
    // would pass a simple bit test.
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        in->top += (w.exStyle & WS_EX_TOOLWINDOW) ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
    // A child never has a menu bar: its menu argument is its control ID.
    if (!(w.style & WS_CHILD) && w.menu)
        in->top += GetSystemMetrics(SM_CYMENU);
    if (w.vScrollShown)
        in->right += GetSystemMetrics(SM_CXVSCROLL);
    if (w.hScrollShown)
        in->bottom += GetSystemMetrics(SM_CYHSCROLL);
}

FrameLayout LayoutFrame(const WindowRecord& w)
{
    FrameLayout f;
    // All rectangles of the layout are relative to the window's own top left corner.
    const int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
    const int b = f.border = w.minimized() ? 0 : FrameBorderWidth(w);
    int y = b;
    if ((w.style & WS_CAPTION) == WS_CAPTION) {
        const bool tool = (w.exStyle & WS_EX_TOOLWINDOW) != 0;
        const int ch = tool ? GetSystemMetrics(SM_CYSMCAPTION) : GetSystemMetrics(SM_CYCAPTION);
        // One row less than the caption height; the row below stays free between the caption and
        // what follows.
        f.caption = RECT{b, y, width - b, y + ch - 1};
        if (w.style & WS_SYSMENU) {
            // Buttons: two pixels inside the bar, a little wider than high; minimize and
            // maximize side by side, two pixels left of the close button.
            const int bh = ch - 5, bw = bh + 2, top = f.caption.top + 2;
            // For a window 200 wide with a border of 4, the caption is {4, 4, 196, 22}, each
            // button is 16 by 14, close is {178, 6, 194, 20}, maximize {160, 6, 176, 20} and
            // minimize {144, 6, 160, 20}.
            f.close = RECT{f.caption.right - 2 - bw, top, f.caption.right - 2, top + bh};
            // Either style brings both buttons, so their places don't depend on which one is set.
            if (!tool && (w.style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX))) {
                f.maximize = RECT{f.close.left - 2 - bw, top, f.close.left - 2, top + bh};
                f.minimize = RECT{f.maximize.left - bw, top, f.maximize.left, top + bh};
            }
            if (!tool && !(w.exStyle & WS_EX_DLGMODALFRAME)) {
                const int is = GetSystemMetrics(SM_CXSMICON);
                // Centred in the bar: an 18-pixel caption and a 16-pixel icon leave one pixel
                // above it.
                const int iy = f.caption.top + (f.caption.bottom - f.caption.top - is) / 2;
                f.icon = RECT{f.caption.left + 2, iy, f.caption.left + 2 + is, iy + is};
            }
        }
        y += ch;
    }
    if (!(w.style & WS_CHILD) && w.menu) {
        f.menuBar = RECT{b, y, width - b, y + GetSystemMetrics(SM_CYMENU)};
        y += GetSystemMetrics(SM_CYMENU);
    }
    // What the border, caption and menu leave over, still holding client edges and scroll bars.
    // The clamps keep it from inverting when the window is smaller than its frame.
    f.edges = RECT{b, y, std::max(b, width - b), std::max(y, height - b)};
    return f;
}

// Asks the window for its client rectangle (WM_NCCALCSIZE) and stores it.
static void RecalcClient(HWND hwnd, WINDOWPOS* pos)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = w->rect;
    p.rgrc[1] = w->rect;
    p.rgrc[2] = RECT{w->rect.left + w->client.left, w->rect.top + w->client.top, w->rect.left + w->client.right,
        w->rect.top + w->client.bottom};
    p.lppos = pos;
    RECT r = w->rect;
    // With a WINDOWPOS the procedure gets the parameter block and answers in rgrc[0]; without one,
    // as at creation, it gets a bare rectangle and changes it in place. Both are in the
    // coordinates of w->rect.
    if (pos) {
        CallWindowProcedure(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        r = p.rgrc[0];
    } else {
        CallWindowProcedure(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    }
    w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // A procedure may take away more than there is; the client area then has zero size instead of
    // a negative one.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    // Stored relative to the window's corner: a window at left 100 whose answer has left 104 keeps
    // a client left of 4.
    w->client = RECT{r.left - w->rect.left, r.top - w->rect.top, r.right - w->rect.left, r.bottom - w->rect.top};
}

void AddDefWindowProcHook(DefWindowProcHook hook)
{
    // Hooks are added at the end and not checked for duplicates; ResetWindows leaves them in
    // place.
    State().defHooks.push_back(hook);
}

// ---------------------------------------------------------------------------------------
// Calling procedures

LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UserState& s = State();
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    // Read before the call, so a procedure that subclasses its own window affects the next
    // message, not this one.
    WNDPROC proc = w->proc;
    if (!proc)
        return 0;
    // The count covers nested calls. While it is above zero, a destroyed record is parked in the
    // zombies and not freed, which is why w can still be used after proc returns.
    ++w->running;
    ++s.sendDepth;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    --s.sendDepth;
    // The record outlives its destruction while any procedure of it runs.
    if (--w->running == 0 && w->destroyed) {
        // The outermost call of a destroyed window frees the record here; w must not be touched
        // after the erase.
        auto it = std::find_if(s.zombies.begin(), s.zombies.end(), [w](auto& z) { return z.get() == w; });
        if (it != s.zombies.end())
            s.zombies.erase(it);
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// Z-order

static std::vector<HWND>& SiblingList(WindowRecord& w)
{
    // Gives the live list, topmost first, so inserting or erasing through the reference changes
    // the real z-order and invalidates iterators into it.
    if (w.parent) {
        WindowRecord* p = FindWindowRecord(w.parent);
        if (p)
            return p->children;
    }
    return State().topLevel;
}

static void Unlink(WindowRecord& w)
{
    auto& list = SiblingList(w);
    // Does nothing when the window is not listed, which lets Place use it for a window just
    // created.
    list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
}

static bool IsTopmost(HWND h)
{
    WindowRecord* w = FindWindowRecord(h);
    // Children never count, whatever their style; topmost is a matter of top-level windows.
    return w && !w->parent && (w->exStyle & WS_EX_TOPMOST);
}

// Places the window in its sibling list: after `after`, or at HWND_TOP/HWND_BOTTOM, keeping
// topmost windows above the others.
static void Place(WindowRecord& w, HWND after)
{
    // Taken out first, so the positions computed below are those of the list without the window.
    Unlink(w);
    auto& list = SiblingList(w);
    bool top = !w.parent && (w.exStyle & WS_EX_TOPMOST);
    // The range of allowed positions. With two topmost windows followed by two normal ones, a
    // normal window may land at 2 to 4 and a topmost one at 0 to 2; a child may land anywhere.
    size_t bandStart = 0, bandEnd = list.size();
    if (!w.parent) {
        size_t firstNormal = 0;
        while (firstNormal < list.size() && IsTopmost(list[firstNormal]))
            ++firstNormal;
        if (top)
            bandEnd = firstNormal;
        else
            bandStart = firstNormal;
    }
    size_t pos = bandStart;
    if (after == HWND_BOTTOM)
        pos = bandEnd;
    else if (after && after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        // One past `after` means directly below it. The clamp keeps the window in its band: a
        // normal window placed after the first of two topmost ones gets 2, not 1. If `after` is
        // not in the list, the window goes to the top of its band.
        auto it = std::find(list.begin(), list.end(), after);
        if (it != list.end())
            pos = std::clamp(static_cast<size_t>(it - list.begin()) + 1, bandStart, bandEnd);
    }
    list.insert(list.begin() + static_cast<long>(pos), w.handle);
    // Owned windows stay above their owner.
    if (!w.parent) {
        // Collected beforehand, as the loop below reorders the list it would be walking.
        std::vector<HWND> owned;
        for (HWND h : list)
            if (WindowRecord* o = FindWindowRecord(h); o && o->owner == w.handle)
                owned.push_back(h);
        // Top first: each one lands just above the owner, under those moved before it.
        for (HWND h : owned) {
            WindowRecord* o = FindWindowRecord(h);
            auto cur = std::find(list.begin(), list.end(), h);
            auto self = std::find(list.begin(), list.end(), w.handle);
            // Only a window now below its owner moves, and only within the same band, so an owned
            // normal window isn't lifted among the topmost ones.
            if (cur > self && (o->exStyle & WS_EX_TOPMOST) == (w.exStyle & WS_EX_TOPMOST)) {
                list.erase(cur);
                self = std::find(list.begin(), list.end(), w.handle);
                list.insert(self, h);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Invalidation when windows appear, move or go away

static void InvalidateTree(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // The frame and the whole client area are marked, then the visible children. Hidden children
    // are left out; SetWindowPos invalidates them when they are shown.
    w->frameDirty = true;
    InvalidateClientRect(hwnd, nullptr, true);
    for (HWND c : w->children)
        if (WindowRecord* cw = FindWindowRecord(c); cw && (cw->style & WS_VISIBLE))
            InvalidateTree(c);
}

// Invalidates the part of one window under a screen rectangle.
static void ExposeWindowAt(HWND h, const RECT& screen)
{
    if (!IsShownOnScreen(h))
        return;
    RECT wr = WindowScreenRect(h);
    RECT in;
    if (!IntersectRect(&in, &wr, &screen))
        return;
    WindowRecord* w = FindWindowRecord(h);
    RECT cr = ClientScreenRect(h);
    RECT cin;
    // The frame is redrawn only if the exposed part reaches outside the client area. A window
    // whose two rectangles are equal has no frame to redraw.
    if (!EqualRect(&wr, &cr) && !(in.left >= cr.left && in.top >= cr.top && in.right <= cr.right && in.bottom <= cr.bottom))
        w->frameDirty = true;
    if (IntersectRect(&cin, &cr, &in)) {
        // InvalidateClientRect gets client coordinates, so the screen position of the client area
        // is taken off.
        OffsetRect(&cin, -cr.left, -cr.top);
        InvalidateClientRect(h, &cin, true);
    }
}

static void ExposeTreeAt(HWND h, const RECT& screen)
{
    ExposeWindowAt(h, screen);
    if (WindowRecord* w = FindWindowRecord(h))
        for (HWND c : std::vector<HWND>(w->children))
            ExposeTreeAt(c, screen);
}

// Invalidates what lies under a screen rectangle in the given parent (the desktop for top-level).
static void ExposeScreenRect(HWND parent, const RECT& screen, HWND except)
{
    UserState& s = State();
    if (screen.right <= screen.left || screen.bottom <= screen.top)
        return;
    // The parent and every sibling (with their children) under the rectangle: a parent that
    // clips its children does not repaint them, so they are invalidated themselves.
    auto expose = [&](HWND h) {
        // `except` is the window that moved or went away; skipping it also skips its children.
        if (h != except)
            ExposeTreeAt(h, screen);
    };
    if (!parent || parent == s.desktop) {
        for (HWND h : std::vector<HWND>(s.topLevel))
            expose(h);
    } else {
        // The parent alone first, without its children, so that the loop can leave out `except`.
        ExposeWindowAt(parent, screen);
        if (WindowRecord* p = FindWindowRecord(parent))
            for (HWND h : std::vector<HWND>(p->children))
                expose(h);
    }
}

// ---------------------------------------------------------------------------------------
// Creation

static void NotifyParent(HWND hwnd, UINT event)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    // The event goes in the low word and the child's ID in the high word.
    WPARAM wp = MAKEWPARAM(event, w->id);
    // Climbs from parent to parent. It goes on past an ancestor only if that one is a child itself
    // and lacks WS_EX_NOPARENTNOTIFY, so it ends at the latest with the top-level window.
    for (HWND p = w->parent; p;) {
        WindowRecord* pw = FindWindowRecord(p);
        if (!pw || p == State().desktop)
            break;
        SendMessageA(p, WM_PARENTNOTIFY, wp, reinterpret_cast<LPARAM>(hwnd));
        pw = FindWindowRecord(p);
        if (!pw || !(pw->style & WS_CHILD) || (pw->exStyle & WS_EX_NOPARENTNOTIFY))
            break;
        p = pw->parent;
    }
}

// Counts windows placed by CW_USEDEFAULT; ResetWindows sets it back so that positions repeat from
// one test to the next.
static int s_cascade = 0;

} // namespace win32

using namespace win32;

// Builds the record, links it into the tree, then sends WM_GETMINMAXINFO, WM_NCCREATE,
// WM_NCCALCSIZE, WM_CREATE, WM_SIZE and WM_MOVE, tells the parent and shows the window. Any of
// these handlers may destroy the window, so the record is looked up after each and null is
// returned once it is gone.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    UserState& s = State();
    WindowClass* cls = FindClassRecord(className, instance);
    if (!cls) {
        SetError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The desktop window is a parent a child window may have; no parent at all is not.
    const bool desktopParent = parent != HWND_DESKTOP && parent == s.desktop;
    // In the records a null parent means top level, so the desktop is turned into null.
    // desktopParent remembers the difference for the child check and for CREATESTRUCT.
    if (parent == HWND_DESKTOP || parent == s.desktop)
        parent = nullptr;
    WindowRecord* pw = nullptr;
    if (parent) {
        pw = FindWindowRecord(parent);
        if (!pw) {
            SetError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    } else if ((style & WS_CHILD) && !desktopParent) {
        SetError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    auto rec = std::make_unique<WindowRecord>();
    WindowRecord* w = rec.get();
    w->cls = cls;
    w->proc = cls->proc;
    w->instance = instance;
    w->exStyle = exStyle;
    // The class decides how much extra memory the window longs have; it starts as zeros.
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->process = 0;
    bool child = (style & WS_CHILD) != 0;
    if (child) {
        w->parent = parent;
        // For a child the menu argument carries the control ID.
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
        // An owner has to be a top-level window, so a child given as the parent is replaced by its
        // top-level ancestor.
        w->owner = parent ? TopLevelOf(parent) : nullptr;
        w->menu = menu;
        if (!(style & WS_POPUP))
            style |= WS_CAPTION | WS_CLIPSIBLINGS; // overlapped windows always have a caption
    }
    // Visibility is held back until ShowWindow at the end; with the bit already set, that call
    // would take the window as shown and skip WM_SHOWWINDOW.
    w->style = style & ~WS_VISIBLE;
    w->hScrollShown = (style & WS_HSCROLL) != 0;
    w->vScrollShown = (style & WS_VSCROLL) != 0;

    // With a default x, y is ignored too. Each new overlapped window goes 19 + 4 = 23 pixels
    // further down and right: 0, 23, 46 and so on to 161, then 0 again.
    if (x == CW_USEDEFAULT) {
        if (child || (style & WS_POPUP)) {
            x = 0;
            y = 0;
        } else {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            x = y = (s_cascade++ % 8) * step;
        }
    }
    // A default width sets the height as well: three quarters of the screen, so 1024 by 768 gives
    // 768 by 576.
    if (cx == CW_USEDEFAULT) {
        if (child || (style & WS_POPUP)) {
            cx = cy = 0;
        } else {
            cx = s.screenWidth * 3 / 4;
            cy = s.screenHeight * 3 / 4;
        }
    }
    if (cx < 0)
        cx = 0;
    if (cy < 0)
        cy = 0;

    // The table takes over the record; w still points to it, since only the owning pointer moved.
    HWND hwnd = reinterpret_cast<HWND>(s.windows.Add(std::move(rec)));
    if (!hwnd) {
        SetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    w->handle = hwnd;
    w->rect = RECT{x, y, x + cx, y + cy};
    // Provisional, as if there were no frame, until RecalcClient asks the window after
    // WM_NCCREATE.
    w->client = RECT{0, 0, cx, cy};
    // A new child goes under its siblings, so the first created stays on top; a new
    // top-level window goes on top.
    if (child && pw) {
        pw->children.push_back(hwnd);
    } else {
        Place(*w, HWND_TOP);
    }

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = desktopParent ? s.desktop : parent;
    cs.cx = cx;
    cs.cy = cy;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    // Comes before WM_NCCREATE, so a procedure gets this message before it has seen its creation
    // data.
    if (!child || (style & WS_THICKFRAME)) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{s.screenWidth, s.screenHeight};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        CallWindowProcedure(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    if (!FindWindowRecord(hwnd))
        return nullptr;
    // Zero refuses the window. The procedure may also have destroyed it already, hence the check
    // before DestroyWindow.
    if (!CallWindowProcedure(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (FindWindowRecord(hwnd))
            DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = FindWindowRecord(hwnd)))
        return nullptr;
    w->created = true;
    // No WINDOWPOS exists at creation, so WM_NCCALCSIZE goes out in its simple form.
    RecalcClient(hwnd, nullptr);
    // Here only -1 means failure, unlike WM_NCCREATE, where zero does.
    if (CallWindowProcedure(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (FindWindowRecord(hwnd))
            DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = FindWindowRecord(hwnd)))
        return nullptr;
    CallWindowProcedure(hwnd, WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
    if (!(w = FindWindowRecord(hwnd)))
        return nullptr;
    // WM_MOVE reports where the client area starts, not the window's corner, in the parent's
    // client coordinates.
    CallWindowProcedure(
        hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
    if (!FindWindowRecord(hwnd))
        return nullptr;
    NotifyParent(hwnd, WM_CREATE);
    if (!(w = FindWindowRecord(hwnd)))
        return nullptr;
    if (style & WS_VISIBLE) {
        int cmd = SW_SHOW;
        if (style & WS_MAXIMIZE)
            cmd = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            cmd = SW_SHOWMINIMIZED;
        ShowWindow(hwnd, cmd);
    }
    // Showing runs procedures too, so the window may be gone by now.
    return FindWindowRecord(hwnd) ? hwnd : nullptr;
}

// ---------------------------------------------------------------------------------------
// Destruction

static void SendDestroy(HWND hwnd)
{
    // Parents hear WM_DESTROY before their children, which still exist at that time; FreeWindow
    // then goes the other way.
    CallWindowProcedure(hwnd, WM_DESTROY, 0, 0);
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    for (HWND c : std::vector<HWND>(w->children))
        if (WindowRecord* cw = FindWindowRecord(c); cw && !cw->destroying) {
            // Marked before its message, so a handler that calls DestroyWindow on this child
            // returns at once and the child isn't told twice.
            cw->destroying = true;
            SendDestroy(c);
        }
}

static void FreeWindow(HWND hwnd)
{
    UserState& s = State();
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // Children are freed first, so WM_NCDESTROY runs from the bottom up and a parent still has its
    // record when its children end.
    for (HWND c : std::vector<HWND>(w->children))
        FreeWindow(c);
    w = FindWindowRecord(hwnd);
    if (!w)
        return;
    CallWindowProcedure(hwnd, WM_NCDESTROY, 0, 0);
    w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // After the last message, which could still have set timers or posted messages, and while the
    // handle still has its record.
    KillWindowTimers(hwnd);
    RemoveWindowFromQueue(hwnd);
    ForgetWindow(hwnd);
    Unlink(*w);
    // Windows it owned can still be there, such as those of other programs, which DestroyWindow
    // passes over; they must not keep a dead owner.
    for (HWND h : s.topLevel)
        if (WindowRecord* o = FindWindowRecord(h); o && o->owner == hwnd)
            o->owner = nullptr;
    w->destroyed = true;
    std::unique_ptr<WindowRecord> rec = s.windows.Remove(hwnd);
    // True when the window is destroyed from within its own procedure: the record has to outlive
    // that call.
    if (rec && rec->running > 0)
        s.zombies.push_back(std::move(rec));
}

BOOL DestroyWindow(HWND hwnd)
{
    UserState& s = State();
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    if (w->process != 0) {
        SetError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A second call from a handler during destruction succeeds and does nothing; the outer call
    // finishes the work.
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    NotifyParent(hwnd, WM_DESTROY);
    // Hidden while its geometry is still known, so that the windows beneath get repainted.
    if (FindWindowRecord(hwnd) && (FindWindowRecord(hwnd)->style & WS_VISIBLE))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
            SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Owned windows go first.
    for (HWND h : std::vector<HWND>(s.topLevel))
        if (WindowRecord* o = FindWindowRecord(h); o && o->owner == hwnd && !o->destroying && o->process == 0)
            DestroyWindow(h);
    // A handler of an owned window may already have finished this one.
    if (!FindWindowRecord(hwnd))
        return TRUE;
    // Focus, capture and activation move on before WM_DESTROY, while the procedure can still take
    // their messages.
    WindowGoingAway(hwnd);
    SendDestroy(hwnd);
    FreeWindow(hwnd);
    return TRUE;
}

void win32::ResetWindows()
{
    UserState& s = State();
    // Destroy without calling procedures: the test that made them is over.
    std::vector<HWND> all;
    // Handles are gathered first and removed afterwards, so the table doesn't change during the
    // walk.
    s.windows.ForEach([&](uintptr_t v, WindowRecord&) {
        if (reinterpret_cast<HWND>(v) != s.desktop)
            all.push_back(reinterpret_cast<HWND>(v));
    });
    for (HWND h : all) {
        auto rec = s.windows.Remove(h);
        // A reset from within a procedure still has that window's record on the stack, so it is
        // parked as in FreeWindow.
        if (rec && rec->running > 0) {
            rec->destroyed = true;
            s.zombies.push_back(std::move(rec));
        }
    }
    s.topLevel.clear();
    // The desktop keeps its record and handle; only its children and pending paint area are
    // cleared.
    WindowRecord* d = FindWindowRecord(s.desktop);
    d->children.clear();
    d->update.clear();
    // Classes registered by the program go; those marked as system stay for the next test.
    s.classes.erase(std::remove_if(s.classes.begin(), s.classes.end(), [](auto& c) { return !c->system; }),
        s.classes.end());
    s_cascade = 0;
    int w, h;
    DefaultScreenSize(w, h);
    SetScreenSize(w, h);
}

// ---------------------------------------------------------------------------------------
// State and tree

BOOL IsWindow(HWND hwnd)
{
    return FindWindowRecord(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd)
{
    return IsShownOnScreen(hwnd);
}

BOOL IsWindowEnabled(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return !(w->style & WS_DISABLED);
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    // Already in the wanted state: no style change and no WM_ENABLE. The result tells whether the
    // window was disabled before, not whether the call worked.
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        UserState& s = State();
        // A disabled window must not keep the keyboard or mouse, nor may a child within it. The
        // style is set first, so handlers run by these calls already see it disabled.
        if (s.focus && (s.focus == hwnd || IsChild(hwnd, s.focus)))
            SetFocus(nullptr);
        if (s.capture && (s.capture == hwnd || IsChild(hwnd, s.capture)))
            ReleaseCapture();
    }
    SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsIconic(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->minimized();
}

BOOL IsZoomed(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->maximized();
}

BOOL IsChild(HWND parent, HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    while (w && w->parent) {
        // A window is not its own child, and owned windows don't count. For the desktop the answer
        // is FALSE, as top-level windows store no parent.
        if (w->parent == parent)
            return TRUE;
        w = FindWindowRecord(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return nullptr;
    // Depends on the style: a child gives its parent, or the desktop if none is stored, and a
    // popup its owner. An overlapped window gives null even when it has an owner.
    if (w->style & WS_CHILD)
        return w->parent ? w->parent : State().desktop;
    if (w->style & WS_POPUP)
        return w->owner;
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent ? w->parent : State().desktop;
    case GA_ROOT:
        return TopLevelOf(hwnd);
    case GA_ROOTOWNER: {
        HWND h = TopLevelOf(hwnd);
        // Climbs from owner to owner, so a dialog opened by another dialog leads to the main
        // window.
        for (WindowRecord* r = FindWindowRecord(h); r && r->owner; r = FindWindowRecord(h))
            h = r->owner;
        return h;
    }
    default:
        return nullptr;
    }
}

HWND SetParent(HWND hwnd, HWND newParent)
{
    UserState& s = State();
    WindowRecord* w = Live(hwnd);
    if (!w)
        return nullptr;
    if (newParent == s.desktop)
        newParent = nullptr;
    WindowRecord* np = nullptr;
    if (newParent) {
        np = Live(newParent);
        if (!np)
            return nullptr;
        // A window put under itself or a descendant would make the parent chain a ring, and the
        // loops that climb it would not end.
        if (newParent == hwnd || IsChild(hwnd, newParent)) {
            SetError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    HWND old = w->parent ? w->parent : s.desktop;
    // Taken before the change: both visibility and screen position depend on the old parent.
    bool visible = IsShownOnScreen(hwnd);
    RECT before = WindowScreenRect(hwnd);
    Unlink(*w);
    // The rect keeps its numbers, which now count from the new parent's client area, so the window
    // usually moves on the screen. WS_CHILD is left as it is.
    w->parent = newParent;
    if (newParent) {
        w->owner = nullptr;
        np->children.insert(np->children.begin(), hwnd);
    } else {
        Place(*w, HWND_TOP);
    }
    if (visible)
        ExposeScreenRect(old, before, hwnd);
    if (IsShownOnScreen(hwnd))
        InvalidateTree(hwnd);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd)
{
    UserState& s = State();
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Handled before the sibling commands so that it also works for the desktop, whose children
    // are the top-level windows.
    if (cmd == GW_CHILD) {
        auto list = ChildrenTopFirst(hwnd);
        return list.empty() ? nullptr : list.front();
    }
    if (cmd == GW_OWNER)
        return w->owner;
    if (cmd == GW_ENABLEDPOPUP)
        return nullptr;
    if (hwnd == s.desktop)
        return nullptr;
    const std::vector<HWND>& list = SiblingList(*w);
    auto it = std::find(list.begin(), list.end(), hwnd);
    if (it == list.end())
        return nullptr;
    switch (cmd) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        // The list runs from top to bottom, so the next window is the one below.
        return it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == list.begin() ? nullptr : *(it - 1);
    default:
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd)
{
    auto list = ChildrenTopFirst(hwnd);
    return list.empty() ? nullptr : list.front();
}

HWND GetDesktopWindow()
{
    return State().desktop;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    // A copy, because the callback may create or destroy windows; those gone in the meantime are
    // skipped.
    for (HWND h : std::vector<HWND>(State().topLevel))
        if (FindWindowRecord(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

static bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    // Depth first: a child, then everything below it, then its next sibling. A callback that
    // returns FALSE ends the walk at all levels.
    for (HWND h : ChildrenTopFirst(parent)) {
        if (!FindWindowRecord(h))
            continue;
        if (!proc(h, lParam))
            return false;
        if (!EnumDescendants(h, proc, lParam))
            return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc)
        return FALSE;
    // Without a parent only the top-level windows are listed, not their children.
    if (!parent)
        return EnumWindows(proc, lParam);
    if (!FindWindowRecord(parent)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return EnumDescendants(parent, proc, lParam) ? TRUE : FALSE;
}

static bool ClassMatches(const WindowRecord& w, LPCSTR cls)
{
    // No class given matches all; a number is compared with the atom, and a name without regard to
    // case.
    if (!cls)
        return true;
    if (IS_INTRESOURCE(cls))
        return w.cls->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(cls));
    return EqualNoCase(w.cls->name, cls);
}

HWND FindWindowExA(HWND parent, HWND after, LPCSTR cls, LPCSTR title)
{
    if (parent && !FindWindowRecord(parent)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    auto list = ChildrenTopFirst(parent);
    auto it = list.begin();
    // The search goes on below `after`, so passing each result back in finds the next match. If
    // `after` is not in this list, nothing is found.
    if (after) {
        it = std::find(list.begin(), list.end(), after);
        if (it == list.end())
            return nullptr;
        ++it;
    }
    for (; it != list.end(); ++it) {
        WindowRecord* w = FindWindowRecord(*it);
        if (w && ClassMatches(*w, cls) && (!title || EqualNoCase(w->text, title)))
            return *it;
    }
    SetError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

HWND FindWindowA(LPCSTR cls, LPCSTR title)
{
    return FindWindowExA(nullptr, nullptr, cls, title);
}

int GetWindowTextA(HWND hwnd, LPSTR buf, int max)
{
    if (!buf || max <= 0)
        return 0;
    // Terminated first: a caller that ignores a failure still reads an empty text.
    buf[0] = 0;
    WindowRecord* w = Live(hwnd);
    if (!w)
        return 0;
    // Text of another program's window is read from the record, without running its procedure; own
    // windows are asked, so a control can supply text it keeps itself.
    if (w->process != 0)
        return static_cast<int>(CopyCut(w->text, buf, static_cast<size_t>(max)));
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLengthA(HWND hwnd)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return 0;
    if (w->process != 0)
        return static_cast<int>(w->text.size());
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    // Goes through WM_SETTEXT, so the procedure decides what happens; its zero result is reported
    // as failure.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

// ---------------------------------------------------------------------------------------
// Geometry (calls)

BOOL GetClientRect(HWND hwnd, LPRECT r)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !r) {
        // Names the cause: a null rectangle for a good window is a bad parameter, otherwise the
        // handle is at fault. Unlike the calls that use Live, this one accepts the desktop.
        SetError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *r = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, LPRECT r)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !r) {
        SetError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *r = WindowScreenRect(hwnd);
    return TRUE;
}

BOOL AdjustWindowRectEx(LPRECT r, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!r)
        return FALSE;
    // A temporary record with the same styles goes through the same inset code as real windows, so
    // both agree. WS_MINIMIZE is removed because its huge bottom inset would ruin the result.
    WindowRecord w;
    w.style = style & ~WS_MINIMIZE;
    w.exStyle = exStyle;
    // The insets only test whether a menu is there, so any non-null value does.
    w.menu = menu ? reinterpret_cast<HMENU>(1) : nullptr;
    RECT in;
    ComputeNonClientInsets(w, &in);
    // {0, 0, 100, 100} with a caption and sizing frame becomes {-4, -23, 104, 104}.
    r->left -= in.left;
    r->top -= in.top;
    r->right += in.right;
    r->bottom += in.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT r, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(r, style, menu, 0);
}

BOOL ClientToScreen(HWND hwnd, LPPOINT p)
{
    if (!FindWindowRecord(hwnd) || !p) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o = ClientOrigin(hwnd);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT p)
{
    if (!FindWindowRecord(hwnd) || !p) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    POINT o = ClientOrigin(hwnd);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count)
{
    if ((from && !FindWindowRecord(from)) || (to && !FindWindowRecord(to))) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // A null window stands for the screen, whose origin is (0, 0).
    POINT a = from ? ClientOrigin(from) : POINT{0, 0};
    POINT b = to ? ClientOrigin(to) : POINT{0, 0};
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; pts && i < count; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    // Two windows with the same origin give 0, just like a failure; clearing the error lets the
    // caller tell them apart.
    SetError(0);
    return MAKELONG(dx, dy);
}

static bool InWindow(HWND h, POINT screen)
{
    RECT r = WindowScreenRect(h);
    return PtInRect(&r, screen);
}

static bool InClient(HWND h, POINT screen)
{
    RECT r = ClientScreenRect(h);
    return PtInRect(&r, screen);
}

HWND WindowFromPoint(POINT pt)
{
    // Top-level windows are tried from the top; the first visible one under the point is the only
    // one searched further.
    for (HWND top : State().topLevel) {
        WindowRecord* w = FindWindowRecord(top);
        if (!w || !(w->style & WS_VISIBLE) || !InWindow(top, pt))
            continue;
        HWND found = top;
        for (bool descended = true; descended;) {
            descended = false;
            // A point on the frame or caption belongs to the window itself, so its children are
            // not tried.
            if (!InClient(found, pt))
                break;
            for (HWND c : FindWindowRecord(found)->children) {
                WindowRecord* cw = FindWindowRecord(c);
                // Disabled children are passed over, so the point goes to a sibling beneath or to
                // the parent.
                if (cw && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED) && InWindow(c, pt)) {
                    found = c;
                    descended = true;
                    break;
                }
            }
        }
        return found;
    }
    return State().desktop;
}

HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags)
{
    WindowRecord* p = FindWindowRecord(parent);
    if (!p) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The point is in client coordinates. Outside the client area the result is null; inside it,
    // but over no child, it is the parent.
    RECT cr{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
    if (!PtInRect(&cr, pt))
        return nullptr;
    POINT o = ClientOrigin(parent);
    POINT screen{pt.x + o.x, pt.y + o.y};
    // Only direct children are tried, from the top. Without flags, hidden and disabled ones count
    // as well.
    for (HWND c : ChildrenTopFirst(parent)) {
        WindowRecord* cw = FindWindowRecord(c);
        if (!cw)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(cw->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPDISABLED) && (cw->style & WS_DISABLED))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (cw->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (InWindow(c, screen))
            return c;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt)
{
    return ChildWindowFromPointEx(parent, pt, CWP_ALL);
}

// ---------------------------------------------------------------------------------------
// Position, size, z-order, showing

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags)
{
    UserState& s = State();
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    if (after && after != HWND_TOP && after != HWND_BOTTOM && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
        WindowRecord* a = FindWindowRecord(after);
        // A window can only be placed behind a sibling, that is, one with the same parent.
        if (!a || a->parent != w->parent) {
            SetError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    // Children have no topmost band, so for them both values just mean the top.
    if (w->parent && (after == HWND_TOPMOST || after == HWND_NOTOPMOST))
        after = HWND_TOP;
    WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
    // Later steps take position and size from wp whatever the flags say, so the parts that are to
    // stay get their current values here.
    if (flags & SWP_NOMOVE) {
        wp.x = w->rect.left;
        wp.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        wp.cx = w->rect.right - w->rect.left;
        wp.cy = w->rect.bottom - w->rect.top;
    }
    if (!(flags & SWP_NOSENDCHANGING))
        CallWindowProcedure(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = FindWindowRecord(hwnd)))
        return FALSE;
    // The procedure may have changed wp, so from here on wp and its flags count and not the
    // arguments.
    flags = wp.flags;
    if (wp.cx < 0)
        wp.cx = 0;
    if (wp.cy < 0)
        wp.cy = 0;

    // The old state has to be taken before w->rect changes; the repaint below compares it with the
    // new one.
    bool wasShown = IsShownOnScreen(hwnd);
    RECT oldScreen = WindowScreenRect(hwnd);
    RECT oldRect = w->rect;
    RECT oldClient = w->client;
    HWND parentForExpose = w->parent ? w->parent : s.desktop;

    RECT newRect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
    bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left)
        || (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);
    w->rect = newRect;
    if (sized || moved || (flags & SWP_FRAMECHANGED)) {
        RecalcClient(hwnd, &wp);
        if (!(w = FindWindowRecord(hwnd)))
            return FALSE;
    }
    bool raised = false, zChanged = false;
    std::vector<HWND> wereAbove; // shown siblings over the window before it moved in z-order
    if (!(flags & SWP_NOZORDER)) {
        // The style changes before Place, which reads it to choose the band. Going to the bottom
        // also ends topmost.
        if (!w->parent) {
            if (wp.hwndInsertAfter == HWND_TOPMOST)
                w->exStyle |= WS_EX_TOPMOST;
            else if (wp.hwndInsertAfter == HWND_NOTOPMOST || wp.hwndInsertAfter == HWND_BOTTOM)
                w->exStyle &= ~WS_EX_TOPMOST;
        }
        auto& list = SiblingList(*w);
        size_t before = static_cast<size_t>(std::find(list.begin(), list.end(), hwnd) - list.begin());
        for (size_t i = 0; i < before && i < list.size(); ++i)
            if (IsShownOnScreen(list[i]))
                wereAbove.push_back(list[i]);
        Place(*w, wp.hwndInsertAfter);
        auto& list2 = SiblingList(*w);
        size_t now = static_cast<size_t>(std::find(list2.begin(), list2.end(), hwnd) - list2.begin());
        // Index 0 is the top, so a smaller index means the window rose.
        raised = now < before;
        zChanged = now != before;
    }
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    bool shown = IsShownOnScreen(hwnd);

    // Showing and hiding always repaint, even with SWP_NOREDRAW.
    if (!(flags & SWP_NOREDRAW) || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) {
        if (shown && (!wasShown || moved || (flags & SWP_FRAMECHANGED))) {
            InvalidateTree(hwnd);
        } else if (shown && raised) {
            // What the windows now below it covered shows.
            auto& now = SiblingList(*FindWindowRecord(hwnd));
            size_t self = static_cast<size_t>(std::find(now.begin(), now.end(), hwnd) - now.begin());
            RECT mine = WindowScreenRect(hwnd);
            // Only windows that were above and are now below have uncovered something. If A, B, W
            // becomes A, W, B, just the overlap with B is redrawn.
            for (HWND o : wereAbove) {
                size_t at = static_cast<size_t>(std::find(now.begin(), now.end(), o) - now.begin());
                RECT in;
                RECT theirs = WindowScreenRect(o);
                if (at > self && IntersectRect(&in, &mine, &theirs))
                    ExposeTreeAt(hwnd, in);
            }
        }
        if (shown && sized && !(!wasShown || moved || (flags & SWP_FRAMECHANGED))) {
            WindowRecord* r = FindWindowRecord(hwnd);
            r->frameDirty = true;
            int ow = oldClient.right - oldClient.left, oh = oldClient.bottom - oldClient.top;
            int nw = r->client.right - r->client.left, nh = r->client.bottom - r->client.top;
            UINT cs = r->cls->style;
            // The class can ask for a full repaint when the width or height changes.
            if (((cs & CS_HREDRAW) && ow != nw) || ((cs & CS_VREDRAW) && oh != nh)) {
                InvalidateTree(hwnd);
            } else {
                // Otherwise only the new strips are painted: from 100 by 80 to 120 by 90 these are
                // {100, 0, 120, 90} and {0, 80, 120, 90}. Shrinking adds none.
                if (nw > ow) {
                    RECT a{ow, 0, nw, nh};
                    InvalidateClientRect(hwnd, &a, true);
                }
                if (nh > oh) {
                    RECT b{0, oh, nw, nh};
                    InvalidateClientRect(hwnd, &b, true);
                }
            }
        }
        if (wasShown && (!shown || moved || sized)) {
            RECT newScreen = WindowScreenRect(hwnd);
            RECT pieces[4];
            int n = 0;
            if (!shown) {
                pieces[n++] = oldScreen;
            } else {
                // What the old rectangle covered and the new one does not.
                RECT r = oldScreen;
                // Top and bottom pieces take the full width, left and right only the rows between.
                // Moving {0, 0, 100, 100} to {30, 20, 130, 120} leaves {0, 0, 100, 20} and {0, 20,
                // 30, 100}. Without any overlap the clamps make one piece of the whole old
                // rectangle.
                if (newScreen.top > r.top)
                    pieces[n++] = RECT{r.left, r.top, r.right, std::min(newScreen.top, r.bottom)};
                if (newScreen.bottom < r.bottom)
                    pieces[n++] = RECT{r.left, std::max(newScreen.bottom, r.top), r.right, r.bottom};
                int t = std::max(r.top, newScreen.top), b = std::min(r.bottom, newScreen.bottom);
                if (t < b) {
                    if (newScreen.left > r.left)
                        pieces[n++] = RECT{r.left, t, std::min(newScreen.left, r.right), b};
                    if (newScreen.right < r.right)
                        pieces[n++] = RECT{std::max(newScreen.right, r.left), t, r.right, b};
                }
            }
            for (int i = 0; i < n; ++i)
                ExposeScreenRect(parentForExpose, pieces[i], hwnd);
        }
    }

    // Only the program's own visible top-level windows are activated; the record is looked up
    // again afterwards, as activation runs handlers.
    if (!(flags & SWP_NOACTIVATE) && !w->parent && shown && w->process == 0)
        ActivateWindow(hwnd, WA_ACTIVE);
    if (!(w = FindWindowRecord(hwnd)))
        return TRUE;
    WINDOWPOS done{hwnd, wp.hwndInsertAfter, w->rect.left, w->rect.top, w->rect.right - w->rect.left,
        w->rect.bottom - w->rect.top, flags};
    // Compared in the parent's coordinates, so a changed frame width counts as a client move even
    // if the window stayed put.
    bool clientMoved = (w->rect.left + w->client.left) != (oldRect.left + oldClient.left)
        || (w->rect.top + w->client.top) != (oldRect.top + oldClient.top);
    bool clientSized = (w->client.right - w->client.left) != (oldClient.right - oldClient.left)
        || (w->client.bottom - w->client.top) != (oldClient.bottom - oldClient.top);
    if (!clientMoved)
        done.flags |= 0x1000; // no client move
    if (!clientSized)
        done.flags |= 0x0800; // no client size
    if (!moved)
        done.flags |= SWP_NOMOVE;
    if (!sized)
        done.flags |= SWP_NOSIZE;
    // Nothing changed, nothing to report.
    if (moved || sized || zChanged || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)))
        CallWindowProcedure(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&done));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd)
{
    // Without SWP_NOACTIVATE, so a visible top-level window is activated as well as raised.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// The maximized rectangle: the parent's client area (the screen for top-level windows) with
// the borders outside it, as WM_GETMINMAXINFO may change it.
static RECT MaximizedRect(HWND hwnd)
{
    UserState& s = State();
    WindowRecord* w = FindWindowRecord(hwnd);
    RECT area{0, 0, s.screenWidth, s.screenHeight};
    if (w->parent)
        GetClientRect(w->parent, &area);
    int b = FrameBorderWidth(*w);
    MINMAXINFO mmi{};
    // On a screen of 1024 by 768 with a border of 4 this is 1032 by 776 at (-4, -4), which puts
    // the borders just off the screen.
    mmi.ptMaxSize = POINT{area.right - area.left + 2 * b, area.bottom - area.top + 2 * b};
    mmi.ptMaxPosition = POINT{area.left - b, area.top - b};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    CallWindowProcedure(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The handler can write any size; a negative one becomes zero.
    LONG cx = std::max<LONG>(0, mmi.ptMaxSize.x), cy = std::max<LONG>(0, mmi.ptMaxSize.y);
    return RECT{mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxPosition.x + cx, mmi.ptMaxPosition.y + cy};
}

BOOL ShowWindow(HWND hwnd, int cmd)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return FALSE;
    // This is the result of the call: whether the window was visible before, not whether it
    // worked.
    BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
    bool child = w->parent != nullptr;
    UINT swp = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
    bool activate = !child;
    RECT target = w->rect;
    bool changeRect = false;
    // Only a minimized or maximized window has a saved rectangle worth going back to; in other
    // states nothing changes.
    auto restoreRect = [&] {
        if (w->minimized() || w->maximized()) {
            target = w->normalRect;
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            changeRect = true;
        }
    };
    int sizeType = -1;
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible)
            return FALSE;
        CallWindowProcedure(hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!(w = FindWindowRecord(hwnd)))
            return wasVisible;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | swp | SWP_NOACTIVATE);
        // A hidden window can't stay active either, so activation is passed on.
        if (State().active == hwnd)
            WindowGoingAway(hwnd);
        // A hidden window cannot keep the focus: it goes back to the parent.
        if (HWND focus = State().focus; focus && (focus == hwnd || IsChild(hwnd, focus))) {
            w = FindWindowRecord(hwnd);
            SetFocus(w ? w->parent : nullptr);
        }
        return wasVisible;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        activate = false;
        // SW_SHOWNA shows the window as it is, minimized or not; only SW_SHOWNOACTIVATE restores
        // it first.
        if (cmd == SW_SHOWNOACTIVATE)
            restoreRect();
        break;
    case SW_SHOW:
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        restoreRect();
        break;
    case SW_SHOWMAXIMIZED:
        if (!w->maximized()) {
            // Saved only from the normal state. Going from minimized to maximized keeps the
            // rectangle saved earlier, so a later restore doesn't return to the minimized size.
            if (!w->minimized())
                w->normalRect = w->rect;
            w->style = (w->style & ~WS_MINIMIZE) | WS_MAXIMIZE;
            target = MaximizedRect(hwnd);
            if (!(w = FindWindowRecord(hwnd)))
                return wasVisible;
            changeRect = true;
            sizeType = SIZE_MAXIMIZED;
        }
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        activate = cmd == SW_SHOWMINIMIZED;
        if (!w->minimized()) {
            if (!w->maximized())
                w->normalRect = w->rect;
            w->style = (w->style & ~WS_MAXIMIZE) | WS_MINIMIZE;
            int cy = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
            RECT area{0, 0, State().screenWidth, State().screenHeight};
            if (w->parent)
                GetClientRect(w->parent, &area);
            // A bar 160 wide and 19 + 2 * 4 = 27 high in the lower left corner: {0, 741, 160, 768}
            // on a screen of 1024 by 768. A child uses its parent's client area.
            target = RECT{area.left, area.bottom - cy, area.left + 160, area.bottom};
            changeRect = true;
            sizeType = SIZE_MINIMIZED;
        }
        break;
    default:
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    (void)sizeType;
    // WM_SHOWWINDOW tells of a change, so a window already visible doesn't get it.
    if (!wasVisible) {
        CallWindowProcedure(hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!(w = FindWindowRecord(hwnd)))
            return wasVisible;
    }
    // A new rectangle comes with SWP_FRAMECHANGED, since the frame of a minimized or maximized
    // window differs and the client area must be recomputed.
    UINT flags = SWP_NOZORDER | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE);
    if (!changeRect)
        flags |= SWP_NOMOVE | SWP_NOSIZE;
    else
        flags |= SWP_FRAMECHANGED;
    SetWindowPos(hwnd, nullptr, target.left, target.top, target.right - target.left, target.bottom - target.top, flags);
    if ((cmd == SW_MINIMIZE) && State().active == hwnd)
        WindowGoingAway(hwnd);
    return wasVisible;
}

BOOL CloseWindow(HWND hwnd)
{
    if (!Live(hwnd))
        return FALSE;
    // Minimizes the window; destroying it is the work of DestroyWindow.
    ShowWindow(hwnd, SW_MINIMIZE);
    return TRUE;
}

BOOL OpenIcon(HWND hwnd)
{
    if (!Live(hwnd))
        return FALSE;
    ShowWindow(hwnd, SW_RESTORE);
    return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* p)
{
    WindowRecord* w = Live(hwnd);
    if (!w || !p)
        return FALSE;
    p->length = sizeof *p;
    p->flags = 0;
    // Hidden comes first, so a hidden minimized window reports SW_HIDE.
    p->showCmd = !(w->style & WS_VISIBLE) ? SW_HIDE
        : w->minimized()                  ? SW_SHOWMINIMIZED
        : w->maximized()                  ? SW_SHOWMAXIMIZED
                                          : SW_SHOWNORMAL;
    p->ptMinPosition = POINT{-1, -1};
    p->ptMaxPosition = POINT{-1, -1};
    // The saved rectangle has a meaning only while minimized or maximized; otherwise the current
    // one is the normal one.
    p->rcNormalPosition = (w->minimized() || w->maximized()) ? w->normalRect : w->rect;
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Scroll bars and menu bars change the client area

void win32::SetScrollBarShown(HWND hwnd, int bar, bool shown)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    bool changed = false;
    if (bar == SB_HORZ || bar == SB_BOTH) {
        // Collected over both bars, so SB_BOTH leads to a single recalculation. The style bit
        // follows the flag, as GetWindowLong reports the style while the insets use the flag.
        changed |= w->hScrollShown != shown;
        w->hScrollShown = shown;
        w->style = shown ? (w->style | WS_HSCROLL) : (w->style & ~WS_HSCROLL);
    }
    if (bar == SB_VERT || bar == SB_BOTH) {
        changed |= w->vScrollShown != shown;
        w->vScrollShown = shown;
        w->style = shown ? (w->style | WS_VSCROLL) : (w->style & ~WS_VSCROLL);
    }
    if (changed)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void win32::SetWindowMenu(HWND hwnd, HMENU menu)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    // A window with a parent is skipped, since it has no menu bar.
    if (!w || w->parent)
        return;
    w->menu = menu;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// ---------------------------------------------------------------------------------------
// Window longs

bool win32::ExtraRange(const std::vector<uint8_t>& extra, int index, size_t size)
{
    // The negative test comes first, because the cast would turn such an index into a huge one.
    // With 8 bytes, 4 at index 4 fit exactly, while 8 at index 4 do not.
    if (index < 0 || static_cast<size_t>(index) + size > extra.size()) {
        SetError(ERROR_INVALID_INDEX);
        return false;
    }
    return true;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWLP_ID:
        // One index serves two fields: the ID of a child or the menu handle of another window, as
        // the style says.
        return (w->style & WS_CHILD) ? static_cast<LONG_PTR>(w->id) : reinterpret_cast<LONG_PTR>(w->menu);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    default:
        if (!ExtraRange(w->extra, index, sizeof(LONG_PTR)))
            return 0;
        LONG_PTR v;
        // Copied bytewise, since the index need not be aligned for the type.
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
    }
}

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = 0;
    switch (index) {
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        STYLESTRUCT ss{};
        ss.styleOld = index == GWL_STYLE ? w->style : w->exStyle;
        ss.styleNew = static_cast<DWORD>(value);
        old = static_cast<LONG>(ss.styleOld);
        // The procedure may change styleNew before it is stored, so the value is read back from
        // ss.
        CallWindowProcedure(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        if (!(w = FindWindowRecord(hwnd)))
            return old;
        if (index == GWL_STYLE) {
            w->style = ss.styleNew;
            // The scroll bar flags follow the style at once, but the client area is recomputed
            // only by a later SetWindowPos with SWP_FRAMECHANGED.
            w->hScrollShown = (w->style & WS_HSCROLL) != 0;
            w->vScrollShown = (w->style & WS_VSCROLL) != 0;
        } else {
            w->exStyle = ss.styleNew;
        }
        CallWindowProcedure(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        return old;
    }
    case GWLP_ID:
        if (w->style & WS_CHILD) {
            old = static_cast<LONG_PTR>(w->id);
            w->id = static_cast<UINT_PTR>(value);
        } else {
            old = reinterpret_cast<LONG_PTR>(w->menu);
            w->menu = reinterpret_cast<HMENU>(value);
        }
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = value;
        return old;
    case GWLP_WNDPROC:
        // CallWindowProcedure answers 0 to everything without a procedure, so null is refused. The
        // old one is returned for a subclass to call.
        if (!value) {
            SetError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        old = reinterpret_cast<LONG_PTR>(w->proc);
        w->proc = reinterpret_cast<WNDPROC>(value);
        return old;
    case GWLP_HINSTANCE:
        old = reinterpret_cast<LONG_PTR>(w->instance);
        w->instance = reinterpret_cast<HINSTANCE>(value);
        return old;
    case GWLP_HWNDPARENT:
        // A child really moves in the tree; for a top-level window only the owner is replaced,
        // without a new z-order.
        if (w->parent)
            return reinterpret_cast<LONG_PTR>(SetParent(hwnd, reinterpret_cast<HWND>(value)));
        old = reinterpret_cast<LONG_PTR>(w->owner);
        w->owner = reinterpret_cast<HWND>(value);
        return old;
    default:
        if (!ExtraRange(w->extra, index, sizeof(LONG_PTR)))
            return 0;
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
    }
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    // Extra memory is read as 4 bytes here, so a class with just 4 extra bytes works, where the
    // pointer-sized call could find too few. Negative indexes go to that call and its result is
    // cut to 32 bits.
    if (index >= 0) {
        WindowRecord* w = FindWindowRecord(hwnd);
        if (!w) {
            SetError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (!ExtraRange(w->extra, index, 4))
            return 0;
        LONG v;
        std::memcpy(&v, w->extra.data() + index, 4);
        return v;
    }
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    if (index >= 0) {
        WindowRecord* w = Live(hwnd);
        if (!w || !ExtraRange(w->extra, index, 4))
            return 0;
        LONG old;
        std::memcpy(&old, w->extra.data() + index, 4);
        std::memcpy(w->extra.data() + index, &value, 4);
        return old;
    }
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

WORD GetWindowWord(HWND hwnd, int index)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Only extra memory can be read as words; the negative GWL_ indexes fail the range check.
    if (!ExtraRange(w->extra, index, 2))
        return 0;
    WORD v;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    WindowRecord* w = Live(hwnd);
    if (!w || !ExtraRange(w->extra, index, 2))
        return 0;
    WORD old;
    std::memcpy(&old, w->extra.data() + index, 2);
    std::memcpy(w->extra.data() + index, &value, 2);
    return old;
}

int GetDlgCtrlID(HWND hwnd)
{
    WindowRecord* w = Live(hwnd);
    if (!w)
        return 0;
    return (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND dlg, int id)
{
    WindowRecord* w = Live(dlg);
    if (!w)
        return nullptr;
    // Looks at direct children only. If IDs repeat, the topmost wins, which is the first created
    // unless the order was changed.
    for (HWND c : w->children)
        if (WindowRecord* cw = FindWindowRecord(c); cw && static_cast<int>(cw->id) == id)
            return c;
    SetError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The program's own windows report 1. Foreign numbers start at 100 and count up, so they stay
    // apart from it. The same number serves as thread and process ID.
    DWORD p = w->process ? w->process : kThisProcess;
    if (process)
        *process = p;
    return p;
}
