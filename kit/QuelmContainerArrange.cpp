// Laying a container's children out per view type: grid cells, free places, docked
// child containers, equal and header columns; and the scroll bars from the extents.
#include "kit/QuelmContainer.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr int kBackgroundNotebook = 4;

// One flag for the whole process: set while any container sets its scroll bars from
// ArrangeChildren, so that resizes caused by the bars arrange nothing.
bool g_arranging = false;

bool IsDivider(QuelmObject* object) { return object->nGetClassID() == QK_CLASSID_DIVIDER; }

// For these, SetObjectWindowScrollBars sets both positions and both maxima to 0 instead of working
// them out from the extents. Each of them matches by view type whatever the window type, except
// the transparent window, which matches in any view.
bool HasNoScrollBars(int windowType, int view)
{
    return windowType == QK_WINDOW_TRANSPARENT || view == QK_VIEW_TEXT || view == QK_VIEW_TABS ||
        view == QK_VIEW_GRID_NO_SCROLL || view == QK_VIEW_TEXT_2 || view == QK_VIEW_HEADER_BAR ||
        view == QK_VIEW_EQUAL_COLUMNS;
}

// The extents grow to take in the area, with room for the scroll bars.
void CountToward(QuelmContainer* container, RECT area)
{
    // The extents can only grow here, so a pass that measures afresh sets both to 0 first. With a
    // horizontal bar 17 pixels high, an area ending at 200 asks for a bottom extent of 217.
    const int bottom = area.bottom + GetSystemMetrics(SM_CYHSCROLL);
    const int right = area.right + GetSystemMetrics(SM_CXVSCROLL);
    if (bottom > container->yGetBottomMostObject())
        container->ySetBottomMostObject(bottom);
    if (right > container->xGetRightMostObject())
        container->xSetRightMostObject(right);
}

// A stored handle can outlast its window, so a non-null value alone is not enough to go on.
bool LiveWindow(HWND window) { return window && IsWindow(window); }

void DeleteDividers(QuelmContainer* container)
{
    QuelmObject* child = container->pGetFirstChild();
    while (child) {
        // The sibling is fetched before the delete, because the child cannot be asked for it
        // afterwards.
        QuelmObject* next = child->pGetNextSibling();
        if (IsDivider(child))
            delete child;
        child = next;
    }
}

}  // namespace

