// The "STATIC" control: text, icons, bitmaps, rectangles, frames and etched lines.
#include "ControlPaint.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/ui.h"

#include <memory>

namespace win32 {
namespace {

// A static control's state, kept with its window, and its answer to each message.
class Static final : public WindowControl {
public:
    // StaticProc creates the object during WM_NCCREATE and EndControl drops it at WM_NCDESTROY, so
    // between those two messages each one is answered by a method here.
    explicit Static(HWND hwnd) : m_hwnd(hwnd) {}

    void OnCreate();
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    void OnClick(UINT msg);
    void OnPaint();
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    void OnSetFont(HFONT font, bool redraw);
    HFONT OnGetFont() const { return m_font; }
    HANDLE OnSetImage(HANDLE image);
    HANDLE OnGetImage() const { return m_image; }

private:
    void Paint(HDC dc);

    HWND m_hwnd;
    // Borrowed from whoever sent WM_SETFONT and never deleted here. Null leaves the font already
    // selected in the DC.
    HFONT m_font = nullptr;
    HANDLE m_image = nullptr; // icon (SS_ICON) or bitmap (SS_BITMAP)
};

// Icons and bitmaps of a static control are named by their text: "#123" or a name.
HANDLE LoadImageOf(const WindowRecord& w, UINT type)
{
    // A static without text simply has no image; it may get one later through STM_SETIMAGE.
    if (w.text.empty())
        return nullptr;
    LPCSTR name = w.text.c_str();
    std::string copy = w.text;
    // The digits after '#' become a resource ordinal: "#123" loads resource 123. Any other text is
    // used as the resource's name.
    if (copy[0] == '#') {
        unsigned long id = std::strtoul(copy.c_str() + 1, nullptr, 10);
        name = MAKEINTRESOURCEA(id);
    }
    if (type == SS_ICON)
        return LoadIconA(w.instance, name);
    return LoadBitmapA(w.instance, name);
}

// Plain shapes and owner-drawn statics are finished inside the first switch. Only icons, bitmaps
// and text go on to ask the parent for colours and fill the background.
void Static::Paint(HDC dc)
{
    HWND hwnd = m_hwnd;
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w)
        return;
    // What the control shows is its state as painting starts.
    const HFONT font = m_font;
    const HANDLE image = m_image;
    RECT r;
    GetClientRect(hwnd, &r);
    UINT type = w->style & SS_TYPEMASK;
    bool enabled = !(w->style & WS_DISABLED);
    // Copied because the parent's WM_CTLCOLORSTATIC handler below may change the window's text or
    // destroy the window.
    std::string text = w->text;
    switch (type) {
    case SS_BLACKRECT:
        FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYRECT:
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    case SS_WHITERECT:
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        return;
    case SS_BLACKFRAME:
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYFRAME:
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    case SS_WHITEFRAME:
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDHORZ:
        // An etched line is a shadow line with a highlight line one pixel below it, or to its
        // right in the vertical case.
        DrawLine(dc, r.left, r.top, r.right, r.top, GetSysColor(COLOR_BTNSHADOW));
        DrawLine(dc, r.left, r.top + 1, r.right, r.top + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDVERT:
        DrawLine(dc, r.left, r.top, r.left, r.bottom, GetSysColor(COLOR_BTNSHADOW));
        DrawLine(dc, r.left + 1, r.top, r.left + 1, r.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDFRAME: {
        // Two frames shifted by one pixel give the etched look. For 100 by 50 the outer one is
        // 0,0,99,49 and the inner 1,1,100,50; the shadow is drawn last and wins where they cross.
        RECT outer{r.left, r.top, r.right - 1, r.bottom - 1}, inner{r.left + 1, r.top + 1, r.right, r.bottom};
        FrameRect(dc, &inner, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
        FrameRect(dc, &outer, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    }
    // The parent draws everything; no background is filled for it beforehand.
    case SS_OWNERDRAW: {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = enabled ? 0 : ODS_DISABLED;
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = r;
        if (w->parent)
            SendMessageA(w->parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        return;
    }
    default:
        break;
    }
    HBRUSH back = nullptr;
    // The parent may set colours in the DC and returns the brush for the background.
    if (w->parent)
        back = reinterpret_cast<HBRUSH>(SendMessageA(w->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
            reinterpret_cast<LPARAM>(hwnd)));
    // That handler may have destroyed the window, so the record is looked up again before the
    // style is read below.
    if (!(w = FindWindowRecord(hwnd)))
        return;
    // Without a parent, or when it returns no brush, the default colours apply. The text colour is
    // set only here, so a colour chosen by a parent that did return a brush survives.
    if (!back) {
        back = GetSysColorBrush(COLOR_BTNFACE);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    // This is the control's only background fill, as WM_ERASEBKGND is answered without drawing.
    FillRect(dc, &r, back);
    if (type == SS_ICON) {
        if (image) {
            // Icons are taken as 32 by 32: in a client area 100 wide a centred one starts at (100
            // - 32) / 2 = 34.
            int x = (w->style & SS_CENTERIMAGE) ? (r.right - 32) / 2 : 0;
            int y = (w->style & SS_CENTERIMAGE) ? (r.bottom - 32) / 2 : 0;
            DrawIcon(dc, x, y, static_cast<HICON>(image));
        }
        return;
    }
    if (type == SS_BITMAP) {
        if (image) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, image);
            BITMAP bm{};
            GetObjectA(image, sizeof(bm), &bm);
            BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            // The bitmap must be out of the memory DC before that is deleted; it stays in use by
            // the control, and a bitmap can be selected into only one DC at a time.
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        return;
    }
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT | DT_SINGLELINE; break;
    // Covers SS_LEFT and any type not named above: left-aligned text that wraps.
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (w->style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER works only on a single line, so centring vertically gives up the word wrap chosen
    // above.
    if (w->style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    // An enabled control uses the colour now in the DC, which is either the parent's choice or the
    // default set above.
    DrawControlText(dc, text.c_str(), r, format, enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT));
    // The caller's DC gets its font back, so the control's font is not left selected in it.
    if (oldFont)
        SelectObject(dc, oldFont);
}

// Runs at WM_CREATE, when the default WM_NCCREATE handling has already stored the text that names
// the image.
void Static::OnCreate()
{
    WindowRecord* w = FindWindowRecord(m_hwnd);
    UINT type = w ? (w->style & SS_TYPEMASK) : 0;
    if (w && (type == SS_ICON || type == SS_BITMAP)) {
        HANDLE image = LoadImageOf(*w, type);
        m_image = image;
        // An icon static shrinks or grows to the icon's 32 by 32 unless it centres the icon in its
        // own size. The image is stored first, so a repaint caused by the resize already finds it.
        if (image && type == SS_ICON && !(w->style & SS_CENTERIMAGE))
            SetWindowPos(m_hwnd, nullptr, 0, 0, 32, 32, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// HTTRANSPARENT passes the mouse on to the window beneath, so a label without SS_NOTIFY does not
// block what it covers.
LRESULT Static::OnNcHitTest(WPARAM wParam, LPARAM lParam)
{
    // Only a static that notifies takes the mouse.
    if (!(GetWindowLongA(m_hwnd, GWL_STYLE) & SS_NOTIFY))
        return HTTRANSPARENT;
    return DefWindowProcA(m_hwnd, WM_NCHITTEST, wParam, lParam);
}

// The parent gets WM_COMMAND with the control's id in the low word, the notification code in the
// high word and the control's handle in lParam.
void Static::OnClick(UINT msg)
{
    if (GetWindowLongA(m_hwnd, GWL_STYLE) & SS_NOTIFY) {
        WindowRecord* w = FindWindowRecord(m_hwnd);
        if (w && w->parent)
            SendMessageA(w->parent, WM_COMMAND,
                MAKEWPARAM(static_cast<WORD>(w->id), msg == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK),
                reinterpret_cast<LPARAM>(m_hwnd));
    }
}

void Static::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(m_hwnd, &ps);
    Paint(dc);
    EndPaint(m_hwnd, &ps);
}

LRESULT Static::OnSetText(WPARAM wParam, LPARAM lParam)
{
    // Kept in a local because the default handling may run hooks, after which this object is not
    // relied on; that is also why the control is looked up again below.
    HWND hwnd = m_hwnd;
    // The text has to be stored first, since LoadImageOf reads the new image's name from the
    // record.
    LRESULT r = DefWindowProcA(hwnd, WM_SETTEXT, wParam, lParam);
    WindowRecord* w = FindWindowRecord(hwnd);
    UINT type = w ? (w->style & SS_TYPEMASK) : 0;
    if (w && (type == SS_ICON || type == SS_BITMAP))
        if (Static* st = ControlOf<Static>(hwnd))
            st->m_image = LoadImageOf(*w, type);
    InvalidateRect(hwnd, nullptr, TRUE);
    return r;
}

void Static::OnSetFont(HFONT font, bool redraw)
{
    m_font = font;
    if (redraw)
        InvalidateRect(m_hwnd, nullptr, TRUE);
}

// Returns the previous handle without destroying it, so the sender decides what becomes of the old
// image.
HANDLE Static::OnSetImage(HANDLE image)
{
    HANDLE old = m_image;
    m_image = image;
    InvalidateRect(m_hwnd, nullptr, TRUE);
    return old;
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
        // Attached after the default handling has stored the window's text and before WM_CREATE,
        // whose handler needs the object.
        AttachControl(hwnd, std::make_unique<Static>(hwnd));
        return r;
    }
    Static* st = ControlOf<Static>(hwnd);
    // Messages that arrive before the object is attached, or after it is gone, get default
    // treatment.
    if (!st)
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE: st->OnCreate(); return 0;
    case WM_NCDESTROY:
        // st must not be used after this call, so only the window handle is passed on.
        EndControl(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_NCHITTEST: return st->OnNcHitTest(wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: st->OnClick(msg); return 0;
    case WM_PAINT: st->OnPaint(); return 0;
    // Claims the background as erased: Paint covers it itself.
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: return st->OnSetText(wParam, lParam);
    case WM_SETFONT: st->OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(st->OnGetFont());
    // STM_SETICON carries its handle in wParam, STM_SETIMAGE in lParam; both replace the same
    // m_image.
    case STM_SETICON: return reinterpret_cast<LRESULT>(st->OnSetImage(reinterpret_cast<HANDLE>(wParam)));
    case STM_SETIMAGE: return reinterpret_cast<LRESULT>(st->OnSetImage(reinterpret_cast<HANDLE>(lParam)));
    case STM_GETICON:
    case STM_GETIMAGE: return reinterpret_cast<LRESULT>(st->OnGetImage());
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Runs during static initialisation through the global object below, so the class exists before
// any code creates a static.
struct Registration {
    Registration()
    {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
        wc.lpfnWndProc = &StaticProc;
        wc.lpszClassName = "STATIC";
        RegisterSystemClass(wc);
    }
} g_registration;

} // namespace
} // namespace win32
