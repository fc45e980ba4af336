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

// Compares without regard to case, as Windows does with class names. The lengths must match first,
// so the loop never reads past either string.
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
    // The system flag is required as well as the name, so a program's own class called "MDIClient"
    // is not taken for this one.
    return w && w->cls && w->cls->system && EqualClassName(w->cls->name, "MDIClient");
}

HWND FrameOf(HWND client) { return GetParent(client); }

// An MDI client's children and window menu, kept in its window record, and the client's
// answer to each message. What a message sets off may destroy the client: after a call that
// reaches other procedures, the state is found again from the handle (Of) before it is used.
class MdiClient final : public WindowControl {
public:
    MdiClient(HWND client, HMENU windowMenu, UINT idFirst)
        : m_client(client)
        , m_windowMenu(windowMenu)
        , m_idFirst(idFirst)
    {}

    // The live client's state, children destroyed without WM_MDIDESTROY dropped.
    static MdiClient* Of(HWND client);
    // The window menu, refreshed when the client lives.
    static void Refresh(HWND client);

    static void OnCreate(HWND client, const CREATESTRUCTA* cs);
    HWND OnMdiCreate(const MDICREATESTRUCTA* cs);
    void OnMdiDestroy(HWND child);
    void OnMdiActivate(HWND child) { Activate(child); }
    HWND OnMdiGetActive(BOOL* maximized) const;
    void OnMdiMaximize(HWND child);
    void OnMdiRestore(HWND child);
    void OnMdiNext(HWND from, bool previous);
    bool OnMdiTile(UINT how);
    bool OnMdiCascade(UINT how);
    void OnMdiIconArrange();
    // The menu messages set and answer the frame's menu bar whether or not the client has a state.
    static HMENU OnMdiSetMenu(HWND client, HMENU bar, HMENU windowMenu);
    static HMENU OnMdiRefreshMenu(HWND client);
    void OnParentNotify(UINT event, LPARAM lParam);
    void OnSetFocus();
    void OnSize(int width, int height);

    // For the frame's and the children's default procedures.
    HWND Active() const { return m_active; }
    // The child a command of the window menu names, or null.
    HWND ChildOfCommand(UINT id) const;
    void Activate(HWND child);

private:
    void Prune();
    void FillWindowMenu();
    bool Has(HWND child) const { return std::find(m_children.begin(), m_children.end(), child) != m_children.end(); }
    std::vector<HWND> Arranged(bool minimized, bool skipDisabled) const;
    void RestoreMaximized();
    HWND NextOf(HWND from, bool previous) const;

    HWND m_client;
    // May be null or a menu already destroyed; FillWindowMenu checks it before each use.
    HMENU m_windowMenu = nullptr;
    // The child at index i of m_children has the ID m_idFirst + i, and ChildOfCommand turns a
    // command back into a child by the same sum.
    UINT m_idFirst = 0;
    std::vector<HWND> m_children;  // in the order of creation
    // Null, or one of m_children once Prune has run.
    HWND m_active = nullptr;
    size_t m_menuItems = 0;  // entries this client put in the window menu, separator included
};

MdiClient* MdiClient::Of(HWND client)
{
    // Gives null when the window holds no state, for example after WM_NCDESTROY, so callers have
    // to test the result.
    MdiClient* found = ControlOf<MdiClient>(client);
    if (found)
        found->Prune();
    return found;
}

void MdiClient::Prune()
{
    HWND client = m_client;
    // The size tells whether anything was dropped. With first ID 100 and three children, losing
    // the second moves the third from 102 to 101.
    size_t before = m_children.size();
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [&](HWND h) {
                                        WindowRecord* w = FindWindowRecord(h);
                                        // A child leaves the list when its record is gone, when it
                                        // has moved to another parent, or as soon as its
                                        // destruction has begun.
                                        return !w || w->parent != client || w->destroying;
                                    }),
                     m_children.end());
    // Child IDs stay idFirst, idFirst + 1, ...: the ones after a gap move down, so a new
    // child never takes an ID still in use and the window menu's commands name the right one.
    if (m_children.size() != before)
        for (size_t i = 0; i < m_children.size(); ++i)
            SetWindowLongPtrA(m_children[i], GWLP_ID, static_cast<LONG_PTR>(m_idFirst + i));
    // Only forgets the active child. Choosing a successor is left to OnMdiDestroy and
    // OnParentNotify.
    if (m_active && !Has(m_active))
        m_active = nullptr;
}

