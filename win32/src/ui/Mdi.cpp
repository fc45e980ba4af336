// Multiple-document windows: the "MDIClient" class, its WM_MDI messages, the window menu,
// and the default procedures of frames and MDI children.
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace win32 {
namespace {

// An MDI client's children and window menu, kept with the client's window.
struct MdiState final : WindowControl {
    HMENU windowMenu = nullptr;
    UINT idFirst = 0;
    std::vector<HWND> children; // in the order of creation
    HWND active = nullptr;
    size_t menuItems = 0; // entries this client put in the window menu, separator included
};

bool EqualClassName(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool IsMdiClient(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->cls && w->cls->system && EqualClassName(w->cls->name, "MDIClient");
}

MdiState* StateOf(HWND client)
{
    MdiState* found = ControlOf<MdiState>(client);
    if (!found)
        return nullptr;
    MdiState& s = *found;
    // Children destroyed without WM_MDIDESTROY drop out here.
    size_t before = s.children.size();
    s.children.erase(std::remove_if(s.children.begin(), s.children.end(),
                         [&](HWND h) {
                             WindowRecord* w = FindWindowRecord(h);
                             return !w || w->parent != client || w->destroying;
                         }),
        s.children.end());
    // Child IDs stay idFirst, idFirst + 1, ...: the ones after a gap move down, so a new
    // child never takes an ID still in use and the window menu's commands name the right one.
    if (s.children.size() != before)
        for (size_t i = 0; i < s.children.size(); ++i)
            SetWindowLongPtrA(s.children[i], GWLP_ID, static_cast<LONG_PTR>(s.idFirst + i));
    if (s.active && std::find(s.children.begin(), s.children.end(), s.active) == s.children.end())
        s.active = nullptr;
    return &s;
}

// The window menu lists the children: a separator, then "&1 Title" ... with the active one checked.
void RefreshWindowMenu(HWND client)
{
    MdiState* s = StateOf(client);
    if (!s || !IsMenu(s->windowMenu))
        return;
    HMENU m = s->windowMenu;
    int count = GetMenuItemCount(m);
    for (size_t i = 0; i < s->menuItems && count > 0; ++i)
        DeleteMenu(m, static_cast<UINT>(--count), MF_BYPOSITION);
    s->menuItems = 0;
    std::vector<HWND> shown;
    for (HWND h : s->children)
        if (IsWindowVisible(h))
            shown.push_back(h);
    if (shown.empty())
        return;
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    s->menuItems = 1;
    for (size_t i = 0; i < shown.size() && i < 9; ++i) {
        char title[256];
        GetWindowTextA(shown[i], title, sizeof title);
        std::string text = "&" + std::to_string(i + 1) + " " + title;
        UINT id = s->idFirst + static_cast<UINT>(std::find(s->children.begin(), s->children.end(), shown[i]) - s->children.begin());
        AppendMenuA(m, MF_STRING | (shown[i] == s->active ? MF_CHECKED : 0), id, text.c_str());
        ++s->menuItems;
    }
}

HWND FrameOf(HWND client)
{
    return GetParent(client);
}

void Activate(HWND client, HWND child)
{
    MdiState* s = StateOf(client);
    if (!s)
        return;
    if (child && std::find(s->children.begin(), s->children.end(), child) == s->children.end())
        return;
    HWND old = s->active;
    if (old == child)
        return;
    bool wasMaximized = old && IsZoomed(old);
    s->active = child;
    if (old && FindWindowRecord(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        SendMessageA(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    }
    if (child && FindWindowRecord(child)) {
        // A maximized child hands its state on to the next active one.
        if (wasMaximized) {
            ShowWindow(child, SW_SHOWMAXIMIZED);
            if (old && FindWindowRecord(old))
                ShowWindow(old, SW_SHOWNOACTIVATE);
        }
        SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SendMessageA(child, WM_NCACTIVATE, TRUE, 0);
        SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        HWND frame = FrameOf(client);
        if (frame && GetActiveWindow() == GetAncestor(frame, GA_ROOT) && FindWindowRecord(child))
            SetFocus(child);
    }
    RefreshWindowMenu(client);
}

// The children that take part in arranging: visible, and not minimized unless asked.
std::vector<HWND> Arranged(MdiState& s, bool minimized, bool skipDisabled)
{
    std::vector<HWND> list;
    for (HWND h : s.children)
        if (IsWindowVisible(h) && (IsIconic(h) != FALSE) == minimized && (!skipDisabled || IsWindowEnabled(h)))
            list.push_back(h);
    return list;
}

void RestoreMaximized(MdiState& s)
{
    if (s.active && IsZoomed(s.active))
        ShowWindow(s.active, SW_SHOWNOACTIVATE);
}

int Cascade(HWND client, UINT how)
{
    MdiState* s = StateOf(client);
    if (!s)
        return 0;
    RestoreMaximized(*s);
    std::vector<HWND> list = Arranged(*s, false, (how & MDITILE_SKIPDISABLED) != 0);
    RECT r;
    GetClientRect(client, &r);
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    int w = std::max<int>(1, (r.right - r.left) * 3 / 4), h = std::max<int>(1, (r.bottom - r.top) * 3 / 4);
    int n = 0;
    // The active child ends on top: cascade the others first.
    std::stable_partition(list.begin(), list.end(), [&](HWND c) { return c != s->active; });
    for (HWND c : list) {
        int off = (n % 8) * step;
        SetWindowPos(c, HWND_TOP, off, off, w, h, SWP_NOACTIVATE);
        ++n;
    }
    return n;
}

int Tile(HWND client, UINT how)
{
    MdiState* s = StateOf(client);
    if (!s)
        return 0;
    RestoreMaximized(*s);
    std::vector<HWND> list = Arranged(*s, false, (how & MDITILE_SKIPDISABLED) != 0);
    if (list.empty())
        return 0;
    RECT r;
    GetClientRect(client, &r);
    int n = static_cast<int>(list.size());
    int a = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int b = (n + a - 1) / a;
    // Horizontal tiling stacks wide windows; vertical tiling sets tall ones side by side.
    int cols = (how & MDITILE_HORIZONTAL) ? b : a;
    int rows = (how & MDITILE_HORIZONTAL) ? a : b;
    if (n <= 3) {
        cols = (how & MDITILE_HORIZONTAL) ? 1 : n;
        rows = (how & MDITILE_HORIZONTAL) ? n : 1;
    }
    int cw = std::max<int>(1, (r.right - r.left) / cols), ch = std::max<int>(1, (r.bottom - r.top) / rows);
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        SetWindowPos(list[i], nullptr, col * cw, row * ch, cw, ch, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return n;
}

void ArrangeIcons(HWND client)
{
    MdiState* s = StateOf(client);
    if (!s)
        return;
    RECT r;
    GetClientRect(client, &r);
    // Minimized children are all caption: a row of caption-high slots along the bottom.
    int w = 160, h = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    int perRow = std::max<int>(1, (r.right - r.left) / w);
    int i = 0;
    for (HWND c : Arranged(*s, true, false)) {
        int x = (i % perRow) * w, y = r.bottom - (i / perRow + 1) * h;
        SetWindowPos(c, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++i;
    }
}

HWND CreateChild(HWND client, const MDICREATESTRUCTA* cs)
{
    MdiState* s = StateOf(client);
    if (!s || !cs) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD clientStyle = static_cast<DWORD>(GetWindowLongA(client, GWL_STYLE));
    DWORD style = cs->style;
    if (!(clientStyle & MDIS_ALLCHILDSTYLES))
        style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN | WS_DISABLED)) |
            WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    style = (style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_POPUP;
    bool makeMaximized = (s->active && IsZoomed(s->active)) || (style & WS_MAXIMIZE);
    style &= ~WS_MAXIMIZE;
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;

    RECT r;
    GetClientRect(client, &r);
    int x = cs->x, y = cs->y, cx = cs->cx, cy = cs->cy;
    if (x == CW_USEDEFAULT) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        x = y = static_cast<int>(s->children.size() % 8) * step;
    }
    if (cx == CW_USEDEFAULT || cy == CW_USEDEFAULT) {
        cx = std::max<int>(1, (r.right - r.left) * 3 / 4);
        cy = std::max<int>(1, (r.bottom - r.top) * 3 / 4);
    }
    UINT id = s->idFirst + static_cast<UINT>(s->children.size());
    HWND child = CreateWindowExA(WS_EX_MDICHILD, cs->szClass, cs->szTitle, style, x, y, cx, cy, client,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), static_cast<HINSTANCE>(cs->hOwner),
        const_cast<MDICREATESTRUCTA*>(cs));
    if (!child || !(s = StateOf(client)))
        return child;
    s->children.push_back(child);
    if (visible) {
        if (HWND old = s->active; makeMaximized && old && IsZoomed(old))
            ShowWindow(old, SW_SHOWNOACTIVATE);
        if (!FindWindowRecord(child))
            return nullptr;
        ShowWindow(child, makeMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
        if (!FindWindowRecord(child))
            return nullptr;
        Activate(client, child);
    } else {
        RefreshWindowMenu(client);
    }
    return FindWindowRecord(child) ? child : nullptr;
}

// The child to cycle to from `from`, in z-order: the next one just behind it (after the bottom,
// the top one again), or the previous one, which is the bottom one.
HWND NextOf(HWND client, MdiState& s, HWND from, bool previous)
{
    std::vector<HWND> list;
    for (HWND h : ChildrenTopFirst(client))
        if (std::find(s.children.begin(), s.children.end(), h) != s.children.end() && IsWindowVisible(h) &&
            IsWindowEnabled(h))
            list.push_back(h);
    if (list.empty())
        return nullptr;
    auto it = std::find(list.begin(), list.end(), from);
    if (it == list.end())
        return list.front();
    if (previous)
        return list.back() == from ? list[list.size() >= 2 ? list.size() - 2 : 0] : list.back();
    return ++it == list.end() ? list.front() : *it;
}

void DestroyChild(HWND client, HWND child)
{
    MdiState* s = StateOf(client);
    if (!s || std::find(s->children.begin(), s->children.end(), child) == s->children.end())
        return;
    if (s->active == child) {
        HWND next = NextOf(client, *s, child, false);
        if (next == child)
            next = nullptr;
        if (next) {
            Activate(client, next);
        } else {
            s->active = nullptr;
            SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        }
    }
    DestroyWindow(child);
    if ((s = StateOf(client))) {
        s->children.erase(std::remove(s->children.begin(), s->children.end(), child), s->children.end());
        RefreshWindowMenu(client);
    }
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE: {
        MdiState st;
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        if (cs && cs->lpCreateParams) {
            auto* ccs = static_cast<CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            st.windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
            st.idFirst = ccs->idFirstChild;
        }
        AttachControl(hwnd, std::make_unique<MdiState>(st));
        return 0;
    }
    case WM_NCDESTROY:
        EndControl(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_MDICREATE:
        return reinterpret_cast<LRESULT>(CreateChild(hwnd, reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
    case WM_MDIDESTROY:
        DestroyChild(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIACTIVATE:
        Activate(hwnd, reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE: {
        MdiState* s = StateOf(hwnd);
        HWND active = s ? s->active : nullptr;
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = active && IsZoomed(active);
        return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDIMAXIMIZE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        MdiState* s = StateOf(hwnd);
        if (s && std::find(s->children.begin(), s->children.end(), child) != s->children.end()) {
            if (s->active && s->active != child && IsZoomed(s->active))
                ShowWindow(s->active, SW_SHOWNOACTIVATE);
            ShowWindow(child, SW_SHOWMAXIMIZED);
            Activate(hwnd, child);
        }
        return 0;
    }
    case WM_MDIRESTORE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        MdiState* s = StateOf(hwnd);
        if (s && std::find(s->children.begin(), s->children.end(), child) != s->children.end())
            ShowWindow(child, SW_RESTORE);
        return 0;
    }
    case WM_MDINEXT: {
        MdiState* s = StateOf(hwnd);
        if (!s)
            return 0;
        // Onward: the child behind activates and `from` goes to the back. Back: the bottom
        // child activates, which brings it in front of `from`.
        HWND from = wParam ? reinterpret_cast<HWND>(wParam) : s->active;
        HWND next = NextOf(hwnd, *s, from, lParam != 0);
        if (!next || next == from)
            return 0;
        if (next != s->active)
            Activate(hwnd, next);
        if (!lParam && FindWindowRecord(from) && StateOf(hwnd))
            SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_MDITILE:
        return Tile(hwnd, static_cast<UINT>(wParam)) > 0;
    case WM_MDICASCADE:
        return Cascade(hwnd, static_cast<UINT>(wParam)) > 0;
    case WM_MDIICONARRANGE:
        ArrangeIcons(hwnd);
        return 0;
    case WM_MDISETMENU: {
        MdiState* s = StateOf(hwnd);
        HWND frame = FrameOf(hwnd);
        HMENU old = frame ? GetMenu(frame) : nullptr;
        if (wParam && frame)
            SetMenu(frame, reinterpret_cast<HMENU>(wParam));
        if (s && lParam) {
            s->menuItems = s->windowMenu == reinterpret_cast<HMENU>(lParam) ? s->menuItems : 0;
            s->windowMenu = reinterpret_cast<HMENU>(lParam);
        }
        RefreshWindowMenu(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU: {
        RefreshWindowMenu(hwnd);
        HWND frame = FrameOf(hwnd);
        return reinterpret_cast<LRESULT>(frame ? GetMenu(frame) : nullptr);
    }
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_DESTROY) {
            HWND child = reinterpret_cast<HWND>(lParam);
            MdiState* found = ControlOf<MdiState>(hwnd);
            if (found && found->active == child) {
                MdiState& s = *found;
                HWND next = NextOf(hwnd, s, child, false);
                if (next && next != child)
                    Activate(hwnd, next);
                else
                    s.active = nullptr;
            }
        } else if (LOWORD(wParam) == WM_LBUTTONDOWN || LOWORD(wParam) == WM_RBUTTONDOWN) {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            HWND under = ChildWindowFromPoint(hwnd, p);
            if (under && under != hwnd)
                Activate(hwnd, under);
        }
        return 0;
    case WM_SETFOCUS: {
        MdiState* s = StateOf(hwnd);
        if (s && s->active && !IsIconic(s->active))
            SetFocus(s->active);
        return 0;
    }
    case WM_SIZE: {
        MdiState* s = StateOf(hwnd);
        if (s && s->active && IsZoomed(s->active)) {
            // The maximized child follows the client area.
            RECT r{0, 0, LOWORD(lParam), HIWORD(lParam)};
            WindowRecord* w = FindWindowRecord(s->active);
            if (w) {
                AdjustWindowRectEx(&r, w->style, FALSE, w->exStyle);
                SetWindowPos(s->active, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    SWP_NOZORDER | SWP_NOACTIVATE);
            }
        }
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

struct Registration {
    Registration()
    {
        WNDCLASSA wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = &MdiClientProc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
        wc.lpszClassName = "MDIClient";
        RegisterSystemClass(wc);
    }
} g_registration;

HWND ClientOfChild(HWND child)
{
    HWND parent = GetParent(child);
    return IsMdiClient(parent) ? parent : nullptr;
}

} // namespace
} // namespace win32

using namespace win32;

LRESULT DefFrameProcA(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MdiState* s = client && IsMdiClient(client) ? StateOf(client) : nullptr;
    if (s) {
        switch (msg) {
        case WM_COMMAND: {
            UINT id = LOWORD(wParam);
            if (id >= s->idFirst && id < s->idFirst + s->children.size()) {
                HWND child = s->children[id - s->idFirst];
                if (IsIconic(child))
                    ShowWindow(child, SW_RESTORE);
                Activate(client, child);
                return 0;
            }
            // The system menu of a maximized child lives in the frame's menu bar.
            if (id >= 0xF000 && s->active && IsZoomed(s->active)) {
                SendMessageA(s->active, WM_SYSCOMMAND, wParam, lParam);
                return 0;
            }
            break;
        }
        case WM_SETFOCUS:
            SetFocus(client);
            return 0;
        case WM_SIZE:
            MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_NCACTIVATE:
            if (s->active)
                SendMessageA(s->active, WM_NCACTIVATE, wParam, lParam);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND client = ClientOfChild(hwnd);
    if (!client)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        RefreshWindowMenu(client);
        return r;
    }
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        MdiState* s = StateOf(client);
        if (s && s->active != hwnd)
            Activate(client, hwnd);
        if (msg == WM_CHILDACTIVATE || msg == WM_SETFOCUS)
            return 0;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    case WM_GETMINMAXINFO: {
        // Maximized, the child's client area covers the MDI client; its frame lies outside.
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        WindowRecord* w = FindWindowRecord(hwnd);
        if (mmi && w) {
            RECT r;
            GetClientRect(client, &r);
            AdjustWindowRectEx(&r, w->style, FALSE, w->exStyle);
            mmi->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
            mmi->ptMaxPosition = POINT{r.left, r.top};
            mmi->ptMaxTrackSize = POINT{std::max(mmi->ptMaxTrackSize.x, mmi->ptMaxSize.x),
                std::max(mmi->ptMaxTrackSize.y, mmi->ptMaxSize.y)};
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case SC_RESTORE:
            SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case SC_CLOSE:
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_NEXTWINDOW:
            SendMessageA(client, WM_MDINEXT, 0, 0);
            return 0;
        case SC_PREVWINDOW:
            SendMessageA(client, WM_MDINEXT, 0, 1);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
    case WM_CLOSE:
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    case WM_SIZE: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        // A child maximized on its own becomes the active one.
        MdiState* s = StateOf(client);
        if (wParam == SIZE_MAXIMIZED && s && s->active != hwnd)
            Activate(client, hwnd);
        return r;
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

BOOL TranslateMDISysAccel(HWND client, LPMSG msg)
{
    if (!msg || !IsMdiClient(client) || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    MdiState* s = StateOf(client);
    if (!s || !s->active || GetKeyState(VK_CONTROL) >= 0)
        return FALSE;
    WPARAM cmd;
    if (msg->wParam == VK_F4)
        cmd = SC_CLOSE;
    else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB)
        cmd = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else
        return FALSE;
    SendMessageA(s->active, WM_SYSCOMMAND, cmd, msg->wParam);
    return TRUE;
}