// With columns below 1 the cell size and margins come from the recommendations; otherwise the
// caller's cell size is used and the margins stay as they are. A non-zero force places children
// even in views that would keep their present places. Whichever branch runs, the scroll bars are
// set last, from the extents left behind.
void QuelmContainer::ArrangeChildren(int force, int columns, int cellWidth, int cellHeight)
{
    // Changing a scroll range can show or hide a bar, and Windows then sends the size message
    // before the call returns. The flag is shared, so a nested call returns here for every
    // container, not just the one being arranged.
    if (g_arranging)
        return;
    const int view = m_viewType;
    if (columns < 1) {
        RECT cell{};
        int rows = 0;
        // Only the right and bottom of the cell are used, so it is read as a rectangle starting at
        // 0,0.
        GetRecommendedCellArea(&cell, columns, rows, nGetPositionMethod(), view, m_showIcons, m_showText);
        cellWidth = cell.right;
        cellHeight = cell.bottom;
        int left = m_leftMargin;
        int top = m_topMargin;
        int right = m_rightMargin;
        int bottom = m_bottomMargin;
        GetRecommendedMargins(left, top, right, bottom, view);
        nSetLeftMargin(left);
        nSetTopMargin(top);
        nSetRightMargin(static_cast<signed char>(right));
        nSetBottomMargin(static_cast<signed char>(bottom));
    }
    // A grid of no columns would place every child in one column that never ends.
    if (columns < 1)
        columns = 1;
    // The cell height has to be stored before the scroll bars are set, since row scrolling divides
    // the client height by it.
    nSetCellWidth(cellWidth);
    nSetGridWidth(columns);
    nSetCellHeight(cellHeight);
    // Dropping force leaves docked and equal-column layouts as the align step made them, lets
    // header children keep their own starting positions, and keeps list and tree rows out of the
    // placing loop.
    if ((m_uStyle & QUELM_STYLE_ROWS) || view == QK_VIEW_DOCKING_FRAME || view == QK_VIEW_HEADER_BAR || view == QK_VIEW_EQUAL_COLUMNS)
        force = 0;

    bool place = true;
    // Unforced icons stay where they are; only the extents are measured again. Containers and
    // dividers do not count toward them.
    if (view == QK_VIEW_ICONS && !force) {
        ySetBottomMostObject(0);
        xSetRightMostObject(0);
        int visited = 0;
        for (QuelmObject* child = pGetFirstChild(); child && visited < m_totalObjects;
             child = child->pGetNextSibling(), ++visited) {
            if (!QkAsContainer(child) && !IsDivider(child))
                CountToward(this, *child->rcGetObjectArea());
        }
        place = false;
    } else {
        if (view == QK_VIEW_DOCKING_FRAME)
            AlignChildContainers();
        else if (view == QK_VIEW_HEADER_BAR || view == QK_VIEW_ALIGNED_GRID || view == QK_VIEW_EQUAL_COLUMNS)
            AlignChildren();
        // These views skip the placing loop unless forced, so their extents are not reset here
        // either.
        if (!force && (view == QK_VIEW_LIST || view == QK_VIEW_TREE || view == QK_VIEW_DOCKING_FRAME || view == QK_VIEW_EQUAL_COLUMNS))
            place = false;
    }

    if (place) {
        ySetBottomMostObject(0);
        xSetRightMostObject(0);
        const bool keepsViewPort = (view == QK_VIEW_LIST || view == QK_VIEW_TREE) && LiveWindow(m_hwndObject);
        RECT viewport{};
        if (keepsViewPort) {
            GetClientRect(m_hwndObject, &viewport);
            // Moves the client rectangle into the coordinates of the children: a scroll position
            // of 300 and a height of 200 give 300 to 500. The position is in pixels here, because
            // a list or tree with the rows style has lost its force and never gets this far.
            OffsetRect(&viewport, 0, m_vscrollPos);
            // Found again from the children: the cached one may lie above or below the
            // viewport after pixel scrolling either way.
            m_firstInViewPort = nullptr;
        }
        // Stacked children start where the previous placed child's image ends, so their heights
        // may differ; the others sit at multiples of the cell height.
        const bool stacked = view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE ||
            (view == QK_VIEW_TABS && QkIsDockedAtSide(nGetPositionMethod()));
        const bool indented = view == QK_VIEW_TREE || view == QK_VIEW_PALETTE || view == QK_VIEW_STACKED_TREE;
        // A child carrying the grid-place request still gets a cell. The request is cleared once
        // it is used, so the next pass takes the child's own starting position.
        const bool freePlaces = (view == QK_VIEW_FREE || view == QK_VIEW_HEADER_BAR) && !force;
        int row = 0;
        int column = 0;
        QuelmObject* previous = nullptr;
        int visited = 0;
        for (QuelmObject* child = pGetFirstChild(); child && visited < m_totalObjects;
             child = child->pGetNextSibling(), ++visited) {
            QuelmContainer* inner = QkAsContainer(child);
            // Skipped children advance neither column nor row, so they leave no gap in the grid.
            // Child and MDI child containers still widen the extents, except in a docking frame.
            if ((child->nGetState() & QUELM_STATE_NOTSHOWN) || inner) {
                const int method = child->nGetPositionMethod();
                if (inner && view != QK_VIEW_DOCKING_FRAME &&
                    (method == QK_POSITION_CHILD || method == QK_POSITION_MDI_CHILD))
                    CountToward(this, *child->rcGetObjectArea());
                continue;
            }
            int x = 0;
            int y = 0;
            if (freePlaces && !(child->nGetRequest() & QUELM_REQUEST_GRIDPLACE)) {
                POINT start{};
                child->GetStartingPosition(&start);
                x = start.x;
                y = start.y;
            } else {
                // With a left margin of 4 and cells 50 wide, column 2 starts at 104. In an
                // indented view with cells 20 high, tree level 2 adds 2 * (10 + 5) = 30.
                x = m_leftMargin + cellWidth * column;
                if (indented)
                    x += child->nGetTreeLevel() * (cellHeight / 2 + 5);
                y = m_topMargin + cellHeight * row;
                if (stacked && previous)
                    y = previous->rcGetImageArea()->bottom;
            }
            // Integer division drops the remainder, so on a grid of 8 an x of 29 becomes 24. Free
            // places are snapped too; a grid of 0 turns snapping off and must not reach the
            // division.
            if (m_snapGrid != 0) {
                x = x / m_snapGrid * m_snapGrid;
                y = y / m_snapGrid * m_snapGrid;
            }
            child->SetRequestFlagOff(QUELM_REQUEST_GRIDPLACE);
            child->Position(x, y);
            const RECT area = *child->rcGetObjectArea();
            if (!IsDivider(child))
                CountToward(this, area);
            // Keeps the topmost child that ends below the viewport's top. With the top at 300, a
            // row from 270 to 290 is passed over and one from 290 to 310 is taken, though partly
            // scrolled out.
            if (keepsViewPort && viewport.top < area.bottom &&
                (!m_firstInViewPort || m_firstInViewPort->rcGetImageArea()->top > area.top))
                m_firstInViewPort = child;
            previous = child;
            if (++column >= columns) {
                column = 0;
                ++row;
            }
        }
        // The item limit replaces the measured bottom: rows 20 high and a limit of 50 give 1000. A
        // negative limit leaves the measured value.
        if ((m_uStyle & QUELM_STYLE_INCREMENTAL) && m_find) {
            const int limit = m_find->nGetItemLimit();
            QuelmFontMgr* fonts = pGetQuelmFontMgr();
            if (limit >= 0 && fonts)
                ySetBottomMostObject(fonts->nGetRowHeight(nGetFont()) * limit);
        }
    }

    // The details view reaches at least to the header's last column.
    QuelmContainer* header = m_connectedContainer;
    if (m_showText == 2 && (m_uStyle & QUELM_STYLE_ROWS) && header && header->nGetViewType() == QK_VIEW_HEADER_BAR &&
        header->nGetTotalObjects() >= 2) {
        QuelmObject* last = header->pGetLastChild();
        QuelmObject* beforeLast = last ? last->pGetPreviousSibling() : nullptr;
        if (last && beforeLast) {
            // The last column ends at least 100 pixels past the one before it, or at the client's
            // edge if that is further. If the column before ends at 340, a client width of 400
            // gives 440 and one of 600 gives 600.
            int right = beforeLast->rcGetImageArea()->right + 100;
            const int width = nGetClientWidth();
            if (width > right)
                right = width;
            xSetRightMostObject(right);
            RECT area = *last->rcGetImageArea();
            area.right = right;
            last->rcSetImageArea(&area);
        }
    }

    g_arranging = true;
    SetObjectWindowScrollBars();
    g_arranging = false;
}

