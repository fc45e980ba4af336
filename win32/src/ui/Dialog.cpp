// Modeless dialogs from the templates of the resource tables: the dialog class and its default
// procedure, creation of the controls, keyboard navigation, and the dialog item helpers.
#include "user/Resources.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/kernel.h"
#include "win32/ui.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace win32 {
namespace {

// The font a dialog is made with and the dialog base units of it.
struct DialogFont {
    HFONT font = nullptr;
    bool owned = false;  // made from the template: deleted with the dialog
    int baseX = 0, baseY = 0;  // dialog base units of the font
};

// Tells a dialog by its room for the DWLP_ slots, not by its class name, so a class of its own
// registered with enough extra bytes counts too. Check it before reading or writing those slots.
bool IsDialogWindow(HWND hwnd)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    return w && w->extra.size() >= static_cast<size_t>(DWLP_USER) + sizeof(LONG_PTR);
}

DLGPROC ProcOf(HWND hwnd)
{
    if (!IsDialogWindow(hwnd))
        return nullptr;
    return reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
}

// Average width of the alphabet and the height of a font: what dialog units are based on.
void BaseUnitsOf(HFONT font, int* x, int* y)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE sz{0, 0};
    // The 52 letters are averaged with rounding: a width of 338 gives 338 / 26 = 13, then (13 + 1)
    // / 2 = 7 for a true average of 6.5. A failed measurement leaves zeros, and the fallbacks 8
    // and 16 keep the units usable.
    GetTextExtentPoint32A(dc, kAlphabet, 52, &sz);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    *x = sz.cx > 0 ? static_cast<int>((sz.cx / 26 + 1) / 2) : 8;
    *y = tm.tmHeight > 0 ? tm.tmHeight : 16;
}

// Four horizontal units make one base width: 50 units at a base of 7 are 350 / 4 = 87 pixels, the
// fraction dropped. The product is taken in 64 bits so that it can't overflow.
int ToPixelsX(int dlu, int base)
{
    return static_cast<int>((static_cast<long long>(dlu) * base) / 4);
}

// Eight vertical units make one base height: 14 units at a base of 13 are 182 / 8 = 22 pixels.
int ToPixelsY(int dlu, int base)
{
    return static_cast<int>((static_cast<long long>(dlu) * base) / 8);
}

// Children in tab order: z-order, which is the order of creation.
std::vector<HWND> Controls(HWND dlg)
{
    return ChildrenTopFirst(dlg);
}

// Looks at the control's own style bits only; a hidden or disabled parent isn't considered.
bool Usable(HWND h)
{
    WindowRecord* w = FindWindowRecord(h);
    return w && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
}

DWORD StyleOf(HWND h)
{
    WindowRecord* w = FindWindowRecord(h);
    return w ? w->style : 0;
}

// The direct child of dlg that contains h (h itself when it is one).
HWND DialogChildOf(HWND dlg, HWND h)
{
    // Climbs the parent chain, for instance from an edit field inside a combo box to the combo
    // box. The result is null when the chain ends without meeting dlg, and the guard ends the walk
    // even if the chain should loop.
    for (int guard = 0; h && guard < 1000; ++guard) {
        WindowRecord* w = FindWindowRecord(h);
        if (!w)
            return nullptr;
        if (w->parent == dlg)
            return h;
        h = w->parent;
    }
    return nullptr;
}

