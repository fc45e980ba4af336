// The "BUTTON" control: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, with the notifications and BM_ messages of Win32.
#include "ControlPaint.h"
#include "common/Reset.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/ui.h"

#include <algorithm>
#include <unordered_map>

namespace win32 {
namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    bool captured = false; // a press of the left button (or the space key) is being followed
    HFONT font = nullptr;
    HANDLE image = nullptr;
};

std::unordered_map<HWND, ButtonState>& Buttons()
{
    static std::unordered_map<HWND, ButtonState> buttons;
    return buttons;
}

void ResetButtons()
{
    Buttons().clear();
}

ResetHook g_reset(&ResetButtons);

DWORD StyleOf(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w ? w->style : 0;
}

UINT TypeOf(HWND hwnd)
{
    return StyleOf(hwnd) & BS_TYPEMASK;
}

bool IsCheckType(UINT t)
{
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}

bool IsRadioType(UINT t)
{
    return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

void Notify(HWND hwnd, WORD code)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || !w->parent)
        return;
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), reinterpret_cast<LPARAM>(hwnd));
}

void Repaint(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Auto radio buttons uncheck the other radio buttons of their group.
void UncheckGroup(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    HWND h = hwnd;
    for (int guard = 0; guard < 10000; ++guard) {
        h = GetNextDlgGroupItem(parent, h, FALSE);
        if (!h || h == hwnd)
            break;
        WindowRecord* w = FindWindowRecord(h);
        if (w && w->cls && w->cls->system && w->cls->name == "BUTTON" && IsRadioType(w->style & BS_TYPEMASK))
            SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// What a click does before BN_CLICKED goes out.
void Clicked(HWND hwnd)
{
    UINT type = TypeOf(hwnd);
    auto it = Buttons().find(hwnd);
    if (it == Buttons().end())
        return;
    if (type == BS_AUTOCHECKBOX) {
        SendMessageA(hwnd, BM_SETCHECK, it->second.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTO3STATE) {
        UINT next = it->second.check == BST_UNCHECKED ? BST_CHECKED
            : it->second.check == BST_CHECKED         ? BST_INDETERMINATE
                                                      : BST_UNCHECKED;
        SendMessageA(hwnd, BM_SETCHECK, next, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        UncheckGroup(hwnd);
    }
    Notify(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, bool pushed)
{
    auto it = Buttons().find(hwnd);
    if (it == Buttons().end() || it->second.pushed == pushed)
        return;
    it->second.pushed = pushed;
    Repaint(hwnd);
    if (StyleOf(hwnd) & BS_NOTIFY)
        Notify(hwnd, pushed ? BN_HILITE : BN_UNHILITE);
}

// The 12 by 12 radio button: a two-ring sunken circle. 'o' is the outer ring, 'i' the inner
// ring, 'w' the well; the upper-left half of each ring is in shadow, the lower-right lit.
const char* const kRadio[12] = {
    "....oooo....", "..ooiiiioo..", ".oiiwwwwiio.", ".oiwwwwwwio.", "oiwwwwwwwwio", "oiwwwwwwwwio",
    "oiwwwwwwwwio", "oiwwwwwwwwio", ".oiwwwwwwio.", ".oiiwwwwiio.", "..ooiiiioo..", "....oooo....",
};
// The dot of a checked radio button and the classic 7 by 7 check mark.
const char* const kRadioDot[4] = {".xx.", "xxxx", "xxxx", ".xx."};
const char* const kCheck[7] = {"......x", ".....xx", "x...xxx", "xx.xxx.", "xxxxx..", ".xxx...", "..x...."};

void PaintCheckMark(HDC dc, const RECT& box, UINT check, bool radio, bool enabled)
{
    const COLORREF ink = GetSysColor(enabled && check != BST_INDETERMINATE ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const COLORREF well = GetSysColor(enabled && check != BST_INDETERMINATE ? COLOR_WINDOW : COLOR_BTNFACE);
    if (radio) {
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const char k = kRadio[y][x];
                if (k == '.')
                    continue;
                const bool upperLeft = x + y < 11 || (x + y == 11 && y < 6);
                int color = COLOR_WINDOW;
                if (k == 'o')
                    color = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
                else if (k == 'i')
                    color = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
                SetPixel(dc, box.left + x, box.top + y, k == 'w' ? well : GetSysColor(color));
            }
        if (check == BST_CHECKED)
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    if (kRadioDot[y][x] == 'x')
                        SetPixel(dc, box.left + 4 + x, box.top + 4 + y, ink);
        return;
    }
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    RECT inner{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    HBRUSH wellBrush = CreateSolidBrush(well);
    FillRect(dc, &inner, wellBrush);
    DeleteObject(wellBrush);
    DrawSunkenEdge(dc, box);
    if (check != BST_UNCHECKED)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (kCheck[y][x] == 'x')
                    SetPixel(dc, box.left + 3 + x, box.top + 3 + y, ink);
}

void Paint(HWND hwnd, HDC dc)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    auto it = Buttons().find(hwnd);
    if (!w || it == Buttons().end())
        return;
    ButtonState st = it->second;
    RECT r;
    GetClientRect(hwnd, &r);
    UINT type = w->style & BS_TYPEMASK;
    bool enabled = !(w->style & WS_DISABLED);
    std::string text = w->text;
    HWND parent = w->parent;
    HGDIOBJ oldFont = st.font ? SelectObject(dc, st.font) : nullptr;

    if (type == BS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (st.pushed ? ODS_SELECTED : 0) | (st.focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        if (parent)
            SendMessageA(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        if (oldFont)
            SelectObject(dc, oldFont);
        return;
    }

    bool pushLike = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (w->style & BS_PUSHLIKE);
    // Push buttons ask for WM_CTLCOLORBTN; the others draw on the parent's static colours.
    HBRUSH back = nullptr;
    if (parent)
        back = reinterpret_cast<HBRUSH>(SendMessageA(parent, pushLike ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC,
            reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!FindWindowRecord(hwnd))
        return;
    COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    if (!parent)
        textColor = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);

    if (pushLike) {
        bool down = st.pushed || (IsCheckType(type) || IsRadioType(type) ? st.check == BST_CHECKED : false);
        DrawButtonFace(dc, r, down);
        if (type == BS_DEFPUSHBUTTON)
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        RECT t = r;
        if (down)
            OffsetRect(&t, 1, 1);
        DrawButtonText(dc, text.c_str(), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_BTNTEXT),
                       enabled);
        if (st.focused) {
            RECT f{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
            DrawFocusRect(dc, &f);
        }
    } else if (type == BS_GROUPBOX) {
        if (back)
            FillRect(dc, &r, back);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        int half = tm.tmHeight / 2;
        RECT frame{r.left, r.top + half, r.right, r.bottom};
        RECT outer = frame, inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
        FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        outer.right -= 1;
        outer.bottom -= 1;
        FrameRect(dc, &outer, GetSysColorBrush(COLOR_BTNSHADOW));
        if (!text.empty()) {
            SIZE sz{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
            RECT label{r.left + 8, r.top, r.left + 8 + sz.cx + 4, r.top + tm.tmHeight};
            FillRect(dc, &label, back ? back : GetSysColorBrush(COLOR_BTNFACE));
            label.left += 2;
            DrawButtonText(dc, text.c_str(), label, DT_LEFT | DT_SINGLELINE, textColor, enabled);
        }
    } else {
        if (back)
            FillRect(dc, &r, back);
        int box = 13;
        bool leftText = (w->style & BS_LEFTTEXT) != 0;
        int top = r.top + (r.bottom - r.top - box) / 2;
        RECT mark = leftText ? RECT{r.right - box, top, r.right, top + box} : RECT{r.left, top, r.left + box, top + box};
        PaintCheckMark(dc, mark, st.check, IsRadioType(type), enabled);
        RECT t = leftText ? RECT{r.left, r.top, r.right - box - 4, r.bottom} : RECT{r.left + box + 4, r.top, r.right, r.bottom};
        DrawButtonText(dc, text.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColor, enabled);
        if (st.focused && !text.empty()) {
            SIZE sz{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
            int mid = (t.top + t.bottom) / 2;
            RECT f{t.left - 1, mid - sz.cy / 2 - 1, std::min<LONG>(t.left + sz.cx + 1, t.right), mid + sz.cy / 2 + 1};
            DrawFocusRect(dc, &f);
        }
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE:
        Buttons()[hwnd] = ButtonState{};
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCDESTROY:
        Buttons().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST:
        // A group box lets the mouse through to what lies inside it.
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return HTTRANSPARENT;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_GETDLGCODE: {
        UINT type = TypeOf(hwnd);
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioType(type))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        Paint(hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // painting covers the whole control
    case WM_SETTEXT: {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        Repaint(hwnd);
        return r;
    }
    case WM_ENABLE:
        Repaint(hwnd);
        return 0;
    case WM_SETFONT: {
        auto it = Buttons().find(hwnd);
        if (it != Buttons().end())
            it->second.font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Repaint(hwnd);
        return 0;
    }
    case WM_GETFONT: {
        auto it = Buttons().find(hwnd);
        return it != Buttons().end() ? reinterpret_cast<LRESULT>(it->second.font) : 0;
    }
    case WM_SETFOCUS: {
        auto it = Buttons().find(hwnd);
        if (it != Buttons().end())
            it->second.focused = true;
        Repaint(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY)
            Notify(hwnd, BN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS: {
        auto it = Buttons().find(hwnd);
        if (it != Buttons().end()) {
            it->second.focused = false;
            if (it->second.captured) {
                it->second.captured = false;
                if (GetCapture() == hwnd)
                    ReleaseCapture();
                SetPushed(hwnd, false);
            }
        }
        Repaint(hwnd);
        if (StyleOf(hwnd) & BS_NOTIFY)
            Notify(hwnd, BN_KILLFOCUS);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (StyleOf(hwnd) & BS_NOTIFY || TypeOf(hwnd) == BS_RADIOBUTTON || TypeOf(hwnd) == BS_AUTORADIOBUTTON ||
            TypeOf(hwnd) == BS_OWNERDRAW) {
            Notify(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN: {
        if (TypeOf(hwnd) == BS_GROUPBOX)
            return 0;
        SetCapture(hwnd);
        SetFocus(hwnd);
        auto it = Buttons().find(hwnd);
        if (it == Buttons().end())
            return 0;
        it->second.captured = true;
        SetPushed(hwnd, true);
        return 0;
    }
    case WM_MOUSEMOVE: {
        auto it = Buttons().find(hwnd);
        if (it != Buttons().end() && it->second.captured && GetCapture() == hwnd) {
            RECT r;
            GetClientRect(hwnd, &r);
            SetPushed(hwnd, PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        auto it = Buttons().find(hwnd);
        if (it == Buttons().end() || !it->second.captured)
            return 0;
        it->second.captured = false;
        RECT r;
        GetClientRect(hwnd, &r);
        bool inside = PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
        SetPushed(hwnd, false);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (inside && FindWindowRecord(hwnd))
            Clicked(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED: {
        auto it = Buttons().find(hwnd);
        if (it != Buttons().end() && it->second.captured && reinterpret_cast<HWND>(lParam) != hwnd) {
            it->second.captured = false;
            SetPushed(hwnd, false);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            auto it = Buttons().find(hwnd);
            if (it != Buttons().end() && !it->second.captured) {
                it->second.captured = true;
                SetPushed(hwnd, true);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYUP:
        if (wParam == VK_SPACE) {
            auto it = Buttons().find(hwnd);
            if (it != Buttons().end() && it->second.captured) {
                it->second.captured = false;
                SetPushed(hwnd, false);
                Clicked(hwnd);
            }
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CHAR:
        return 0;
    case BM_GETCHECK: {
        auto it = Buttons().find(hwnd);
        return it != Buttons().end() ? it->second.check : 0;
    }
    case BM_SETCHECK: {
        UINT type = TypeOf(hwnd);
        auto it = Buttons().find(hwnd);
        if (it == Buttons().end())
            return 0;
        UINT check = static_cast<UINT>(wParam);
        if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
            check = BST_CHECKED;
        if (check > BST_INDETERMINATE)
            check = BST_CHECKED;
        if (!IsCheckType(type) && !IsRadioType(type) && !(StyleOf(hwnd) & BS_PUSHLIKE))
            return 0;
        if (it->second.check != check) {
            it->second.check = check;
            Repaint(hwnd);
        }
        // A checked radio button becomes the group's tab stop.
        if (IsRadioType(type))
            if (WindowRecord* w = FindWindowRecord(hwnd))
                w->style = check == BST_CHECKED ? (w->style | WS_TABSTOP) : (w->style & ~WS_TABSTOP);
        return 0;
    }
    case BM_GETSTATE: {
        auto it = Buttons().find(hwnd);
        if (it == Buttons().end())
            return 0;
        return it->second.check | (it->second.pushed ? BST_PUSHED : 0) | (it->second.focused ? BST_FOCUS : 0);
    }
    case BM_SETSTATE: {
        auto it = Buttons().find(hwnd);
        if (it != Buttons().end() && it->second.pushed != (wParam != 0)) {
            it->second.pushed = wParam != 0;
            Repaint(hwnd);
        }
        return 0;
    }
    case BM_SETSTYLE: {
        WindowRecord* w = FindWindowRecord(hwnd);
        if (w)
            w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
        if (LOWORD(lParam))
            Repaint(hwnd);
        return 0;
    }
    case BM_CLICK: {
        // As Win32: a press and a release in the middle of the button.
        if (!IsWindowEnabled(hwnd) || !IsWindowVisible(hwnd))
            return 0;
        RECT r;
        GetClientRect(hwnd, &r);
        LPARAM mid = MAKELPARAM(r.right / 2, r.bottom / 2);
        SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, mid);
        SendMessageA(hwnd, WM_LBUTTONUP, 0, mid);
        return 0;
    }
    case BM_GETIMAGE: {
        auto it = Buttons().find(hwnd);
        return it != Buttons().end() ? reinterpret_cast<LRESULT>(it->second.image) : 0;
    }
    case BM_SETIMAGE: {
        auto it = Buttons().find(hwnd);
        if (it == Buttons().end())
            return 0;
        HANDLE old = it->second.image;
        it->second.image = reinterpret_cast<HANDLE>(lParam);
        Repaint(hwnd);
        return reinterpret_cast<LRESULT>(old);
    }
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

struct Registration {
    Registration()
    {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS | CS_VREDRAW | CS_HREDRAW;
        wc.lpfnWndProc = &ButtonProc;
        wc.lpszClassName = "BUTTON";
        RegisterSystemClass(wc);
    }
} g_registration;

} // namespace
} // namespace win32
