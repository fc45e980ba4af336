// Laying a container's children out in cells, and its scroll bars.
#include "kit/QuelmContainer.h"

namespace {

constexpr UINT kClassDivider = 8196;

// Set while a container sets its scroll bars from ArrangeChildren.
bool g_arranging = false;

void CountToward(QuelmContainer* container, const RECT* area)
{
    if (!area)
        return;
    const int bottom = area->bottom + GetSystemMetrics(SM_CYHSCROLL);
    const int right = area->right + GetSystemMetrics(SM_CXVSCROLL);
    if (bottom > container->yGetBottomMostObject())
        container->ySetBottomMostObject(bottom);
    if (right > container->xGetRightMostObject())
        container->xSetRightMostObject(right);
}

}  // namespace

// FIXME: docking frames, header columns, equal columns, the viewport of the list views
// and row-layout scroll bars come with the full layout; this places the children in
// grid cells and sets pixel scroll ranges.
void QuelmContainer::ArrangeChildren(int force, int columns, int cellWidth, int cellHeight)
{
    if (g_arranging)
        return;
    const int view = nGetViewType();
    if (columns < 1) {
        RECT cell{};
        int rows = 0;
        GetRecommendedCellArea(&cell, columns, rows, nGetPositionMethod(), view, nGetShowIcons(), nGetShowText());
        cellWidth = cell.right;
        cellHeight = cell.bottom;
        int left = nGetLeftMargin();
        int top = nGetTopMargin();
        int right = nGetRightMargin();
        int bottom = nGetBottomMargin();
        GetRecommendedMargins(left, top, right, bottom, view);
        nSetLeftMargin(left);
        nSetTopMargin(top);
        nSetRightMargin(static_cast<signed char>(right));
        nSetBottomMargin(static_cast<signed char>(bottom));
    }
    if (columns < 1)
        columns = 1;
    nSetCellWidth(cellWidth);
    nSetGridWidth(columns);
    nSetCellHeight(cellHeight);
    if ((nGetStyle() & QUELM_STYLE_ROWS) || view == 17 || view == 19 || view == 25)
        force = 0;

    const bool keepPlaces = (view == 2 && !force) || (!force && (view == 3 || view == 14 || view == 17 || view == 25));
    if (!keepPlaces || view == 2) {
        ySetBottomMostObject(0);
        xSetRightMostObject(0);
    }
    if (view == 2 && !force) {
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (!QkAsContainer(child) && child->nGetClassID() != kClassDivider)
                CountToward(this, child->rcGetObjectArea());
        }
    } else if (!keepPlaces) {
        int row = 0;
        int column = 0;
        QuelmObject* previousPlaced = nullptr;
        int count = 0;
        for (QuelmObject* child = pGetFirstChild(); child && count < nGetTotalObjects();
             child = child->pGetNextSibling(), ++count) {
            if ((child->nGetState() & QUELM_STATE_NOTSHOWN) || QkAsContainer(child)) {
                const int method = child->nGetPositionMethod();
                if (QkAsContainer(child) && view != 17 && (method == 2 || method == 3))
                    CountToward(this, child->rcGetObjectArea());
                continue;
            }
            int x = 0;
            int y = 0;
            if ((view == 12 || view == 19) && !force && !(child->nGetRequest() & QUELM_REQUEST_GRIDPLACE)) {
                POINT start{};
                child->GetStartingPosition(&start);
                x = start.x;
                y = start.y;
            } else {
                x = nGetLeftMargin() + cellWidth * column;
                if (view == 14 || view == 16 || view == 23)
                    x += child->nGetTreeLevel() * (cellHeight / 2 + 5);
                y = nGetTopMargin() + cellHeight * row;
                const int method = nGetPositionMethod();
                const bool stacked = view == 22 || view == 23 ||
                                     (view == 11 && (method == 4 || method == 5 || method == 8 || method == 9));
                if (stacked && previousPlaced)
                    y = previousPlaced->rcGetImageArea()->bottom;
            }
            if (const int grid = nGetSnapGrid()) {
                x = x / grid * grid;
                y = y / grid * grid;
            }
            child->SetRequestFlagOff(QUELM_REQUEST_GRIDPLACE);
            child->Position(x, y);
            if (child->nGetClassID() != kClassDivider)
                CountToward(this, child->rcGetObjectArea());
            previousPlaced = child;
            if (++column >= columns) {
                column = 0;
                ++row;
            }
        }
    }
    g_arranging = true;
    SetObjectWindowScrollBars();
    g_arranging = false;
}

void QuelmContainer::SetObjectWindowScrollBars()
{
    const int view = nGetViewType();
    int width = nGetClientWidth();
    int height = nGetClientHeight();
    if (width < 2 || height < 2) {
        RECT* recommended = rcGetRecommendedImageArea(-1, nullptr, -1, -1, -1);
        width = recommended->right;
        height = recommended->bottom;
    }
    if (nGetWindowType() == 1 || view == 9 || view == 11 || view == 13 || view == 18 || view == 19 || view == 25) {
        nSetVscrollPos(0);
        nSetVscrollMax(0);
        nSetHscrollPos(0);
        nSetHscrollMax(0);
    } else {
        int vmax = yGetBottomMostObject() - height;
        if (nGetStyle() & QUELM_STYLE_ROWS)
            vmax = nGetTotalObjects() - (nGetCellHeight() > 0 ? height / nGetCellHeight() : 0);
        if (vmax < 0)
            vmax = 0;
        nSetVscrollMax(vmax);
        if (nGetVscrollPos() > vmax)
            nSetVscrollPos(vmax);
        int hmax = xGetRightMostObject() - width;
        if (hmax < 0)
            hmax = 0;
        nSetHscrollMax(hmax);
        if (nGetHscrollPos() > hmax)
            nSetHscrollPos(hmax);
    }
    HWND window = hwndGetObject();
    if (window && IsWindow(window)) {
        SetScrollPos(window, SB_VERT, nGetVscrollPos(), FALSE);
        SetScrollRange(window, SB_VERT, 0, nGetVscrollMax(), TRUE);
        SetScrollPos(window, SB_HORZ, nGetHscrollPos(), FALSE);
        SetScrollRange(window, SB_HORZ, 0, nGetHscrollMax(), TRUE);
    }
}