// Vertical positions count rows under the rows style and pixels otherwise; horizontal ones are
// always pixels. Positions are cut to the new maximum, so shrinking content cannot leave the view
// scrolled past its end.
void QuelmContainer::SetObjectWindowScrollBars()
{
    int width = nGetClientWidth();
    int height = nGetClientHeight();
    // A client area this small says nothing useful about what fits, so the recommended size stands
    // in.
    if (width < 2 || height < 2) {
        const RECT* recommended = rcGetRecommendedImageArea(-1, nullptr, -1, -1, -1);
        width = recommended->right;
        height = recommended->bottom;
    }
    if (HasNoScrollBars(m_windowType, m_viewType)) {
        m_vscrollPos = 0;
        m_vscrollMax = 0;
        m_hscrollPos = 0;
        m_hscrollMax = 0;
    } else {
        if (m_uStyle & QUELM_STYLE_ROWS) {
            // A cell height of 0 fits no rows: every child is a row to scroll to.
            const int rows = m_cellHeight > 0 ? height / m_cellHeight : 0;
            // 100 children in a height of 200 with cells of 20 show 10 rows, so the maximum is 90
            // and a position of 95 drops to 90.
            m_vscrollMax = m_totalObjects - rows > 0 ? m_totalObjects - rows : 0;
            const int position = m_vscrollPos < m_vscrollMax ? m_vscrollPos : m_vscrollMax;
            if (position != m_vscrollPos) {
                QuelmObject* first = pGetFirstChild();
                QuelmObject* object = first;
                // A lowered position needs a new first visible child, found by counting siblings
                // from the start. If the chain ends early, the first child is used.
                for (int i = 0; i < position && object; ++i)
                    object = object->pGetNextSibling();
                m_firstInViewPort = object ? object : first;
            }
            m_vscrollPos = position;
        } else {
            m_vscrollMax = m_bottomMostObject - height > 0 ? m_bottomMostObject - height : 0;
            if (m_vscrollPos > m_vscrollMax)
                m_vscrollPos = m_vscrollMax;
        }
        m_hscrollMax = m_rightMostObject - width > 0 ? m_rightMostObject - width : 0;
        if (m_hscrollPos > m_hscrollMax)
            m_hscrollPos = m_hscrollMax;
    }
    if (LiveWindow(m_hwndObject)) {
        // Only the range call redraws, so each bar is repainted once. A range of 0 to 0 makes
        // Windows hide the bar.
        SetScrollPos(m_hwndObject, SB_VERT, m_vscrollPos, FALSE);
        SetScrollRange(m_hwndObject, SB_VERT, 0, m_vscrollMax, TRUE);
        SetScrollPos(m_hwndObject, SB_HORZ, m_hscrollPos, FALSE);
        SetScrollRange(m_hwndObject, SB_HORZ, 0, m_hscrollMax, TRUE);
    }
    // The header bar scrolls sideways with the details, its own bar hidden.
    if (m_showText == 2 && m_connectedContainer) {
        QuelmContainer* header = m_connectedContainer;
        header->nSetHscrollPos(m_hscrollPos);
        header->nSetHscrollMax(m_hscrollMax);
        if (HWND bar = header->hwndGetObject(); LiveWindow(bar)) {
            SetScrollPos(bar, SB_HORZ, m_hscrollPos, FALSE);
            SetScrollRange(bar, SB_HORZ, 0, 0, TRUE);
        }
    }
}

