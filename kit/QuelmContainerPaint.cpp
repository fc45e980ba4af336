// Painting a container: its background, border and decorations, its windowless
// children, deferred painting, and the default drawing of children in the tab,
// palette and text views.
#include <optional>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "kit/QuelmXImageCache.h"
#include "win32/dc_scope.h"

namespace {

// Draws a container from back to front: background brush or bitmap, tool bar caption, border,
// decorations chosen by background and view type, then the children without windows. Paint either
// invalidates a window or, given a DC, draws the background and image at once; Render does the
// same drawing and adds the children. Mode bit 0x1 asks for the background, and request bits on
// the object decide whether Paint does anything. Children are laid out in unscrolled coordinates,
// so scroll positions are subtracted when drawing and added when a paint rectangle is compared
// with them. The default child methods return 1 for the views they handle and 0 otherwise.
constexpr int kPenGray = 1;
constexpr int kPenDarkBlue = 9;
constexpr int kPenDarkRed = 10;
constexpr int kBrushLightGray = 7;
// A tile pattern is grown by doubling to at least this size, so that tiling costs a
// bounded number of blits whatever the bitmap's size.
constexpr int kTilePatternSize = 256;

// IntersectRect reports nothing for empty rectangles or ones that merely share an edge:
// (0,0,10,10) and (10,0,20,10) do not meet. An empty area therefore never causes a draw.
bool Meets(const RECT& a, const RECT& b)
{
    RECT both{};
    return IntersectRect(&both, &a, &b) != 0;
}

bool IsListView(int view) { return view == QK_VIEW_LIST || view == QK_VIEW_TREE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE; }

void Line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

// Gives 0 by 0 for a null handle or one GetObject cannot describe; the drawing helpers take that
// as nothing to draw.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y)
{
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    {
        // The inner block ends the selection before DeleteDC runs, so the guard never outlives the
        // DC it refers to.
        win32::SelectedObject selected(memory, bitmap);
        BitBlt(dc, x, y, size.cx, size.cy, memory, 0, 0, SRCCOPY);
    }
    DeleteDC(memory);
}

void StretchBitmap(HDC dc, HBITMAP bitmap, int x, int y, int width, int height)
{
    const SIZE size = BitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0)
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    {
        win32::SelectedObject selected(memory, bitmap);
        StretchBlt(dc, x, y, width, height, memory, 0, 0, size.cx, size.cy, SRCCOPY);
    }
    DeleteDC(memory);
}

// First tile position at or left of the scrolled origin, so that the whole span is covered.
int FirstTile(int scroll, int tile)
{
    // Integer division truncates toward zero, which lands right of a negative scroll and needs one
    // step back. With tile 16, scroll 37 gives 32, while scroll -5 first gives 0 and then -16.
    int start = scroll / tile * tile;
    if (start > scroll)
        start -= tile;
    return start;
}