void FocusControl(HWND ctl)
{
    if (!ctl)
        return;
    SetFocus(ctl);
    // A control that reports DLGC_HASSETSEL has its whole text selected, so that typing after a
    // Tab replaces it. A null control is ignored, which lets callers pass on a failed search.
    if (SendMessageA(ctl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(ctl, EM_SETSEL, 0, -1);
}

// Sent, not posted, so the dialog may already be destroyed when this returns. ctl may be null when
// no control has the id.
void Command(HWND dlg, int id, HWND ctl)
{
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(ctl));
}

bool IsClassNamed(HWND h, const char* name)
{
    WindowRecord* w = FindWindowRecord(h);
    // The system flag is required too, so an application's own class that happens to bear the name
    // isn't treated as the built-in control.
    return w && w->cls && w->cls->system && w->cls->name == name;
}

// A dialog's state, kept in its window record, and the default dialog procedure's answer to
// each message. A window of a class of its own that passes its messages to DefDlgProcA, not
// made from a template, has no state: the answers that need none are static.
class Dialog final : public WindowControl {
public:
    Dialog(HWND dlg, const DialogFont& font)
        : m_dlg(dlg)
        , m_font(font)
    {}

    // Asks the dialog's procedure first; true when its answer is the message's.
    static bool AnsweredByDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* answer);

    static LRESULT OnEraseBkgnd(HWND dlg, HDC dc);
    void OnActivate(bool inactive);
    static void OnSetFocus(HWND dlg, HWND savedFocus);
    static void OnClose(HWND dlg);
    static void OnNextDlgCtl(HWND dlg, WPARAM wParam, bool named);
    LRESULT OnGetDefId() const;
    BOOL OnSetDefId(UINT id);
    static void OnReposition(HWND dlg);
    void OnSetFont(HFONT font);
    HFONT OnGetFont() const { return m_font.font; }
    void OnNcDestroy();

    HWND SavedFocus() const { return m_savedFocus; }
    // The dialog keeps the font it made, whatever WM_SETFONT's default handling did.
    void KeepFont(const DialogFont& font) { m_font = font; }
    void SetDefaultId(UINT id) { m_defId = id; }
    // Only records the result; hiding the window and enabling the owner are EndDialog's work.
    void End(INT_PTR result)
    {
        m_result = result;
        m_ended = true;
    }
    void MapRect(RECT* r) const;

private:
    // The control that takes the focus: the one saved, while it is still the dialog's, or the first tab stop.
    static HWND FocusTarget(HWND dlg, HWND savedFocus);

    HWND m_dlg;
    // While owned is set, the font is deleted in OnNcDestroy, or in OnSetFont when another font
    // replaces it.
    DialogFont m_font;
    INT_PTR m_result = 0;
    bool m_ended = false;
    // Noted when the dialog is deactivated. It may outlive its control, so FocusTarget checks it
    // with IsChild before use.
    HWND m_savedFocus = nullptr;
    // Zero means that no default button is known; OnGetDefId then answers 0, without DC_HASDEFID.
    UINT m_defId = 0;
};

bool Dialog::AnsweredByDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* answer)
{
    DLGPROC proc = ProcOf(dlg);
    if (!proc)
        return false;
    // Cleared before each call, so a procedure that returns TRUE without setting a result answers
    // 0 and not what an earlier message left behind.
    SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dlg, msg, wParam, lParam);
    // The procedure may have destroyed the dialog. Its return value is then the answer, and
    // reporting the message as answered keeps DefDlgProcA from working on a window that is gone.
    if (!FindWindowRecord(dlg)) {
        *answer = handled;
        return true;
    }
    if (!handled)
        return false;
    // For most messages TRUE only means "handled" and the real answer lies in DWLP_MSGRESULT. The
    // messages listed here return a brush, an index or a flag directly, so their answer is the
    // return value itself.
    switch (msg) {
    // These answer with the procedure's own result.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG: *answer = handled; return true;
    default: *answer = IsDialogWindow(dlg) ? GetWindowLongPtrA(dlg, DWLP_MSGRESULT) : 0; return true;
    }
}

LRESULT Dialog::OnEraseBkgnd(HWND dlg, HDC dc)
{
    // The dialog sends the colour message to itself, which gives its procedure the chance to
    // choose the background. The brush is only borrowed and is not deleted here.
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessageA(dlg, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(dlg)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    RECT r;
    GetClientRect(dlg, &r);
    FillRect(dc, &r, brush);
    return 1;
}

HWND Dialog::FocusTarget(HWND dlg, HWND savedFocus)
{
    // With no control to start from, the search gives the first usable tab stop, or null when
    // there is none.
    return savedFocus && IsChild(dlg, savedFocus) ? savedFocus : GetNextDlgTabItem(dlg, nullptr, FALSE);
}

void Dialog::OnActivate(bool inactive)
{
    // On deactivation the focus is noted only if it is still inside the dialog; otherwise the
    // earlier note stays. On activation plain SetFocus is used and not FocusControl, so no
    // EM_SETSEL is sent and a partly selected text isn't selected whole.
    if (inactive) {
        HWND focus = GetFocus();
        if (focus && IsChild(m_dlg, focus))
            m_savedFocus = focus;
    } else if (HWND to = FocusTarget(m_dlg, m_savedFocus)) {
        SetFocus(to);
    }
}

void Dialog::OnSetFocus(HWND dlg, HWND savedFocus)
{
    // The dialog window itself has received the focus and hands it on to a control. With no
    // candidate the focus stays where it is.
    if (HWND to = FocusTarget(dlg, savedFocus))
        FocusControl(to);
}

void Dialog::OnClose(HWND dlg)
{
    // Closing acts as pressing Cancel: a disabled Cancel button blocks it, while a dialog without
    // one still gets the command, with a null control. The command is posted, so it runs after
    // WM_CLOSE has returned.
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    if (!cancel || IsWindowEnabled(cancel))
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
}

void Dialog::OnNextDlgCtl(HWND dlg, WPARAM wParam, bool named)
{
    // When named is set, wParam is the handle of the control to focus; otherwise it is a
    // direction, nonzero for backwards. The focus may lie inside a composite control, so it is
    // first mapped to the dialog's direct child, which is what the tab list holds.
    HWND to =
        named ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dlg, DialogChildOf(dlg, GetFocus()), wParam != 0);
    if (to && IsChild(dlg, to))
        FocusControl(to);
}

