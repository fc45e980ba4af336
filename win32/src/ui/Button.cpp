// The "BUTTON" control: push buttons, check boxes, radio buttons, group boxes and owner-drawn
// buttons, with the notifications and BM_ messages of Win32.
#include "ControlPaint.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/ui.h"

#include <algorithm>
#include <memory>

namespace win32 {
namespace {

// Implements the button class as a Button object attached to each window, with ButtonProc turning
// messages into calls on it. Type, enabled state and text are read from the window record whenever
// needed, while check, pushed, focus and press state live in the object. A mouse or space press
// sets m_captured and the pushed look; its release clears both and ends in Clicked, which updates
// the check state and then notifies the parent. Notifications are sent synchronously, so a handler
// may destroy the button before the call returns; several methods therefore keep the handle and
// look the object up again.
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

// Packs the control's id into the low word and the code into the high word of WM_COMMAND. A button
// without a parent notifies nobody. The parent's handler runs before this returns.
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
    // The group walk is circular and normally ends on reaching 'hwnd' again. The bound stops it if
    // the walk enters a cycle that does not contain 'hwnd'.
    for (int guard = 0; guard < 10000; ++guard) {
        h = GetNextDlgGroupItem(parent, h, FALSE);
        if (!h || h == hwnd)
            break;
        // A group may hold other controls, for which BM_SETCHECK could mean something else, so
        // only radio buttons of the system class are sent it.
        WindowRecord* w = FindWindowRecord(h);
        if (w && w->cls && w->cls->system && w->cls->name == "BUTTON" && IsRadioType(w->style & BS_TYPEMASK))
            SendMessageA(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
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

// Draws just the mark, at the top left of 'box'. Disabled and indeterminate marks share the same
// look: grey ink on a button-face well.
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
                // The light changes along the diagonal x + y = 11. Cells on the diagonal itself
                // are split at the middle: (6,5) is in shadow, (5,6) is lit.
                const bool upperLeft = x + y < 11 || (x + y == 11 && y < 6);
                int color = COLOR_WINDOW;
                if (k == 'o')
                    color = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
                else if (k == 'i')
                    color = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
                SetPixel(dc, box.left + x, box.top + y, k == 'w' ? well : GetSysColor(color));
            }
        // The offset of 4 centres the 4-pixel dot in the 12-pixel circle: 4 + 4 + 4.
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
    // The well brush was created here and must be deleted; brushes from GetSysColorBrush belong to
    // the system and must not be.
    DeleteObject(wellBrush);
    DrawSunkenEdge(dc, box);
    // An indeterminate box also gets the check mark, in grey. The offset of 3 centres it: 3 + 7 +
    // 3 gives the 13-pixel box.
    if (check != BST_UNCHECKED)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x)
                if (kCheck[y][x] == 'x')
                    SetPixel(dc, box.left + 3 + x, box.top + 3 + y, ink);
}

// A button's state and its answer to each message.
class Button final : public WindowControl {
public:
    explicit Button(HWND hwnd) : m_hwnd(hwnd) {}

    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetDlgCode();
    void OnPaint();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnSetFont(HFONT font, bool redraw);
    HFONT OnGetFont() const { return m_font; }
    void OnSetFocus();
    void OnKillFocus();
    bool OnLButtonDblClk(); // false when the press is taken as a single one
    void OnLButtonDown();
    void OnMouseMove(POINT p);
    void OnLButtonUp(POINT p);
    void OnCaptureChanged(HWND to);
    void OnSpaceDown();
    void OnSpaceUp();
    UINT OnGetCheck() const { return m_check; }
    void OnSetCheck(UINT check);
    LRESULT OnGetState() const;
    void OnSetState(bool pushed);
    void OnSetStyle(DWORD type, bool redraw);
    void OnClick();
    HANDLE OnGetImage() const { return m_image; }
    HANDLE OnSetImage(HANDLE image);

private:
    void Clicked();
    void SetPushed(bool pushed);
    void Paint(HDC dc);

