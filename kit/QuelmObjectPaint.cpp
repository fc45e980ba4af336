// Painting a desktop object into its container's window: the paint requests, the
// image and title with their backgrounds, detail fields, the button bevel, hit
// testing, and rendering into a bitmap.
#include "kit/QuelmObject.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"
#include "win32/dc_scope.h"

namespace {

// Drawing runs on request bits in m_uRequest. RequestPaint adds bits and calls Paint, which either
// draws at once into a given device context or, without one, invalidates the areas concerned.
// Render draws the backgrounds and contents and then clears the paint bits, so it has to come
// after the request has been set. The render methods test the bits again, convert the stored areas
// by the parent's scroll positions, and in several cases let the parent draw first. The same areas
// serve hit testing, and the bitmap path sets request bits itself before it calls Render.
constexpr int kHitExpander = 0x1;
constexpr int kHitImage = 0x2;
constexpr int kHitTitle = 0x4;
// Either bit makes RenderImage and RenderImageBackground work; without one of them both return
// early.
constexpr UINT kImageWork = 0x01 | 0x02;
constexpr UINT kTitleWork = 0x04 | 0x08 | 0x10 | 0x20 | 0x40 | 0x80;
// Bits 0x10 and 0x20 are left out here: they count as title work in Paint, but RenderTitle does
// not redraw the text for them. A request of 0x10 alone thus changes the focus rectangle and
// leaves the text as it is.
constexpr UINT kTitleTextWork = 0x04 | 0x08 | 0x40 | 0x80;
constexpr int kPenWindowFrame = 6;
constexpr int kPenHighlight = 7;
constexpr int kPenShadow = 8;

// Whether the last invalidation, by any object, erased.
int g_lastInvalidationErased = 0;

// The right and bottom edges lie outside, so a rectangle from 0 to 10 contains 9 but not 10, and
// an empty rectangle contains no point.
bool Contains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// The object's area as drawn: converted by the parent's scroll positions.
RECT Relative(QuelmObject* object, const RECT* area)
{
    // The result is a copy, so callers may change it without moving the object's stored area. An
    // object without a parent is taken as already being in window coordinates.
    QuelmContainer* parent = object->pGetParentContainer();
    return parent ? *parent->rcGetRelativeRect(area) : *area;
}

bool PaintWindowHasFocus(QuelmObject* object)
{
    HWND window = object->hwndGetPaintWindow();
    // GetFocus returns null when no window of this thread has the focus. The test of the window
    // first keeps a missing paint window from matching that null.
    return window && GetFocus() == window;
}

// The file's name and extension, without drive or folders.
std::string FileName(QuelmObject* object)
{
    char file[1024];
    object->GetFile(file);
    std::string path = file;
    // The colon counts as a separator too, so both "C:\dir\a.txt" and "C:a.txt" give "a.txt". A
    // path that ends in a separator gives an empty name.
    const size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DrawIconAt(HDC dc, int x, int y, HANDLE icon)
{
    // A null icon draws nothing; RenderImage relies on this and passes m_hImage untested.
    if (icon)
        DrawIcon(dc, x, y, static_cast<HICON>(icon));
}

// The bitmap in its own size at (x, y).
void DrawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y)
{
    BITMAP info{};
    // GetObjectA supplies the width and height for the copy and returns 0 for a handle it can't
    // describe, which ends the work before a device context is made.
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return;
    HDC memory = CreateCompatibleDC(dc);
    if (!memory)
        return;
    {
        // The braces end the life of the selection before DeleteDC, so it never refers to a
        // deleted device context.
        win32::SelectedObject selected(memory, bitmap);
        BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
    }
    DeleteDC(memory);
}

// The text, cut to fit a buffer of `size` bytes with its terminator.
void CopyCut(char* buffer, const char* text, size_t size)
{
    // The size must be at least 1, because size - 1 is unsigned. With 256, at most 255 bytes are
    // copied and the last one is left for the terminator.
    const size_t length = strnlen(text, size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

}  // namespace

void QuelmObject::CreateObjectWindow(HWND parent, DWORD style, void* createParam)
{
    if (!(m_uStyle & QUELM_STYLE_OWNWINDOW))
        return;
    if (!parent)
        parent = hwndGetParent();
    char className[1024];
    char title[1024];
    GetParams(className);
    GetTitle(title);
    // A style of 0 asks for the default, a visible child window. The window class is the object's
    // parameter string, and an edit control, matched without regard to case, also gets scroll bars
    // and vertical scrolling.
    if (style == 0) {
        style = WS_CHILD | WS_VISIBLE;
        if (strcasecmp(className, "EDIT") == 0)
            style |= WS_VSCROLL | WS_HSCROLL | ES_AUTOVSCROLL;
    }
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    const RECT& a = m_rcImageArea;
    // For a child window the menu argument is its control identifier, here the object handle.
    // WM_CREATE arrives before this call returns and so before AttachObjectToWindow below; the
    // creation parameter is what hands over the object during that message, unless the caller
    // passes one of its own.
    HWND window = CreateWindowExA(0, className, title, style, a.left, a.top, a.right - a.left, a.bottom - a.top,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nGetObjectHandle())),
                                  resources ? resources->hGetInstance() : nullptr,
                                  createParam ? createParam : static_cast<void*>(this));
    // If creation failed this stores null. Both steps that follow test the handle and then do
    // nothing.
    m_hwndObject = window;
    // Control windows find their object through the registry of object windows.
    if (window && !QkIsKitWindowClass(window))
        QkRegisterObjectWindow(window, this);
    AttachObjectToWindow(0);
}

