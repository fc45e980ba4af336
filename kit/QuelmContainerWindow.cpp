// A container's own window by its window type, the windows of its descendants,
// floating and docking, and the cell, margin and window sizes a container recommends.
#include "kit/QuelmContainer.h"

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr int kTextSize = 1024;

bool IsLarge(int showIcons) { return showIcons == 2 || showIcons == 3; }

}  // namespace

// Creates the window that suits the window type, keeps its handle in m_hwndObject and then ties
// the handle to this container. Types without a case create nothing and go on with the handle
// already held.
void QuelmContainer::CreateObjectWindow(HWND parent, DWORD style, void* createParam)
{
    if (m_uStyle & QUELM_STYLE_OWNWINDOW)
        return;
    // Without a caller's parameter the container passes itself, so the window procedure can find
    // it in the creation data while the window is still being made.
    void* param = createParam ? createParam : static_cast<void*>(this);
    HWND parentWindow = parent;
    if (!parentWindow && pGetParentContainer())
        parentWindow = pGetParentContainer()->hwndGetObject();
    // A handle that no longer names a window becomes null. A WS_CHILD window cannot be created
    // without a parent, so the child type then ends with a null m_hwndObject.
    if (!IsWindow(parentWindow))
        parentWindow = nullptr;

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    HINSTANCE instance = resources ? resources->hGetInstance() : nullptr;
    const int type = nGetWindowType();
    HMENU menu = nullptr;
    // The menu is loaded only for window types that take one. For a WS_CHILD window
    // CreateWindowExA reads the same argument as a child identifier.
    if ((type == QK_WINDOW_TOP_LEVEL || type == QK_WINDOW_FLOATING || type == QK_WINDOW_APPLICATION) &&
        nGetResourceID() != 0)
        menu = LoadMenuA(instance, MAKEINTRESOURCEA(LOWORD(nGetResourceID())));

    char title[kTextSize];
    GetTitle(title);
    const bool is3D = nGetClassID() == QK_CLASSID_3D_CONTAINER;
    const char* className = is3D ? "3DQuelmContainer" : "QuelmContainer";
    const RECT& a = m_rcImageArea;
    const int x = a.left;
    const int y = a.top;
    const int width = a.right - a.left;
    const int height = a.bottom - a.top;

    switch (type) {
    case QK_WINDOW_TRANSPARENT:
        m_hwndObject = CreateWindowExA(WS_EX_TRANSPARENT, className, "", WS_CHILD, x, y, width, height,
                                       GetDesktopWindow(), nullptr, instance, param);
        SetObjectWindowText(title);
        break;
    case QK_WINDOW_CHILD: {
        DWORD childStyle = style;
        // Style 0 asks for the default: a border if the container has a border style, except in
        // the tabs view. Whatever the caller passes, WS_CHILD and WS_CLIPCHILDREN are added
        // afterwards.
        if (childStyle == 0)
            childStyle = (nGetBorderStyle() != 0 && nGetViewType() != QK_VIEW_TABS) ? WS_CHILD | WS_BORDER : WS_CHILD;
        childStyle |= WS_CHILD | WS_CLIPCHILDREN;
        m_hwndObject = CreateWindowExA(0, className, "", childStyle, x, y, width, height, parentWindow, nullptr,
                                       instance, param);
        break;
    }
    case QK_WINDOW_MDI_CHILD: {
        HWND client = resources ? resources->hwndGetAppClientWindow() : nullptr;
        MDICREATESTRUCTA create{};
        create.szClass = is3D ? "3DMDIQuelmContainer" : "MDIQuelmContainer";
        create.szTitle = title;
        create.hOwner = instance;
        // The MDI client chooses place and size, so the image area plays no part for this type.
        create.x = create.y = create.cx = create.cy = static_cast<int>(CW_USEDEFAULT);
        create.style = WS_CLIPCHILDREN;
        // The container is not handed over during creation here; it is tied to the window by
        // QkSetWindowObject after the switch.
        create.lParam = 0;
        BOOL maximized = FALSE;
        HWND active = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0,
                                                                   reinterpret_cast<LPARAM>(&maximized)))
                             : nullptr;
        // A new MDI child opens maximized when it is the first one or when the active one is
        // maximized. Beside an active child of normal size it opens at normal size.
        if (!active || maximized)
            create.style |= WS_MAXIMIZE;
        m_hwndObject = client ? reinterpret_cast<HWND>(SendMessageA(client, WM_MDICREATE, 0,
                                                                    reinterpret_cast<LPARAM>(&create)))
                              : nullptr;
        break;
    }
    case QK_WINDOW_TOP_LEVEL: {
        DWORD topStyle = style ? style : WS_OVERLAPPEDWINDOW;
        QuelmPreferenceMgr* preferences = pGetQuelmPreferenceMgr();
        // The preference overrides even a style given by the caller, but only for the application
        // container; other top-level windows keep theirs.
        if (preferences && preferences->NoTitlebar() == 1 && pGetAppContainer() == this)
            topStyle = 0;
        topStyle |= WS_CLIPCHILDREN;
        m_hwndObject = CreateWindowExA(0, className, "", topStyle, x, y, width, height, nullptr, menu, instance,
                                       param);
        SetObjectWindowText(title);
        break;
    }
    case QK_WINDOW_FLOATING:
        // Lists float with a caption and system menu, other views as a bare bordered popup. Both
        // stay topmost and have no owner window.
        if (nGetViewType() == QK_VIEW_LIST || nGetViewType() == QK_VIEW_STACKED_LIST)
            m_hwndObject = CreateWindowExA(WS_EX_TOPMOST, className, title, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN,
                                           x, y, width, height, nullptr, menu, instance, param);
        else
            m_hwndObject = CreateWindowExA(WS_EX_TOPMOST, className, "", WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, x,
                                           y, width, height, nullptr, menu, instance, param);
        break;
    case QK_WINDOW_DIALOG: {
        char name[kTextSize];
        GetParams(name);
        // The dialog template is named by the params text. Without a name nothing is created and
        // m_hwndObject keeps its former value.
        if (!name[0])
            return;
        HWND dialog = CreateDialogParamA(instance, name, hwndGetParent(), nullptr, 0);
        if (dialog) {
            // This replaces the whole style, including the visible bit, so the next call has to
            // show the dialog as well as place it.
            SetWindowLongA(dialog, GWL_STYLE, WS_CHILD);
            SetWindowPos(dialog, nullptr, x, y, width, height, SWP_NOZORDER | SWP_SHOWWINDOW);
        }
        m_hwndObject = dialog;
        // Leaving here skips the steps after the switch: a dialog is neither tied to the container
        // nor registered for drag and drop.
        return;
    }
    case QK_WINDOW_MDI_CLIENT: {
        CLIENTCREATESTRUCT create{};
        create.hWindowMenu = nullptr;
        create.idFirstChild = 100;
        // The application window must exist before its MDI client, and the client before any MDI
        // child, because each looks up the earlier handle in the resource manager.
        HWND application = resources ? resources->hwndGetAppWindow() : nullptr;
        m_hwndObject = CreateWindowExA(0, "MDIClient", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, x, y, width,
                                       height, application, reinterpret_cast<HMENU>(1), instance, &create);
        if (resources)
            resources->hwndSetAppClientWindow(m_hwndObject);
        break;
    }
    case QK_WINDOW_APPLICATION:
        m_hwndObject = CreateWindowExA(0, "ZemComposerQuelmContainer", "Exploring - Omlar",
                                       WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, x, y, width, height, nullptr, menu,
                                       instance, nullptr);
        if (resources)
            resources->hwndSetAppWindow(m_hwndObject);
        break;
    default:
        // Types 3, 0 and the rest: the window already stored is attached.
        break;
    }

    // MDIClient is a system window class with its own window procedure, so its window is not tied
    // to the container. IsWindow also filters out a failed creation.
    if (type != QK_WINDOW_MDI_CLIENT && IsWindow(m_hwndObject))
        QkSetWindowObject(m_hwndObject, this);
    if (IsWindow(m_hwndObject)) {
        if (QuelmDragDropMgr* drags = pGetQuelmDragDropMgr())
            drags->RegisterDragDrop(m_hwndObject);
    }
}

