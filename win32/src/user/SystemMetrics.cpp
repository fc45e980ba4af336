// System metrics and colours: the fixed classic table. Also the rectangle helpers of USER.
#include "gdi/GdiObject.h"
#include "common/Reset.h"
#include "WindowRecord.h"
#include "win32/gdi.h"

#include <algorithm>

using namespace win32;

// Answers metric and colour queries from fixed tables, and does the rectangle arithmetic that the
// window code relies on. Only the full-screen and maximized metrics follow the current screen
// size; the others are constants. System brushes are made on first request and kept in an array
// that the reset hook empties, so a brush handle must not be held across a reset. Rectangles are
// half-open: right and bottom lie just outside. The combining calls build on each other,
// SubtractRect using IntersectRect and IsRectEmpty, and a result with no area is stored as four
// zeros with FALSE returned.
int GetSystemMetrics(int index)
{
    const int w = ScreenWidth(), h = ScreenHeight();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return w;
    case SM_CYSCREEN:
        return h;
    case SM_CYFULLSCREEN:
        // Leaves out one caption height: a screen 768 high gives 749.
        return h - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING:
        return 75;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYSMCAPTION:
        return 15;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_CXMAXIMIZED:
        // A maximized window hangs its 4-pixel sizing frame over both sides of the screen, so 1024
        // becomes 1032. MaximizedRect arrives at the same size by adding twice the border.
        return w + 8;
    case SM_CYMAXIMIZED:
        return h + 8;
    default:
        // An index not listed gives 0 and sets no error.
        return 0;
    }
}

// The position in the table is the COLOR_ index, starting at 0, so entries can't be reordered or
// left out.
static const COLORREF kSysColors[] = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(192, 192, 192), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
};
// Taken from the table, so a colour added there widens both the range checks and the brush array.
static const int kSysColorCount = sizeof kSysColors / sizeof kSysColors[0];

// An index out of range gives 0, which is also black, the value of COLOR_WINDOWTEXT; the caller
// can't tell the two apart.
DWORD GetSysColor(int index)
{
    return index >= 0 && index < kSysColorCount ? kSysColors[index] : 0;
}

// One slot for each colour; null means the brush has not been made since start or the last reset.
static HBRUSH s_sysBrushes[kSysColorCount];

HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    if (!s_sysBrushes[index]) {
        s_sysBrushes[index] = CreateSolidBrush(kSysColors[index]);
        // Shared by every caller: DeleteObject leaves it, as it leaves Win32's system brushes.
        win32::MarkStockObject(s_sysBrushes[index]);
    }
    return s_sysBrushes[index];
}

static void ResetSysBrushes()
{
    // Forgets the handles without deleting the brushes; the next GetSysColorBrush makes new ones.
    std::fill(std::begin(s_sysBrushes), std::end(s_sysBrushes), nullptr);
}

static ResetHook s_reset(&ResetSysBrushes);

// ---------------------------------------------------------------------------------------
// Rectangles

BOOL SetRect(LPRECT r, int l, int t, int rt, int b)
{
    if (!r)
        return FALSE;
    *r = RECT{l, t, rt, b};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT r)
{
    if (!r)
        return FALSE;
    *r = RECT{0, 0, 0, 0};
    return TRUE;
}

BOOL CopyRect(LPRECT dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL InflateRect(LPRECT r, int dx, int dy)
{
    if (!r)
        return FALSE;
    // Each side moves, so the width grows by twice dx: {10, 10, 20, 20} with dx 2 and dy 3 becomes
    // {8, 7, 22, 23}. Negative values shrink, and may turn the rectangle inside out.
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r)
{
    // A null pointer counts as empty, and so does a rectangle turned inside out.
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    // Compares coordinates, not areas: two empty rectangles at different places differ, and null
    // equals nothing, not even null.
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* r, POINT p)
{
    // {0, 0, 10, 10} holds (9, 9) but not (10, 10), so a point on the shared edge of two
    // neighbours belongs to just one.
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // The larger left and top with the smaller right and bottom: {0, 0, 10, 10} and {5, 5, 20, 20}
    // give {5, 5, 10, 10}. It is built in a local, so dst may be a or b.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
        std::min(a->bottom, b->bottom)};
    if (r.right <= r.left || r.bottom <= r.top) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // An empty rectangle must not count, or one at the origin would stretch the union to (0, 0).
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
        std::max(a->bottom, b->bottom)};
    return TRUE;
}

// Win32 subtracts only when the result is still a rectangle: b covers a whole side of a.
BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    RECT r = *a;
    RECT in;
    if (IntersectRect(&in, a, b)) {
        // The overlap spans the full height, so a strip can come off the left or right. With a {0,
        // 0, 10, 10} and b {6, 0, 20, 10} the overlap starts at 6 and leaves {0, 0, 6, 10}. A
        // strip in the middle touches neither side and leaves a whole.
        if (in.top == r.top && in.bottom == r.bottom) {
            if (in.left == r.left)
                r.left = in.right;
            else if (in.right == r.right)
                r.right = in.left;
        } else if (in.left == r.left && in.right == r.right) {
            if (in.top == r.top)
                r.top = in.bottom;
            else if (in.bottom == r.bottom)
                r.bottom = in.top;
        }
    }
    // Reached when b covers all of a, and also when a was empty to begin with.
    if (IsRectEmpty(&r)) {
        *dst = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}