void QuelmObject::AttachObjectToWindow(int index)
{
    // A non-negative index addresses the window's extra bytes. Windows of other classes are left
    // alone, because a control may keep its own data there; those are found through the registry
    // instead.
    if (m_hwndObject && IsWindow(m_hwndObject) && QkIsKitWindowClass(m_hwndObject))
        SetWindowLongPtrA(m_hwndObject, index, reinterpret_cast<LONG_PTR>(this));
}

void QuelmObject::InvalidateObjectWindow(RECT* rect, int erase)
{
    HWND window = hwndGetPaintWindow();
    // Windows joins invalid areas into one update region, and a single erasing request makes the
    // whole region be erased. Painting the pending erasing part first keeps an area invalidated
    // without erase from flickering. The flag is shared by all objects, while the update goes to
    // this object's window.
    if (g_lastInvalidationErased == 1 && !erase)
        UpdateObjectWindow();
    g_lastInvalidationErased = erase ? 1 : 0;
    // A null rectangle invalidates the whole client area.
    if (window && IsWindow(window))
        InvalidateRect(window, rect, erase);
}

void QuelmObject::UpdateObjectWindow()
{
    QuelmContainer* self = QkAsContainer(this);
    // A container answers for itself, any other object asks its parent. While that container
    // defers painting, the invalid areas stay pending and no WM_PAINT is forced.
    QuelmContainer* asked = self ? self : pGetParentContainer();
    if (asked && asked->IsInDeferPaint())
        return;
    HWND window = hwndGetPaintWindow();
    if (window && IsWindow(window))
        UpdateWindow(window);
}

void QuelmObject::RequestPaint(UINT request, int mode, HDC dc, RECT* rect)
{
    // Bits add up over several requests until TerminatePaintRequest clears them, so a later Render
    // covers what the earlier calls asked for.
    m_uRequest |= request;
    Paint(mode, dc, rect);
}

void QuelmObject::TerminatePaintRequest()
{
    // Bits outside the paint mask survive, since m_uRequest may hold other requests as well.
    if (m_uRequest)
        m_uRequest &= ~QUELM_REQUEST_PAINTMASK;
}