// Works depth first, and each container gets its window before its descendants do. With a null
// parent this order matters: every nested container then takes its parent container's handle. A
// given parent is instead passed unchanged to all levels.
void QuelmContainer::CreateChildObjectWindows(HWND parent, DWORD style, void* createParam)
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // Class IDs that carry the container bit without being containers are plain here.
        if (QuelmContainer* container = QkAsContainer(child)) {
            container->CreateObjectWindow(parent, style, createParam);
            container->CreateChildObjectWindows(parent, style, createParam);
        } else if (child->nGetStyle() & QUELM_STYLE_OWNWINDOW) {
            child->CreateObjectWindow(parent, style, createParam);
        }
    }
}

// Serves both floating and docking by rebuilding the window under its new parent. The old window
// goes first, then the tree position, window type and area are settled, and only then are the
// windows created from them.
void QuelmContainer::FloatObjectWindow(int positionMethod, RECT* area, HWND parentWindow, DWORD style)
{
    // Destroying the window takes its child windows with it, which is why the descendants' windows
    // are created anew further down.
    if (IsWindow(m_hwndObject))
        DestroyWindow(m_hwndObject);
    // Cleared so that a window type that creates nothing cannot go on with the destroyed handle.
    m_hwndObject = nullptr;
    // Unlinked while the parent and sibling pointers still describe the old place; they are
    // overwritten below.
    RemoveFromLinkedList();

    const bool desktop = parentWindow && parentWindow == GetDesktopWindow();
    // The desktop is no container, so a child position on it becomes a top-level one.
    nSetPositionMethod(desktop && positionMethod == QK_POSITION_CHILD ? QK_POSITION_TOP_LEVEL : positionMethod);
    switch (nGetPositionMethod()) {
    case QK_POSITION_TOP_LEVEL: nSetWindowType(QK_WINDOW_TOP_LEVEL); break;
    case QK_POSITION_CHILD: nSetWindowType(QK_WINDOW_CHILD); break;
    case QK_POSITION_MDI_CHILD: nSetWindowType(QK_WINDOW_MDI_CHILD); break;
    case QK_POSITION_DOCK_LEFT:
    case QK_POSITION_DOCK_RIGHT:
    case QK_POSITION_DOCK_TOP:
    // Docking without a parent window gives a floating window. Positions not listed here leave the
    // window type as it was.
    case QK_POSITION_DOCK_BOTTOM: nSetWindowType(parentWindow ? QK_WINDOW_CHILD : QK_WINDOW_FLOATING); break;
    default:
        break;
    }
    if (area)
        rcSetImageArea(area);
    nSetFont(GetRecommendedFontForContainer());

    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmContainer* newParent = containers && parentWindow ? containers->ContainerFromWindow(parentWindow) : nullptr;
    // Without a container behind the parent window, the session container becomes the parent in
    // the tree, though the window itself may have none. A container that would become its own
    // parent gets none.
    if (newParent)
        SetStyleFlagOn(QUELM_STYLE_PLACED);
    else
        newParent = pGetSessionContainer();
    if (newParent == this)
        newParent = nullptr;
    pSetParentContainer(newParent);
    // The old neighbours are dropped before the container is linked into its new parent's list.
    pSetPreviousSibling(nullptr);
    pSetNextSibling(nullptr);
    if (newParent)
        AddToLinkedList(0);

    if (QuelmDragDropMgr* drags = pGetQuelmDragDropMgr()) {
        drags->pSetTargetObject(nullptr);
        drags->pSetTargetContainer(nullptr);
    }

    // This container's window has to come first: the next call passes a null parent, so direct
    // child containers look up this handle.
    CreateObjectWindow(parentWindow, style, nullptr);
    CreateChildObjectWindows(nullptr, 0, nullptr);
    char title[kTextSize];
    // Some window types, such as the child type, are created with an empty caption, so the title
    // is set again for all of them.
    GetTitle(title);
    SetObjectWindowText(title);

    const int method = nGetPositionMethod();
    if (newParent && newParent->nGetViewType() == QK_VIEW_DOCKING_FRAME &&
        newParent->nGetSortType() == QK_SORT_UNSORTED &&
        (method == QK_POSITION_DOCK_LEFT || method == QK_POSITION_DOCK_TOP || method == QK_POSITION_DOCK_BOTTOM ||
         method == QK_POSITION_SIZE_LEFT || method == QK_POSITION_SIZE_TOP || method == QK_POSITION_SIZE_BOTTOM)) {
        QuelmObject* formerFirst = newParent->pGetFirstChild();
        if (formerFirst && formerFirst != this) {
            // A container docked left, top or bottom belongs in front, which takes two moves
            // behind a sibling: from A, B, this to A, this, B and then to this, A, B.
            MoveAfter(formerFirst);
            formerFirst->MoveAfter(this);
        }
    }

    const int view = nGetViewType();
    ArrangeChildren(view == QK_VIEW_ICONS || view == QK_VIEW_LIST || view == QK_VIEW_TREE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE ? 1 : 0, 0, 0, 0);
    InitializeContainer();
    Show(5, 1);
}