// One rectangle of remaining space is handed to each docked child in sibling order, so that order
// matters; the client container takes what it holds at the end.
void QuelmContainer::AlignChildContainers()
{
    if (m_uStyle & QUELM_STYLE_ROWS)
        return;
    const bool removeDividers = m_uStyle & QUELM_STYLE_DELETEDIVIDERS;
    if (removeDividers)
        DeleteDividers(this);
    QuelmContainer* client = nullptr;
    bool anyContainer = false;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        QuelmContainer* inner = QkAsContainer(child);
        if (!inner)
            continue;
        anyContainer = true;
        // The first child container that is shown, or at least has a window, becomes the client.
        // Later ones go through the docking loop like the rest.
        if (!client && inner->nGetPositionMethod() == QK_POSITION_CHILD &&
            (!(inner->nGetState() & QUELM_STATE_NOTSHOWN) || inner->hwndGetObject()))
            client = inner;
    }
    if (!anyContainer)
        return;

    RECT remaining{m_leftMargin, m_topMargin, nGetClientWidth() - m_rightMargin + 1,
                   nGetClientHeight() - m_bottomMargin};
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        QuelmContainer* inner = QkAsContainer(child);
        const bool divider = IsDivider(child);
        if ((!inner && !divider) || child == client || (child->nGetState() & QUELM_STATE_WINDOWHIDDEN) ||
            (divider && removeDividers))
            continue;
        RECT image = *child->rcGetImageArea();
        const int docked = child->AdjustAlignedAndFloatingRects(&image, &remaining, 0);
        if (m_backgroundType == kBackgroundNotebook && inner && inner->nGetViewType() == QK_VIEW_TABS) {
            remaining.left += 7;
            remaining.top += 7;
            remaining.bottom -= 5;
        }
        // A result of 0 leaves the child's area and window untouched.
        if (!docked)
            continue;
        child->rcSetImageArea(&image);
        if (HWND window = child->hwndGetObject(); LiveWindow(window))
            SetWindowPos(window, nullptr, image.left, image.top, image.right - image.left, image.bottom - image.top,
                         SWP_NOZORDER);
        else
            child->Paint(QK_PAINT_ERASE, nullptr, nullptr);
    }
    if (m_viewType == QK_VIEW_DOCKING_FRAME && client) {
        client->rcSetImageArea(&remaining);
        const RECT* area = client->rcGetImageArea();
        // The width gives back the extra pixel in the remaining rectangle: a client width of 800
        // without margins or docked children makes its right edge 801 and the window 800 wide.
        if (HWND window = client->hwndGetObject(); LiveWindow(window))
            MoveWindow(window, area->left, area->top, area->right - area->left - 1, area->bottom - area->top, TRUE);
        else
            client->Paint(QK_PAINT_ERASE, nullptr, nullptr);
    }
}