// The bitmap tiled over (0, 0, width, height) with the tile grid at (-hpos, -vpos): the
// pixels of one blit per tile position, with a bounded number of blits.
void TileBitmap(HDC dc, HBITMAP bitmap, int width, int height, int hpos, int vpos)
{
    const SIZE tile = BitmapSize(bitmap);
    if (tile.cx <= 0 || tile.cy <= 0 || width <= 0 || height <= 0)
        return;
    HDC source = CreateCompatibleDC(dc);
    HDC pattern = CreateCompatibleDC(dc);
    int pw = tile.cx;
    int ph = tile.cy;
    // The extra tile in the limit makes up for a grid that may start up to a tile less one pixel
    // left of the area, so a pattern that reaches the limit covers the span in one blit. A tile 10
    // wide over width 100 grows 10, 20, 40, 80, 160 and stops, being past 110; a tile 300 wide is
    // not grown.
    while (pw < kTilePatternSize && pw < width + tile.cx)
        pw *= 2;
    while (ph < kTilePatternSize && ph < height + tile.cy)
        ph *= 2;
    // Made compatible with the target DC, not the memory DC, because a new memory DC holds a
    // monochrome bitmap and would yield a monochrome pattern. If either DC is missing this stays
    // null, nothing is drawn, and the cleanup below frees whichever DC exists.
    HBITMAP patternBitmap = source && pattern ? CreateCompatibleBitmap(dc, pw, ph) : nullptr;
    if (patternBitmap) {
        {
            win32::SelectedObject selectedSource(source, bitmap);
            win32::SelectedObject selectedPattern(pattern, patternBitmap);
            BitBlt(pattern, 0, 0, tile.cx, tile.cy, source, 0, 0, SRCCOPY);
            // Copies the filled part next to itself, doubling it: for tile width 10 and pattern
            // width 160 the copies are 10, 20, 40 and 80 wide. Since pw is the tile width times a
            // power of two, the last copy ends exactly at the edge. The second loop does the same
            // downward with full-width strips, so it has to come after this one.
            for (int w = tile.cx; w < pw; w *= 2)
                BitBlt(pattern, w, 0, w, tile.cy, pattern, 0, 0, SRCCOPY);
            for (int h = tile.cy; h < ph; h *= 2)
                BitBlt(pattern, 0, h, pw, h, pattern, 0, 0, SRCCOPY);
            // The pattern is a whole number of tiles, so its grid is the tile grid.
            for (int v = FirstTile(vpos, tile.cy); v - vpos < height; v += ph) {
                // With tile width 16 and a scroll of 37 the first column starts at 32 and is drawn
                // at x = -5.
                for (int u = FirstTile(hpos, tile.cx); u - hpos < width; u += pw)
                    BitBlt(dc, u - hpos, v - vpos, pw, ph, pattern, 0, 0, SRCCOPY);
            }
        }
        // Comes after the block that selects the bitmap, because GDI does not delete a bitmap
        // while it is selected into a DC.
        DeleteObject(patternBitmap);
    }
    if (pattern)
        DeleteDC(pattern);
    if (source)
        DeleteDC(source);
}