void QuelmContainer::SetObjectWindowText(char* text)
{
    // Without a live window the call does nothing, so it can follow a creation that failed. A null
    // text clears the caption.
    if (m_hwndObject && IsWindow(m_hwndObject))
        SetWindowTextA(m_hwndObject, text ? text : "");
}

// Suggests a cell size and how many columns and rows to show. The client size limits the counts
// where there is one; while it is still zero, fixed counts are used.
void QuelmContainer::GetRecommendedCellArea(RECT* cell, int& columns, int& rows, int positionMethod, int viewType,
                                            int showIcons, int showText)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    const int largeWidth = resources ? resources->nGetLargeIconWidth() : 40;
    const int largeHeight = resources ? resources->nGetLargeIconHeight() : 40;
    const int smallHeight = resources ? resources->nGetSmallIconHeight() : 20;
    const int iconCell = resources ? resources->nGetIconCellWidth() : 130;
    const int titleHeight = resources ? resources->nGetIconTitleHeight() : 50;
    const int tab = resources ? resources->nGetTabWidth() : 95;
    const int lineHeight = fonts ? fonts->nGetRowHeight(nGetFont()) : 0;
    const int cw = nGetClientWidth();
    const int ch = nGetClientHeight();
    const bool large = IsLarge(showIcons);
    int width = 0;
    int height = 0;
    switch (viewType) {
    case QK_VIEW_ICONS:
    case QK_VIEW_AUTO_ARRANGE:
    case QK_VIEW_FREE:
        width = iconCell;
        // With the fallback sizes a large cell is 40 + 50 + 6 = 96 high and a small one 20 + 50 +
        // 3 = 73.
        height = large ? largeHeight + titleHeight + 6 : smallHeight + titleHeight + 3;
        columns = cw ? cw / width : 5;
        rows = 5;
        break;
    case QK_VIEW_LIST:
    case QK_VIEW_TEXT:
    case QK_VIEW_TREE:
    case QK_VIEW_STACKED_LIST:
    case QK_VIEW_STACKED_TREE:
        width = cw;
        if (large)
            height = largeHeight + 3;
        else if (nGetViewType() == QK_VIEW_TEXT)
            height = lineHeight + 1;
        else
            height = lineHeight > smallHeight - 3 ? lineHeight : smallHeight - 3;
        columns = 1;
        rows = 5;
        break;
    case QK_VIEW_NOTEBOOK_PAGE:
        width = iconCell;
        height = large ? largeHeight + 3 : lineHeight;
        columns = ch ? (height ? ch / height : 0) * nGetTotalObjects() : 3;
        rows = 5;
        break;
    case QK_VIEW_TABS:
        // At the side the tab is turned, so text height sets the width. A text row of 20 and a tab
        // width of 95 give 30 by 95 there and 95 by 30 elsewhere.
        if (QkIsDockedAtSide(positionMethod)) {
            width = lineHeight + 10;
            height = tab;
            columns = 1;
            rows = 5;
        } else {
            width = tab;
            height = lineHeight + 10;
            columns = cw ? cw / 95 : 5;
            rows = 1;
        }
        break;
    case QK_VIEW_PALETTE: {
        height = large ? largeHeight : smallHeight;
        // Without text the cell is a square around the icon. With text, an icon of 20 and a cell
        // width of 130 give 154.
        width = showText == 0 ? height : iconCell + height + 4;
        if (cw) {
            const int fit = width ? cw / width : 0;
            // No more columns than children: a client width of 800 fits five cells of 154, but
            // three children need only three.
            columns = fit < nGetTotalObjects() ? fit : nGetTotalObjects();
        } else {
            columns = 5;
        }
        rows = ch ? (height ? ch / height : 0) : 1;
        break;
    }
    case QK_VIEW_DOCKING_FRAME:
        width = largeWidth;
        height = largeHeight;
        columns = 4;
        rows = 5;
        break;
    case QK_VIEW_TEXT_2:
    case QK_VIEW_HEADER_BAR:
    case QK_VIEW_EQUAL_COLUMNS:
        width = iconCell / 2 + 15;
        height = (large ? largeHeight : smallHeight) + 3;
        columns = cw ? cw / width : 5;
        rows = 1;
        break;
    default:
        width = largeWidth + 3;
        height = largeWidth + 3;
        columns = 1;
        rows = 5;
        break;
    }
    // A client narrower than one cell divides to 0, as does a palette without children; callers
    // still get one column.
    if (columns < 1)
        columns = 1;
    // The cell starts at 0, 0, so right and bottom are its width and height. Passing null skips
    // only the cell; the counts are still set.
    if (cell)
        *cell = RECT{0, 0, width, height};
}

