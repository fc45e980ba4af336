// Where an object stands in its container: the image and title areas for every view,
// the free cell of a new object, and the docking of rectangles along edges.
#include <cstring>

#include "kit/QuelmContainer.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmObject.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"

namespace {

// Position computes an object's image and title rectangles from its parent's view type, icon
// setting and text setting. It first settles the corner, then the image, then the title, which
// depends on the image, and finally fills open image edges from the title before storing both and
// moving the object's window. A small helper measures text on a screen device context, and a cell
// search finds room for new objects in the icon view. Docking is separate: it places one rectangle
// along an edge of another and shrinks what remains, so a series of docked objects depends on the
// order of the calls.
constexpr int kTextSize = 1024;
// This bounds the search when no cell is free, after which FreeCell falls back to its fixed
// corner.
constexpr int kFreeCellRows = 15000;
// The bold vertical font that measures the labels of tabs and palettes docked at a side.
constexpr int kVerticalFont = 22;
constexpr int kTabWidth = 95;

bool TitleBesideIcon(int view)
{
    // In these views Position puts the title on the icon's line instead of below it.
    return view == QK_VIEW_LIST || view == QK_VIEW_NOTEBOOK_PAGE || view == QK_VIEW_TEXT || view == QK_VIEW_TREE || view == QK_VIEW_PALETTE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE;
}

// Text widths on a screen device context in one font, as the low 16 bits GDI reports.
class Measurer {
public:
    explicit Measurer(HFONT font)
        : m_dc(GetDC(nullptr))
    {
        // The font stays selected for the measurer's whole life, so the font handle must outlive
        // it.
        if (m_dc && font)
            m_previous = SelectObject(m_dc, font);
    }
    ~Measurer()
    {
        if (!m_dc)
            return;
        // The old font goes back before the device context is released.
        if (m_previous)
            SelectObject(m_dc, m_previous);
        ReleaseDC(nullptr, m_dc);
    }
    // A copy would release the same device context a second time.
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    int Width(const char* text) const
    {
        SIZE size{};
        if (m_dc)
            GetTextExtentPoint32A(m_dc, text, static_cast<int>(std::strlen(text)), &size);
        // Only the low 16 bits are kept, so a width of 65546 would come back as 10. Without a
        // device context the width is 0.
        return static_cast<WORD>(size.cx);
    }
    // The rectangle DrawText computes for the wrapped text inside `area`.
    RECT Fitted(const char* text, RECT area) const
    {
        // With DT_CALCRECT nothing is drawn; the rectangle is fitted to the text, with left and
        // top unchanged. DT_NOPREFIX makes an ampersand count as an ordinary character.
        if (m_dc)
            DrawTextA(m_dc, text, -1, &area, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
        return area;
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous = nullptr;
};

bool Touches(const RECT& a, const RECT& b)
{
    // Shared edges count as touching, unlike the usual half-open rectangles. FreeCell makes its
    // cells one pixel smaller than their spacing for this reason: with a cell width of 100 the
    // first runs from 5 to 104 and the next starts at 105.
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

// The top-left corner of the first free cell of an icon view, else (5, 5).
POINT FreeCell(QuelmContainer* parent, QuelmObject* self)
{
    const RECT* area = parent->rcGetImageArea();
    const int cellWidth = parent->nGetCellWidth();
    const int cellHeight = parent->nGetCellHeight();
    // The divisor is at least 1, so a cell width not yet set can't divide by zero. An area
    // narrower than one cell gives 0 columns, and the loop is skipped.
    const int columns = (area->right - area->left) / (cellWidth > 1 ? cellWidth : 1);
    const bool onScreen = parent->nGetWindowType() == QK_WINDOW_TRANSPARENT;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    for (int row = 0; row < kFreeCellRows && columns > 0; ++row) {
        for (int column = 0; column < columns; ++column) {
            RECT cell{cellWidth * column + 5, cellHeight * row + 5, 0, 0};
            cell.right = cell.left + cellWidth - 1;
            cell.bottom = cell.top + cellHeight - 1;
            const bool beyondScreen = onScreen && (cell.right > screenWidth || cell.bottom > screenHeight);
            bool occupied = false;
            for (QuelmObject* child = parent->pGetFirstChild(); child && !occupied; child = child->pGetNextSibling()) {
                // The object's own old place never blocks it.
                if (child == self || !(child->nGetStyle() & QUELM_STYLE_PLACED) || QkAsContainer(child))
                    continue;
                occupied = beyondScreen || Touches(*child->rcGetImageArea(), cell);
            }
            // Cells are tried from left to right and then downwards, so a gap left by a removed
            // object is used before a new row.
            if (!occupied)
                return POINT{cell.left, cell.top};
        }
    }
    return POINT{5, 5};
}

}  // namespace

void QuelmObject::GetStartingPosition(POINT* point)
{
    if (!point)
        return;
    point->x = m_rcImageArea.left;
    point->y = m_rcImageArea.top;
}

void QuelmObject::Position(int x, int y)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent)
        return;
    // Objects in a container with this style get empty areas, and their window, if any, is not
    // moved.
    if (parent->nGetStyle() & QUELM_STYLE_ROWS) {
        m_rcImageArea = RECT{};
        m_rcTitleArea = RECT{};
        return;
    }
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    // The fixed sizes keep the layout going when there is no resource manager.
    const int largeWidth = resources ? resources->nGetLargeIconWidth() : 40;
    const int largeHeight = resources ? resources->nGetLargeIconHeight() : 40;
    const int smallWidth = resources ? resources->nGetSmallIconWidth() : 20;
    const int smallHeight = resources ? resources->nGetSmallIconHeight() : 20;
    const int iconCell = resources ? resources->nGetIconCellWidth() : 130;
    const int titleHeight = resources ? resources->nGetIconTitleHeight() : 50;
    const int font = parent->nGetFont();
    const int lh = fonts ? fonts->nGetRowHeight(font) : 0;
    const int aw = fonts ? fonts->nGetCharWidth(font) : 0;
    const int view = parent->nGetViewType();
    const int icons = parent->nGetShowIcons();
    const int text = parent->nGetShowText();
    const bool details = view == QK_VIEW_LIST && text == 2;
    const int cellHeight = parent->nGetCellHeight();
    const int cw = parent->nGetClientWidth();
    const int rightMargin = parent->nGetRightMargin();
    const Measurer measure(fonts ? fonts->hGetFont(font) : nullptr);
    char title[kTextSize] = {};
    GetTitle(title);

