// What the other areas of the layer (GDI, menus, dialogs, controls) see of a window:
// its record, geometry in screen coordinates, z-order, update region, and the hooks
// through which those areas extend the window manager.
#pragma once

#include "win32/user.h"

#include <memory>
#include <string>
#include <vector>

namespace win32 {

// The state of a standard control ("BUTTON", "EDIT", "STATIC", a dialog, "MDIClient"), kept in
// its window record and freed with it. Each control's class answers its messages.
class WindowControl {
public:
    WindowControl() = default;
    WindowControl(const WindowControl&) = default;
    WindowControl& operator=(const WindowControl&) = default;
    virtual ~WindowControl() = default;
};

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int clsExtra = 0;
    int wndExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON iconSm = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr; // a brush, or (HBRUSH)(COLOR_x + 1)
    std::string menuName;        // "#123" for an integer ID
    std::vector<uint8_t> extra;
    bool system = false; // registered by the layer itself; survives a reset
};

struct WindowRecord {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::string text;
    HWND parent = nullptr; // child windows only; top-level windows have none
    HWND owner = nullptr;  // top-level windows only
    UINT_PTR id = 0;       // child windows: the control ID
    HMENU menu = nullptr;  // top-level windows: the menu bar
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<uint8_t> extra;
    DWORD process = 0; // 0 for this program; others are foreign windows made by tests or the host

    RECT rect{};   // window rectangle in the parent's client coordinates (screen for top-level)
    RECT client{}; // client rectangle relative to the window's top-left corner
    RECT normalRect{}; // the restored rectangle while minimized or maximized
    std::vector<HWND> children; // z-order, top first

    bool hScrollShown = false; // scroll bars take their room from the client area
    bool vScrollShown = false;

    std::vector<RECT> update; // invalid part of the client area, disjoint, client coordinates
    bool erase = false;       // the next BeginPaint sends WM_ERASEBKGND
    bool frameDirty = false;  // WM_NCPAINT is due before the next WM_PAINT
    bool activeFrame = false; // the caption shows active (WM_NCACTIVATE through DefWindowProcA)

    bool destroying = false;
    bool destroyed = false;
    bool created = false; // WM_NCCREATE answered
    int running = 0;      // procedures of this window on the stack
    std::unique_ptr<WindowControl> control;
    bool controlEnded = false; // WM_NCDESTROY took the control away; its memory goes with the record
    std::unique_ptr<WindowControl> scrollBars; // the state of its scroll bars, made on first use
    bool minimized() const { return (style & WS_MINIMIZE) != 0; }
    bool maximized() const { return (style & WS_MAXIMIZE) != 0; }
};

// The record of a live window (the desktop included), or null.
WindowRecord* FindWindowRecord(HWND hwnd);
HWND DesktopWindow();

// Gives a window its control state (in place of any it had). From EndControl on (at
// WM_NCDESTROY) the state is no longer found, but it lives on with the record, so that a
// procedure of the window still running on it is safe.
void AttachControl(HWND hwnd, std::unique_ptr<WindowControl> control);
void EndControl(HWND hwnd);

// The window's control state, when it is live and of type T.
template<typename T>
T* ControlOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && !w->controlEnded ? dynamic_cast<T*>(w->control.get()) : nullptr;
}

// Geometry in screen coordinates.
RECT WindowScreenRect(HWND hwnd);
RECT ClientScreenRect(HWND hwnd);
POINT ClientOrigin(HWND hwnd);

// Children in z-order, top first; the desktop (or null) gives the top-level windows.
std::vector<HWND> ChildrenTopFirst(HWND parent);
// Visible itself and through every ancestor.
bool IsShownOnScreen(HWND hwnd);

// Screen size (the desktop and the screen metrics follow it).
void SetScreenSize(int width, int height);
int ScreenWidth();
int ScreenHeight();

// Scroll bars: the flags reduce the client area; changing one recomputes the client area with
// WM_NCCALCSIZE and sends WM_SIZE as a frame change does. bar is SB_HORZ, SB_VERT or SB_BOTH.
void SetScrollBarShown(HWND hwnd, int bar, bool shown);
// Top-level menu bar: takes SM_CYMENU from the client area.
void SetWindowMenu(HWND hwnd, HMENU menu);

// The non-client parts in window coordinates (origin: the window's top-left corner), for
// hit testing and painting alike. Rectangles of parts the styles do not give are empty.
struct FrameLayout {
    int border = 0;  // width of the sizing, dialog or thin frame
    RECT caption{};  // the caption bar, without the line under it
    RECT icon{};     // the system menu icon
    RECT close{};    // caption buttons
    RECT maximize{};
    RECT minimize{};
    RECT menuBar{};
    RECT edges{};    // what the client or static edge goes around (scroll bars and client area)
};
FrameLayout LayoutFrame(const WindowRecord& w);

// Update region. GDI's BeginPaint takes the rectangles and the erase flag, clears the erase
// flag once WM_ERASEBKGND is sent, and validates the whole client area.
const std::vector<RECT>& UpdateRects(HWND hwnd);
RECT UpdateBounds(HWND hwnd);
bool TakeEraseFlag(HWND hwnd); // answers the flag and clears it
void ValidateWhole(HWND hwnd);
void InvalidateClientRect(HWND hwnd, const RECT* rect, bool erase); // client coordinates, null for all

// Classes the layer provides ("BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "MDIClient",
// "#32770"): registered once, global to every module, never removed by a reset.
ATOM RegisterSystemClass(const WNDCLASSA& wc);
WindowClass* FindClassRecord(LPCSTR name, HINSTANCE instance);

// DefWindowProcA asks each hook first, in order of registration; a hook that handles the
// message stores the result and answers true. This is how the non-client area is painted
// (WM_NCPAINT), how scroll bars take non-client clicks, and how GDI erases (WM_ERASEBKGND).
using DefWindowProcHook = bool (*)(HWND, UINT, WPARAM, LPARAM, LRESULT*);
void AddDefWindowProcHook(DefWindowProcHook hook);

// Calls the window's procedure the way SendMessageA does (the record stays alive meanwhile).
LRESULT CallWindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Last error, set by every failing call of the layer.
void SetError(DWORD code);

} // namespace win32