void QuelmContainer::AlignChildren()
{
    if (m_viewType == QK_VIEW_EQUAL_COLUMNS) {
        const int n = m_totalObjects;
        if (n <= 0)
            return;
        // The added pixel makes up for the one neighbours share. An image 300 wide without margins
        // and with 3 children gives 101: columns 0 to 101, 100 to 201 and 200 to 301, if Position
        // keeps that width.
        const int width = (m_rcImageArea.right - m_rcImageArea.left - m_leftMargin - m_rightMargin) / n + 1;
        int x = m_leftMargin;
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            RECT desired = *child->rcGetDesiredImageArea();
            desired.left = x;
            desired.right = x + width;
            child->rcSetDesiredImageArea(&desired);
            RECT image = *child->rcGetImageArea();
            image.left = x;
            image.right = x + width;
            child->rcSetImageArea(&image);
            child->Position(x, m_topMargin);
            // Neighbouring columns share one pixel.
            x = child->rcGetImageArea()->right - 1;
        }
        return;
    }
    if (m_viewType != QK_VIEW_HEADER_BAR)
        return;
    DeleteDividers(this);
    int x = 0;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        child->Position(x, m_topMargin);
        // A child that is not shown is positioned but takes no width, so the next one starts at
        // the same x.
        if (!(child->nGetState() & QUELM_STATE_NOTSHOWN)) {
            x = child->rcGetImageArea()->right - 1;
            if (child->pGetNextSibling())
                ++x;
        }
    }
    QuelmObject* last = pGetLastChild();
    const int end = m_rcImageArea.right - m_rightMargin;
    // The last column is only ever widened, and only in a header with a connected container. Its
    // image, title and desired areas all get the new edge before it is positioned again.
    if (last && m_connectedContainer && end > last->rcGetImageArea()->right) {
        RECT stretched = *last->rcGetImageArea();
        stretched.right = end;
        last->rcSetImageArea(&stretched);
        last->rcSetDesiredImageArea(&stretched);
        last->rcSetDesiredTitleArea(&stretched);
        last->rcSetTitleArea(&stretched);
        last->Position(stretched.left, m_topMargin);
    }
}

// Marked children are not moved, erased, renamed or placed by the kit itself.
int QuelmContainer::CopyMoveMarkedChildren(QuelmContainer*, QuelmContainer*, int, int, int, int, QuelmObject*)
{
    return 0;
}
// The arguments are not read, so the result is 0 whether or not any child is marked.
int QuelmContainer::EraseMarkedChildren(QuelmContainer*, int) { return 0; }
int QuelmContainer::RenameSelectedChildren(char*) { return 0; }
void QuelmContainer::PositionMarkedChildren(int, int) {}