    // A -1 in either coordinate asks for an automatic place and replaces both, so the other value
    // is lost.
    if (x == -1 || y == -1) {
        x = y = 5;
        if (view == QK_VIEW_ICONS) {
            const POINT cell = FreeCell(parent, this);
            x = cell.x;
            y = cell.y;
        } else if (view == QK_VIEW_LIST || view == QK_VIEW_TREE) {
            RECT row{};
            int columns = 0;
            int rows = 0;
            parent->GetRecommendedCellArea(&row, columns, rows, parent->nGetPositionMethod(), view, icons, text);
            const int h = row.bottom;
            x = parent->nGetLeftMargin();
            // The indent grows by half a row plus 5 for each level: with rows 20 high, level 2
            // moves the object 2 * 15 = 30 to the right.
            if (view == QK_VIEW_TREE)
                x += nGetTreeLevel() * (h / 2 + 5);
            // The count is expected to include this object already, which puts it in the last row.
            // With a top margin of 4, rows of 20 and 3 objects, y is 44.
            y = parent->nGetTopMargin() + (parent->nGetTotalObjects() - 1) * h;
        }
    }

    // Starting from the old area matters: a combination that no branch handles keeps it unchanged.
    RECT image = m_rcImageArea;
    if (view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE) {
        // The stacked views move the image and keep its size.
        OffsetRect(&image, x - image.left, y - image.top);
    } else if (icons == 2) {
        if (m_uStyle & QUELM_STYLE_THUMBNAIL)
            image = RECT{x, y, x + 99, y + 128};
        else if (m_hwndObject)
            image = RECT{x, y, x + 32, y + 32};
        else
            image = RECT{x, y, x + largeWidth, y + largeHeight};
    } else if (icons == 3) {
        image = RECT{x, y, x + largeWidth, y + largeHeight};
    } else if (icons == 1) {
        if (view == QK_VIEW_TEXT) {
            // The text view has its icon at the right end of the row: a client width of 200 and an
            // icon width of 20 give 176 to 196.
            image.left = cw - smallWidth - 4;
            image.top = y + 1;
            image.right = image.left + smallWidth;
        } else {
            image.left = x;
            image.top = y;
            // In details the image area is seven character widths wide, not as wide as the icon.
            image.right = details ? x + 7 * aw : x + smallWidth;
        }
        image.bottom = image.top + (details || view == QK_VIEW_TREE ? cellHeight : smallHeight);
    } else if (icons == 0 && (view == QK_VIEW_TABS || view == QK_VIEW_PALETTE)) {
        if (QkIsDockedAtSide(parent->nGetPositionMethod())) {
            // The font has to be made before the measurer fetches it. A label at a side runs
            // vertically, so its text width sets the button's height and the row height sets its
            // width.
            if (fonts)
                fonts->MakeQuelmFont(nullptr, kVerticalFont, 0, 0, 0, 0, 0);
            const Measurer vertical(fonts ? fonts->hGetFont(kVerticalFont) : nullptr);
            image = RECT{x, y, x + lh + 10, y + vertical.Width(title) + 20};
        } else {
            image = RECT{x, y, x + kTabWidth, y + lh + 10};
        }
    } else if (icons == 0) {
        // The -1 marks right and bottom as open. They are filled from the title at the end, so an
        // object without an icon covers its text.
        image = RECT{x, y, -1, -1};
    }