void QuelmObject::Paint(int mode, HDC dc, RECT* rect)
{
    QuelmContainer* parent = pGetParentContainer();
    if (parent)
        parent->uSetContainerPaintMode(static_cast<UINT>(mode));
    const UINT r = m_uRequest;
    // Erasing follows from request bits 0x2 or 0x8 or from mode bit 0x1. A request of 0x4 in mode
    // 0 therefore invalidates without erasing.
    const bool erase = (r & (0x2 | 0x8)) || (mode & 0x1);
    bool image = (r & kImageWork) != 0;
    bool title = (r & kTitleWork) != 0;
    // An empty request stands for both the image and the title.
    if (r == 0)
        image = title = true;
    if (parent) {
        if (parent->nGetShowIcons() == 0)
            image = false;
        if (parent->nGetShowText() == 0)
            title = false;
        // This comes after the icon test on purpose: tabs and palettes have an image area even
        // when icons are switched off, because Position gives them a button-sized one, and it must
        // still be repainted.
        if (parent->nGetViewType() == QK_VIEW_TABS || parent->nGetViewType() == QK_VIEW_PALETTE)
            image = true;
    }
    if (!image && !title)
        return;
    // With a device context the drawing happens now and nothing is invalidated. The request bits
    // stay set here; Render is the method that clears them.
    if (dc) {
        if (title) {
            RenderTitleBackground(mode, dc, rect);
            RenderTitle(mode, dc, rect);
        }
        if (image) {
            RenderImageBackground(mode, dc, rect);
            RenderImage(mode, dc, rect);
        }
        return;
    }
    if (image) {
        // An object drawn in its parent's window invalidates its own image area there. One with
        // its own window, or without a parent, passes on the caller's rectangle, where null means
        // the whole window.
        if (parent && !m_hwndObject) {
            RECT area = Relative(this, &m_rcImageArea);
            InvalidateObjectWindow(&area, erase);
        } else {
            InvalidateObjectWindow(rect, erase);
        }
    }
    if (title) {
        QuelmContainer* session = pGetSessionContainer();
        // A container placed directly in the session container uses the caller's rectangle instead
        // of its title area.
        if (QkAsContainer(this) && parent && parent == session) {
            InvalidateObjectWindow(rect, erase);
        } else if (parent) {
            RECT area = Relative(this, &m_rcTitleArea);
            InvalidateObjectWindow(&area, erase);
        } else {
            InvalidateObjectWindow(rect, erase);
        }
    }
}

void QuelmObject::Render(int mode, HDC dc, RECT* rect)
{
    // Mode bit 0x4 leaves out the image and bit 0x2 the title. Mode 0x1 draws both, mode 0x2 just
    // the image.
    if (!(mode & 0x4)) {
        RenderImageBackground(mode, dc, rect);
        RenderImage(mode, dc, rect);
    }
    if (!(mode & 0x2)) {
        RenderTitleBackground(mode, dc, rect);
        RenderTitle(mode, dc, rect);
    }
    // This has to stay last, because the four render methods above read m_uRequest to decide what
    // to draw.
    TerminatePaintRequest();
}

void QuelmObject::RenderImageBackground(int mode, HDC dc, RECT*)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || !(m_uRequest & kImageWork))
        return;
    RECT area = Relative(this, &m_rcImageArea);
    // The object draws no image background of its own; the parent receives the converted area and
    // does it.
    parent->RenderDefaultChildImageBackground(this, mode, dc, &area);
}

void QuelmObject::RenderImage(int mode, HDC dc, RECT*)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || !(m_uRequest & kImageWork) || !dc)
        return;
    RECT r = Relative(this, &m_rcImageArea);
    // A nonzero result means the parent has dealt with the image, and the default drawing below is
    // skipped.
    if (parent->RenderDefaultChildImage(this, mode, dc, &r))
        return;
    switch (parent->nGetShowIcons()) {
    case 1:
        DrawIconAt(dc, r.left + 3, r.top + 2, m_hImage);
        break;
    case 2:
    case 4:
        // A thumbnail takes precedence, and the icon stands in while there is none. The casts keep
        // the low 16 bits of the coordinates.
        if (m_hThumbnail)
            DrawBitmapAt(dc, m_hThumbnail, static_cast<SHORT>(r.left + 1), static_cast<SHORT>(r.top + 1));
        else
            DrawIconAt(dc, r.left + 4, r.top + 4, m_hImage);
        break;
    case 3: {
        if (!m_hImage)
            break;
        // The icon is drawn into a 45 by 45 memory bitmap and copied as a block, so the whole
        // square replaces what was on the window, not just the icon's visible pixels.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, 45, 45);
        if (memory && bitmap) {
            win32::SelectedObject selected(memory, bitmap);
            DrawIcon(memory, 0, 0, static_cast<HICON>(m_hImage));
            BitBlt(dc, r.left + 3, r.top + 2, 45, 45, memory, 0, 0, SRCCOPY);
        }
        // Each handle is tested separately because either creation can fail alone. The selection
        // has ended by now, as GDI does not delete a bitmap that is still selected into a device
        // context.
        if (bitmap)
            DeleteObject(bitmap);
        if (memory)
            DeleteDC(memory);
        break;
    }
    default:
        break;
    }
}