    HWND m_hwnd;
    // One of the BST_ check values; OnSetCheck keeps it in range and allows BST_INDETERMINATE only
    // for three-state types.
    UINT m_check = BST_UNCHECKED;
    // The pressed look. It can differ from m_captured: dragging the mouse off the button lifts it
    // while the press is still followed.
    bool m_pushed = false;
    bool m_focused = false;
    bool m_captured = false; // a press of the left button (or the space key) is being followed
    // Borrowed from the sender of WM_SETFONT and not deleted here; null leaves the font of the
    // device context as it is.
    HFONT m_font = nullptr;
    HANDLE m_image = nullptr;
};

// What a click does before BN_CLICKED goes out.
void Button::Clicked()
{
    UINT type = TypeOf(m_hwnd);
    if (type == BS_AUTOCHECKBOX) {
        // The new state goes through BM_SETCHECK rather than a direct call, so a procedure that
        // subclasses the button sees it.
        SendMessageA(m_hwnd, BM_SETCHECK, m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
    } else if (type == BS_AUTO3STATE) {
        UINT next = m_check == BST_UNCHECKED ? BST_CHECKED
            : m_check == BST_CHECKED         ? BST_INDETERMINATE
                                             : BST_UNCHECKED;
        SendMessageA(m_hwnd, BM_SETCHECK, next, 0);
    } else if (type == BS_AUTORADIOBUTTON) {
        SendMessageA(m_hwnd, BM_SETCHECK, BST_CHECKED, 0);
        // The rest of the group is cleared before BN_CLICKED goes out, so the parent's handler
        // finds the new choice already in place.
        UncheckGroup(m_hwnd);
    }
    Notify(m_hwnd, BN_CLICKED);
}

// Repaints and notifies only on a real change, so repeated mouse moves inside the button cost
// nothing. With BS_NOTIFY the parent's code runs here, so callers must allow for the button being
// gone afterwards.
void Button::SetPushed(bool pushed)
{
    if (m_pushed == pushed)
        return;
    m_pushed = pushed;
    Repaint(m_hwnd);
    if (StyleOf(m_hwnd) & BS_NOTIFY)
        Notify(m_hwnd, pushed ? BN_HILITE : BN_UNHILITE);
}

void Button::Paint(HDC dc)
{
    HWND hwnd = m_hwnd;
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // What the button shows is its state as painting starts.
    const UINT check = m_check;
    const bool pushed = m_pushed, focused = m_focused;
    RECT r;
    GetClientRect(hwnd, &r);
    UINT type = w->style & BS_TYPEMASK;
    bool enabled = !(w->style & WS_DISABLED);
    // The text is copied because the messages sent to the parent below may change it during
    // painting.
    std::string text = w->text;
    HWND parent = w->parent;
    HGDIOBJ oldFont = m_font ? SelectObject(dc, m_font) : nullptr;

    if (type == BS_OWNERDRAW) {
        // An owner-drawn button paints nothing itself: the parent gets the state, rectangle and
        // device context and draws it all. Afterwards only local values are used, to put the old
        // font back.
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (pushed ? ODS_SELECTED : 0) | (focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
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
    // The parent may set the text colour in 'dc' while answering and returns the background brush,
    // so this must come before GetTextColor is read below.
    if (parent)
        back = reinterpret_cast<HBRUSH>(SendMessageA(parent, pushLike ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC,
            reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    // The parent's handler may have destroyed the button, in which case there is nothing left to
    // paint.
    if (!FindWindowRecord(hwnd))
        return;
    COLORREF textColor = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    // Without a parent nobody has set colours in 'dc', so the system's button text colour is used.
    if (!parent)
        textColor = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);

    if (pushLike) {
        // A push-like check box or radio button shows its checked state by staying down after the
        // release.
        bool down = pushed || (IsCheckType(type) || IsRadioType(type) ? check == BST_CHECKED : false);
        DrawButtonFace(dc, r, down);
        if (type == BS_DEFPUSHBUTTON)
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        RECT t = r;
        // Moving the label one pixel right and down makes it sink with the face.
        if (down)
            OffsetRect(&t, 1, 1);
        DrawButtonText(dc, text.c_str(), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE, GetSysColor(COLOR_BTNTEXT),
                       enabled);
        if (focused) {
            RECT f{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
            DrawFocusRect(dc, &f);
        }
    } else if (type == BS_GROUPBOX) {
        if (back)
            FillRect(dc, &r, back);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        // The frame's top edge runs through the middle of the caption line: with a text height of
        // 16 it starts 8 pixels down.
        int half = tm.tmHeight / 2;
        RECT frame{r.left, r.top + half, r.right, r.bottom};
        // Two frames one pixel apart give the etched line. The shadow is drawn last so that it
        // wins where they cross.
        RECT outer = frame, inner{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
        FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        outer.right -= 1;
        outer.bottom -= 1;
        FrameRect(dc, &outer, GetSysColorBrush(COLOR_BTNSHADOW));
        if (!text.empty()) {
            SIZE sz{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
            // The caption's background is filled to break the frame line, with 2 pixels to spare
            // on each side. A text 40 wide clears 8 to 52 and is drawn from 10.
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
        // Centres the mark vertically: in a control 23 high it starts at (23 - 13) / 2 = 5.
        int top = r.top + (r.bottom - r.top - box) / 2;
        RECT mark = leftText ? RECT{r.right - box, top, r.right, top + box} : RECT{r.left, top, r.left + box, top + box};
        PaintCheckMark(dc, mark, check, IsRadioType(type), enabled);
        RECT t = leftText ? RECT{r.left, r.top, r.right - box - 4, r.bottom} : RECT{r.left + box + 4, r.top, r.right, r.bottom};
        DrawButtonText(dc, text.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColor, enabled);
        if (focused && !text.empty()) {
            SIZE sz{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &sz);
            int mid = (t.top + t.bottom) / 2;
            // The focus rectangle hugs the text rather than the control, and its right edge is
            // clamped so that a long label does not push it outside.
            RECT f{t.left - 1, mid - sz.cy / 2 - 1, std::min<LONG>(t.left + sz.cx + 1, t.right), mid + sz.cy / 2 + 1};
            DrawFocusRect(dc, &f);
        }
    }
    if (oldFont)
        SelectObject(dc, oldFont);
}

LRESULT Button::OnNcHitTest(WPARAM wParam, LPARAM lParam)
{
    // A group box lets the mouse through to what lies inside it.
    if (TypeOf(m_hwnd) == BS_GROUPBOX)
        return HTTRANSPARENT;
    return DefWindowProcA(m_hwnd, WM_NCHITTEST, wParam, lParam);
}

// Tells the dialog manager how to treat the button: which one is the default, which may become it,
// and which are radio buttons for arrow-key movement. A group box reports itself as static, so it
// is not handled as a button.
LRESULT Button::OnGetDlgCode()
{
    UINT type = TypeOf(m_hwnd);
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

// BeginPaint validates the update region, without which WM_PAINT would keep coming. EndPaint must
// follow even when Paint returns early.
void Button::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    Paint(dc);
    EndPaint(m_hwnd, &ps);
}

LRESULT Button::OnSetText(WPARAM wParam, LPARAM lParam)
{
    LRESULT r = DefWindowProcA(m_hwnd, WM_SETTEXT, wParam, lParam);
    Repaint(m_hwnd);
    return r;
}

void Button::OnSetFont(HFONT font, bool redraw)
{
    m_font = font;
    if (redraw)
        Repaint(m_hwnd);
}

void Button::OnSetFocus()
{
    m_focused = true;
    Repaint(m_hwnd);
    if (StyleOf(m_hwnd) & BS_NOTIFY)
        Notify(m_hwnd, BN_SETFOCUS);
}

// Losing the focus cancels a press without a click. m_captured is cleared before ReleaseCapture
// because that call sends WM_CAPTURECHANGED, and OnCaptureChanged would otherwise cancel the press
// a second time.
void Button::OnKillFocus()
{
    m_focused = false;
    if (m_captured) {
        m_captured = false;
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
        SetPushed(false);
    }
    Repaint(m_hwnd);
    if (StyleOf(m_hwnd) & BS_NOTIFY)
        Notify(m_hwnd, BN_KILLFOCUS);
}

// Radio buttons, owner-drawn buttons and those with BS_NOTIFY report the double click. For the
// rest ButtonProc handles it as another press, so quick clicking on a check box toggles it every
// time.
bool Button::OnLButtonDblClk()
{
    UINT type = TypeOf(m_hwnd);
    if (!(StyleOf(m_hwnd) & BS_NOTIFY) && type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON &&
        type != BS_OWNERDRAW)
        return false;
    Notify(m_hwnd, BN_DOUBLECLICKED);
    return true;
}

void Button::OnLButtonDown()
{
    HWND hwnd = m_hwnd;
    if (TypeOf(hwnd) == BS_GROUPBOX)
        return;
    SetCapture(hwnd);
    SetFocus(hwnd);
    // SetFocus sends messages whose handlers may destroy the button, so the object is looked up
    // again before its members are touched.
    Button* b = ControlOf<Button>(hwnd);
    if (!b)
        return;
    b->m_captured = true;
    b->SetPushed(true);
}

// Follows a mouse press only: the button rises when the pointer leaves and sinks when it returns.
// A space press does not take the capture, so the second test keeps the mouse from disturbing it.
void Button::OnMouseMove(POINT p)
{
    if (m_captured && GetCapture() == m_hwnd) {
        RECT r;
        GetClientRect(m_hwnd, &r);
        SetPushed(PtInRect(&r, p) != FALSE);
    }
}

void Button::OnLButtonUp(POINT p)
{
    if (!m_captured)
        return;
    HWND hwnd = m_hwnd;
    // Cleared first, so that the WM_CAPTURECHANGED caused by ReleaseCapture finds no press to
    // cancel.
    m_captured = false;
    RECT r;
    GetClientRect(hwnd, &r);
    bool inside = PtInRect(&r, p) != FALSE;
    SetPushed(false);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // Releasing outside the button gives no click. The window is checked again because the
    // BN_UNHILITE handler may have destroyed it.
    if (inside && FindWindowRecord(hwnd))
        if (Button* b = ControlOf<Button>(hwnd))
            b->Clicked();
}

// Another window took the capture, so the press ends without a click.
void Button::OnCaptureChanged(HWND to)
{
    if (m_captured && to != m_hwnd) {
        m_captured = false;
        SetPushed(false);
    }
}

// Holding the key repeats WM_KEYDOWN; the test lets only the first one start a press.
void Button::OnSpaceDown()
{
    if (!m_captured) {
        m_captured = true;
        SetPushed(true);
    }
}

void Button::OnSpaceUp()
{
    if (m_captured) {
        m_captured = false;
        // The handle is saved before SetPushed, whose notification may destroy this object; the
        // click then goes to whatever the lookup finds.
        HWND hwnd = m_hwnd;
        SetPushed(false);
        if (Button* b = ControlOf<Button>(hwnd))
            b->Clicked();
    }
}

// Brings the value into range before storing it: BST_INDETERMINATE becomes BST_CHECKED unless the
// type has three states, and so does anything larger. Plain push buttons and group boxes ignore
// the call unless they have BS_PUSHLIKE.
void Button::OnSetCheck(UINT check)
{
    UINT type = TypeOf(m_hwnd);
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (check > BST_INDETERMINATE)
        check = BST_CHECKED;
    if (!IsCheckType(type) && !IsRadioType(type) && !(StyleOf(m_hwnd) & BS_PUSHLIKE))
        return;
    if (m_check != check) {
        m_check = check;
        Repaint(m_hwnd);
    }
    // A checked radio button becomes the group's tab stop.
    if (IsRadioType(type))
        if (WindowRecord* w = FindWindowRecord(m_hwnd))
            w->style = check == BST_CHECKED ? (w->style | WS_TABSTOP) : (w->style & ~WS_TABSTOP);
}

// Combines the check value in the low two bits with separate flags: checked, pushed and focused
// together give 1 + 4 + 8 = 13.
LRESULT Button::OnGetState() const
{
    return m_check | (m_pushed ? BST_PUSHED : 0) | (m_focused ? BST_FOCUS : 0);
}

// Unlike SetPushed this sends no BN_HILITE or BN_UNHILITE, and it starts no press, so no click
// follows.
void Button::OnSetState(bool pushed)
{
    if (m_pushed != pushed) {
        m_pushed = pushed;
        Repaint(m_hwnd);
    }
}

// Replaces the type bits alone; the other style bits and the check state stay as they are.
void Button::OnSetStyle(DWORD type, bool redraw)
{
    if (WindowRecord* w = FindWindowRecord(m_hwnd))
        w->style = (w->style & ~BS_TYPEMASK) | (type & BS_TYPEMASK);
    if (redraw)
        Repaint(m_hwnd);
}

void Button::OnClick()
{
    // As Win32: a press and a release in the middle of the button.
    HWND hwnd = m_hwnd;
    if (!IsWindowEnabled(hwnd) || !IsWindowVisible(hwnd))
        return;
    RECT r;
    GetClientRect(hwnd, &r);
    // The client area starts at 0,0, so half of right and bottom is the centre: 75 by 23 gives
    // (37, 11). The release therefore counts as inside. Both messages are sent, not posted, so the
    // click is complete on return.
    LPARAM mid = MAKELPARAM(r.right / 2, r.bottom / 2);
    SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, mid);
    SendMessageA(hwnd, WM_LBUTTONUP, 0, mid);
}

// Neither handle is deleted here: the previous one goes back to the caller.
HANDLE Button::OnSetImage(HANDLE image)
{
    HANDLE old = m_image;
    m_image = image;
    Repaint(m_hwnd);
    return old;
}

// The coordinates are signed. While the capture is held the pointer may be left of or above the
// button, and 0xFFFF must read as -1, not 65535.
POINT PointOf(LPARAM lParam)
{
    return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The object is attached with the first message of creation that needs it. Messages that
    // arrive before this, or after EndControl, find no Button and get default handling.
    if (msg == WM_NCCREATE) {
        AttachControl(hwnd, std::make_unique<Button>(hwnd));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    Button* b = ControlOf<Button>(hwnd);
    if (!b)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_NCDESTROY:
        // 'b' must not be used after this call; only the handle is passed on.
        EndControl(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST: return b->OnNcHitTest(wParam, lParam);
    case WM_GETDLGCODE: return b->OnGetDlgCode();
    case WM_PAINT: b->OnPaint(); return 0;
    case WM_ERASEBKGND: return 1; // painting covers the whole control
    case WM_SETTEXT: return b->OnSetText(wParam, lParam);
    // Nothing is stored here, since Paint reads WS_DISABLED from the window record.
    case WM_ENABLE: Repaint(hwnd); return 0;
    case WM_SETFONT: b->OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(b->OnGetFont());
    case WM_SETFOCUS: b->OnSetFocus(); return 0;
    case WM_KILLFOCUS: b->OnKillFocus(); return 0;
    case WM_LBUTTONDBLCLK:
        if (b->OnLButtonDblClk())
            return 0;
        b->OnLButtonDown();
        return 0;
    case WM_LBUTTONDOWN: b->OnLButtonDown(); return 0;
    case WM_MOUSEMOVE: b->OnMouseMove(PointOf(lParam)); return 0;
    case WM_LBUTTONUP: b->OnLButtonUp(PointOf(lParam)); return 0;
    case WM_CAPTURECHANGED: b->OnCaptureChanged(reinterpret_cast<HWND>(lParam)); return 0;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        b->OnSpaceDown();
        return 0;
    case WM_KEYUP:
        if (wParam != VK_SPACE)
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        b->OnSpaceUp();
        return 0;
    // The space key was dealt with on key down and up, so its character is swallowed here instead
    // of reaching the default procedure.
    case WM_CHAR: return 0;
    case BM_GETCHECK: return b->OnGetCheck();
    case BM_SETCHECK: b->OnSetCheck(static_cast<UINT>(wParam)); return 0;
    case BM_GETSTATE: return b->OnGetState();
    case BM_SETSTATE: b->OnSetState(wParam != 0); return 0;
    case BM_SETSTYLE: b->OnSetStyle(static_cast<DWORD>(wParam), LOWORD(lParam) != 0); return 0;
    case BM_CLICK: b->OnClick(); return 0;
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(b->OnGetImage());
    case BM_SETIMAGE: return reinterpret_cast<LRESULT>(b->OnSetImage(reinterpret_cast<HANDLE>(lParam)));
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// The constructor of the global object registers the class during static initialisation.
// CS_DBLCLKS is what makes double clicks arrive as WM_LBUTTONDBLCLK, and the redraw styles repaint
// the whole button on resizing, as its contents are centred.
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