void MdiClient::Refresh(HWND client)
{
    if (MdiClient* s = Of(client))
        s->FillWindowMenu();
}

// The window menu lists the children: a separator, then "&1 Title" ... with the active one checked.
void MdiClient::FillWindowMenu()
{
    if (!IsMenu(m_windowMenu))
        return;
    HMENU m = m_windowMenu;
    int count = GetMenuItemCount(m);
    // This client's entries are taken to be the last ones in the menu and are deleted from the
    // end. Of 5 items with 3 put in here, positions 4, 3 and 2 go. The count stops the loop if the
    // menu has been shortened meanwhile.
    for (size_t i = 0; i < m_menuItems && count > 0; ++i)
        DeleteMenu(m, static_cast<UINT>(--count), MF_BYPOSITION);
    m_menuItems = 0;
    std::vector<HWND> shown;
    for (HWND h : m_children)
        if (IsWindowVisible(h))
            shown.push_back(h);
    // With no visible child the separator is left out too.
    if (shown.empty())
        return;
    AppendMenuA(m, MF_SEPARATOR, 0, nullptr);
    m_menuItems = 1;
    // At most nine entries, so that each number is a single digit and can serve as the entry's
    // access key.
    for (size_t i = 0; i < shown.size() && i < 9; ++i) {
        char title[256];
        GetWindowTextA(shown[i], title, sizeof title);
        std::string text = "&" + std::to_string(i + 1) + " " + title;
        // The ID comes from the place in m_children, not in the shown list, because hidden
        // children keep their IDs. With first ID 100 and the second of three children hidden, the
        // entry numbered 2 has ID 102.
        UINT id = m_idFirst +
            static_cast<UINT>(std::find(m_children.begin(), m_children.end(), shown[i]) - m_children.begin());
        AppendMenuA(m, MF_STRING | (shown[i] == m_active ? MF_CHECKED : 0), id, text.c_str());
        ++m_menuItems;
    }
}

// Makes child the active one, or none when it is null: the old child is told first, then the new
// one is shown, raised, told and perhaps focused. The other methods change the active child
// through here whenever there is a successor.
void MdiClient::Activate(HWND child)
{
    if (child && !Has(child))
        return;
    HWND old = m_active;
    // Also ends the recursion: SetFocus below brings WM_SETFOCUS to the child, whose default
    // procedure may call back here and then finds nothing to change.
    if (old == child)
        return;
    // Read before any message goes out, since handling one may change the old child's state.
    bool wasMaximized = old && IsZoomed(old);
    // Set before the messages, so that a nested call already sees the new active child.
    m_active = child;
    // The messages below may destroy this object. From here on only locals are used, and Refresh
    // looks the client up again.
    HWND client = m_client;
    if (old && FindWindowRecord(old)) {
        SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
        // Both children get the same pair, the old handle in wParam and the new one in lParam, and
        // tell by comparing with their own which of the two they are.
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
        // Focus moves only while the frame's top-level window is the active one, so activating a
        // child in a background window does not take the keyboard away from another.
        if (frame && GetActiveWindow() == GetAncestor(frame, GA_ROOT) && FindWindowRecord(child))
            SetFocus(child);
    }
    Refresh(client);
}

HWND MdiClient::ChildOfCommand(UINT id) const
{
    // With first ID 100 and three children, 102 gives the third and 103 gives null.
    return id >= m_idFirst && id < m_idFirst + m_children.size() ? m_children[id - m_idFirst] : nullptr;
}

// The children that take part in arranging: visible, and not minimized unless asked.
std::vector<HWND> MdiClient::Arranged(bool minimized, bool skipDisabled) const
{
    std::vector<HWND> list;
    // Picks either only the minimized children or only the others. The comparison with FALSE turns
    // the BOOL into a bool, so any nonzero answer counts as true.
    for (HWND h : m_children)
        if (IsWindowVisible(h) && (IsIconic(h) != FALSE) == minimized && (!skipDisabled || IsWindowEnabled(h)))
            list.push_back(h);
    return list;
}

void MdiClient::RestoreMaximized()
{
    // Tiling and cascading call this first, because a maximized child would otherwise be given a
    // tile's size while still in the maximized state. It is shown without being activated.
    if (m_active && IsZoomed(m_active))
        ShowWindow(m_active, SW_SHOWNOACTIVATE);
}