    RECT area = m_rcTitleArea;
    if (text == 0) {
        area = RECT{};
    } else if (view == QK_VIEW_TABS) {
        area = RECT{image.left + 4, image.top + 6, image.right - 2, image.bottom - 1};
    } else if (view == QK_VIEW_ICONS || view == QK_VIEW_AUTO_ARRANGE) {
        area.left = x;
        area.top = image.bottom + 3;
        area.right = area.left + iconCell - 7;
        area.bottom = area.top + titleHeight;
    } else if (view == QK_VIEW_TEXT_2) {
        area = RECT{x, y, x + parent->nGetCellWidth(), y + cellHeight};
    } else if (TitleBesideIcon(view) && icons == 0) {
        area = RECT{x, y, (view == QK_VIEW_NOTEBOOK_PAGE || view == QK_VIEW_PALETTE) ? x + iconCell - 5 : cw - rightMargin, y + cellHeight};
    } else if (TitleBesideIcon(view) && icons >= 1 && icons <= 3) {
        const int ih = image.bottom - image.top;
        const bool oneLine = view == QK_VIEW_LIST || view == QK_VIEW_TEXT || view == QK_VIEW_TREE || view == QK_VIEW_PALETTE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE;
        // Next to an image higher than 20 the text line is centred: y 100, image height 40 and
        // line height 16 give a top of 100 + 20 - 8 = 112. Lower images leave the title at y.
        area.top = ih > 20 ? y + ih / 2 - lh / 2 : y;
        area.bottom = ih > 20 && oneLine ? area.top + lh : area.top + cellHeight;
        if (view == QK_VIEW_TEXT)
            area.left = x;
        else if (text == 2)
            area.left = x + (icons == 1 ? smallWidth : largeWidth);
        else
            area.left = image.right + 3;
        QuelmContainer* header = parent->pGetConnectedContainer();
        if (view == QK_VIEW_NOTEBOOK_PAGE || view == QK_VIEW_PALETTE) {
            // Before the first arrangement the grid may still be 0 columns: one column then.
            const int grid = parent->nGetGridWidth() > 0 ? parent->nGetGridWidth() : 1;
            // A title ends 2 pixels before the next grid column: a client width of 300 in 3
            // columns reaches 98 beyond the image's left edge. A lone object gets a fixed right
            // edge instead.
            area.right = parent->nGetTotalObjects() == 1 ? kTabWidth : image.left + cw / grid - 2;
        } else if (QkIsTreeView(view)) {
            area.right = area.left + measure.Width(title) + 2;
        } else if (text == 2 && header && header->pGetFirstChild()) {
            // The details row reaches to the end of the text of its last column.
            QuelmObject* column = nullptr;
            for (QuelmObject* c = header->pGetFirstChild(); c; c = c->pGetNextSibling()) {
                // Keeps the last column that is shown and has a field; hidden ones must not decide
                // where the row ends.
                if (c->cGetFieldSpecifier() != 0 && !(c->nGetState() & QUELM_STATE_NOTSHOWN))
                    column = c;
            }
            if (!column)
                column = header->pGetFirstChild();
            POINT corner{column->rcGetImageArea()->left, column->rcGetImageArea()->top};
            HWND from = header->hwndGetPaintWindow();
            HWND to = parent->hwndGetPaintWindow();
            if (from && to) {
                // The column's corner is in the header's window and has to be converted to the
                // window of the row, as RenderTitle does for its fields.
                ClientToScreen(from, &corner);
                ScreenToClient(to, &corner);
            }
            char field[kTextSize] = {};
            GetFieldText(column->cGetFieldSpecifier(), field);
            // The 1 matches the left margin RenderTitle gives a field. A column at 200 with text
            // 60 wide ends at 263; an empty field lets the row run to the right margin.
            area.right = field[0] ? corner.x + 1 + measure.Width(field) + 2 : cw - rightMargin;
        } else {
            area.right = cw - rightMargin;
        }
    }

