/*
 * Runs a bar of child buttons that can be docked at an edge or float with a grip strip on top. The
 * position method and the icon and text settings decide the cell size; from that come the bar's
 * own rectangle and margins, and then the grid in which ArrangeBand places the children.
 * ChangeToolbarView and DropThisObject change these settings or the place of the bar and then have
 * the windows arranged again. MessageProc turns menu commands, grip clicks and closing into those
 * calls. Margins and cell sizes are stored on the container, and must be up to date before
 * children are positioned, since they may read them.
 */
#include "shell/QuelmToolBar.h"

#include <new>

#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr UINT kRestrictOwnCursor = 0x40;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

}  // namespace

QuelmToolBar::QuelmToolBar(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmContainer(classID, parent, after, manager)
{
}

QuelmToolBar::QuelmToolBar(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmContainer(source, parent, after, manager)
{
}

QuelmToolBar::~QuelmToolBar() = default;

QuelmObject* QuelmToolBar::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmToolBar(this, parent, after, pGetSessionMgr());
}

// Deliberately takes nothing, whatever the flag; what a clone copies comes from the base class's
// copy constructor.
void QuelmToolBar::AbsorbAttributes(QuelmObject*, int) {}

int QuelmToolBar::nGetObjectMenuID() { return 109; }

// Half a caption's height: a caption of 23 pixels gives a grip of 11. The layout, the cursor and
// the mouse handling all use this one value, so they agree on where the grip is.
int QuelmToolBar::GripSize() { return GetSystemMetrics(SM_CYCAPTION) / 2; }

bool QuelmToolBar::IsFloating() { return QkIsUndocked(nGetPositionMethod()); }

void QuelmToolBar::InitializeContainer()
{
    // Set before the base class runs, so that its initialization already finds the bar
    // unfocusable.
    bSetFocusable(0);
    QuelmContainer::InitializeContainer();
}

void QuelmToolBar::GetRecommendedMargins(int& left, int& top, int& right, int& bottom, int)
{
    left = top = right = bottom = 4;
}

int QuelmToolBar::IconSizeChanged(int) { return 1; }

int QuelmToolBar::EnableToolbarButton(unsigned int controlID, int enable)
{
    // Calls MessageProc directly instead of sending a window message, so it does not depend on the
    // bar having a window. Any value of enable other than 1 grays the button.
    return static_cast<int>(MessageProc(hwndGetObject(), QK_WM_COMMAND_MESSAGE,
                                        enable == 1 ? QK_CMD_UNGRAY_CHILD : QK_CMD_GRAY_CHILD,
                                        static_cast<LPARAM>(controlID)));
}

HCURSOR QuelmToolBar::hGetObjectCursor()
{
    if (nGetRestrictedOp() & kRestrictOwnCursor)
        return QuelmContainer::hGetObjectCursor();
    HCURSOR hand = LoadCursorA(QkGetKitModule(), "QUELMHANDCURSOR");
    if (!IsFloating())
        return hand;
    HWND window = hwndGetObject();
    POINT point{};
    GetCursorPos(&point);
    if (window)
        ScreenToClient(window, &point);
    // Over the grip strip of a floating bar the base class chooses the cursor, and elsewhere the
    // hand shows. Only the height is tested, so the strip runs the whole width, unlike the corner
    // square that MessageProc tests.
    if (point.y >= 0 && point.y < GripSize())
        return QuelmContainer::hGetObjectCursor();
    return hand;
}

// Gives the cell size for an icon and text mode, and the grid for a position method. Small icons
// are 25 by 25 alone and 50 by 40 with titles; titles alone get 50 by 18. The grid depends on the
// position method only.
void QuelmToolBar::GetRecommendedCellArea(RECT* cell, int& columns, int& rows, int positionMethod, int, int showIcons,
                                          int showText)
{
    int width = 50;
    int height = 18;
    if (showIcons == 1) {
        width = showText ? 50 : 25;
        height = showText ? 40 : 25;
    } else if (showIcons == 2) {
        if (showText) {
            width = height = 50;
        } else {
            QuelmResourceMgr* resources = pGetQuelmResourceMgr();
            width = resources ? resources->nGetLargeIconWidth() : 40;
            height = resources ? resources->nGetLargeIconHeight() : 40;
        }
    }
    if (cell)
        SetRect(cell, 0, 0, width, height);
    rows = 1;
    if (QkIsDockedAtSide(positionMethod)) {
        columns = 2;
    } else if (positionMethod == QK_POSITION_NONE || QkIsUndocked(positionMethod)) {
        // Every icon mode of a floating bar, small icons too, gets the fixed 7 by 2 grid.
        columns = 7;
        rows = 2;
    } else {
        // A bar docked at the top or bottom is one row, so the column count is just a high limit
        // that keeps it from wrapping.
        columns = 50;
    }
}

// Works out the bar's rectangle for a position method, where -1 for a setting means the current
// one. It also stores the margins on the container, even when the caller wants only the rectangle.
// The result is a static that the next call overwrites, for any bar, so callers must copy it
// before calling again.
RECT* QuelmToolBar::rcGetRecommendedImageArea(int positionMethod, RECT* base, int viewType, int showIcons,
                                              int showText)
{
    static RECT result;
    if (positionMethod == -1)
        positionMethod = nGetPositionMethod();
    if (viewType == -1)
        viewType = nGetViewType();
    if (showIcons == -1)
        showIcons = nGetShowIcons();
    if (showText == -1)
        showText = nGetShowText();
    result = base ? *base : *rcGetImageArea();

    RECT cell{};
    int columns = 0;
    int rows = 0;
    GetRecommendedCellArea(&cell, columns, rows, positionMethod, viewType, showIcons, showText);
    int left = 0, top = 0, right = 0, bottom = 0;
    GetRecommendedMargins(left, top, right, bottom, viewType);
    nSetLeftMargin(left);
    nSetTopMargin(top);
    nSetRightMargin(static_cast<signed char>(right));
    nSetBottomMargin(static_cast<signed char>(bottom));
    const int cw = Width(cell);
    const int ch = Height(cell);
    switch (positionMethod) {
    case QK_POSITION_TOP_LEVEL:
    case QK_POSITION_CHILD:
    case QK_POSITION_MDI_CHILD:
        // With 25 pixel cells, 7 columns, 2 rows, margins of 4 and a grip of 11, this gives a
        // width of 175 + 8 = 183 and a height of 50 + 11 + 8 + 4 = 73. The bottom margin counts
        // twice because ArrangeBand adds it to each of the two rows of a top-level or child bar.
        result.right = result.left + columns * cw + left + right;
        result.bottom = result.top + rows * ch + GripSize() + 2 * bottom + top;
        // The grip becomes part of the top margin, which moves the first row of children below it.
        nSetTopMargin(top + GripSize());
        break;
    case QK_POSITION_DOCK_LEFT:
    case QK_POSITION_SIZE_LEFT:
        result.right = result.left + 2 * left + right + cw;
        result.bottom += top;
        break;
    case QK_POSITION_DOCK_RIGHT:
    case QK_POSITION_SIZE_RIGHT:
        // Measured from the right edge, which is then pushed out by the left margin. With a right
        // edge of 640 and a cell of 25, left becomes 607 and right 644, a width of 37 like that of
        // a bar docked left.
        result.left = result.right - left - right - cw;
        result.right += left;
        result.bottom += top;
        break;
    case QK_POSITION_DOCK_TOP:
    case QK_POSITION_SIZE_TOP:
        result.right += left;
        result.bottom = result.top + top + bottom + ch;
        break;
    case QK_POSITION_DOCK_BOTTOM:
    case QK_POSITION_SIZE_BOTTOM:
        // The same from the bottom edge: with a cell of 25, top is bottom - 29 and bottom then
        // grows by 4, giving 33, the height of a bar docked at the top.
        result.top = result.bottom - top - ch;
        result.right += left;
        result.bottom += top;
        break;
    default:
        break;
    }
    return &result;
}

// Switches the icon and title modes and fits the bar to them. It returns 1 in each case; when
// neither mode changes it returns early, and a given layout is not loaded.
int QuelmToolBar::ChangeToolbarView(int icons, int titles, int resize, int, char* layout)
{
    if (icons == nGetShowIcons() && titles == nGetShowText())
        return 1;
    bool arrangeApplication = false;
    if (icons != nGetShowIcons()) {
        nSetShowIcons(icons);
        IconSizeChanged(icons);
        arrangeApplication = true;
    }
    if (titles != nGetShowText()) {
        nSetShowText(titles);
        arrangeApplication = true;
    }
    if (layout) {
        LoadHeader(layout);
        Fill(nullptr);
        ArrangeChildren(0, 0, 0, 0);
        Paint(0, nullptr, nullptr);
    }
    const bool floating = IsFloating();
    // A floating bar takes no room from the application's other windows, so only its own window is
    // resized. A docked bar has the application windows arranged, and resizes itself here only
    // when asked to.
    if (floating)
        arrangeApplication = false;
    const bool resizing = floating || resize == 1;
    // Must follow the mode changes above, since the -1 arguments read the new settings back. The
    // rectangle is copied out of the shared static.
    RECT area = *rcGetRecommendedImageArea(-1, nullptr, -1, -1, -1);
    rcSetImageArea(&area);
    if (arrangeApplication && pGetSessionMgr())
        pGetSessionMgr()->ArrangeApplicationWindows();
    if (resizing) {
        HWND window = hwndGetObject();
        RECT screen{};
        if (window)
            GetWindowRect(window, &screen);
        InvalidateObjectWindow(rcGetImageArea(), 1);
        if (window) {
            // The window keeps its place in its parent's client area.
            POINT corner{screen.left, screen.top};
            if (HWND parent = GetParent(window))
                ScreenToClient(parent, &corner);
            SetWindowPos(window, nullptr, corner.x, corner.y, Width(area), Height(area),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return 1;
}

// Prepares the sort order, margins and cell sizes, then leaves the placing to ArrangeBand. Icon
// view goes to the base class, and the unarranged view leaves the children where they are. A
// column count below 1 asks for the recommended grid; otherwise the caller's columns and cell size
// are used.
void QuelmToolBar::ArrangeChildren(int force, int columns, int cellWidth, int cellHeight)
{
    const int viewType = nGetViewType();
    if (viewType == QK_VIEW_ICONS) {
        QuelmContainer::ArrangeChildren(force, columns, cellWidth, cellHeight);
        return;
    }
    if (viewType == QK_VIEW_UNARRANGED)
        return;
    // Sorting comes before the walk, because ArrangeBand finds group breaks by comparing each
    // child's group ID with the next one's.
    if (nGetSortType() == QK_SORT_GROUP)
        SortChildren(0);
    const int method = nGetPositionMethod();
    // Called for the margins it stores; the rectangle is dropped. When the caller gives its own
    // columns, the block below is skipped and these are the margins used.
    rcGetRecommendedImageArea(method, nullptr, -1, -1, -1);
    if (columns < 1) {
        RECT cell{};
        int rows = 0;
        GetRecommendedCellArea(&cell, columns, rows, method, viewType, nGetShowIcons(), nGetShowText());
        cellWidth = Width(cell);
        cellHeight = Height(cell);
        int left = 0, top = 0, right = 0, bottom = 0;
        GetRecommendedMargins(left, top, right, bottom, viewType);
        if (QkIsUndocked(method))
            top += GripSize();
        nSetLeftMargin(left);
        nSetTopMargin(top);
        nSetRightMargin(static_cast<signed char>(right));
        nSetBottomMargin(static_cast<signed char>(bottom));
    }
    // Stored before ArrangeBand runs, because a child's Position may read the cell size back from
    // its parent, as a push button sized from cells does.
    nSetGridWidth(columns);
    nSetCellHeight(cellHeight);
    nSetCellWidth(cellWidth);
    xSetRightMostObject(0);
    ySetBottomMostObject(0);
    ArrangeBand(columns, cellWidth, cellHeight);
}

// The grid walk; view type 19 also fits the children into the band of its band child.
void QuelmToolBar::ArrangeBand(int columns, int cellWidth, int cellHeight)
{
    const int method = nGetPositionMethod();
    const int viewType = nGetViewType();
    const bool sideways = QkIsDockedAtSide(method);
    // A bar docked at a side holds one child per row, although its recommended grid says two
    // columns; its recommended width also allows for one cell only.
    const int perRow = sideways ? 1 : (columns < 1 ? 1 : columns);
    const int rowHeight =
        (method == QK_POSITION_TOP_LEVEL || method == QK_POSITION_CHILD) ? cellHeight + nGetBottomMargin() : cellHeight;
    const int leftMargin = nGetLeftMargin();
    const int topMargin = nGetTopMargin();

    RECT client{};
    if (HWND window = hwndGetObject())
        GetClientRect(window, &client);
    else
        SetRect(&client, 0, 0, Width(*rcGetImageArea()), Height(*rcGetImageArea()));

    // In the header bar view, the first shown child with the child position method is held back
    // from the walk and gets the remaining band at the end.
    QuelmObject* bandChild = nullptr;
    if (viewType == QK_VIEW_HEADER_BAR) {
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (child->nGetPositionMethod() == QK_POSITION_CHILD && !(child->nGetState() & QUELM_STATE_NOTSHOWN)) {
                bandChild = child;
                break;
            }
        }
    }

    RECT band{};
    // The number of group breaks passed since the current row began; each adds half a cell to the
    // positions after it.
    int g = 0;
    auto startRow = [&] {
        band.left = leftMargin;
        band.right = Width(client) - nGetRightMargin();
        if (bandChild) {
            band.top = bandChild->rcGetImageArea()->top;
            band.bottom = bandChild->rcGetImageArea()->bottom;
        } else {
            band.top = topMargin;
            band.bottom = Height(client) - nGetBottomMargin();
        }
        g = 0;
    };

    int r = 0;
    int c = 0;
    startRow();
    auto nextPosition = [&] {
        if (++c >= perRow) {
            c = 0;
            ++r;
            startRow();
        }
    };
    auto gridPoint = [&](int& x, int& y) {
        // With a cell width of 25, a left margin of 4 and one group break passed, column 2 gives x
        // = 50 + 4 + 12 = 66. In a side-docked bar the same gap goes down instead of across.
        x = c * cellWidth + leftMargin;
        y = r * rowHeight + topMargin - 1;
        if (sideways)
            y += g * (cellWidth / 2);
        else
            x += g * (cellWidth / 2);
    };

    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // Children that are not shown are not positioned, but the step at the end of the loop
        // still runs for them, so they use up a grid position.
        if (child != bandChild && !(child->nGetState() & QUELM_STATE_NOTSHOWN)) {
            int x = 0, y = 0;
            if (!bandChild) {
                gridPoint(x, y);
                child->Position(x, y);
            } else {
                // A child that does not fit at the first position of a row stays in that
                // row on its own; others move on until they fit.
                for (;;) {
                    gridPoint(x, y);
                    const char hint = child->cGetGeometryHint();
                    // Noted before the trial Position below replaces the image area; the geometry
                    // hints may need the old corner.
                    const LONG notedLeft = child->rcGetImageArea()->left;
                    const LONG notedTop = child->rcGetImageArea()->top;
                    child->Position(x, y);
                    // The child must be positioned first, since its right edge is known only then.
                    // The test on c ends the loop: once the walk has wrapped to column 0, the
                    // child is placed there whatever its width.
                    if (IsFloating() && Width(client) - 3 < child->rcGetImageArea()->right && c != 0) {
                        nextPosition();
                        continue;
                    }
                    RECT image = *child->rcGetImageArea();
                    child->AdjustAlignedAndFloatingRects(&image, &band, 1);
                    if (child->nGetPositionMethod() != QK_POSITION_NONE &&
                        (method == QK_POSITION_TOP_LEVEL || method == QK_POSITION_CHILD ||
                         method == QK_POSITION_DOCK_TOP || method == QK_POSITION_DOCK_BOTTOM ||
                         method == QK_POSITION_SIZE_TOP || method == QK_POSITION_SIZE_BOTTOM)) {
                        // The aligned left edge is accepted when it lies at most 15 pixels before
                        // the grid position; for x = 200, 185 is taken. At 184 the child goes 5
                        // pixels past the client's right edge, out of view. Hint bit 1 then
                        // overrides this with the old left edge, and bit 2 keeps the old top.
                        x = (x - 15 <= image.left) ? image.left : Width(client) + 5;
                        if (hint & 1)
                            x = notedLeft;
                        else if (hint & 2)
                            y = notedTop;
                    }
                    child->Position(x, y);
                    break;
                }
            }
        }
        // Group break: half a cell of room before the next group.
        QuelmObject* next = child->pGetNextSibling();
        if (child->nGetGroupID() > 0 && next && next->nGetGroupID() > child->nGetGroupID()) {
            ++g;
            band.left += cellWidth / 2;
            // In a bar that is not docked, odd breaks in a row also skip a grid position. With 25
            // pixel cells, a break after column 1 puts the next child in column 3 plus 12 pixels.
            // Wrapping to a new row resets the count.
            if ((method == QK_POSITION_NONE || QkIsUndocked(method)) && (g % 2) == 1)
                nextPosition();
        }
        nextPosition();
    }

    // Done last, because the walk moves the band's left edge at group breaks. The desired
    // rectangles are set too, since a child's Position may take its size from them.
    if (bandChild) {
        RECT last = band;
        last.left += 4;
        last.right -= 4;
        bandChild->rcSetImageArea(&last);
        bandChild->rcSetTitleArea(&last);
        bandChild->rcSetDesiredImageArea(&last);
        bandChild->rcSetDesiredTitleArea(&last);
        bandChild->Position(last.left, last.top);
    }
}

// Ends a drag of the bar using the outline kept by the drag manager. A drop with the same position
// method only moves a floating window and leaves a docked bar as it is. Another method docks the
// bar in the window under the pointer, or floats it when there is none, and then arranges the
// application windows. Without a drag manager it returns 0 and changes nothing.
int QuelmToolBar::DropThisObject(HWND, USHORT, POINT*)
{
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    if (!drags)
        return 0;
    RECT outline = *drags->rcGetOutline();
    RECT image = *rcGetImageArea();
    const int target = drags->nGetOutlineKind();
    HWND window = hwndGetObject();
    if (target == nGetPositionMethod()) {
        if (IsFloating() && window) {
            InvalidateObjectWindow(&image, 1);
            SetWindowPos(window, nullptr, outline.left, outline.top, Width(outline), Height(outline),
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return 1;
    }
    HWND under = drags->hwndGetWindowUnderPointer();
    if (!under) {
        HWND owner = nullptr;
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
            owner = resources->hwndGetAppWindow();
        FloatObjectWindow(QK_POSITION_CHILD, &outline, owner, 0x90800000);
    } else {
        // The outline is in screen coordinates, but a bar placed in another window needs that
        // window's client coordinates. Only the corner is converted, and the size is kept.
        POINT corner{outline.left, outline.top};
        ScreenToClient(under, &corner);
        RECT mapped{corner.x, corner.y, corner.x + Width(outline), corner.y + Height(outline)};
        FloatObjectWindow(target, &mapped, under, 0);
    }
    if (pGetSessionMgr())
        pGetSessionMgr()->ArrangeApplicationWindows();
    return 1;
}

LRESULT QuelmToolBar::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const int grip = GripSize();
    auto inGrip = [&] {
        // The casts keep the sign, so a point left of or above the client area stays negative
        // instead of turning into a large number.
        const int x = static_cast<short>(LOWORD(lParam));
        const int y = static_cast<short>(HIWORD(lParam));
        return x < grip && y < grip;
    };
    switch (message) {
    case WM_MOUSEACTIVATE:
        // A click on the bar works its buttons without taking activation from the window the user
        // is working in.
        return MA_NOACTIVATE;
    case WM_CLOSE:
        // Closing hides the bar. Returning here keeps the platform's default handling from
        // destroying the window, so the bar can be shown again.
        Show(0, 1);
        return 0;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case QK_CMD_TOOLBAR_SMALL_ICONS:
            // The first two arguments are the icon mode and the title flag. The third, 1, has the
            // bar's own window resized even when it is docked.
            ChangeToolbarView(1, 0, 1, 6, nullptr);
            return 0;
        case QK_CMD_TOOLBAR_LARGE_ICONS:
            ChangeToolbarView(2, 0, 1, 6, nullptr);
            return 0;
        case QK_CMD_TOOLBAR_LARGE_ICONS_TITLES:
            ChangeToolbarView(2, 1, 1, 6, nullptr);
            return 0;
        case QK_CMD_TOOLBAR_SMALL_ICONS_TITLES:
            ChangeToolbarView(1, 1, 1, 6, nullptr);
            return 0;
        case QK_CMD_TOOLBAR_TITLES_ONLY:
            ChangeToolbarView(0, 1, 1, 6, nullptr);
            return 0;
        case QK_CMD_TOOLBAR_MOVE:
            SendMessageA(hwndGetObject(), WM_SYSCOMMAND, SC_MOVE, 0);
            return 0;
        case QK_CMD_TOOLBAR_CLOSE:
            SendMessageA(hwndGetObject(), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        default:
            break;
        }
        break;
    case QK_WM_COMMAND_MESSAGE:
        // Buttons of the bar enabled and disabled by control ID.
        if (wParam == QK_CMD_UNGRAY_CHILD || wParam == QK_CMD_GRAY_CHILD) {
            GrayChildState(static_cast<unsigned int>(lParam), wParam == QK_CMD_GRAY_CHILD);
            return 0;
        }
        break;
    case WM_INITMENU: {
        // Checks the menu item for the current view by its place in the menu: large icons are 0,
        // or 1 with titles, small icons 2 or 3, and titles alone 4. Any other mode checks nothing.
        int position = -1;
        const int icons = nGetShowIcons();
        const int text = nGetShowText();
        if (icons == 2)
            position = text ? 1 : 0;
        else if (icons == 1)
            position = text ? 3 : 2;
        else if (icons == 0)
            position = 4;
        if (position >= 0)
            CheckMenuItem(reinterpret_cast<HMENU>(wParam), static_cast<UINT>(position), MF_BYPOSITION | MF_CHECKED);
        break;
    }
    case WM_LBUTTONDOWN: {
        // Decided before the base class handles the press, which may itself change the bar's
        // position.
        const bool showMenu = IsFloating() && inGrip();
        LRESULT result = QuelmContainer::MessageProc(window, message, wParam, lParam);
        if (showMenu) {
            HMENU menu = LoadMenuA(QkGetKitModule(), "FAKESYSMENU");
            if (menu) {
                // The menu opens just under the grip at the left edge, given in screen coordinates
                // as TrackPopupMenu expects. The call returns once the menu is closed, so the menu
                // can be destroyed right after it, along with its popup.
                POINT point{-1, grip - 1};
                ClientToScreen(window, &point);
                if (HMENU popup = GetSubMenu(menu, 0))
                    TrackPopupMenu(popup, 0, point.x, point.y, 0, window, nullptr);
                DestroyMenu(menu);
            }
        }
        return result;
    }
    case WM_LBUTTONDBLCLK: {
        const bool close = IsFloating() && inGrip();
        LRESULT result = QuelmContainer::MessageProc(window, message, wParam, lParam);
        // Posted rather than sent, so the bar is hidden only after this double click has been
        // fully handled.
        if (close)
            PostMessageA(window, WM_CLOSE, 0, 0);
        return result;
    }
    default:
        break;
    }
    return QuelmContainer::MessageProc(window, message, wParam, lParam);
}
