// The heads-up display of the 3D view: navigation help, cross hairs, the parse and
// render gauges and the status line, drawn with GDI over the world.
#include <windows.h>
#include <win32/dc_scope.h>

#include <cstring>

#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "picture/QuelmPicture.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

constexpr int kHudFont = 4;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The four help lines of each navigation mode: Walk, Fly, Point, Author.
constexpr const char* kHelpLines[4][4] = {
    {"left drag: walk    double click: goto", "alt: slide", "right drag: orbit", "arrows: walk"},
    {"left drag: pitch, roll, yaw", "alt: slide", "arrows: pitch, turn", "a / z: thrust forward / backward"},
    {"left click: point   double click: goto", "alt: slide", "right drag: orbit", "arrows: walk"},
    {"left drag: move object", "right drag: spin object", "right drag: orbit", "arrows: walk"},
};

// Text with a black shadow: black at (x, y), green one up and one left.
void ShadowedText(HDC dc, int x, int y, const char* text)
{
    const int length = static_cast<int>(std::strlen(text));
    if (length == 0)
        return;
    SetTextColor(dc, kBlack);
    TextOutA(dc, x, y, text, length);
    SetTextColor(dc, kGreen);
    TextOutA(dc, x - 1, y - 1, text, length);
}

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Gives 0 for a null bitmap or a failed query, so RenderStatusGuage can work out its spacing
// before it knows whether the pictures exist.
int BitmapWidth(HBITMAP bitmap)
{
    BITMAP info{};
    return bitmap && GetObjectA(bitmap, sizeof info, &info) ? static_cast<int>(info.bmWidth) : 0;
}

}  // namespace

// Looks the font up first and makes it when the manager has none yet. The row height is read after
// that step, so it is asked for with the font in place. Without a font manager the result is null
// and the height stays 0.
HFONT Quelm3DContainer::HudFont(int* height)
{
    *height = 0;
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    if (!fonts)
        return nullptr;
    HFONT font = fonts->hGetFont(kHudFont);
    if (!font)
        font = static_cast<HFONT>(fonts->MakeQuelmFont(nullptr, kHudFont, 0, 0, 0, 0, 0));
    *height = fonts->nGetRowHeight(kHudFont);
    return font;
}