// An empty title falls back to the last part of the file name: both "C:\docs\a.txt" and "C:a.txt"
// give "a.txt". A name without a separator is returned whole.
std::string TitleOrFileName(QuelmObject* object)
{
    char buffer[1024];
    object->GetTitle(buffer);
    if (buffer[0])
        return buffer;
    object->GetFile(buffer);
    std::string path = buffer;
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void QuelmContainer::Paint(int mode, HDC dc, RECT* rect)
{
    // Stored before the request check, so the mode is recorded even when nothing is painted.
    // Render sets it back to 0 when it finishes.
    uSetContainerPaintMode(static_cast<UINT>(mode));
    const UINT r = nGetRequest();
    // A request of 0 means no particular part was asked for and painting goes on. A request of 0x4
    // alone, which RenderChildren sets for a title, stops here.
    if (r != 0 && !(r & (0x1 | 0x2)))
        return;
    const bool erase = (r & 0x2) || (mode & 0x1);
    if (dc) {
        RenderImageBackground(mode, dc, rect);
        RenderImage(mode, dc, rect);
        return;
    }
    QuelmContainer* parent = pGetParentContainer();
    // A container without a window uses its own image area, converted by its parent, as the area
    // to invalidate. The caller's rectangle is not used on this path.
    if (!IsWindow(m_hwndObject) && parent) {
        RECT area = *parent->rcGetRelativeRect(rcGetImageArea());
        InvalidateObjectWindow(&area, erase);
    } else {
        InvalidateObjectWindow(rect, erase);
    }
}

// Calls nest, and EndDeferPaint takes one level off. The count is stored through char, so it is
// read back as BYTE; read as a signed char, 128 would come out as -128.
void QuelmContainer::DeferPaint()
{
    // An 8-bit counter that stops at its top instead of wrapping to 0.
    if (static_cast<BYTE>(bGetDontPaintNow()) < 255)
        bSetDontPaintNow(static_cast<char>(static_cast<BYTE>(bGetDontPaintNow()) + 1));
}

// Only the call that brings the count to 0 lays out and repaints: after two DeferPaint calls the
// first end returns 0 and the second returns 1. A call with the count already at 0 does not wrap
// it, and goes on to lay out and repaint too.
int QuelmContainer::EndDeferPaint(int force)
{
    BYTE count = static_cast<BYTE>(bGetDontPaintNow());
    if (count > 0)
        bSetDontPaintNow(static_cast<char>(--count));
    if (count != 0)
        return 0;
    // Layout comes first so that the repaint shows the children's new places. Mode 9 contains bit
    // 0x1, so the invalidation also asks for the background to be erased.
    ArrangeChildren(force, 0, 0, 0);
    Paint(9, nullptr, nullptr);
    return 1;
}

int QuelmContainer::IsInDeferPaint() { return static_cast<BYTE>(bGetDontPaintNow()); }

// The order is back to front: a later step draws over the earlier ones. The background step does
// nothing unless mode has bit 0x1.
void QuelmContainer::Render(int mode, HDC dc, RECT* rect)
{
    RenderImageBackground(mode, dc, rect);
    RenderImage(mode, dc, rect);
    RenderChildren(mode, dc, rect, 0);
    uSetContainerPaintMode(0);
}

// Draws the children before the image and leaves the background out. Unlike Render it does not
// reset the stored paint mode, and the final 1 it passes has no effect in RenderChildren, which
// leaves that parameter unnamed.
void QuelmContainer::RenderReverse(int mode, HDC dc, RECT* rect)
{
    RenderChildren(mode, dc, rect, 1);
    RenderImage(mode, dc, rect);
}

void QuelmContainer::RenderImage(int, HDC, RECT*) {}

void QuelmContainer::PaintRequestedChildren(int, HDC, RECT*) { UpdateObjectWindow(); }

void QuelmContainer::RenderChildren(int mode, HDC dc, RECT* rect, int)
{
    if (!dc)
        return;
    // Without a rectangle the client area of the paint window is used. With neither, p stays
    // empty, meets no child, and nothing is drawn.
    RECT p{};
    if (rect) {
        p = *rect;
    } else if (HWND window = hwndGetPaintWindow()) {
        GetClientRect(window, &p);
    }
    // Into the children's coordinates, with or without a rectangle from the caller.
    OffsetRect(&p, nGetHscrollPos(), (m_uStyle & QUELM_STYLE_ROWS) ? 0 : nGetVscrollPos());

    const int view = nGetViewType();
    QuelmObject* child = pGetFirstChild();
    if (IsListView(view)) {
        // List views start at the first child in the viewport, or failing that at the first one
        // whose image ends below the top of p. This start and the early stop at the end of the
        // loop both rely on list children being ordered from top to bottom.
        child = pGetFirstObjectInViewPort();
        if (!child) {
            for (child = pGetFirstChild(); child && child->rcGetImageArea()->bottom <= p.top;
                 child = child->pGetNextSibling()) {
            }
        }
    }
    for (; child; child = child->pGetNextSibling()) {
        if (child->nGetState() & QUELM_STATE_NOTSHOWN)
            continue;
        // A child with a live window of its own is left out; only windowless children are drawn on
        // this DC.
        HWND own = child->hwndGetObject();
        if (own && IsWindow(own))
            continue;
        const RECT image = *child->rcGetImageArea();
        bool drawImage = false;
        bool drawTitle = false;
        // Tabs and palette entries are tested as one area, so their image and title are drawn
        // together or not at all. Other views test the two areas separately.
        if (view == QK_VIEW_TABS || view == QK_VIEW_PALETTE) {
            drawImage = drawTitle = Meets(*child->rcGetObjectArea(), p);
        } else {
            drawTitle = Meets(*child->rcGetTitleArea(), p);
            drawImage = Meets(image, p);
        }
        if (drawImage && drawTitle) {
            // Request bit 0x1 goes with the image and 0x4 with the title. When just one part is
            // drawn, mode also gets 0x2 for the image or 0x4 for the title.
            child->SetRequestFlagOn(0x5);
            child->Render(mode, dc, rect);
        } else if (drawImage) {
            child->SetRequestFlagOn(0x1);
            child->Render(mode | 0x2, dc, rect);
        } else if (drawTitle) {
            child->SetRequestFlagOn(0x4);
            child->Render(mode | 0x4, dc, rect);
        }
        // Once a list child starts below the paint area, the ones after it lie lower still.
        // Children skipped by the continues above do not reach this test, so the loop just moves
        // past them.
        if (IsListView(view) && p.bottom < image.top)
            break;
    }
}

void QuelmContainer::RenderImageBackground(int mode, HDC dc, RECT*)
{
    // The rectangle parameter is unnamed, so the background is drawn for the whole client area and
    // it is left to the DC's clipping to limit it.
    if (!(mode & 0x1) || !dc)
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    const int w = nGetClientWidth();
    const int h = nGetClientHeight();
    const RECT client{0, 0, w, h};
    const int hpos = nGetHscrollPos();
    const int vpos = nGetVscrollPos();
    const int background = nGetBackgroundType();
    const int view = nGetViewType();
    HPEN gray = resources ? resources->hGetPen(kPenGray) : nullptr;
    // This guard lasts to the end of the method. The plain SelectObject calls below switch pens on
    // the same DC without putting the earlier one back themselves.
    win32::SelectedObject pen(dc, gray ? static_cast<HGDIOBJ>(gray) : GetStockObject(BLACK_PEN));
    HBITMAP bitmap = static_cast<HBITMAP>(hGetImage());

    // A placed background bitmap.
    POINT at{0, 0};
    bool placed = false;
    const SIZE size = BitmapSize(bitmap);
    if (bitmap && size.cx > 0) {
        placed = true;
        // Works out the top left corner for a bitmap shown once: centred for 12, then top left,
        // top right, bottom left and bottom right for 18 to 21. The scroll is subtracted so the
        // bitmap moves with the content: with w 400, a bitmap 100 wide and hpos 20, the centred x
        // is 150 - 20 = 130.
        switch (background) {
        case 12:
            at = POINT{(w - size.cx) / 2 - hpos, (h - size.cy) / 2 - vpos};
            break;
        case 18:
            at = POINT{-hpos, -vpos};
            break;
        case 19:
            at = POINT{w - hpos - size.cx, -vpos};
            break;
        case 20:
            at = POINT{-hpos, h - vpos - size.cy};
            break;
        case 21:
            at = POINT{w - hpos - size.cx, h - vpos - size.cy};
            break;
        default:
            placed = false;
            break;
        }
    }

    // Types 13 and 14 stretch or tile a bitmap over the area, so no brush goes under them; 17 gets
    // no fill either. For a placed bitmap its rectangle is cut out of the fill, so those pixels
    // are not painted twice. The cut must end with the SavedDC block, because the bitmap is drawn
    // into exactly that rectangle further down.
    if (background != 13 && background != 14 && background != 17) {
        if (HBRUSH brush = GetRecommendedBackgroundBrushForContainer()) {
            win32::SavedDC saved(dc);
            if (placed)
                ExcludeClipRect(dc, at.x, at.y, at.x + size.cx, at.y + size.cy);
            FillRect(dc, &client, brush);
        }
    }

    // The caption strip of a tool bar in a window of its own.
    const int method = nGetPositionMethod();
    if (nGetClassID() == QK_CLASSID_TOOL_BAR && (method == 1 || method == 2 || method == 3)) {
        // The strip is half a caption high and begins after a square of the same size. For a
        // caption of 23, s is 11 and q is 3, so the bar in the square runs from x = 4 up to but
        // not including 8, at y = 4.
        const int s = GetSystemMetrics(SM_CYCAPTION) / 2;
        const int q = (s + 2) / 4;
        if (fonts)
            fonts->MakeQuelmFont(nullptr, 25, 0, 0, 0, 0, 0);
        HFONT small = fonts ? fonts->hGetFont(25) : nullptr;
        {
            win32::SelectedObject font(dc, small);
            HBRUSH caption = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
            RECT strip{s, 0, w, s};
            if (caption) {
                FillRect(dc, &strip, caption);
                DeleteObject(caption);
            }
        }
        RECT square{0, 0, s, s};
        if (HBRUSH light = resources ? resources->hGetBrush(kBrushLightGray) : nullptr)
            FillRect(dc, &square, light);
        win32::SelectedObject black(dc, GetStockObject(BLACK_PEN));
        Line(dc, q + 1, s / 2 - 1, 3 * q - 1, s / 2 - 1);
        Line(dc, s, 0, s, s);
        Line(dc, 0, s - 1, w + 1, s - 1);
    }

    // The border.
    const int border = nGetBorderStyle();
    // Styles 1 and 12 are drawn sunken, with gray at the top and left and white at the bottom and
    // right; 2 and 13 are raised, with the colours the other way round.
    if (border == 1 || border == 12 || border == 2 || border == 13) {
        const bool sunken = border == 1 || border == 12;
        HWND ancestor = hwndGetParent();
        if (ancestor && IsWindow(ancestor) && nGetClassID() != QK_CLASSID_TOOL_BAR && background != 4) {
            RECT r{};
            if (sunken) {
                if (IsWindow(m_hwndObject))
                    GetWindowRect(m_hwndObject, &r);
            } else {
                GetWindowRect(ancestor, &r);
            }
            // GetWindowRect gives screen coordinates, and the lines are drawn on the ancestor's
            // client DC. Passing two points converts both corners of the rectangle.
            MapWindowPoints(nullptr, ancestor, reinterpret_cast<POINT*>(&r), 2);
            HDC ancestorDC = GetDC(ancestor);
            if (ancestorDC) {
                {
                    win32::SelectedObject edge(ancestorDC, gray);
                    if (sunken) {
                        // These lines lie just outside the container's own window, which is why
                        // they go on the ancestor's DC. Each LineTo carries on from where the last
                        // one ended and leaves out its final pixel, which the next line then
                        // fills, so the order matters.
                        Line(ancestorDC, r.right, r.top - 1, r.left - 1, r.top - 1);
                        LineTo(ancestorDC, r.left - 1, r.bottom);
                        SelectObject(ancestorDC, GetStockObject(WHITE_PEN));
                        LineTo(ancestorDC, r.right, r.bottom);
                        LineTo(ancestorDC, r.right, r.top - 1);
                    } else {
                        SelectObject(ancestorDC, GetStockObject(WHITE_PEN));
                        Line(ancestorDC, r.right - 1, 0, 0, 0);
                        LineTo(ancestorDC, 0, r.bottom - 1);
                        SelectObject(ancestorDC, gray);
                        LineTo(ancestorDC, r.right - 1, r.bottom - 1);
                        LineTo(ancestorDC, r.right - 1, 0);
                    }
                }
                // The pen guard's block has ended by now, so nothing still holds a selection on
                // the DC being released.
                ReleaseDC(ancestor, ancestorDC);
            }
        } else if (!sunken) {
            // Reached by a tool bar, by background type 4, or when there is no live parent window.
            // The raised edge then goes inside the container's own client area; a sunken one is
            // not drawn.
            SelectObject(dc, GetStockObject(WHITE_PEN));
            Line(dc, client.right - 1, 0, 0, 0);
            LineTo(dc, 0, client.bottom - 1);
            SelectObject(dc, gray);
            LineTo(dc, client.right - 1, client.bottom - 1);
            LineTo(dc, client.right - 1, 0);
        }
    } else if (border == 8 && resources) {
        HBITMAP rip = resources->hGetRipBitmap();
        // The strip repeats every 60 units from the top of the content, not of the window. With
        // vpos 100 and h 200, k runs from 0 to 5 and the first copy is drawn at y = -100, out of
        // view.
        for (int k = 0; 60 * k < vpos + h + 60; ++k)
            DrawBitmapAt(dc, rip, -hpos, 60 * k - vpos);
    }

    // By background type.
    switch (background) {
    case 4:
        // Frames the area to the right of the first child container that shows tabs, then stops
        // looking. Without such a child no frame is drawn.
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            QuelmContainer* strip = QkAsContainer(child);
            if (!strip || strip->nGetViewType() != QK_VIEW_TABS)
                continue;
            const int l = strip->rcGetImageArea()->right - 1;
            SelectObject(dc, GetStockObject(WHITE_PEN));
            Line(dc, w - 1, 0, l, 0);
            LineTo(dc, l, h - 1);
            SelectObject(dc, gray);
            LineTo(dc, w - 1, h - 1);
            LineTo(dc, w - 1, 0);
            break;
        }
        break;
    case 10: {
        QuelmContainer* parent = pGetParentContainer();
        const RECT q = parent ? *parent->rcGetRelativeRect(&client) : client;
        const int qh = q.bottom - q.top;
        const int qw = q.right - q.left;
        SelectObject(dc, resources ? resources->hGetPen(kPenDarkBlue) : nullptr);
        // Lines are placed as fractions of the page height and truncated to whole units. For a
        // height of 1100 the first is at 124 and the step is 25, which puts the last of the 34 at
        // 949. Below a height of 44 the step becomes 0 and the lines fall on top of one another.
        const int first = q.top + static_cast<int>(0.113636 * qh);
        const int step = static_cast<int>(0.0228 * qh);
        for (int i = 0; i <= 33; ++i)
            Line(dc, q.left, first + i * step, q.right, first + i * step);
        SelectObject(dc, resources ? resources->hGetPen(kPenDarkRed) : nullptr);
        const int x = q.left + static_cast<int>(0.15625 * qw);
        Line(dc, x, q.top, x, q.bottom);
        break;
    }
    case 12:
    case 13:
    case 14:
    case 18:
    case 19:
    case 20:
    case 21:
        if (bitmap)
            RenderImageBackgroundBitmap(bitmap, dc, &at);
        break;
    default:
        break;
    }

    // By view type.
    if (view == QK_VIEW_TABS) {
        SelectObject(dc, GetStockObject(WHITE_PEN));
        // The line goes on the side facing away from the edge the tabs sit on: methods 4 and 8 are
        // the left edge, as in RenderDefaultChildTitle, and get it on the right. Methods not
        // listed get it at the bottom.
        switch (method) {
        case 4:
        case 8:
            Line(dc, w - 1, 0, w - 1, h);
            break;
        case 5:
        case 9:
            Line(dc, 0, 0, 0, h);
            break;
        case 7:
        case 11:
            Line(dc, 0, 0, w - 1, 0);
            break;
        default:
            Line(dc, 0, h - 1, w - 1, h - 1);
            break;
        }
    } else if (QkIsTreeView(view) && resources) {
        // a is the height of the connecting line within a row and b part of its length; g is how
        // far left of the image the vertical line stands. A cell of 20 without icons gives a = 8,
        // b = 15, g = 7, so for an image at x = 60 the line runs from 55 to 38.
        const int cell = nGetCellHeight();
        const int a = cell / 2 - 2;
        const int b = cell / 2 + 5;
        const int icons = nGetShowIcons();
        const int g = icons == 2 || icons == 3 ? 12 : 7;
        for (QuelmObject* node = pGetFirstChild(); node; node = node->pGetNextSibling()) {
            if (node->nGetState() & QUELM_STATE_NOTSHOWN)
                continue;
            // Copied by value, so the later rcGetRelativeRect call for the last child cannot
            // change it.
            const RECT i = *rcGetRelativeRect(node->rcGetImageArea());
            const int level = node->nGetTreeLevel();
            if (level > 0)
                resources->SpecialLine(i.left - g + 2, i.top + a, i.left - g - b, i.top + a, dc);
            if (node->nGetState() & QUELM_STATE_EXPANDED) {
                QuelmObject* last = nullptr;
                // The tree is a flat list in which descendants directly follow their node, so the
                // scan ends at the first node that is not deeper. For levels 0, 1, 2, 1, 0 it
                // picks the second node of level 1, and the vertical line ends at that row. Hidden
                // children are not picked.
                for (QuelmObject* next = node->pGetNextSibling(); next && next->nGetTreeLevel() > level;
                     next = next->pGetNextSibling()) {
                    if (next->nGetTreeLevel() == level + 1 && !(next->nGetState() & QUELM_STATE_NOTSHOWN))
                        last = next;
                }
                if (last) {
                    const RECT j = *rcGetRelativeRect(last->rcGetImageArea());
                    resources->SpecialLine(i.left - g, i.top + a + 1, i.left - g, j.top + a + 1, dc);
                }
            }
            HICON box = nullptr;
            // An expanded node gets a collapse box whatever its style; a closed one gets an expand
            // box only with the expandable style. Other nodes get none.
            if (node->nGetState() & QUELM_STATE_EXPANDED)
                box = resources->hGetIcon(icons == 2 ? QK_ICON_COLLAPSE : QK_ICON_MCOLLAPSE);
            else if (node->nGetStyle() & QUELM_STYLE_EXPANDABLE)
                box = resources->hGetIcon(icons == 2 ? QK_ICON_EXPAND : QK_ICON_MEXPAND);
            if (box)
                DrawIcon(dc, i.left - 11, i.top + a - (icons == 2 ? 6 : 4), box);
        }
    } else if (view == QK_VIEW_DOTTED_FRAME && resources) {
        RECT frame = *rcGetImageArea();
        InflateRect(&frame, -2, -2);
        resources->SpecialFrame(&frame, dc);
    }
}

