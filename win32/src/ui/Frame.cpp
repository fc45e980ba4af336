// The non-client area as the classic desktop paints it: frames, the caption with its icon,
// title and buttons, the menu bar, the client and static edges, and the window's scroll bars.
// DefWindowProcA paints it for WM_NCPAINT, and the caption again for WM_NCACTIVATE.
#include "ControlPaint.h"
#include "Menu.h"
#include "ScrollBar.h"
#include "user/WindowRecord.h"
#include "win32/gdi.h"
#include "win32/ui.h"

#include <algorithm>

namespace win32 {
namespace {

// Fills r with a brush that is made and deleted inside the call, so nothing stays selected or
// allocated afterwards.
void Fill(HDC dc, const RECT& r, COLORREF color)
{
    // Callers work out rectangles by subtracting widths, so some come out empty or inverted: a
    // ring of width 3 in a box 4 high has sides running from 3 to 1. Those are dropped here.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

// A ring of the given width just inside r.
void FillRing(HDC dc, const RECT& r, int width, COLORREF color)
{
    if (width <= 0)
        return;
    Fill(dc, RECT{r.left, r.top, r.right, r.top + width}, color);
    Fill(dc, RECT{r.left, r.bottom - width, r.right, r.bottom}, color);
    // The side strips start under the top strip and stop above the bottom one, so no corner is
    // filled twice. In a 10 by 10 box with width 2 they run from 2 to 8.
    Fill(dc, RECT{r.left, r.top + width, r.left + width, r.bottom - width}, color);
    Fill(dc, RECT{r.right - width, r.top + width, r.right, r.bottom - width}, color);
}

RECT Inset(const RECT& r, int by)
{
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Sizing frame: the window edge, then the border colour. Dialog frame: the window edge, then
// button face. Thin frame: one pixel of the window frame colour.
void PaintBorder(HDC dc, const WindowRecord& w, const RECT& all, int width)
{
    // Without this test a sizing or dialog window whose layout has no border would still get
    // DrawWindowEdge over its contents.
    if (width <= 0)
        return;
    const bool sizing = (w.style & WS_THICKFRAME) != 0;
    // The sizing style wins when both are set. WS_DLGFRAME is one of the two bits of WS_CAPTION,
    // so a captioned window that cannot be sized is painted as a dialog.
    const bool dialog = !sizing && ((w.style & WS_DLGFRAME) || (w.exStyle & WS_EX_DLGMODALFRAME));
    if (sizing || dialog) {
        DrawWindowEdge(dc, all);
        COLORREF fill = dialog ? GetSysColor(COLOR_BTNFACE)
                               : GetSysColor(w.activeFrame ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        // The window edge keeps the outer two pixels. With a border of 4 the coloured ring is 2
        // wide and starts 2 in; with 2 or less FillRing has nothing to do.
        FillRing(dc, Inset(all, 2), width - 2, fill);
    } else {
        FillRing(dc, all, width, GetSysColor(COLOR_WINDOWFRAME));
    }
}

enum class Glyph { Close, Maximize, Restore, Minimize };
enum class Enabled { No, Yes };

void PaintCaptionButton(HDC dc, const RECT& r, Glyph glyph, Enabled enabledState)
{
    // An empty rectangle stands for a button the caption lacks. PaintCaption passes the close
    // button unchecked and relies on this.
    if (r.right <= r.left)
        return;
    DrawButtonFace(dc, r, false);
    const bool enabled = enabledState == Enabled::Yes;
    const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Each glyph is drawn twice when disabled: in highlight one pixel down and right, then grey.
    for (int pass = enabled ? 1 : 0; pass < 2; ++pass) {
        const COLORREF c = pass == 0 ? GetSysColor(COLOR_BTNHIGHLIGHT) : ink;
        const int ox = r.left + (pass == 0 ? 1 : 0), oy = r.top + (pass == 0 ? 1 : 0);
        switch (glyph) {
        case Glyph::Close: { // a cross of two-pixel strokes, 8 by 7
            // Centres the cross: in a 16 by 14 button it starts 4 across and 3 down.
            const int x0 = ox + (w - 8) / 2, y0 = oy + (h - 7) / 2;
            for (int i = 0; i < 7; ++i) {
                // One stroke steps right and the other left, a pixel a row. Row 0 fills columns
                // 0-1 and 6-7, and in row 3 both fill columns 3-4, where they cross.
                Fill(dc, RECT{x0 + i, y0 + i, x0 + i + 2, y0 + i + 1}, c);
                Fill(dc, RECT{x0 + 6 - i, y0 + i, x0 + 8 - i, y0 + i + 1}, c);
            }
            break;
        }
        case Glyph::Maximize: { // a 9 by 9 box with a thick top
            const int x0 = ox + (w - 9) / 2, y0 = oy + (h - 9) / 2;
            RECT box{x0, y0, x0 + 9, y0 + 9};
            FillRing(dc, box, 1, c);
            // The ring already drew row 0; this second row makes the top two pixels thick.
            Fill(dc, RECT{x0, y0 + 1, x0 + 9, y0 + 2}, c);
            break;
        }
        case Glyph::Restore: { // two 6 by 6 boxes, the front one lower left
            const int x0 = ox + (w - 9) / 2, y0 = oy + (h - 9) / 2;
            // The back box takes columns 3 to 8 and rows 0 to 5, the front one columns 0 to 5 and
            // rows 3 to 8, so together they fill the same 9 by 9 area as the maximize glyph.
            RECT back{x0 + 3, y0, x0 + 9, y0 + 6}, front{x0, y0 + 3, x0 + 6, y0 + 9};
            FillRing(dc, back, 1, c);
            Fill(dc, RECT{back.left, back.top + 1, back.right, back.top + 2}, c);
            // The back box's left and bottom lines run through the front box. Clearing the inside
            // before drawing the front ring hides them.
            Fill(dc, Inset(front, 1), GetSysColor(COLOR_BTNFACE));
            FillRing(dc, front, 1, c);
            Fill(dc, RECT{front.left, front.top + 1, front.right, front.top + 2}, c);
            break;
        }
        case Glyph::Minimize: { // a 6 by 2 bar near the bottom
            // The bar takes the last two rows of a centred box 7 high, level with the foot of the
            // cross: rows 8 and 9 of a button 14 high.
            const int x0 = ox + (w - 6) / 2, y0 = oy + (h - 7) / 2 + 5;
            Fill(dc, RECT{x0, y0, x0 + 6, y0 + 2}, c);
            break;
        }
        }
    }
}

void PaintCaption(HDC dc, const WindowRecord& w, const FrameLayout& f)
{
    if (IsRectEmpty(&f.caption))
        return;
    const bool active = w.activeFrame;
    Fill(dc, f.caption, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    // The line under the bar.
    Fill(dc, RECT{f.caption.left, f.caption.bottom, f.caption.right, f.caption.bottom + 1}, GetSysColor(COLOR_BTNFACE));

    int textLeft = f.caption.left + 2;
    if (!IsRectEmpty(&f.icon)) {
        // The class's small icon is preferred, then its large one, then the stock application
        // icon. Whichever is found is scaled to the layout's icon rectangle.
        HICON icon = w.cls ? (w.cls->iconSm ? w.cls->iconSm : w.cls->icon) : nullptr;
        if (!icon)
            icon = LoadIconA(nullptr, IDI_APPLICATION);
        if (icon)
            DrawIconEx(dc, f.icon.left, f.icon.top, icon, f.icon.right - f.icon.left, f.icon.bottom - f.icon.top, 0,
                       nullptr, DI_NORMAL);
        textLeft = f.icon.right + 2;
    }
    int textRight = f.caption.right - 2;
    // Tried from left to right, so the first button present bounds the title. With a minimize
    // button starting at 150 the text ends at 148.
    for (const RECT* b : {&f.minimize, &f.maximize, &f.close})
        if (!IsRectEmpty(b)) {
            textRight = b->left - 2;
            break;
        }
    if (!w.text.empty() && textRight > textLeft) {
        const bool tool = (w.exStyle & WS_EX_TOOLWINDOW) != 0;
        // A negative height asks for the height of the characters rather than of the whole cell,
        // in pixels.
        HFONT font = CreateFontA(tool ? -9 : -11, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                                 VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        HGDIOBJ old = SelectObject(dc, font);
        RECT t{textLeft, f.caption.top, textRight, f.caption.bottom};
        DrawControlText(dc, w.text.c_str(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                        GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a device context.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    PaintCaptionButton(dc, f.close, Glyph::Close, Enabled::Yes);
    // Minimize and maximize come as a pair: when the window has only one of the two styles, the
    // other button is shown greyed.
    if (!IsRectEmpty(&f.maximize)) {
        PaintCaptionButton(dc, f.maximize, w.maximized() ? Glyph::Restore : Glyph::Maximize,
                           w.style & WS_MAXIMIZEBOX ? Enabled::Yes : Enabled::No);
        PaintCaptionButton(dc, f.minimize, Glyph::Minimize, w.style & WS_MINIMIZEBOX ? Enabled::Yes : Enabled::No);
    }
}

void PaintEdges(HDC dc, const WindowRecord& w, const FrameLayout& f)
{
    // The client edge wins when a window has both styles.
    if (w.exStyle & WS_EX_CLIENTEDGE)
        DrawSunkenEdge(dc, f.edges);
    else if (w.exStyle & WS_EX_STATICEDGE)
        DrawFrame(dc, f.edges, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

enum class Parts { All, CaptionOnly };

void PaintNonClient(HWND hwnd, Parts parts)
{
    WindowRecord* w = FindWindowRecord(hwnd);
    if (!w || w->process != 0 || !IsShownOnScreen(hwnd))
        return;
    // Both rectangles count from the window's top left corner, which is also the origin of the DC
    // from GetWindowDC.
    RECT all{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    RECT client{w->client.left, w->client.top, w->client.right, w->client.bottom};
    // A client area as large as the window leaves no frame to paint.
    if (EqualRect(&all, &client))
        return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc)
        return;
    // The client area is not the frame's to paint.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    const FrameLayout f = LayoutFrame(*w);
    PaintBorder(dc, *w, all, f.border);
    PaintCaption(dc, *w, f);
    // The border is repainted for the caption alone too, since a sizing border changes colour with
    // activation.
    if (parts == Parts::All) {
        PaintMenuBar(hwnd, dc);
        // The record is looked up again after the menu bar is painted, and the rest is left out if
        // it is gone. The layout is a local copy and stays valid.
        if ((w = FindWindowRecord(hwnd))) {
            PaintEdges(dc, *w, f);
            PaintWindowScrollBars(hwnd, dc);
        }
    }
    ReleaseDC(hwnd, dc);
}

bool FrameHook(HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result)
{
    switch (msg) {
    case WM_NCPAINT:
        PaintNonClient(hwnd, Parts::All);
        *result = 0;
        return true;
    case WM_NCACTIVATE: {
        WindowRecord* w = FindWindowRecord(hwnd);
        if (!w)
            return false;
        // Must be set before painting: PaintBorder and PaintCaption choose their colours from this
        // flag.
        w->activeFrame = wParam != FALSE;
        PaintNonClient(hwnd, Parts::CaptionOnly);
        *result = TRUE;
        return true;
    }
    default:
        return false;
    }
}

// Constructing the global object installs the hook during static initialisation, so no other code
// has to call anything here.
struct Registration {
    Registration() { AddDefWindowProcHook(&FrameHook); }
} g_registration;

}  // namespace
}  // namespace win32