    if ((view == QK_VIEW_LIST || view == QK_VIEW_STACKED_LIST) && text != 2) {
        // Outside details a list title ends just after its text, replacing the wider edge set
        // above.
        area.right = area.left + measure.Width(title) + 1;
    } else if (text != 0 && view != QK_VIEW_LIST && view != QK_VIEW_TEXT && view != QK_VIEW_TABS && view != QK_VIEW_TREE && view != QK_VIEW_PALETTE && view != QK_VIEW_TEXT_2 &&
               view != QK_VIEW_STACKED_LIST && view != QK_VIEW_STACKED_TREE) {
        // The remaining views wrap their title, so the rectangle computed so far serves as the
        // width limit and is then fitted to the text.
        area = measure.Fitted(title, area);
    }

    // This must wait until the title is final, since the fitting above can still change its right
    // and bottom edges.
    if (image.bottom == -1)
        image.bottom = area.bottom;
    if (image.left == -1)
        image.left = area.left;
    if (image.right == -1)
        image.right = area.right;
    m_rcImageArea = image;
    m_rcTitleArea = area;
    // The object's window covers the image area, not the title.
    if (m_hwndObject && IsWindow(m_hwndObject))
        MoveWindow(m_hwndObject, image.left, image.top, image.right - image.left, image.bottom - image.top, TRUE);
}

int QuelmObject::AdjustAlignedAndFloatingRects(RECT* dock, RECT* remaining, char axis)
{
    if (!dock || !remaining)
        return 0;
    // The work is done on a copy because the axis step below still needs the original rectangle.
    // An object that is not docked returns 0 with both rectangles unchanged.
    RECT a = *dock;
    RECT& b = *remaining;
    const int width = a.right - a.left;
    const int height = a.bottom - a.top;
    switch (nGetPositionMethod()) {
    case QK_POSITION_DOCK_LEFT:
    case QK_POSITION_SIZE_LEFT: a = RECT{b.left, b.top, b.left + width, b.bottom}; break;
    // The docked rectangle keeps its thickness and takes the full length of the edge. With 0 to
    // 500 remaining and a width of 100, docking right gives 400 to 500 and leaves 0 to 400.
    case QK_POSITION_DOCK_RIGHT:
    case QK_POSITION_SIZE_RIGHT: a = RECT{b.right - width, b.top, b.right, b.bottom}; break;
    case QK_POSITION_DOCK_TOP:
    case QK_POSITION_SIZE_TOP: a = RECT{b.left, b.top, b.right, b.top + height}; break;
    case QK_POSITION_DOCK_BOTTOM:
    case QK_POSITION_SIZE_BOTTOM: a = RECT{b.left, b.bottom - height, b.right, b.bottom}; break;
    default:
        return 0;
    }
    // Axis 1 keeps the rectangle's own top and bottom, axis 2 its own left and right, instead of
    // the values taken from the remaining area.
    if (axis == 1) {
        a.top = dock->top;
        a.bottom = dock->bottom;
    } else if (axis == 2) {
        a.left = dock->left;
        a.right = dock->right;
    }
    switch (nGetPositionMethod()) {
    case QK_POSITION_DOCK_LEFT:
    case QK_POSITION_SIZE_LEFT: b.left = a.right; break;
    case QK_POSITION_DOCK_RIGHT:
    case QK_POSITION_SIZE_RIGHT: b.right -= width; break;
    case QK_POSITION_DOCK_TOP:
    case QK_POSITION_SIZE_TOP: b.top += height; break;
    // Just the two bottom methods can get here, since the first switch has returned for any other
    // value.
    default:
        b.bottom -= height;
        break;
    }
    *dock = a;
    return 1;
}