// Reads the background type again instead of taking it from the caller. The point matters only for
// the placed types; stretching and tiling take their offset from the scroll position.
void QuelmContainer::RenderImageBackgroundBitmap(HBITMAP bitmap, HDC dc, POINT* point)
{
    if (!bitmap || !dc)
        return;
    const int w = nGetClientWidth();
    const int h = nGetClientHeight();
    const int hpos = nGetHscrollPos();
    const int vpos = nGetVscrollPos();
    switch (nGetBackgroundType()) {
    case 12:
    case 18:
    case 19:
    case 20:
    case 21:
        if (point)
            DrawBitmapAt(dc, bitmap, point->x, point->y);
        break;
    case 13:
        StretchBitmap(dc, bitmap, -hpos, -vpos, w, h);
        break;
    case 14:
        TileBitmap(dc, bitmap, w, h, hpos, vpos);
        break;
    default:
        break;
    }
}

int QuelmContainer::RenderDefaultChildImage(QuelmObject*, int, HDC, RECT*) { return 0; }

// Returns 1 without drawing for the two views where RenderDefaultChildImageBackground already
// fills the child's whole object area.
int QuelmContainer::RenderDefaultChildTitleBackground(QuelmObject*, int, HDC, RECT*)
{
    return nGetViewType() == QK_VIEW_TABS || nGetViewType() == QK_VIEW_PALETTE ? 1 : 0;
}