void QuelmObject::RenderTitleBackground(int mode, HDC dc, RECT*)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || !dc)
        return;
    RECT r = Relative(this, &m_rcTitleArea);
    if (parent->RenderDefaultChildTitleBackground(this, mode, dc, &r))
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    HBRUSH highlight = resources ? resources->hGetSystemBrush(QK_SYSBRUSH_HIGHLIGHT) : nullptr;
    // Without mode bit 0x1 the request bits choose the fill: 0x40 the highlight, otherwise 0x80
    // the container's background. With the bit set, the object's state chooses it.
    if (!(mode & 0x1)) {
        if (m_uRequest & 0x40) {
            if (highlight)
                FillRect(dc, &r, highlight);
        } else if (m_uRequest & 0x80) {
            if (HBRUSH background = parent->GetRecommendedBackgroundBrushForContainer())
                FillRect(dc, &r, background);
        }
        // DrawFocusRect inverts pixels, so a second call on the same rectangle removes it again.
        // The return keeps the state test at the end from drawing it twice.
        if ((m_uRequest & 0x10) && !(m_uRequest & 0x80)) {
            DrawFocusRect(dc, &r);
            return;
        }
    } else if ((m_uState & QUELM_STATE_SELECTED) && highlight) {
        // A selected object is filled while its window has the focus and just framed otherwise.
        // RenderTitle uses the same condition for its text colour, so the two must be changed
        // together.
        if (PaintWindowHasFocus(this))
            FillRect(dc, &r, highlight);
        else
            FrameRect(dc, &r, highlight);
    }
    // The focus rectangle appears for an object that has the focus state itself, or that is the
    // current object of a parent with that state.
    if ((m_uState & QUELM_STATE_FOCUS) ||
        ((parent->nGetState() & QUELM_STATE_FOCUS) && parent->pGetCurrentObject() == this))
        DrawFocusRect(dc, &r);
}

