// Default processing of window messages, as Win32 does it for what the kit leaves to it.
// Other areas extend it through AddDefWindowProcHook (non-client painting, erasing, scroll bars).
#include "common/CodePage.h"
#include "UserState.h"
#include "win32/gdi.h"

#include <algorithm>
#include <cstring>

using namespace win32;

static void SetArrowCursor()
{
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// Hooks get each message first, and the first one that returns true decides the result. What they
// leave is handled by the switch; a window without a record, or a message without a case, gives 0.
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    UserState& s = State();
    for (DefWindowProcHook hook : s.defHooks) {
        LRESULT r = 0;
        if (hook(hwnd, msg, wParam, lParam, &r))
            return r;
    }
    // Looked up after the hooks, since one of them may have destroyed the window. For the same
    // reason, cases that send messages look w up again before using it further.
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // A name that is really a resource ordinal is a small number rather than a pointer, so it
        // must not be read as a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        RECT* r = reinterpret_cast<RECT*>(lParam); // rgrc[0] comes first in NCCALCSIZE_PARAMS
        if (!r)
            return 0;
        RECT in;
        ComputeNonClientInsets(*w, &in);
        RECT c{r->left + in.left, r->top + in.top, r->right - in.right, r->bottom - in.bottom};
        // A window smaller than its frame gets an empty client area instead of a negative one:
        // with 10 pixels of width and insets of 8 on each side, right would end up 6 left of left
        // and is pulled back to it.
        if (c.right < c.left)
            c.right = c.left;
        if (c.bottom < c.top)
            c.bottom = c.top;
        *r = c;
        return 0;
    }
    case WM_NCHITTEST:
        return NonClientHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCACTIVATE:
        w->frameDirty = true;
        return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Only a caption shows the text in the frame; other windows need no frame repaint here.
        // WS_CAPTION consists of two bits, so both are compared.
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            w->frameDirty = true;
        return TRUE;
    case WM_GETTEXT:
        return static_cast<LRESULT>(CopyCut(w->text, reinterpret_cast<char*>(lParam), wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        // As Win32 does: a paint that erases (WM_ERASEBKGND, the class brush) and validates.
        PAINTSTRUCT ps;
        // If no paint can begin, the window is validated anyway, or it would keep asking for
        // WM_PAINT.
        if (BeginPaint(hwnd, &ps))
            EndPaint(hwnd, &ps);
        else
            ValidateWhole(hwnd);
        return 0;
    }
    case WM_ERASEBKGND:
    case WM_ICONERASEBKGND:
        // 0 reports that the background was not erased.
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp)
            return 0;
        if (!(wp->flags & 0x1000))
            SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
        // The WM_MOVE handler may have destroyed the window, so the record is fetched again before
        // its size is read.
        if (!(wp->flags & 0x0800) && (w = FindWindowRecord(hwnd))) {
            // Minimized is tested first, so a window that is both minimized and maximized reports
            // SIZE_MINIMIZED.
            WPARAM type = w->minimized() ? SIZE_MINIMIZED : w->maximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessageA(hwnd, WM_SIZE, type,
                MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
        }
        return 0;
    }
    case WM_SETCURSOR: {
        // The parent is asked first, and through its own default handling the whole chain above
        // it; a nonzero answer means the cursor is settled.
        if (w->parent && w->parent != s.desktop && SendMessageA(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // The hit code is signed: HTERROR is -2 and would not match if the word were left
        // unsigned.
        int hit = static_cast<SHORT>(LOWORD(lParam));
        if (hit == HTERROR) {
            UINT m = HIWORD(lParam);
            if (m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN)
                MessageBeep(0);
            return FALSE;
        }
        if (hit == HTCLIENT) {
            // Fetched again because the parent's handler ran in between. A class without a cursor
            // returns FALSE and leaves the cursor alone.
            if ((w = FindWindowRecord(hwnd)) && w->cls->cursor) {
                SetCursor(w->cls->cursor);
                return TRUE;
            }
            return FALSE;
        }
        SetArrowCursor();
        return TRUE;
    }
    case WM_MOUSEACTIVATE:
        // A child lets its parent decide about activation; only an answer of 0 falls through to
        // MA_ACTIVATE.
        if ((w->style & WS_CHILD) && w->parent) {
            LRESULT r = SendMessageA(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r)
                return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // The high word is nonzero for a minimized window, which is activated without taking the
        // focus.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            SetFocus(hwnd);
        return 0;
    case WM_CANCELMODE:
        if (s.capture == hwnd)
            ReleaseCapture();
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are used by the system, so they are masked off before
        // comparing.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
        }
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is held. The close request goes to the top-level window, as the
        // focus may be in a child.
        if (wParam == VK_F4 && (lParam & (1 << 29)))
            SendMessageA(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_NCLBUTTONDOWN:
        // The caption buttons act at once: there is no tracking loop here.
        switch (wParam) {
        // Each button goes through WM_SYSCOMMAND, so a window can intercept the command there.
        // Presses on scroll bars and menus are taken by a hook and do not get this far.
        case HTCLOSE:
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            break;
        case HTMINBUTTON:
            SendMessageA(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
            break;
        case HTMAXBUTTON:
            SendMessageA(hwnd, WM_SYSCOMMAND, w->maximized() ? SC_RESTORE : SC_MAXIMIZE, lParam);
            break;
        default:
            break;
        }
        return 0;
    case WM_NCLBUTTONDBLCLK:
        // Double-clicking the caption toggles the size, but only for windows that have a maximize
        // box; a minimized window is restored.
        if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX))
            SendMessageA(hwnd, WM_SYSCOMMAND, (w->maximized() || w->minimized()) ? SC_RESTORE : SC_MAXIMIZE, lParam);
        return 0;
    case WM_RBUTTONUP: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // WM_CONTEXTMENU carries screen coordinates, while the button message has client ones.
        ClientToScreen(hwnd, &p);
        SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
        return 0;
    }
    case WM_CONTEXTMENU:
        // Children pass the request upwards until some window handles it or a window without
        // WS_CHILD is reached.
        if ((w->style & WS_CHILD) && w->parent)
            SendMessageA(w->parent, WM_CONTEXTMENU, wParam, lParam);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        // Edits and list boxes get the window colours; the other controls blend into a dialog's
        // face colour.
        bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        if (dc) {
            SetTextColor(dc, GetSysColor(window ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
            SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
        }
        // Scroll bars share the text colours set above but have a background brush of their own.
        if (msg == WM_CTLCOLORSCROLLBAR)
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
        return TRUE;
    case WM_GETMINMAXINFO:
    case WM_SHOWWINDOW:
    case WM_NCPAINT:
    case WM_NCDESTROY:
    default:
        return 0;
    }
}