// Draws back to front into the caller's DC: help lines, cross hairs, gauges, then the status line.
// Nothing is drawn while the HUD mode is 0 or the DC is null. Text colour and background mode are
// put back at the end because the DC belongs to the caller.
void Quelm3DContainer::RenderImageBackground(int erase, HDC dc, RECT* rect)
{
    if (m_nHUDMode == 0 || !dc)
        return;
    int h = 0;
    HFONT font = HudFont(&h);
    win32::SelectedObject selectedFont(dc, font);
    win32::SelectedObject pen(dc, GetStockObject(BLACK_PEN));
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF previousColour = SetTextColor(dc, kBlack);
    const int clientHeight = nGetClientHeight();

    if (m_nHUDMode & QUELM3D_HUD_NAVHELP) {
        // The block is measured up from the bottom edge and leaves the last row to the status
        // line. With a client height of 400 and h = 16, y1 is 400 - 5 * 19 = 305 and the lines
        // start at 305, 320, 345 and 360; the last ends at 376, above the status line at 384.
        const int y1 = clientHeight - 5 * (h + 3);
        const int ys[4] = {y1, y1 + h - 1, y1 + 2 * h + 8, y1 + 3 * h + 7};
        // The mode indexes kHelpLines, so one outside 0 to 3 must not reach the table; it passes
        // empty text, which ShadowedText skips.
        const bool known = m_nNavigationMode >= 0 && m_nNavigationMode < 4;
        for (int line = 0; line < 4; ++line)
            ShadowedText(dc, 5, ys[line], known ? kHelpLines[m_nNavigationMode][line] : "");
    }

    if ((m_nHUDMode & QUELM3D_HUD_CROSSHAIRS) && (m_nMouseMoveMode & 0x1)) {
        // The button handlers store the anchor in screen coordinates, while the DC needs client
        // coordinates.
        POINT centre{m_lAnchorX, m_lAnchorY};
        ScreenToClient(hwndGetPaintWindow(), &centre);
        const int cx = centre.x, cy = centre.y;
        // Four black arms of ten pixels, starting four pixels from the centre so that the spot
        // itself stays visible. LineTo leaves out its end pixel. The white set below is the same
        // figure moved one pixel left and up, which keeps the cross readable on light and dark
        // worlds.
        Line(dc, cx, cy - 4, cx, cy - 14);
        Line(dc, cx - 4, cy, cx - 14, cy);
        Line(dc, cx, cy + 4, cx, cy + 14);
        Line(dc, cx + 4, cy, cx + 14, cy);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        Line(dc, cx - 1, cy - 5, cx - 1, cy - 15);
        Line(dc, cx - 5, cy - 1, cx - 15, cy - 1);
        Line(dc, cx - 1, cy + 3, cx - 1, cy + 13);
        Line(dc, cx + 3, cy - 1, cx + 13, cy - 1);
    }

    // Resets the counts of drawn cells, so the call after it paints both gauges from their first
    // cell again.
    InitializeStatusGuage();
    RenderStatusGuage(static_cast<unsigned int>(erase), dc, rect);

    if (m_nHUDMode & (QUELM3D_HUD_CHAT | QUELM3D_HUD_DOWNLOAD)) {
        char status[1024] = {};
        GetStatusInfo(status);
        ShadowedText(dc, 5, clientHeight - h, status);
    }

    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

// Draws the status line outside a full render. A caller without a DC passes null, and one is then
// borrowed from the paint window; an empty status returns before any DC is taken.
void Quelm3DContainer::RenderStatus(unsigned int, HDC dc, RECT*)
{
    char status[1024] = {};
    GetStatusInfo(status);
    if (!status[0])
        return;
    HWND paint = hwndGetPaintWindow();
    HDC taken = nullptr;
    if (!dc) {
        if (!paint || !IsWindow(paint))
            return;
        dc = taken = GetDC(paint);
        if (!dc)
            return;
    }
    int h = 0;
    HFONT font = HudFont(&h);
    {
        win32::SelectedObject selectedFont(dc, font);
        const int previousMode = SetBkMode(dc, TRANSPARENT);
        const COLORREF previousColour = SetTextColor(dc, kGreen);
        TextOutA(dc, 5, nGetClientHeight() - h, status, static_cast<int>(std::strlen(status)));
        SetTextColor(dc, previousColour);
        SetBkMode(dc, previousMode);
    }
    // Set just when the DC was borrowed here; a DC passed in stays with its caller.
    if (taken)
        ReleaseDC(paint, taken);
}

void Quelm3DContainer::RemoveStatus()
{
    char status[1024] = {};
    GetStatusInfo(status);
    HWND paint = hwndGetPaintWindow();
    if (!status[0] || !paint || !IsWindow(paint))
        return;
    HDC dc = GetDC(paint);
    if (!dc)
        return;
    int h = 0;
    HFONT font = HudFont(&h);
    SIZE size{};
    {
        // The extent depends on the selected font and on the old text, so it is measured before
        // the status is replaced.
        win32::SelectedObject selectedFont(dc, font);
        GetTextExtentPoint32A(dc, status, static_cast<int>(std::strlen(status)), &size);
    }
    const int clientHeight = nGetClientHeight();
    // Reaches one text height above the status row. With a client height of 400, h = 16 and a text
    // of 120 by 16, the area is (5, 368) to (125, 400).
    RECT area{5, clientHeight - h - size.cy, size.cx + 5, clientHeight};
    SetStatusInfo("");
    InvalidateRect(paint, &area, TRUE);
    Render(0, dc, &area);
    ReleaseDC(paint, dc);
}

void Quelm3DContainer::InitializeStatusGuage()
{
    if (!m_bGaugeShown[QUELM3D_GAUGE_PARSE] && !m_bGaugeShown[QUELM3D_GAUGE_RENDER])
        return;
    // One twentieth of the viewport width, counted in cells and not in pixels, with a floor of 8:
    // a width of 640 gives 32 cells, a width of 100 gives 5 and is raised to 8.
    m_nGaugeWidth = static_cast<int32_t>(m_lViewportWidth / 20);
    if (m_nGaugeWidth < 8)
        m_nGaugeWidth = 8;
    m_lGaugeCellsDrawn[QUELM3D_GAUGE_PARSE] = 0;
    m_lGaugeCellsDrawn[QUELM3D_GAUGE_RENDER] = 0;
}

// Can be called repeatedly as the values advance: it paints just the cells added since the last
// call, counted in m_lGaugeCellsDrawn. InitializeStatusGuage must have set the width and cleared
// the counts before.
void Quelm3DContainer::RenderStatusGuage(unsigned int, HDC dc, RECT*)
{
    if (!m_bGaugeShown[QUELM3D_GAUGE_PARSE] && !m_bGaugeShown[QUELM3D_GAUGE_RENDER])
        return;
    HWND paint = hwndGetPaintWindow();
    HDC taken = nullptr;
    if (!dc) {
        if (!paint || !IsWindow(paint))
            return;
        dc = taken = GetDC(paint);
        if (!dc)
            return;
    }
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    HBITMAP pictures[QUELM3D_GAUGE_COUNT] = {extension ? extension->hGetParseOnBitmap() : nullptr,
                                             extension ? extension->hGetRenderOnBitmap() : nullptr};
    // Width of one cell with its gap of one pixel. With a bitmap 7 wide and 32 cells, the gauge at
    // index 1 starts at 2 + 8 * 32 = 258.
    const int pitch = BitmapWidth(pictures[QUELM3D_GAUGE_RENDER]) + 1;
    const int width = m_nGaugeWidth;

    for (int i = 0; i < QUELM3D_GAUGE_COUNT; ++i) {
        const LONG maximum = m_lGaugeMax[i];
        // A maximum of zero or less would make the division below meaningless, so such a gauge is
        // passed over.
        if (!m_bGaugeShown[i] || maximum <= 0)
            continue;
        const LONG value = m_lGaugeValue[i];
        // A value of 50 out of 200 with a width of 32 fills 8 cells. A value at or past the
        // maximum fills the whole width, and a negative one is raised to no cells.
        LONG cells = value >= maximum ? width
                                      : static_cast<LONG>(static_cast<double>(value) / static_cast<double>(maximum) *
                                                          static_cast<double>(width));
        if (cells < 0)
            cells = 0;
        const int x0 = 2 + i * pitch * width;
        const int cellWidth = BitmapWidth(pictures[i]);
        for (LONG k = m_lGaugeCellsDrawn[i]; k < cells && pictures[i]; ++k) {
            const long x = x0 + k * (cellWidth + 1);
            // The position is narrowed to a WORD for DrawRealBitmap; a larger one would wrap round
            // to the left side.
            if (x < 0 || x > 0xFFFF)
                break;
            DrawRealBitmap(dc, static_cast<WORD>(x), 2, pictures[i], 0, 0);
        }
        // Cells already on the screen stay until the next full render.
        m_lGaugeCellsDrawn[i] = cells;
    }
    if (taken)
        ReleaseDC(paint, taken);
}

// Needs a shown flag that is still set, since it returns at once when both are clear. UpdateWindow
// makes the window repaint before this returns.
void Quelm3DContainer::RemoveStatusGuage()
{
    if (!m_bGaugeShown[QUELM3D_GAUGE_PARSE] && !m_bGaugeShown[QUELM3D_GAUGE_RENDER])
        return;
    HWND paint = hwndGetPaintWindow();
    if (!paint || !IsWindow(paint))
        return;
    InvalidateRect(paint, nullptr, TRUE);
    UpdateWindow(paint);
}

void Quelm3DContainer::InitializeStatus() {}