void QuelmObject::RenderTitle(int mode, HDC dc, RECT* rect)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent || !dc || !(m_uRequest & kTitleTextWork) || parent->nGetShowText() == 0)
        return;
    RECT r = Relative(this, &m_rcTitleArea);
    if (parent->RenderDefaultChildTitle(this, mode, dc, &r))
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    // Transparent text keeps the fill drawn by RenderTitleBackground visible between the letters.
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    HFONT font = fonts ? fonts->hGetFont(static_cast<signed char>(parent->nGetFont())) : nullptr;
    win32::SelectedObject selectedFont(dc, font);
    const bool highlighted = (m_uState & QUELM_STATE_SELECTED) && PaintWindowHasFocus(this);
    const COLORREF previousColour =
        SetTextColor(dc, highlighted && resources ? resources->GetHighlightTextColor() : GetSysColor(COLOR_WINDOWTEXT));

    QuelmContainer* header = parent->pGetConnectedContainer();
    // In the details view the text is split into fields, one for each shown column of the
    // connected header container. Without a header the title is drawn instead.
    if (parent->nGetShowText() == 2 && header) {
        for (QuelmObject* column = header->pGetFirstChild(); column; column = column->pGetNextSibling()) {
            const char specifier = column->cGetFieldSpecifier();
            if (specifier == 0 || (column->nGetState() & QUELM_STATE_NOTSHOWN))
                continue;
            RECT h = Relative(column, column->rcGetImageArea());
            // The first column also holds the icon, so its text is moved right by the left edge of
            // the title area.
            if (specifier == 1)
                h.left += m_rcTitleArea.left;
            POINT points[2] = {{h.left, h.top}, {h.right, h.top}};
            HWND from = header->hwndGetPaintWindow();
            HWND to = parent->hwndGetPaintWindow();
            // The header has its own window, so the column edges go through screen coordinates
            // into the window of this row. If either window is missing they are used unconverted.
            if (from && to) {
                ClientToScreen(from, &points[0]);
                ClientToScreen(from, &points[1]);
                ScreenToClient(to, &points[0]);
                ScreenToClient(to, &points[1]);
            }
            // The field gets a margin of 1 on the left and 10 on the right: a column that maps to
            // 100 to 200 gives 101 to 190. Top and bottom come from the row, not from the header.
            RenderField(specifier, RECT{points[0].x + 1, r.top, points[1].x - 10, r.bottom}, mode, dc, rect);
        }
    } else {
        char buffer[1024];
        GetTitle(buffer);
        // An object with an empty title shows its file name.
        std::string text = buffer[0] ? std::string(buffer) : FileName(this);
        const int view = parent->nGetViewType();
        const bool list = view == QK_VIEW_LIST || view == QK_VIEW_TREE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE;
        // List and tree views leave out word breaking; other views wrap the text at the width of
        // the title area.
        DrawTextA(dc, text.c_str(), -1, &r, list ? (DT_VCENTER | DT_EXPANDTABS) : (DT_WORDBREAK | DT_EXPANDTABS));
        if (m_uState & QUELM_STATE_CHECKED) {
            win32::SelectedObject pen(dc, GetStockObject(BLACK_PEN));
            // The check mark is two strokes in the 10 pixels left of the title, outside the title
            // area itself.
            MoveToEx(dc, r.left - 10, r.top + 7, nullptr);
            LineTo(dc, r.left - 6, r.top + 12);
            LineTo(dc, r.left - 2, r.top + 2);
        }
    }
    // The device context belongs to the caller, so its colour and background mode are put back.
    SetTextColor(dc, previousColour);
    SetBkMode(dc, previousMode);
}