int QuelmContainer::RenderDefaultChildImageBackground(QuelmObject* child, int, HDC dc, RECT*)
{
    const int view = nGetViewType();
    if ((view != QK_VIEW_TABS && view != QK_VIEW_PALETTE) || !child || !dc)
        return 0;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    RECT r = *rcGetRelativeRect(child->rcGetObjectArea());
    HBRUSH light = resources ? resources->hGetBrush(kBrushLightGray) : nullptr;
    if (view == QK_VIEW_TABS) {
        SelectClipRgn(dc, nullptr);
        if (light)
            FillRect(dc, &r, light);
        const bool selected = child->nGetState() & QUELM_STATE_SELECTED;
        // An unselected tab starts 2 pixels further right, which makes the selected one look
        // wider.
        if (!selected)
            r.left += 2;
        win32::SelectedObject pen(dc, GetStockObject(WHITE_PEN));
        // Draws the top edge leftward, cuts the corner diagonally and goes down the left side.
        // With r.left and r.top at 0 the corner runs from (3,0) to (1,2).
        MoveToEx(dc, r.right, r.top, nullptr);
        LineTo(dc, r.left + 3, r.top);
        LineTo(dc, r.left + 1, r.top + 2);
        LineTo(dc, r.left + 1, r.bottom - 2);
        SelectObject(dc, resources ? resources->hGetPen(kPenGray) : nullptr);
        Line(dc, r.left + 2, r.bottom - 2, r.right - 1, r.bottom - 2);
        if (selected) {
            SelectObject(dc, GetStockObject(BLACK_PEN));
            Line(dc, r.left + 3, r.bottom - 1, r.right - 1, r.bottom - 1);
        } else {
            SelectObject(dc, GetStockObject(WHITE_PEN));
            Line(dc, r.right - 3, r.top, r.right - 3, r.bottom);
        }
        return 1;
    }
    if (light)
        FillRect(dc, &r, light);
    r.bottom -= 1;
    win32::SelectedObject pen(dc, GetStockObject(BLACK_PEN));
    child->RenderBorder(dc, 14, &r);
    return 1;
}