bool MdiClient::OnMdiCascade(UINT how)
{
    RestoreMaximized();
    std::vector<HWND> list = Arranged(false, (how & MDITILE_SKIPDISABLED) != 0);
    RECT r;
    GetClientRect(m_client, &r);
    // One caption and one frame height, so each window leaves the title of the one behind it in
    // view.
    int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    // Three quarters of the client area, 600 for a width of 800, and never less than 1, even when
    // the client has no size.
    int w = std::max<int>(1, (r.right - r.left) * 3 / 4), h = std::max<int>(1, (r.bottom - r.top) * 3 / 4);
    int n = 0;
    // The active child ends on top: cascade the others first.
    std::stable_partition(list.begin(), list.end(), [&](HWND c) { return c != m_active; });
    for (HWND c : list) {
        // The offset starts again after eight windows: with a step of 22 the fourth lies at 66 and
        // the ninth is back at 0.
        int off = (n % 8) * step;
        SetWindowPos(c, HWND_TOP, off, off, w, h, SWP_NOACTIVATE);
        ++n;
    }
    return n > 0;
}

bool MdiClient::OnMdiTile(UINT how)
{
    RestoreMaximized();
    std::vector<HWND> list = Arranged(false, (how & MDITILE_SKIPDISABLED) != 0);
    if (list.empty())
        return false;
    RECT r;
    GetClientRect(m_client, &r);
    int n = static_cast<int>(list.size());
    // a is the square root rounded up and b is n / a rounded up, so a * b cells hold every window.
    // Five windows give 3 and 2: three columns by two rows when vertical, two by three when
    // horizontal.
    int a = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    int b = (n + a - 1) / a;
    // Horizontal tiling stacks wide windows; vertical tiling sets tall ones side by side.
    int cols = (how & MDITILE_HORIZONTAL) ? b : a;
    int rows = (how & MDITILE_HORIZONTAL) ? a : b;
    // Up to three windows go in a single row or column. The grid above would give three windows 2
    // by 2 cells and leave a hole.
    if (n <= 3) {
        cols = (how & MDITILE_HORIZONTAL) ? 1 : n;
        rows = (how & MDITILE_HORIZONTAL) ? n : 1;
    }
    // Whole pixels only, so a remainder stays bare at the right and bottom: 1000 over 3 columns
    // gives 333 each and leaves 1.
    int cw = std::max<int>(1, (r.right - r.left) / cols), ch = std::max<int>(1, (r.bottom - r.top) / rows);
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row: with 3 columns the fifth window gets column 1, row 1, counting
        // from 0.
        int col = i % cols, row = i / cols;
        SetWindowPos(list[i], nullptr, col * cw, row * ch, cw, ch, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return n > 0;
}

void MdiClient::OnMdiIconArrange()
{
    RECT r;
    GetClientRect(m_client, &r);
    // Minimized children are all caption: a row of caption-high slots along the bottom.
    int w = 160, h = GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME);
    // At least one slot, since the loop divides by this when the client is narrower than 160.
    int perRow = std::max<int>(1, (r.right - r.left) / w);
    int i = 0;
    for (HWND c : Arranged(true, false)) {
        // Full rows continue upward. A client 500 wide holds 3 slots, so the fourth child starts a
        // second row at x 0, two slot heights above the bottom.
        int x = (i % perRow) * w, y = r.bottom - (i / perRow + 1) * h;
        SetWindowPos(c, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ++i;
    }
}

void MdiClient::OnCreate(HWND client, const CREATESTRUCTA* cs)
{
    HMENU windowMenu = nullptr;
    UINT idFirst = 0;
    // Without creation parameters the client has no window menu and its child IDs start at 0.
    if (cs && cs->lpCreateParams) {
        auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
        windowMenu = static_cast<HMENU>(ccs->hWindowMenu);
        idFirst = ccs->idFirstChild;
    }
    // The unique_ptr hands the state over to the window, and MdiClientProc ends it on
    // WM_NCDESTROY.
    AttachControl(client, std::make_unique<MdiClient>(client, windowMenu, idFirst));
}

HWND MdiClient::OnMdiCreate(const MDICREATESTRUCTA* cs)
{
    if (!cs) {
        SetError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND client = m_client;
    DWORD clientStyle = static_cast<DWORD>(GetWindowLongA(client, GWL_STYLE));
    DWORD style = cs->style;
    // Without MDIS_ALLCHILDSTYLES only these few bits of the caller's style count, and the child
    // gets the full overlapped frame and is shown whatever was asked.
    if (!(clientStyle & MDIS_ALLCHILDSTYLES))
        style = (style & (WS_MINIMIZE | WS_MAXIMIZE | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN | WS_DISABLED)) |
            WS_OVERLAPPEDWINDOW | WS_VISIBLE;
    style = (style | WS_CHILD | WS_CLIPSIBLINGS) & ~WS_POPUP;
    // A new child starts maximized if it asks to or if the active one is. That state and
    // WS_VISIBLE are taken out of the style and applied after creation, because Activate ignores a
    // child that is not yet in m_children.
    bool makeMaximized = (m_active && IsZoomed(m_active)) || (style & WS_MAXIMIZE);
    style &= ~WS_MAXIMIZE;
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;

    RECT r;
    GetClientRect(client, &r);
    int x = cs->x, y = cs->y, cx = cs->cx, cy = cs->cy;
    // A default x sets y as well. With two children already there and a step of 22, the new one
    // goes to 44, 44.
    if (x == CW_USEDEFAULT) {
        int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
        x = y = static_cast<int>(m_children.size() % 8) * step;
    }
    // A default in either dimension replaces both.
    if (cx == CW_USEDEFAULT || cy == CW_USEDEFAULT) {
        cx = std::max<int>(1, (r.right - r.left) * 3 / 4);
        cy = std::max<int>(1, (r.bottom - r.top) * 3 / 4);
    }
    // The next free ID, as the existing ones run without gaps from m_idFirst.
    UINT id = m_idFirst + static_cast<UINT>(m_children.size());
    // The caller's structure goes along as the creation parameter, so the child finds it in
    // lpCreateParams during WM_CREATE.
    HWND child = CreateWindowExA(WS_EX_MDICHILD, cs->szClass, cs->szTitle, style, x, y, cx, cy, client,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), static_cast<HINSTANCE>(cs->hOwner),
        const_cast<MDICREATESTRUCTA*>(cs));
    // The child's creation messages may have destroyed the client, so from here on its state is
    // reached through s and not through this.
    MdiClient* s = child ? Of(client) : nullptr;
    if (!s)
        return child;
    s->m_children.push_back(child);
    if (visible) {
        // The old child gives up its maximized state before the new one takes it, so Activate
        // later finds nothing to hand on.
        if (HWND old = s->m_active; makeMaximized && old && IsZoomed(old))
            ShowWindow(old, SW_SHOWNOACTIVATE);
        if (!FindWindowRecord(child))
            return nullptr;
        ShowWindow(child, makeMaximized ? SW_SHOWMAXIMIZED : SW_SHOW);
        // Showing a window runs its procedure, which may destroy it; each step checks again and
        // null is returned for a child that did not survive.
        if (!FindWindowRecord(child))
            return nullptr;
        if (MdiClient* now = Of(client))
            now->Activate(child);
    } else {
        Refresh(client);
    }
    return FindWindowRecord(child) ? child : nullptr;
}

// The child to cycle to from `from`, in z-order: the next one just behind it (after the bottom,
// the top one again), or the previous one, which is the bottom one.
HWND MdiClient::NextOf(HWND from, bool previous) const
{
    std::vector<HWND> list;
    // Cycling needs the z-order, which m_children, kept in order of creation, does not give.
    // Hidden and disabled children are passed over.
    for (HWND h : ChildrenTopFirst(m_client))
        if (Has(h) && IsWindowVisible(h) && IsWindowEnabled(h))
            list.push_back(h);
    if (list.empty())
        return nullptr;
    auto it = std::find(list.begin(), list.end(), from);
    // A null, hidden or disabled start has no place in the list, so cycling begins at the top.
    if (it == list.end())
        return list.front();
    // With A, B, C from top to bottom, previous from A is C, and from C, already the bottom, it is
    // B. Next from A is B and from C is A. A lone child gets itself back, which the callers test
    // for.
    if (previous)
        return list.back() == from ? list[list.size() >= 2 ? list.size() - 2 : 0] : list.back();
    return ++it == list.end() ? list.front() : *it;
}

void MdiClient::OnMdiDestroy(HWND child)
{
    if (!Has(child))
        return;
    HWND client = m_client;
    if (m_active == child) {
        // The successor is chosen while the child still has its place in the z-order.
        HWND next = NextOf(child, false);
        if (next == child)
            next = nullptr;
        if (next) {
            Activate(next);
        } else {
            // With no successor the child is still told it is losing activation, with a null
            // lParam for the new one.
            m_active = nullptr;
            SendMessageA(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(child), 0);
        }
    }
    // Activation is settled by now, so a WM_DESTROY notice reaching OnParentNotify finds another
    // child active, or none, and does not choose again.
    DestroyWindow(child);
    if (MdiClient* s = Of(client)) {
        s->m_children.erase(std::remove(s->m_children.begin(), s->m_children.end(), child), s->m_children.end());
        Refresh(client);
    }
}

HWND MdiClient::OnMdiGetActive(BOOL* maximized) const
{
    if (maximized)
        *maximized = m_active && IsZoomed(m_active);
    return m_active;
}

void MdiClient::OnMdiMaximize(HWND child)
{
    if (!Has(child))
        return;
    HWND client = m_client;
    // Restoring the other child first leaves Activate no maximized state to hand over.
    if (m_active && m_active != child && IsZoomed(m_active))
        ShowWindow(m_active, SW_SHOWNOACTIVATE);
    ShowWindow(child, SW_SHOWMAXIMIZED);
    if (MdiClient* s = Of(client))
        s->Activate(child);
}

void MdiClient::OnMdiRestore(HWND child)
{
    if (Has(child))
        ShowWindow(child, SW_RESTORE);
}

void MdiClient::OnMdiNext(HWND from, bool previous)
{
    // Onward: the child behind activates and `from` goes to the back. Back: the bottom
    // child activates, which brings it in front of `from`.
    HWND client = m_client;
    // Null means the active child; the system commands in DefMDIChildProcA send it that way.
    if (!from)
        from = m_active;
    HWND next = NextOf(from, previous);
    if (!next || next == from)
        return;
    if (next != m_active)
        Activate(next);
    // Sending the old child to the back lets repeated steps visit every child. From A, B, C,
    // raising B gives B, A, C and then moving A gives B, C, A, so C is next. Without it the next
    // step would return to A.
    if (!previous && FindWindowRecord(from) && Of(client))
        SetWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HMENU MdiClient::OnMdiSetMenu(HWND client, HMENU bar, HMENU windowMenu)
{
    MdiClient* s = Of(client);
    HWND frame = FrameOf(client);
    // Read before SetMenu, because the answer is the bar that was there before.
    HMENU old = frame ? GetMenu(frame) : nullptr;
    if (bar && frame)
        SetMenu(frame, bar);
    if (s && windowMenu) {
        // A different menu holds no entries of this client yet. Keeping the old count would make
        // FillWindowMenu delete the program's own items from its end.
        s->m_menuItems = s->m_windowMenu == windowMenu ? s->m_menuItems : 0;
        s->m_windowMenu = windowMenu;
    }
    Refresh(client);
    return old;
}

HMENU MdiClient::OnMdiRefreshMenu(HWND client)
{
    Refresh(client);
    HWND frame = FrameOf(client);
    return frame ? GetMenu(frame) : nullptr;
}

void MdiClient::OnParentNotify(UINT event, LPARAM lParam)
{
    HWND client = m_client;
    if (event == WM_DESTROY) {
        HWND child = reinterpret_cast<HWND>(lParam);
        if (m_active == child) {
            // Asked while the child is still listed, so its place in the z-order decides which one
            // follows. Looking the state up through Of afterwards may drop it.
            HWND next = NextOf(child, false);
            if (next && next != child) {
                if (MdiClient* s = Of(client))
                    s->Activate(next);
            } else {
                m_active = nullptr;
            }
        }
    } else if (event == WM_LBUTTONDOWN || event == WM_RBUTTONDOWN) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The answer may be the client itself, where no child lies under the point. Activate turns
        // away windows that are not in the list.
        HWND under = ChildWindowFromPoint(client, p);
        if (under && under != client)
            if (MdiClient* s = Of(client))
                s->Activate(under);
    }
}

void MdiClient::OnSetFocus()
{
    // The client passes the focus on to its active child, except to a minimized one.
    if (m_active && !IsIconic(m_active))
        SetFocus(m_active);
}

void MdiClient::OnSize(int width, int height)
{
    if (!m_active || !IsZoomed(m_active))
        return;
    // The maximized child follows the client area.
    RECT r{0, 0, width, height};
    WindowRecord* w = FindWindowRecord(m_active);
    if (w) {
        // Grows the client-sized rectangle by the child's frame, so the frame falls outside the
        // visible area. For 400 by 300, a frame of 4 and a caption of 18, the child goes to -4,
        // -22 and measures 408 by 326.
        AdjustWindowRectEx(&r, w->style, FALSE, w->exStyle);
        SetWindowPos(m_active, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT CALLBACK MdiClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The messages that find the client's state through MdiClient::Of first drop the children gone meanwhile.
    auto live = [hwnd] { return MdiClient::Of(hwnd); };
    // Meaningful only for the messages that carry a child in wParam; the other cases leave it
    // alone.
    HWND child = reinterpret_cast<HWND>(wParam);
    switch (msg) {
    case WM_CREATE: MdiClient::OnCreate(hwnd, reinterpret_cast<const CREATESTRUCTA*>(lParam)); return 0;
    // The state ends here, so later lookups give null, which is why the cases below test for it.
    case WM_NCDESTROY: EndControl(hwnd); return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_MDICREATE:
        if (MdiClient* c = live())
            return reinterpret_cast<LRESULT>(c->OnMdiCreate(reinterpret_cast<const MDICREATESTRUCTA*>(lParam)));
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    case WM_MDIDESTROY:
        if (MdiClient* c = live())
            c->OnMdiDestroy(child);
        return 0;
    case WM_MDIACTIVATE:
        if (MdiClient* c = live())
            c->OnMdiActivate(child);
        return 0;
    case WM_MDIGETACTIVE:
        if (MdiClient* c = live())
            return reinterpret_cast<LRESULT>(c->OnMdiGetActive(reinterpret_cast<BOOL*>(lParam)));
        // The caller's flag is written even when there is no state, so it never keeps an old
        // value.
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = FALSE;
        return 0;
    case WM_MDIMAXIMIZE:
        if (MdiClient* c = live())
            c->OnMdiMaximize(child);
        return 0;
    case WM_MDIRESTORE:
        if (MdiClient* c = live())
            c->OnMdiRestore(child);
        return 0;
    case WM_MDINEXT:
        if (MdiClient* c = live())
            c->OnMdiNext(child, lParam != 0);
        return 0;
    case WM_MDITILE: {
        MdiClient* c = live();
        return c && c->OnMdiTile(static_cast<UINT>(wParam));
    }
    case WM_MDICASCADE: {
        MdiClient* c = live();
        return c && c->OnMdiCascade(static_cast<UINT>(wParam));
    }
    case WM_MDIICONARRANGE:
        if (MdiClient* c = live())
            c->OnMdiIconArrange();
        return 0;
    case WM_MDISETMENU:
        return reinterpret_cast<LRESULT>(
            MdiClient::OnMdiSetMenu(hwnd, reinterpret_cast<HMENU>(wParam), reinterpret_cast<HMENU>(lParam)));
    case WM_MDIREFRESHMENU: return reinterpret_cast<LRESULT>(MdiClient::OnMdiRefreshMenu(hwnd));
    case WM_PARENTNOTIFY:
        // The children as they stand: a child being destroyed is still among them.
        if (MdiClient* c = ControlOf<MdiClient>(hwnd))
            c->OnParentNotify(LOWORD(wParam), lParam);
        return 0;
    case WM_SETFOCUS:
        if (MdiClient* c = live())
            c->OnSetFocus();
        return 0;
    case WM_SIZE:
        if (MdiClient* c = live())
            c->OnSize(LOWORD(lParam), HIWORD(lParam));
        return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The global object below registers the class during static initialisation.
struct Registration {
    Registration()
    {
        WNDCLASSA wc{};
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = &MdiClientProc;
        // A class background may be a system colour index plus one in place of a brush handle; the
        // one keeps index 0 apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
        wc.lpszClassName = "MDIClient";
        RegisterSystemClass(wc);
    }
} g_registration;

HWND ClientOfChild(HWND child)
{
    HWND parent = GetParent(child);
    // Null sends DefMDIChildProcA to the plain default procedure, so a window that is not inside
    // an MDI client behaves as an ordinary one.
    return IsMdiClient(parent) ? parent : nullptr;
}

}  // namespace
}  // namespace win32

using namespace win32;

// Adds the frame's part to the default handling: window menu commands, focus, size and activation
// are passed to the client or its active child. Without a valid client every message goes straight
// to DefWindowProcA.
LRESULT DefFrameProcA(HWND hwnd, HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    MdiClient* s = client && IsMdiClient(client) ? MdiClient::Of(client) : nullptr;
    if (s) {
        switch (msg) {
        case WM_COMMAND: {
            UINT id = LOWORD(wParam);
            if (HWND child = s->ChildOfCommand(id)) {
                if (IsIconic(child))
                    ShowWindow(child, SW_RESTORE);
                // ShowWindow may have ended the client, so s is not used again after it.
                if (MdiClient* now = MdiClient::Of(client))
                    now->Activate(child);
                return 0;
            }
            // The system menu of a maximized child lives in the frame's menu bar.
            if (id >= 0xF000 && s->Active() && IsZoomed(s->Active())) {
                SendMessageA(s->Active(), WM_SYSCOMMAND, wParam, lParam);
                return 0;
            }
            break;
        }
        case WM_SETFOCUS:
            SetFocus(client);
            return 0;
        case WM_SIZE:
            // The client takes the whole client area of the frame. A frame that keeps room for a
            // toolbar has to place the client itself and not pass WM_SIZE on to here.
            MoveWindow(client, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_NCACTIVATE:
            // The active child's caption changes colour together with the frame's. The break then
            // lets the default procedure repaint the frame's own.
            if (s->Active())
                SendMessageA(s->Active(), WM_NCACTIVATE, wParam, lParam);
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
        // The default procedure runs first, so the menu is rebuilt with the new title.
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        MdiClient::Refresh(client);
        return r;
    }
    case WM_CHILDACTIVATE:
    case WM_SETFOCUS:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        if (MdiClient* s = MdiClient::Of(client); s && s->Active() != hwnd)
            s->Activate(hwnd);
        // Mouse messages go on to the default procedure after the activation; the other two end
        // here.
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
            // With the same figures as in OnSize, a 400 by 300 client gives a size of 408 by 326
            // at -4, -22.
            mmi->ptMaxSize = POINT{r.right - r.left, r.bottom - r.top};
            mmi->ptMaxPosition = POINT{r.left, r.top};
            // The tracking limit is raised where needed, so that it does not cut the maximized
            // size down.
            mmi->ptMaxTrackSize = POINT{std::max(mmi->ptMaxTrackSize.x, mmi->ptMaxSize.x),
                std::max(mmi->ptMaxTrackSize.y, mmi->ptMaxSize.y)};
        }
        return 0;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so they are
        // masked off before comparing.
        switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            SendMessageA(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case SC_RESTORE:
            SendMessageA(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hwnd), 0);
            return 0;
        case SC_CLOSE:
            // The child is asked to close rather than destroyed, so its own procedure can refuse.
            // If it passes WM_CLOSE on, the case below does the rest.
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
        // Goes through the client instead of calling DestroyWindow, so that OnMdiDestroy activates
        // a successor first.
        SendMessageA(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0);
        return 0;
    case WM_SIZE: {
        // The default handling may run other procedures, so the client's state is looked up only
        // after it.
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        // A child maximized on its own becomes the active one.
        MdiClient* s = MdiClient::Of(client);
        if (wParam == SIZE_MAXIMIZED && s && s->Active() != hwnd)
            s->Activate(hwnd);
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
    MdiClient* s = MdiClient::Of(client);
    // GetKeyState is negative while a key is down, so this gives up unless Ctrl is held.
    if (!s || !s->Active() || GetKeyState(VK_CONTROL) >= 0)
        return FALSE;
    WPARAM cmd;
    // Ctrl+F4 closes the active child. Ctrl+F6 and Ctrl+Tab move to the next one, or to the
    // previous one with Shift.
    if (msg->wParam == VK_F4)
        cmd = SC_CLOSE;
    else if (msg->wParam == VK_F6 || msg->wParam == VK_TAB)
        cmd = GetKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW;
    else
        return FALSE;
    // The command goes to the child, where DefMDIChildProcA turns it into the client's message.
    // TRUE tells the message loop that the key is used up and must not be dispatched too.
    SendMessageA(s->Active(), WM_SYSCOMMAND, cmd, msg->wParam);
    return TRUE;
}