// A view type without a case leaves the four values as the caller set them, so they must hold
// something meaningful beforehand.
void QuelmContainer::GetRecommendedMargins(int& left, int& top, int& right, int& bottom, int viewType)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    switch (viewType) {
    case QK_VIEW_ICONS:
    case QK_VIEW_LIST:
    case QK_VIEW_AUTO_ARRANGE:
    case QK_VIEW_STACKED_LIST: left = top = right = bottom = 5; break;
    case QK_VIEW_TEXT:
        left = 15;
        top = right = bottom = 2;
        break;
    case QK_VIEW_TREE:
    case QK_VIEW_STACKED_TREE: {
        const int icon = resources ? (nGetShowIcons() == 2 ? resources->nGetLargeIconWidth()
                                                           : resources->nGetSmallIconWidth())
                                   : 20;
        left = icon + 3;
        top = 5;
        right = 2;
        bottom = 5;
        break;
    }
    case QK_VIEW_PALETTE: left = top = right = bottom = 1; break;
    case QK_VIEW_TEXT_2:
    case QK_VIEW_HEADER_BAR:
        left = 5;
        top = 0;
        right = 5;
        bottom = 0;
        break;
    case QK_VIEW_EQUAL_COLUMNS: left = top = right = bottom = 0; break;
    default:
        break;
    }
    // Added on top of the view's own margin: a tree with icons of 20 has 23 on the left, and 33
    // with this border style.
    if (nGetBorderStyle() == 8)
        left += 10;
}