int QuelmContainer::RenderDefaultChildTitle(QuelmObject* child, int, HDC dc, RECT* rect)
{
    const int view = nGetViewType();
    if ((view != QK_VIEW_TEXT && view != QK_VIEW_TABS && view != QK_VIEW_PALETTE && view != QK_VIEW_TEXT_2) || !child || !dc || !rect)
        return 0;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    const std::string text = TitleOrFileName(child);
    RECT r = *rect;
    const bool selected = child->nGetState() & QUELM_STATE_SELECTED;
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    COLORREF previousColour = GetTextColor(dc);
    // Each way of drawing selects one font, when the font manager has it.
    std::optional<win32::SelectedObject> font;
    auto selectFont = [&](int number) {
        // Fonts 20 to 23, used for turned tab titles, are made just before they are fetched; other
        // numbers are only looked up.
        if (fonts && number >= 20 && number <= 23)
            fonts->MakeQuelmFont(nullptr, static_cast<char>(number), 0, 0, 0, 0, 0);
        if (HFONT made = fonts ? fonts->hGetFont(number) : nullptr)
            font.emplace(dc, made);
    };
    if (QkIsTextView(view)) {
        // Hidden text draws nothing but still returns 1, as the title has been dealt with.
        if (child->nGetClassID() != QK_CLASSID_HIDDEN_TEXT) {
            selectFont(static_cast<signed char>(nGetFont()));
            SetTextColor(dc, selected && resources ? resources->GetHighlightTextColor() : GetSysColor(COLOR_WINDOWTEXT));
            DrawTextA(dc, text.c_str(), -1, &r, DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP);
        }
    } else {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        r.left += selected ? 1 : 2;
        const int method = nGetPositionMethod();
        if (method == 4 || method == 8 || method == 5 || method == 9) {
            const bool left = method == 4 || method == 8;
            // Even numbers are for the left edge and odd ones for the right; the higher pair, 22
            // and 23, is for the selected tab.
            selectFont(left ? (selected ? 22 : 20) : (selected ? 23 : 21));
            r.bottom += 3;
            // Turned text is laid out along its own baseline: up the strip from the
            // bottom for the left edge, down from the top for the right edge.
            if (left)
                TextOutA(dc, r.left + 2, r.bottom - 13, text.c_str(), static_cast<int>(text.size()));
            else
                TextOutA(dc, r.right - 2, r.top + 10, text.c_str(), static_cast<int>(text.size()));
        } else if (view == QK_VIEW_PALETTE) {
            selectFont(static_cast<signed char>(nGetFont()));
            r.right -= 2;
            DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER);
        } else {
            // A selected tab uses font 0 and the others use the container's own font, read as a
            // signed byte, so 255 would become -1.
            selectFont(selected ? 0 : static_cast<signed char>(nGetFont()));
            DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
    }
    // Ends the font selection, then puts back the colour and background mode saved on entry, so
    // the caller's DC keeps its text settings.
    font.reset();
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
    return 1;
}