// The id goes in the low word and the mark DC_HASDEFID in the high word, which is how
// IsDialogMessageA tells a real id from no answer.
LRESULT Dialog::OnGetDefId() const { return m_defId ? MAKELRESULT(m_defId, DC_HASDEFID) : 0; }

BOOL Dialog::OnSetDefId(UINT id)
{
    HWND dlg = m_dlg;
    HWND old = m_defId ? GetDlgItem(dlg, static_cast<int>(m_defId)) : nullptr;
    // Only a button that is now a default push button is turned back to a plain one, and below
    // only a plain one is made default. Check boxes, radio buttons and other types keep their
    // style.
    if (old && IsClassNamed(old, "BUTTON") && (StyleOf(old) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    m_defId = id;
    HWND now = GetDlgItem(dlg, static_cast<int>(id));
    if (now && IsClassNamed(now, "BUTTON") && (StyleOf(now) & BS_TYPEMASK) == BS_PUSHBUTTON)
        SendMessageA(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    return TRUE;
}

void Dialog::OnReposition(HWND dlg)
{
    // A top-level dialog is moved back inside the screen.
    if (GetWindowLongA(dlg, GWL_STYLE) & WS_CHILD)
        return;
    RECT r;
    GetWindowRect(dlg, &r);
    // On a screen 800 wide, a dialog 300 wide at x 700 moves to min(700, 500) = 500. The max is
    // applied last, so a dialog larger than the screen is placed at 0 and keeps its top left
    // corner in view.
    int x = std::max<LONG>(0, std::min<LONG>(r.left, ScreenWidth() - (r.right - r.left)));
    int y = std::max<LONG>(0, std::min<LONG>(r.top, ScreenHeight() - (r.bottom - r.top)));
    if (x != r.left || y != r.top)
        SetWindowPos(dlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::OnSetFont(HFONT font)
{
    // A font made from the template is deleted once another replaces it, but not when the same
    // handle comes back. The new font belongs to the sender, hence owned becomes false, and the
    // base units are measured again so that MapRect follows the new font.
    if (m_font.owned && m_font.font && m_font.font != font)
        DeleteObject(m_font.font);
    m_font.font = font;
    m_font.owned = false;
    BaseUnitsOf(m_font.font, &m_font.baseX, &m_font.baseY);
}

void Dialog::OnNcDestroy()
{
    // The font is released first and EndControl called last, as nothing of the dialog's state is
    // needed after it.
    if (m_font.owned && m_font.font)
        DeleteObject(m_font.font);
    EndControl(m_dlg);
}

void Dialog::MapRect(RECT* r) const
{
    // Each edge is scaled and cut down on its own, so the pixel width can differ by one from the
    // scaled width. With a base of 7, left 1 and right 3 become 1 and 5, a width of 4, while 2
    // units alone give 3.
    r->left = ToPixelsX(r->left, m_font.baseX);
    r->right = ToPixelsX(r->right, m_font.baseX);
    r->top = ToPixelsY(r->top, m_font.baseY);
    r->bottom = ToPixelsY(r->bottom, m_font.baseY);
}

}  // namespace
}  // namespace win32

using namespace win32;

// The window procedure of dialogs. The dialog's own procedure is asked first, and only what it
// leaves unanswered gets the default handling. State is missing while CreateWindowExA is still
// running, because CreateDialogParamA attaches it afterwards, so each case that uses d copes with
// null.
LRESULT DefDlgProcA(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = 0;
    if (Dialog::AnsweredByDialogProc(dlg, msg, wParam, lParam, &answer))
        return answer;
    // Looked up after the procedure has run, since that call can change or destroy windows.
    Dialog* d = ControlOf<Dialog>(dlg);
    switch (msg) {
    case WM_ERASEBKGND: return Dialog::OnEraseBkgnd(dlg, reinterpret_cast<HDC>(wParam));
    case WM_ACTIVATE:
        if (!d)
            break;
        d->OnActivate(LOWORD(wParam) == WA_INACTIVE);
        return 0;
    case WM_SETFOCUS: Dialog::OnSetFocus(dlg, d ? d->SavedFocus() : nullptr); return 0;
    case WM_CLOSE: Dialog::OnClose(dlg); return 0;
    case WM_NEXTDLGCTL: Dialog::OnNextDlgCtl(dlg, wParam, LOWORD(lParam) != 0); return 0;
    case DM_GETDEFID: return d ? d->OnGetDefId() : 0;
    case DM_SETDEFID: return d ? d->OnSetDefId(static_cast<UINT>(wParam)) : FALSE;
    case DM_REPOSITION: Dialog::OnReposition(dlg); return 0;
    case WM_SETFONT:
        if (d)
            d->OnSetFont(reinterpret_cast<HFONT>(wParam));
        return 0;
    case WM_GETFONT: return d ? reinterpret_cast<LRESULT>(d->OnGetFont()) : 0;
    // Leaves the switch instead of returning, so DefWindowProcA still sees the message after the
    // state has been released.
    case WM_NCDESTROY:
        if (d)
            d->OnNcDestroy();
        break;
    default: break;
    }
    return DefWindowProcA(dlg, msg, wParam, lParam);
}

namespace win32 {
namespace {

// Its constructor registers the dialog class during static initialisation, before main, so
// RegisterSystemClass must work that early. The extra bytes requested here are what IsDialogWindow
// later checks for.
struct Registration {
    Registration()
    {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_SAVEBITS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &DefDlgProcA;
        wc.cbWndExtra = DLGWINDOWEXTRA;
        wc.lpszClassName = "#32770";
        RegisterSystemClass(wc);
    }
} g_registration;

}  // namespace
}  // namespace win32

// Builds the dialog hidden: font and base units, window, state and procedure, controls, then
// WM_INITDIALOG, and only then shows it. Each message sent on the way can run application code
// that destroys the dialog, so its record is looked up again after such steps and null is returned
// if it is gone.
HWND CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param)
{
    const DialogTemplate* t = FindDialogTemplate(instance, name);
    if (!t) {
        // A module that is known but lacks the template gives "name not found"; an unknown module
        // gives "data not found".
        SetError(FindModuleRecord(instance) ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    if (parent && !FindWindowRecord(parent)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    DialogTemplate tmpl = *t; // the table stays as it is whatever the procedures do

    DialogFont state;
    if (tmpl.style & DS_SETFONT) {
        HDC screen = GetDC(nullptr);
        int dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        if (dpi <= 0)
            dpi = 96;
        // Points become pixels, rounded to the nearest: 8 points at 96 dpi are (768 + 36) / 72 =
        // 11. The minus sign asks CreateFontA for a character height instead of a cell height.
        int height = -static_cast<int>((static_cast<long long>(tmpl.pointSize) * dpi + 36) / 72);
        state.font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
            tmpl.faceName.c_str());
        state.owned = state.font != nullptr;
    }
    // Without DS_SETFONT, or if the font couldn't be made, the handle is null and the system font
    // is measured. Every size and place below depends on these units, so they must come first.
    BaseUnitsOf(state.font, &state.baseX, &state.baseY);

    DWORD style = tmpl.style;
    DWORD exStyle = tmpl.exStyle;
    if (style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // A dialog meant to sit inside another one becomes a plain child without caption, and
    // WS_EX_CONTROLPARENT marks it as a container of controls.
    if (style & DS_CONTROL) {
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | WS_CHILD;
        exStyle |= WS_EX_CONTROLPARENT;
    }
    // For a child window the menu argument of CreateWindowExA is its control id, so a child dialog
    // loads no menu and passes null there.
    bool child = (style & WS_CHILD) != 0;
    HMENU menu = nullptr;
    if (!tmpl.menu.empty() && !child)
        menu = LoadMenuA(instance, tmpl.menu.c_str());

    // The template gives the size of the client area; AdjustWindowRectEx enlarges it by the
    // borders, caption and menu bar. The menu must be loaded by now for its bar to be counted.
    RECT r{0, 0, ToPixelsX(tmpl.cx, state.baseX), ToPixelsY(tmpl.cy, state.baseY)};
    AdjustWindowRectEx(&r, style, menu != nullptr, exStyle);
    int width = r.right - r.left, height = r.bottom - r.top;
    int x = ToPixelsX(tmpl.x, state.baseX), y = ToPixelsY(tmpl.y, state.baseY);
    if (style & DS_CENTER) {
        RECT area{0, 0, ScreenWidth(), ScreenHeight()};
        if (child && parent)
            GetClientRect(parent, &area);
        // A dialog 300 wide on a screen 800 wide starts at (800 - 300) / 2 = 250. A child is
        // centred in its parent's client area, other dialogs on the screen.
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
    } else if (!child && parent && !(style & DS_ABSALIGN)) {
        // Places are relative to the owner's client area.
        POINT o = ClientOrigin(parent);
        x += o.x;
        y += o.y;
    }

    const char* cls = tmpl.className.empty() ? "#32770" : tmpl.className.c_str();
    // WS_VISIBLE is held back so that the dialog doesn't appear before its controls exist and
    // WM_INITDIALOG has run; the template's own style decides about showing it further down.
    HWND dlg = CreateWindowExA(exStyle, cls, tmpl.caption.c_str(), style & ~WS_VISIBLE, x, y, width, height, parent,
        child ? nullptr : menu, instance, reinterpret_cast<LPVOID>(param));
    if (!dlg) {
        // No Dialog has taken the font over yet, and no window has the menu, so both must be freed
        // here.
        if (state.owned)
            DeleteObject(state.font);
        if (menu)
            DestroyMenu(menu);
        return nullptr;
    }
    HFONT font = state.font;
    // From here on the font is released through the Dialog in the window's WM_NCDESTROY handling.
    AttachControl(dlg, std::make_unique<Dialog>(dlg, state));
    // The procedure is set only now, so it doesn't see the messages sent during CreateWindowExA. A
    // template class with too few extra bytes has no slot for it and is skipped.
    if (IsDialogWindow(dlg))
        SetWindowLongPtrA(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (font)
        SendMessageA(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The WM_SETFONT just sent may have passed through OnSetFont, which marks the font as not
    // owned. Putting the state back restores the ownership; without it the font would never be
    // deleted.
    if (Dialog* d = ControlOf<Dialog>(dlg); d && font)
        d->KeepFont(state);

    for (const DialogControlTemplate& c : tmpl.controls) {
        if (!FindWindowRecord(dlg))
            return nullptr;
        int cx = ToPixelsX(c.x, state.baseX), cy = ToPixelsY(c.y, state.baseY);
        int cw = ToPixelsX(c.cx, state.baseX), ch = ToPixelsY(c.cy, state.baseY);
        DWORD cstyle = (c.style | WS_CHILD) & ~WS_POPUP;
        // Controls are created without WM_PARENTNOTIFY, so the dialog isn't told of each one while
        // it is still being filled.
        DWORD cexStyle = c.exStyle | WS_EX_NOPARENTNOTIFY;
        // The three-dimensional look of dialogs: a bordered control gets a sunken client edge
        // in place of its thin border.
        if (cstyle & WS_BORDER) {
            cstyle &= ~WS_BORDER;
            cexStyle |= WS_EX_CLIENTEDGE;
        }
        // For a child window the menu argument carries the control id, which GetDlgItem later
        // searches for.
        HWND ctl = CreateWindowExA(cexStyle, c.className.c_str(), c.text.c_str(), cstyle, cx,
            cy, cw, ch, dlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        if (!ctl) {
            // With DS_NOFAILCREATE a control that can't be made is left out and the rest go on.
            // Otherwise the whole dialog is given up.
            if (tmpl.style & DS_NOFAILCREATE)
                continue;
            // Read before DestroyWindow, whose own messages may change the last error, and set
            // again afterwards.
            DWORD error = GetLastError();
            DestroyWindow(dlg);
            SetError(error ? error : ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (font)
            SendMessageA(ctl, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The button already has the default style, so only its id is noted. If a template has
        // several default buttons, the last one counts.
        if (IsClassNamed(ctl, "BUTTON") && (StyleOf(ctl) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            if (Dialog* d = ControlOf<Dialog>(dlg))
                d->SetDefaultId(static_cast<UINT>(c.id));
    }
    if (!FindWindowRecord(dlg))
        return nullptr;

    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    // Sent once all controls exist, so the procedure can fill them in. wParam names the control
    // that is to get the focus and lParam carries the caller's param.
    LRESULT focus = SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!FindWindowRecord(dlg))
        return nullptr;
    if (tmpl.style & WS_VISIBLE)
        ShowWindow(dlg, SW_SHOWNORMAL);
    if (!FindWindowRecord(dlg))
        return nullptr;
    // A nonzero answer leaves the focus to the dialog; zero means the procedure has set it itself.
    // The first tab stop is searched again because the procedure may have hidden, disabled or
    // added controls.
    if (focus && (first = GetNextDlgTabItem(dlg, nullptr, FALSE)))
        FocusControl(first);
    return FindWindowRecord(dlg) ? dlg : nullptr;
}

// Stores the result and hides the dialog but doesn't destroy it, so the window and its controls
// can still be read. The desktop window is refused.
BOOL EndDialog(HWND dlg, INT_PTR result)
{
    if (!FindWindowRecord(dlg) || dlg == DesktopWindow()) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (Dialog* d = ControlOf<Dialog>(dlg))
        d->End(result);
    // The owner is enabled before the dialog is hidden, because a disabled window can't take over
    // the activation.
    if (HWND owner = GetWindow(dlg, GW_OWNER))
        EnableWindow(owner, TRUE);
    ShowWindow(dlg, SW_HIDE);
    return TRUE;
}

// Keyboard navigation of a dialog; answers TRUE when the message was the dialog's.
BOOL IsDialogMessageA(HWND dlg, LPMSG msg)
{
    if (!msg || !FindWindowRecord(dlg) || !FindWindowRecord(msg->hwnd))
        return FALSE;
    // Messages of windows outside the dialog are left to the caller's loop. For the rest the
    // answer is TRUE, and the caller must not translate or dispatch them again.
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd))
        return FALSE;
    bool key = msg->message == WM_KEYDOWN || msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (key) {
        // The control is asked which keys it wants for itself. A key it claims breaks out of the
        // switch below and is dispatched to it at the end.
        LRESULT code = SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        bool wantsAll = (code & DLGC_WANTALLKEYS) != 0;
        HWND focusCtl = DialogChildOf(dlg, GetFocus());
        if (msg->message == WM_KEYDOWN) {
            switch (msg->wParam) {
            case VK_TAB:
                if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))
                    break;
                FocusControl(GetNextDlgTabItem(dlg, focusCtl, GetKeyState(VK_SHIFT) < 0));
                return TRUE;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN: {
                if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))
                    break;
                // Arrow keys move within a group, while Tab moves between tab stops. Left and up
                // go backwards, right and down forwards.
                HWND next = GetNextDlgGroupItem(dlg, focusCtl, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
                if (next && next != focusCtl) {
                    FocusControl(next);
                    // Moving onto an automatic radio button also clicks it, so the choice follows
                    // the focus. The test above for a different control avoids a click when the
                    // group has nowhere else to go.
                    if (IsClassNamed(next, "BUTTON") && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                        SendMessageA(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            case VK_RETURN: {
                if (wantsAll)
                    break;
                int id = IDOK;
                HWND button = nullptr;
                LRESULT fc = focusCtl ? SendMessageA(focusCtl, WM_GETDLGCODE, 0, 0) : 0;
                // Enter presses the focused push button if there is one. Otherwise it goes to the
                // default id the dialog reports, or to IDOK if it reports none, and a disabled
                // default button swallows the key.
                if (focusCtl && (fc & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && IsWindowEnabled(focusCtl)) {
                    button = focusCtl;
                    id = GetDlgCtrlID(focusCtl);
                } else {
                    LRESULT def = SendMessageA(dlg, DM_GETDEFID, 0, 0);
                    if (HIWORD(def) == DC_HASDEFID)
                        id = LOWORD(def);
                    button = GetDlgItem(dlg, id);
                    if (button && !IsWindowEnabled(button))
                        return TRUE;
                }
                Command(dlg, id, button);
                return TRUE;
            }
            case VK_ESCAPE: {
                if (wantsAll)
                    break;
                // Escape gives the same command as closing the dialog, but sent at once instead of
                // posted. A disabled Cancel button makes the key do nothing.
                HWND cancel = GetDlgItem(dlg, IDCANCEL);
                if (!cancel || IsWindowEnabled(cancel))
                    Command(dlg, IDCANCEL, cancel);
                return TRUE;
            }
            default:
                break;
            }
        } else if (msg->message == WM_CHAR) {
            WPARAM c = msg->wParam;
            // Swallows the characters of Tab, Enter and Escape unless the control wants them, so
            // they are neither dispatched nor looked up as mnemonics.
            if ((c == '\t' && !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS))) ||
                ((c == '\r' || c == 0x1B) && !wantsAll))
                return TRUE;
        }
        // A plain letter works as a mnemonic only when the focused control takes no characters, as
        // with a button; typed with Alt it does so everywhere.
        if ((msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))) || msg->message == WM_SYSCHAR) {
            // Mnemonics: the control whose text has "&c".
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(msg->wParam)));
            std::vector<HWND> controls = Controls(dlg);
            for (size_t i = 0; i < controls.size(); ++i) {
                WindowRecord* w = FindWindowRecord(controls[i]);
                if (!w || !Usable(controls[i]))
                    continue;
                size_t amp = w->text.find('&');
                // A doubled ampersand stands for the character itself and is jumped over. In "A &&
                // &B" the search stops at 2, sees the pair, goes on from 4 and finds the mark at
                // 5, so the mnemonic is b.
                while (amp != std::string::npos && amp + 1 < w->text.size() && w->text[amp + 1] == '&')
                    amp = w->text.find('&', amp + 2);
                if (amp == std::string::npos || amp + 1 >= w->text.size() ||
                    std::tolower(static_cast<unsigned char>(w->text[amp + 1])) != c)
                    continue;
                // A label can't take the focus, so it passes it to the next usable tab stop after
                // it in creation order. A label must therefore come before its field in the
                // template.
                if (IsClassNamed(controls[i], "STATIC")) {
                    for (size_t k = i + 1; k < controls.size(); ++k)
                        if (Usable(controls[k]) && (StyleOf(controls[k]) & WS_TABSTOP)) {
                            FocusControl(controls[k]);
                            break;
                        }
                } else if (IsClassNamed(controls[i], "BUTTON")) {
                    // A button is focused and also clicked, while other controls only receive the
                    // focus.
                    FocusControl(controls[i]);
                    SendMessageA(controls[i], BM_CLICK, 0, 0);
                } else {
                    FocusControl(controls[i]);
                }
                return TRUE;
            }
            if (msg->message == WM_SYSCHAR)
                return TRUE;
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous)
{
    if (!FindWindowRecord(dlg)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> list = Controls(dlg);
    if (previous)
        std::reverse(list.begin(), list.end());
    // start is the place after ctl, and the modulo wraps it at the end. With A, B, C and ctl B the
    // order tried is C, A, B; backwards the list is C, B, A and the order A, C, B. A null or
    // unlisted ctl starts at the front of the list, which is the last control when going
    // backwards.
    size_t start = 0;
    if (ctl) {
        auto it = std::find(list.begin(), list.end(), ctl);
        start = it == list.end() ? 0 : static_cast<size_t>(it - list.begin()) + 1;
    }
    for (size_t k = 0; k < list.size(); ++k) {
        HWND h = list[(start + k) % list.size()];
        if (Usable(h) && (StyleOf(h) & WS_TABSTOP))
            return h;
    }
    // Reached when no control is a usable tab stop; an empty list ends here too, without the
    // modulo being evaluated. The caller gets back what it passed in, which may be null.
    return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous)
{
    if (!FindWindowRecord(dlg)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::vector<HWND> list = Controls(dlg);
    if (list.empty())
        return nullptr;
    auto it = std::find(list.begin(), list.end(), ctl);
    // A ctl that isn't a direct child, null included, gives the first control, whether it is
    // usable or not.
    if (it == list.end())
        return list.front();
    size_t at = static_cast<size_t>(it - list.begin());
    // The group: from the nearest WS_GROUP control at or before ctl up to the next one.
    size_t first = at;
    // If no control up to ctl has WS_GROUP, the group starts at the first control of the dialog.
    while (first > 0 && !(StyleOf(list[first]) & WS_GROUP))
        --first;
    size_t last = at;
    while (last + 1 < list.size() && !(StyleOf(list[last + 1]) & WS_GROUP))
        ++last;
    size_t count = last - first + 1;
    for (size_t k = 1; k <= count; ++k) {
        // Adding count before subtracting k keeps the unsigned value from going below zero. For a
        // group at 2 to 4 with ctl at 2, one step back is 2 + (0 + 3 - 1) % 3 = 4. The last step,
        // k equal to count, comes back to ctl itself.
        size_t i = previous ? first + (at - first + count - k) % count : first + (at - first + k) % count;
        if (Usable(list[i]))
            return list[i];
    }
    return ctl;
}

BOOL SetDlgItemTextA(HWND dlg, int id, LPCSTR text)
{
    HWND ctl = GetDlgItem(dlg, id);
    return ctl ? SetWindowTextA(ctl, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dlg, int id, LPSTR out, int max)
{
    // The buffer is emptied first, so a caller that ignores the result finds an empty string when
    // the control is missing.
    if (out && max > 0)
        out[0] = 0;
    HWND ctl = GetDlgItem(dlg, id);
    if (!ctl || !out || max <= 0)
        return 0;
    return static_cast<UINT>(GetWindowTextA(ctl, out, max));
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned)
{
    // The same bits are written in two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295"
    // when not.
    std::string s = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dlg, id, s.c_str());
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned)
{
    // Set to FALSE up front and to TRUE only at the end, so each early return reports failure.
    // This flag is what tells a real 0 from text that isn't a number.
    if (translated)
        *translated = FALSE;
    HWND ctl = GetDlgItem(dlg, id);
    if (!ctl)
        return 0;
    // The whole text: a cut copy could turn "1 ... x" into a number.
    std::string text(static_cast<size_t>(std::max(0, GetWindowTextLengthA(ctl))) + 1, '\0');
    // Cut to the characters really copied, which drops the place kept for the terminator.
    text.resize(static_cast<size_t>(std::max(0, GetWindowTextA(ctl, text.data(), static_cast<int>(text.size())))));
    const char* p = text.c_str();
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (isSigned && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    // Empty text, a sign alone, or a sign in an unsigned read ends here.
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    unsigned long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
        // Checked after each digit: v is at most 0xFFFFFFFF before the next multiplication, so the
        // 64-bit value can't overflow however long the text is.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    // Blanks may follow the number, but anything else makes the whole text invalid: "12 " gives
    // 12, "12a" fails.
    if (*p)
        return 0;
    // The negative range reaches one further than the positive: -2147483648 is accepted,
    // 2147483648 is not.
    if (isSigned && (negative ? v > 0x80000000ull : v > 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    // Negated in 64 bits, where even the lowest value fits, and then cut to 32: "-5" comes back as
    // 0xFFFFFFFB, which the caller casts to int.
    if (negative)
        return static_cast<UINT>(-static_cast<long long>(v));
    return static_cast<UINT>(v);
}

LRESULT SendDlgItemMessageA(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND ctl = GetDlgItem(dlg, id);
    // A missing control answers 0, which can't be told from a control that answers 0.
    return ctl ? SendMessageA(ctl, msg, wParam, lParam) : 0;
}

// TRUE only says that the control exists, not that it took the check state.
BOOL CheckDlgButton(HWND dlg, int id, UINT check)
{
    HWND ctl = GetDlgItem(dlg, id);
    if (!ctl)
        return FALSE;
    SendMessageA(ctl, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id)
{
    HWND ctl = GetDlgItem(dlg, id);
    return ctl ? static_cast<UINT>(SendMessageA(ctl, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check)
{
    if (!FindWindowRecord(dlg)) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    for (HWND h : Controls(dlg)) {
        int id = GetDlgCtrlID(h);
        // Goes by id, both ends included, and not by WS_GROUP or class, so the ids of a radio
        // group must be consecutive and free of other controls. If check lies outside the range,
        // all of them are cleared.
        if (id >= first && id <= last)
            SendMessageA(h, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

BOOL MapDialogRect(HWND dlg, LPRECT r)
{
    Dialog* d = ControlOf<Dialog>(dlg);
    // Needs the base units kept in the Dialog, so a window that wasn't made from a template is
    // refused even if it passes its messages to DefDlgProcA.
    if (!FindWindowRecord(dlg) || !d) {
        SetError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!r)
        return FALSE;
    d->MapRect(r);
    return TRUE;
}

// Measures the system font, with the width in the low word and the height in the high word. A
// dialog with its own font has other units, which MapDialogRect applies.
LONG GetDialogBaseUnits(void)
{
    int x, y;
    BaseUnitsOf(nullptr, &x, &y);
    return MAKELONG(x, y);
}