// The result points to one static rectangle that the next call overwrites, for any container, so
// copy it if it must last. An argument of -1 stands for the container's own setting, and a null
// base for an empty rectangle at 0, 0.
RECT* QuelmContainer::rcGetRecommendedImageArea(int positionMethod, RECT* base, int viewType, int showIcons,
                                                int showText)
{
    static RECT shared;
    if (positionMethod == -1)
        positionMethod = nGetPositionMethod();
    if (viewType == -1)
        viewType = nGetViewType();
    if (showIcons == -1)
        showIcons = nGetShowIcons();
    if (showText == -1)
        showText = nGetShowText();
    RECT cell{};
    int columns = 0;
    int rows = 0;
    GetRecommendedCellArea(&cell, columns, rows, positionMethod, viewType, showIcons, showText);
    const int cellWidth = cell.right;
    const int cellHeight = cell.bottom;
    shared = base ? *base : RECT{};
    const int l = nGetLeftMargin();
    const int t = nGetTopMargin();
    const int r = nGetRightMargin();
    const int b = nGetBottomMargin();
    switch (positionMethod) {
    case QK_POSITION_TOP_LEVEL:
    case QK_POSITION_CHILD:
    case QK_POSITION_MDI_CHILD:
        // Only the base's left and top survive. Five columns of 130 with side margins of 5 make
        // the width 650 + 10 + 2 = 662, and the height also allows for a caption.
        shared.right = shared.left + columns * cellWidth + l + r + 2;
        shared.bottom = shared.top + GetSystemMetrics(SM_CYCAPTION) + rows * cellHeight + t + b + 2;
        break;
    case QK_POSITION_DOCK_LEFT:
    case QK_POSITION_SIZE_LEFT:
        // The width comes from one cell and the margins, while the height stays the base's plus
        // its margins.
        shared.right = shared.left + cellWidth + l + r;
        shared.bottom = shared.bottom + t + b;
        break;
    case QK_POSITION_DOCK_RIGHT:
    case QK_POSITION_SIZE_RIGHT:
        // Left is taken from the old right edge, so it has to be set before right grows. From 800,
        // a cell of 130 and margins of 5 give 670 and 810, a width of 140.
        shared.left = shared.right - cellWidth;
        shared.right = shared.right + l + r;
        shared.bottom = shared.bottom + t + b;
        break;
    case QK_POSITION_DOCK_TOP:
    case QK_POSITION_SIZE_TOP:
        shared.right = shared.right + l + r;
        shared.bottom = cellHeight + t + b;
        break;
    case QK_POSITION_DOCK_BOTTOM:
    case QK_POSITION_SIZE_BOTTOM:
        // The same order holds for top and bottom: a bottom of 600 and a cell of 30 give a top of
        // 570 before the margins are added below.
        shared.top = shared.bottom - cellHeight;
        shared.right = shared.right + l + r;
        shared.bottom = shared.bottom + t + b;
        break;
    case QK_POSITION_DOCKING_WINDOW: {
        QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
        RECT client{};
        if (drags && drags->hwndGetDockingWindow())
            GetClientRect(drags->hwndGetDockingWindow(), &client);
        // Left and top move in by 2 first, and the far edges build on the moved values. From a
        // base at 0 and a client width of 300, left is 2 and right 300.
        shared.left += 2;
        shared.top += 2;
        shared.right = shared.left + client.right - 2;
        shared.bottom = shared.top + client.bottom - 2;
        break;
    }
    default:
        break;
    }
    return &shared;
}
