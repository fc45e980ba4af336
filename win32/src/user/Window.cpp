// Windows: creation and destruction in Win32's message order, the window tree,
// calling window procedures, window longs and text.
#include "common/CodePage.h"
#include "common/Reset.h"
#include "gdi/Screen.h"
#include "UserState.h"
#include "WindowPos.h"
#include "win32/kernel.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace win32 {

static const DWORD kThisProcess = 1;

UserState& State()
{
    static UserState* state = [] {
        auto* s = new UserState;
        DefaultScreenSize(s->screenWidth, s->screenHeight);
        auto desk = std::make_unique<WindowRecord>();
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
    return w && !w->destroyed ? w : nullptr;
}

void AttachControl(HWND hwnd, std::unique_ptr<WindowControl> control)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    w->control = std::move(control);
    w->controlEnded = false;
}

void EndControl(HWND hwnd)
{
    if (WindowRecord* w = FindWindowRecord(hwnd))
        w->controlEnded = true;
}

WindowRecord* Live(HWND hwnd)
{
    UserState& s = State();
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
    return b && strcasecmp(a.c_str(), b) == 0;
}

HWND TopLevelOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    while (w && w->parent) {
        hwnd = w->parent;
        w = FindWindowRecord(hwnd);
    }
    return w ? hwnd : nullptr;
}

std::vector<HWND> ChildrenTopFirst(HWND parent)
{
    UserState& s = State();
    if (!parent || parent == s.desktop)
        return s.topLevel;
    WindowRecord* w = FindWindowRecord(parent);
    return w ? w->children : std::vector<HWND>{};
}

bool IsShownOnScreen(HWND hwnd)
{
    for (WindowRecord* w = FindWindowRecord(hwnd); w; w = w->parent ? FindWindowRecord(w->parent) : nullptr) {
        if (!(w->style & WS_VISIBLE))
            return false;
        if (!w->parent)
            return true;
    }
    return false;
}

void AddDefWindowProcHook(DefWindowProcHook hook)
{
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
    WNDPROC proc = w->proc;
    if (!proc)
        return 0;
    ++w->running;
    ++s.sendDepth;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    --s.sendDepth;
    // The record outlives its destruction while any procedure of it runs.
    if (--w->running == 0 && w->destroyed) {
        auto it = std::find_if(s.zombies.begin(), s.zombies.end(), [w](auto& z) { return z.get() == w; });
        if (it != s.zombies.end())
            s.zombies.erase(it);
    }
    return r;
}

// ---------------------------------------------------------------------------------------
// Creation

static void NotifyParent(HWND hwnd, UINT event)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->parent || (w->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    WPARAM wp = MAKEWPARAM(event, w->id);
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

static int s_cascade = 0;

}  // namespace win32

using namespace win32;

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
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->process = 0;
    bool child = (style & WS_CHILD) != 0;
    if (child) {
        w->parent = parent;
        w->id = reinterpret_cast<UINT_PTR>(menu);
    } else {
        w->owner = parent ? TopLevelOf(parent) : nullptr;
        w->menu = menu;
        if (!(style & WS_POPUP))
            style |= WS_CAPTION | WS_CLIPSIBLINGS; // overlapped windows always have a caption
    }
    w->style = style & ~WS_VISIBLE;
    w->hScrollShown = (style & WS_HSCROLL) != 0;
    w->vScrollShown = (style & WS_VSCROLL) != 0;

    if (x == CW_USEDEFAULT) {
        if (child || (style & WS_POPUP)) {
            x = 0;
            y = 0;
        } else {
            int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
            x = y = (s_cascade++ % 8) * step;
        }
    }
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

    HWND hwnd = reinterpret_cast<HWND>(s.windows.Add(std::move(rec)));
    if (!hwnd) {
        SetError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    w->handle = hwnd;
    w->rect = RECT{x, y, x + cx, y + cy};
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

    if (!child || (style & WS_THICKFRAME)) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{s.screenWidth, s.screenHeight};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
        CallWindowProcedure(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    if (!FindWindowRecord(hwnd))
        return nullptr;
    if (!CallWindowProcedure(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        if (FindWindowRecord(hwnd))
            DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = FindWindowRecord(hwnd)))
        return nullptr;
    w->created = true;
    RecalcClient(hwnd, nullptr);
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
    return FindWindowRecord(hwnd) ? hwnd : nullptr;
}

// ---------------------------------------------------------------------------------------
// Destruction

static void SendDestroy(HWND hwnd)
{
    CallWindowProcedure(hwnd, WM_DESTROY, 0, 0);
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    for (HWND c : std::vector<HWND>(w->children))
        if (WindowRecord* cw = FindWindowRecord(c); cw && !cw->destroying) {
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
    for (HWND c : std::vector<HWND>(w->children))
        FreeWindow(c);
    w = FindWindowRecord(hwnd);
    if (!w)
        return;
    CallWindowProcedure(hwnd, WM_NCDESTROY, 0, 0);
    w = FindWindowRecord(hwnd);
    if (!w)
        return;
    KillWindowTimers(hwnd);
    RemoveWindowFromQueue(hwnd);
    ForgetWindow(hwnd);
    Unlink(*w);
    for (HWND h : s.topLevel)
        if (WindowRecord* o = FindWindowRecord(h); o && o->owner == hwnd)
            o->owner = nullptr;
    w->destroyed = true;
    std::unique_ptr<WindowRecord> rec = s.windows.Remove(hwnd);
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
    if (w->destroying)
        return TRUE;
    w->destroying = true;
    NotifyParent(hwnd, WM_DESTROY);
    if (FindWindowRecord(hwnd) && (FindWindowRecord(hwnd)->style & WS_VISIBLE))
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
            SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Owned windows go first.
    for (HWND h : std::vector<HWND>(s.topLevel))
        if (WindowRecord* o = FindWindowRecord(h); o && o->owner == hwnd && !o->destroying && o->process == 0)
            DestroyWindow(h);
    if (!FindWindowRecord(hwnd))
        return TRUE;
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
    s.windows.ForEach([&](uintptr_t v, WindowRecord&) {
        if (reinterpret_cast<HWND>(v) != s.desktop)
            all.push_back(reinterpret_cast<HWND>(v));
    });
    for (HWND h : all) {
        auto rec = s.windows.Remove(h);
        if (rec && rec->running > 0) {
            rec->destroyed = true;
            s.zombies.push_back(std::move(rec));
        }
    }
    s.topLevel.clear();
    WindowRecord* d = FindWindowRecord(s.desktop);
    d->children.clear();
    d->update.clear();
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
    if (wasDisabled == !enable)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        UserState& s = State();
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
        if (newParent == hwnd || IsChild(hwnd, newParent)) {
            SetError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    HWND old = w->parent ? w->parent : s.desktop;
    bool visible = IsShownOnScreen(hwnd);
    RECT before = WindowScreenRect(hwnd);
    Unlink(*w);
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
    for (HWND h : std::vector<HWND>(State().topLevel))
        if (FindWindowRecord(h) && !proc(h, lParam))
            return FALSE;
    return TRUE;
}

static bool EnumDescendants(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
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
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

// ---------------------------------------------------------------------------------------
// Window longs

bool win32::ExtraRange(const std::vector<uint8_t>& extra, int index, size_t size)
{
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
        CallWindowProcedure(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
        if (!(w = FindWindowRecord(hwnd)))
            return old;
        if (index == GWL_STYLE) {
            w->style = ss.styleNew;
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
    DWORD p = w->process ? w->process : kThisProcess;
    if (process)
        *process = p;
    return p;
}