void QuelmObject::RenderField(char specifier, RECT field, int, HDC dc, RECT*)
{
    // GetFieldText writes nothing for an object without a parent. This test therefore also keeps
    // DrawTextA from reading an unfilled buffer.
    if (!pGetParentContainer() || !dc)
        return;
    char text[1024];
    GetFieldText(specifier, text);
    DrawTextA(dc, text, -1, &field, DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
}

void QuelmObject::GetFieldText(char specifier, char* buffer)
{
    if (!buffer || !pGetParentContainer())
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // Callers must supply at least this many bytes; longer parameters or titles are cut to 255
    // characters.
    constexpr size_t kFieldSize = 256;
    switch (static_cast<unsigned char>(specifier)) {
    case 2: {
        char params[1024];
        GetParams(params);
        CopyCut(buffer, params, kFieldSize);
        break;
    }
    case 3:
        if (resources)
            resources->MakeNumericStringWithCommas(static_cast<int32_t>(m_lSize), buffer);
        else
            std::snprintf(buffer, kFieldSize, "%d", static_cast<int>(m_lSize));
        break;
    case 4: {
        // The date is packed as day in bits 0 to 4, month in bits 5 to 8 and years since 1980 in
        // bits 9 to 15. For 0x586F that is day 15, month 3 and 44, and (44 + 80) % 100 gives 24,
        // so the default order prints "3/15/24".
        const unsigned day = m_uDate & 0x1F;
        const unsigned month = (m_uDate >> 5) & 0xF;
        // Two digits of the year, as a short date shows it.
        const unsigned year = (((m_uDate >> 9) & 0x7F) + 80) % 100;
        char format[QK_SHORT_DATE_SIZE] = {};
        if (resources)
            resources->GetShortDateFormat(format);
        if (strcasecmp(format, "yy/m/d") == 0)
            std::snprintf(buffer, kFieldSize, "%02u/%u/%u", year, month, day);
        else if (strcasecmp(format, "d/m/yy") == 0)
            std::snprintf(buffer, kFieldSize, "%u/%u/%02u", day, month, year);
        else
            std::snprintf(buffer, kFieldSize, "%u/%u/%02u", month, day, year);
        // The formats above are written with slashes, which are then replaced throughout. A
        // separator of 0 leaves them in place.
        const char separator = resources ? resources->cGetDateSeparator() : '/';
        if (separator) {
            for (char* c = buffer; *c; ++c) {
                if (*c == '/')
                    *c = separator;
            }
        }
        break;
    }
    case 5: {
        // The hour is in bits 11 to 15 and the minute in bits 5 to 10; the low five bits are not
        // shown. 0x68A0 is hour 13, minute 5, and prints as " 1:05 PM" on the twelve-hour clock.
        int hour = static_cast<int>((m_uTime >> 11) & 0x1F);
        const int minute = static_cast<int>((m_uTime >> 5) & 0x3F);
        const bool twelveHour = !resources || resources->nGetTimeFormat() == 0;
        const char* suffix = "";
        if (twelveHour) {
            // The suffix must be chosen before the hour is reduced. Noon stays 12 PM, and hour 0
            // becomes 12 AM.
            suffix = hour >= 12 ? " PM" : " AM";
            if (hour > 12)
                hour -= 12;
            if (hour == 0)
                hour = 12;
        }
        std::snprintf(buffer, kFieldSize, "%2d:%2.2d%s", hour, minute, suffix);
        const char separator = resources ? resources->cGetTimeSeparator() : ':';
        if (separator) {
            if (char* colon = std::strchr(buffer, ':'))
                *colon = separator;
        }
        break;
    }
    case 6:
        // Every attribute keeps its place, with a dash when it is not set, so read-only plus
        // archive gives "R--A".
        std::snprintf(buffer, kFieldSize, "%c%c%c%c", (m_cAttributeFlags & QUELM_ATTR_READONLY) ? 'R' : '-',
                      (m_cAttributeFlags & QUELM_ATTR_HIDDEN) ? 'H' : '-',
                      (m_cAttributeFlags & QUELM_ATTR_SYSTEM) ? 'S' : '-',
                      (m_cAttributeFlags & QUELM_ATTR_ARCHIVE) ? 'A' : '-');
        break;
    // Specifier 1 and unknown specifiers end here and give the title.
    default: {
        char title[1024];
        GetTitle(title);
        CopyCut(buffer, title, kFieldSize);
        break;
    }
    }
}

void QuelmObject::RenderBorder(HDC dc, int kind, RECT* rect)
{
    if (kind != 14 || !dc || !rect)
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return;
    const bool pressed = (m_uState & QUELM_STATE_PRESSED) != 0;
    const int l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    HPEN frame = resources->hGetPen(kPenWindowFrame);
    HPEN highlight = resources->hGetPen(kPenHighlight);
    HPEN shadow = resources->hGetPen(kPenShadow);
    // Pressing swaps the roles of the pens: the inner top and left edges turn from highlight to
    // shadow, so the button looks sunken.
    SelectObject(dc, pressed ? shadow : highlight);
    MoveToEx(dc, r - 1, t + 1, nullptr);
    LineTo(dc, l + 1, t + 1);
    LineTo(dc, l + 1, b - 1);
    // The inner bottom and right edges are drawn for a raised button alone.
    if (!pressed) {
        SelectObject(dc, shadow);
        MoveToEx(dc, l + 2, b - 1, nullptr);
        LineTo(dc, r - 1, b - 1);
        LineTo(dc, r - 1, t + 2);
    }
    SelectObject(dc, pressed ? frame : shadow);
    MoveToEx(dc, l, b, nullptr);
    LineTo(dc, l, t);
    LineTo(dc, r, t);
    SelectObject(dc, pressed ? highlight : frame);
    // This line continues from (r, t), where the previous LineTo ended, so changing the pen in
    // between must not move the position.
    LineTo(dc, r, b);
    LineTo(dc, l, b);
}

int QuelmObject::HitTest(POINT point)
{
    QuelmContainer* parent = pGetParentContainer();
    const RECT image = Relative(this, &m_rcImageArea);
    const RECT title = Relative(this, &m_rcTitleArea);
    int hit = 0;
    if (Contains(title, point))
        hit = kHitTitle;
    // The parts are bits and can combine: a point inside both areas gives 0x6, a point in none
    // gives 0.
    if (Contains(image, point))
        hit |= kHitImage;
    if (parent && QkIsTreeView(parent->nGetViewType()) &&
        (m_uStyle & QUELM_STYLE_EXPANDABLE)) {
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        RECT box = image;
        const int icons = parent->nGetShowIcons();
        if (icons == 2 || icons == 3) {
            box.top += 5;
            box.bottom -= 5;
            // The expander box lies left of the image. With a large icon 40 wide and the image at
            // 50 it starts at 50 + 2 - 20 = 32; with a small icon 20 wide it starts at 50 - 17 =
            // 33.
            box.left += 2 - (resources ? resources->nGetLargeIconWidth() : 40) / 2;
        } else {
            box.top += 1;
            box.bottom -= 1;
            box.left -= (resources ? resources->nGetSmallIconWidth() : 20) / 2 + 7;
        }
        // The box ends where the image begins. As right edges are excluded, the image's first
        // column of pixels does not count as the expander.
        box.right = image.left;
        if (Contains(box, point))
            hit |= kHitExpander;
    }
    return hit;
}

int QuelmObject::RenderCFBitmap(HBITMAP& bitmap, int width, int height)
{
    const RECT area = *rcGetObjectArea();
    const int w = area.right - area.left;
    const int h = area.bottom - area.top;
    // The object's own size is used when both values are 0; one zero alone does not trigger this.
    if (width == 0 && height == 0) {
        width = w;
        height = h;
    }
    bitmap = nullptr;
    HDC screen = GetDC(nullptr);
    HDC work = CreateCompatibleDC(screen);
    HDC result = CreateCompatibleDC(screen);
    // An object that is not a container is drawn at its own coordinates and copied from there, so
    // the canvas is as large as the screen plus a margin, not just as large as the object.
    HBITMAP canvas = CreateCompatibleBitmap(screen, GetSystemMetrics(SM_CXSCREEN) + 10, GetSystemMetrics(SM_CYSCREEN) + 10);
    {
        win32::SelectedObject selectedCanvas(work, canvas);
        // One image bit and one title bit are set, because the image and title methods return
        // early without them. Render clears them again.
        SetRequestFlagOn(0x1 | 0x4);
        RECT whole{0, 0, w, h};
        QuelmContainer* self = QkAsContainer(this);
        if (self)
            self->RenderImageBackground(1, work, &whole);
        else if (QuelmContainer* parent = pGetParentContainer())
            parent->RenderImageBackground(1, work, &whole);
        Render(1, work, &whole);
        bitmap = CreateCompatibleBitmap(screen, width > 0 ? width : 1, height > 0 ? height : 1);
        if (bitmap && result) {
            win32::SelectedObject selectedResult(result, bitmap);
            // A container is copied from the canvas origin and two pixels narrower, any other
            // object from its area's position.
            if (self)
                StretchBlt(result, 0, 0, width, height, work, 0, 0, w - 2, h, SRCCOPY);
            else
                StretchBlt(result, 0, 0, width, height, work, area.left, area.top, w, h, SRCCOPY);
        }
    }
    if (canvas)
        DeleteObject(canvas);
    if (result)
        DeleteDC(result);
    if (work)
        DeleteDC(work);
    ReleaseDC(nullptr, screen);
    // The result is 1 even when no bitmap could be made; callers have to test the bitmap for null.
    // The bitmap is theirs to delete.
    return 1;
}

HBITMAP QuelmObject::CreateThumbnail(int width, int height)
{
    // The caller owns the returned bitmap, and null means it could not be created. Passing 0 for
    // both sizes gives the object's own size.
    HBITMAP bitmap = nullptr;
    RenderCFBitmap(bitmap, width, height);
    return bitmap;
}