// The hidden flag follows the command, then the children are handled before the container's own
// window, which is touched only if it exists.
void QuelmContainer::Show(int showCommand, int force)
{
    if (showCommand == SW_HIDE)
        SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    else
        SetStateFlagOff(QUELM_STATE_WINDOWHIDDEN);
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QkAsContainer(child) && !child->hwndGetObject())
            continue;
        // A child marked hidden stays hidden on a plain show unless force is set. Hiding through
        // this method also marks child containers that have a window, so bringing them back with
        // these two commands takes force.
        if ((showCommand == SW_SHOW || showCommand == SW_SHOWNORMAL) && (child->nGetState() & QUELM_STATE_WINDOWHIDDEN) &&
            !force)
            continue;
        child->Show(showCommand, force);
    }
    if (m_hwndObject && IsWindow(m_hwndObject))
        ShowWindow(m_hwndObject, showCommand);
}

// Without an image file name the current bitmap handle is kept. Otherwise the old handle leaves
// the cache before the new one is stored, because hSetImage replaces the only reference read here.
void QuelmContainer::AssignImage()
{
    char name[1024];
    GetImageFile(name);
    if (!name[0])
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return;
    if (HANDLE old = hGetImage())
        resources->pGetImageCache()->RemoveBitMapFromCache(static_cast<HBITMAP>(old));
    hSetImage(resources->pGetImageCache()->AddBitMapToCache(name));
}

HBITMAP QuelmContainer::CreateThumbnail(int width, int height)
{
    HBITMAP bitmap = nullptr;
    // The result comes back through the first argument; if RenderCFBitmap leaves it unset, the
    // caller gets null.
    RenderCFBitmap(bitmap, width, height);
    return bitmap;
}
