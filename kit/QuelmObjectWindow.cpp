// Windows, painting, placement and images of a desktop object: the plain object's
// forms, which containers, controls and 3D objects override.
#include "kit/QuelmObject.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"

#include <cstring>

// Gives the top left corner of the image area in its present state, so it follows the last
// Position call.
void QuelmObject::GetStartingPosition(POINT* point)
{
    if (!point)
        return;
    point->x = m_rcImageArea.left;
    point->y = m_rcImageArea.top;
}

// FIXME: the free-cell search of new objects and the details columns come with the
// positioning rules; this places images and titles for the icon, list, tree, tab,
// palette and text views.
void QuelmObject::Position(int x, int y)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent)
        return;
    // Under a parent with the rows style both areas are emptied and the method ends, so the
    // object's window, if it has one, is not moved.
    if (parent->nGetStyle() & QUELM_STYLE_ROWS) {
        m_rcImageArea = RECT{};
        m_rcTitleArea = RECT{};
        return;
    }
    // One missing coordinate resets both: (-1, 200) becomes (5, 5).
    if (x == -1 || y == -1)
        x = y = 5;
    // The session manager is tested before the others are asked for. Without it the fixed sizes
    // below apply.
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    QuelmFontMgr* fonts = pGetSessionMgr() ? pGetQuelmFontMgr() : nullptr;
    const int largeWidth = resources ? resources->nGetLargeIconWidth() : 40;
    const int largeHeight = resources ? resources->nGetLargeIconHeight() : 40;
    const int smallWidth = resources ? resources->nGetSmallIconWidth() : 20;
    const int smallHeight = resources ? resources->nGetSmallIconHeight() : 20;
    const int iconCell = resources ? resources->nGetIconCellWidth() : 130;
    const int titleHeight = resources ? resources->nGetIconTitleHeight() : 50;
    // The cast makes the font number signed: a byte of 255 becomes -1.
    const int font = static_cast<signed char>(parent->nGetFont());
    const int lineHeight = fonts ? fonts->nGetRowHeight(font) : 16;
    const int view = parent->nGetViewType();
    const int icons = parent->nGetShowIcons();
    const int text = parent->nGetShowText();
    const int cellHeight = parent->nGetCellHeight();
    const int clientWidth = parent->nGetClientWidth();

    RECT image = m_rcImageArea;
    if (view == 22 || view == 23) {
        // Only moves the image to (x, y); its width and height stay as they were.
        OffsetRect(&image, x - image.left, y - image.top);
    } else if (icons == 2 || icons == 3) {
        // A thumbnail gets 99 by 128, so (10, 20) gives the area 10, 20, 109, 148. An object with
        // a window gets 32 by 32, but only for icon setting 2.
        const bool picture = icons == 2 && (m_uStyle & QUELM_STYLE_THUMBNAIL);
        const int w = picture ? 99 : (icons == 2 && m_hwndObject ? 32 : largeWidth);
        const int h = picture ? 128 : (icons == 2 && m_hwndObject ? 32 : largeHeight);
        image = RECT{x, y, x + w, y + h};
    } else if (icons == 1) {
        image = RECT{x, y, x + smallWidth, y + smallHeight};
        // View 9 puts the icon at the right edge: a client width of 300 and an icon 20 wide give
        // 276 to 296.
        if (view == 9)
            image = RECT{clientWidth - smallWidth - 4, y + 1, clientWidth - 4, y + 1 + smallHeight};
        if (view == 14)
            image.bottom = image.top + cellHeight;
    } else if (icons == 0 && (view == 11 || view == 16)) {
        const int method = parent->nGetPositionMethod();
        if (method == 4 || method == 8 || method == 5 || method == 9) {
            // Vertical labels: as high as the title is wide in the rotated bold font.
            char label[1024];
            GetTitle(label);
            int labelWidth = 0;
            // Font 22 is made before hGetFont(22) selects it for the measurement below.
            if (fonts)
                fonts->MakeQuelmFont(nullptr, 22, 0, 0, 0, 0, 0);
            if (HDC dc = GetDC(nullptr)) {
                HGDIOBJ previous = SelectObject(dc, fonts ? fonts->hGetFont(22) : nullptr);
                SIZE size{};
                GetTextExtentPoint32A(dc, label, static_cast<int>(std::strlen(label)), &size);
                labelWidth = static_cast<WORD>(size.cx);
                SelectObject(dc, previous);
                ReleaseDC(nullptr, dc);
            }
            // A line height of 16 and a label 80 wide give an area 26 wide and 100 high.
            image = RECT{x, y, x + lineHeight + 10, y + labelWidth + 20};
        } else {
            image = RECT{x, y, x + 95, y + lineHeight + 10};
        }
    } else if (icons == 0) {
        // The -1 marks sides that are not known yet; they are taken from the title once it has
        // been measured.
        image = RECT{x, y, -1, -1};
    }

    // Starts from the old title area, so a side that no branch below sets keeps its earlier value.
    RECT title = m_rcTitleArea;
    if (text == 0) {
        title = RECT{};
    } else if (view == 11) {
        title = RECT{image.left + 4, image.top + 6, image.right - 2, image.bottom - 1};
    } else if (view == 2 || view == 5) {
        title = RECT{x, image.bottom + 3, x + iconCell - 7, image.bottom + 3 + titleHeight};
    } else if (view == 18) {
        title = RECT{x, y, x + parent->nGetCellWidth(), y + cellHeight};
    } else if (view == 3 || view == 4 || view == 9 || view == 14 || view == 16 || view == 22 || view == 23) {
        if (icons == 0) {
            title = RECT{x, y, (view == 4 || view == 16) ? x + iconCell - 5 : clientWidth - parent->nGetRightMargin(),
                         y + cellHeight};
        } else if (icons >= 1 && icons <= 3) {
            const int ih = image.bottom - image.top;
            // Beside an image higher than 20 the title is centred: y 10, height 40 and line height
            // 16 give a top of 22. Lower images leave the title at y with the full cell height.
            title.top = ih > 20 ? y + ih / 2 - lineHeight / 2 : y;
            title.bottom = ih > 20 && view != 4 ? title.top + lineHeight : title.top + cellHeight;
            // In view 9 the icon stands on the right, so the title begins at x instead of after
            // the image.
            title.left = view == 9 ? x : image.right + 3;
            if (view == 4 || view == 16)
                title.right = image.left + iconCell - 5;
            else if (view != 14 && view != 23)
                title.right = clientWidth - parent->nGetRightMargin();
        }
    }

    // Titles fit their text.
    char buffer[1024];
    GetTitle(buffer);
    HDC dc = GetDC(nullptr);
    if (dc) {
        HGDIOBJ previous = SelectObject(dc, fonts ? fonts->hGetFont(font) : nullptr);
        // These views got no right edge beside an icon above, so it comes from the text here: left
        // 33 and width 60 give 95.
        if (view == 14 || view == 23) {
            SIZE size{};
            GetTextExtentPoint32A(dc, buffer, static_cast<int>(std::strlen(buffer)), &size);
            title.right = title.left + static_cast<WORD>(size.cx) + 2;
        }
        // With text setting 2 these views keep the right edge set above, as the other branch
        // leaves them out too.
        if ((view == 3 || view == 22) && text != 2) {
            SIZE size{};
            GetTextExtentPoint32A(dc, buffer, static_cast<int>(std::strlen(buffer)), &size);
            title.right = title.left + static_cast<WORD>(size.cx) + 1;
        } else if (text != 0 && view != 3 && view != 9 && view != 11 && view != 14 && view != 16 && view != 18 &&
                   view != 22 && view != 23) {
            RECT fitted = title;
            // DT_CALCRECT only computes the rectangle; without it the text would be drawn on the
            // screen. Text that wraps within the width extends the bottom.
            DrawTextA(dc, buffer, -1, &fitted, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
            title = fitted;
        }
        // The previous font is selected back before the device context is released, so the title
        // font does not stay selected in it.
        SelectObject(dc, previous);
        ReleaseDC(nullptr, dc);
    }
    // Must follow the title fitting: an image with no icon at (10, 5) and a title ending at (75,
    // 21) becomes 10, 5, 75, 21.
    if (image.bottom == -1)
        image.bottom = title.bottom;
    if (image.left == -1)
        image.left = title.left;
    if (image.right == -1)
        image.right = title.right;
    // Both areas are stored only now, after all sides are settled, and the window is then moved to
    // the image area.
    m_rcImageArea = image;
    m_rcTitleArea = title;
    if (m_hwndObject && IsWindow(m_hwndObject))
        MoveWindow(m_hwndObject, image.left, image.top, image.right - image.left, image.bottom - image.top, TRUE);
}

// The plain object adjusts nothing: both rectangles stay as given and the result is 0.
int QuelmObject::AdjustAlignedAndFloatingRects(RECT*, RECT*, char) { return 0; }

void QuelmObject::Show(int showCommand, int)
{
    // The flag is set before the window is touched, so an object without a window still records
    // that it is hidden.
    if (showCommand == SW_HIDE)
        SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    else
        SetStateFlagOff(QUELM_STATE_WINDOWHIDDEN);
    if (m_hwndObject)
        ShowWindow(m_hwndObject, showCommand);
}

void QuelmObject::AssignImage()
{
    // FIXME: icons and thumbnails are not yet taken from the image cache.
}

HCURSOR QuelmObject::hGetObjectCursor() { return LoadCursorA(nullptr, IDC_ARROW); }
