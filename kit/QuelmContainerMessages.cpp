// The message procedure of a container window: the entry steps, the dispatch, the
// default processing by window type, and the window-level messages.
#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerInputFlags.h"

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFind.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"
#include "win32/dc_scope.h"

#include <initializer_list>

namespace {

// Private messages to a container window; both carry their value, a colour or a font, in the low
// byte of wParam.
constexpr UINT kMessageBackgroundColour = WM_USER + 103;
constexpr UINT kMessageFont = WM_USER + 104;


// Process-wide flags of the procedure, shared by all containers.
int g_clientHit = 0;
int g_activated = 0;
int g_doubleClicked = 0;

}  // namespace

// Returned by reference, as is the double-click flag, so that a caller can reset it as well as
// read it.
int& quelm_input::ActivationFlag() { return g_activated; }
int& quelm_input::DoubleClickFlag() { return g_doubleClicked; }

// Picks the system procedure that fits the window type, since MDI children and MDI frames must not
// go to DefWindowProcA. It reads the container, so it must not be called after the container is
// deleted.
LRESULT quelm_input::DefaultProcessing(QuelmContainer* container, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (container->nGetWindowType()) {
    case 4:
        return DefMDIChildProcA(window, message, wParam, lParam);
    case 9: {
        QuelmResourceMgr* resources = container->pGetQuelmResourceMgr();
        HWND client = resources ? resources->hwndGetAppClientWindow() : nullptr;
        // DefFrameProcA needs the MDI client window. While that does not exist, the message is
        // answered with 0 and gets no default processing.
        if (!IsWindow(client))
            return 0;
        return DefFrameProcA(window, client, message, wParam, lParam);
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

namespace {

using quelm_input::DefaultProcessing;

// The button and key messages that a disabled container swallows. Double clicks, mouse moves and
// characters are not among them and go on to the normal dispatch.
bool IsDroppedWhenDisabled(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
        return true;
    default:
        return false;
    }
}

// The selected children from the first to the last object in the viewport get a request.
void RequestSelectedInViewPort(QuelmContainer* container, UINT request)
{
    // The walk starts at the first object in the viewport and runs to the end of the sibling list,
    // so selected objects below the visible part get the request too.
    for (QuelmObject* child = container->pGetFirstObjectInViewPort(); child; child = child->pGetNextSibling()) {
        if (child->nGetState() & QUELM_STATE_SELECTED)
            child->RequestPaint(request, 0, nullptr, nullptr);
    }
}

void SetImageAreaFromWindow(QuelmContainer* container, HWND window)
{
    RECT r{};
    GetWindowRect(window, &r);
    // The two corners of the rectangle are mapped as two points from screen to parent coordinates.
    // Without a parent the area stays in screen coordinates.
    if (HWND parent = GetParent(window))
        MapWindowPoints(GetDesktopWindow(), parent, reinterpret_cast<POINT*>(&r), 2);
    container->rcSetImageArea(&r);
}

// Limits a scroll step so that position plus step stays within 0 and maximum. At position 90 of
// 100 a step of 25 becomes 10, and a step of -120 becomes -90. The upper limit is applied last, so
// a position of 120 with step 0 is pulled back by 20.
int Clamp(int increment, int position, int maximum)
{
    if (increment < -position)
        increment = -position;
    if (increment > maximum - position)
        increment = maximum - position;
    return increment;
}

}  // namespace

// A message passes the filter for disabled windows, then the message handlers, then the switch. A
// case that breaks goes on to DefaultProcessing; one that returns has answered for good.
LRESULT QuelmContainer::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsDroppedWhenDisabled(message) && m_hwndObject && IsWindow(m_hwndObject) && !IsWindowEnabled(m_hwndObject))
        return 0;
    // The handlers come before the container's own processing, so a handler that returns 0
    // suppresses any message, WM_CLOSE and WM_PAINT included.
    if (QuelmContainer* handlers = pGetHandlerContainer()) {
        if (handlers->BroadcastToChildMessageHandlers(window, message, wParam, lParam) == 0)
            return 0;
    }
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();

    switch (message) {
    case WM_DESTROY:
        if (QuelmDragDropMgr* drags = pGetQuelmDragDropMgr())
            drags->UnRegisterDragDrop(window);
        break;
    case WM_MOVE:
        SetImageAreaFromWindow(this, window);
        break;
    case WM_SIZE:
        // The image area is brought up to date first, so that painting and arranging work with the
        // new size. A hidden window is not arranged.
        SetImageAreaFromWindow(this, window);
        Paint(1, nullptr, nullptr);
        if (!(m_uState & QUELM_STATE_WINDOWHIDDEN))
            ArrangeChildren(0, 0, 0, 0);
        if (nGetWindowType() == QK_WINDOW_APPLICATION)
            return 0;
        break;
    case WM_SETFOCUS:
        if (containers) {
            QuelmObject* current = pGetCurrentObject();
            // When the container is its own current object, the focus goes to its first child. If
            // it has no child, the focused object is left as it was.
            if (current == this)
                current = pGetFirstChild();
            if (current || !pGetCurrentObject())
                containers->SetFocusedObject(current, 1);
        }
        RequestSelectedInViewPort(this, 0x08);
        break;
    case WM_KILLFOCUS:
        RequestSelectedInViewPort(this, 0x18);
        if (containers) {
            QuelmObject* focused = containers->GetFocusedObject();
            // An object with a window of its own is left alone, since the system sends such a
            // window its own focus messages. Other objects are told here by a direct call, before
            // the manager forgets them.
            if (focused && focused != this && !(focused->nGetStyle() & QUELM_STYLE_OWNWINDOW)) {
                focused->MessageProc(nullptr, WM_KILLFOCUS, 0, 0);
                containers->SetFocusedObject(nullptr, 0);
            }
            containers->nSetKeyboardExtendedSelectionMode(0);
        }
        break;
    case WM_PAINT:
        // A deferred paint falls through to the default procedure, which validates the window
        // without drawing; otherwise the system would keep sending WM_PAINT.
        if (!IsInDeferPaint())
            PaintWindow(window);
        break;
    case WM_CLOSE: {
        if (containers)
            containers->SetFocusedObject(nullptr, 1);
        // Worked out before the delete, because the members cannot be read afterwards. The session
        // manager's pointers to this container are cleared for the same reason: they would outlive
        // it.
        const bool last = this == pGetSessionContainer() || this == pGetAppContainer();
        if (last && pGetSessionMgr()) {
            if (this == pGetSessionMgr()->pGetSessionContainer())
                pGetSessionMgr()->pSetSessionContainer(nullptr);
            if (this == pGetSessionMgr()->pGetAppContainer())
                pGetSessionMgr()->pSetAppContainer(nullptr);
        }
        // The container must have been made with new. From here on just local values may be used,
        // which is also why the case returns and does not reach DefaultProcessing.
        delete this;
        if (last)
            PostQuitMessage(0);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nothing is erased now. The request bit is remembered, and PaintWindow passes it on to
        // Render as the choice to draw the background.
        SetRequestFlagOn(0x2);
        return 0;
    case WM_WININICHANGE:
        if (resources)
            resources->HandleWinINIChange(reinterpret_cast<const char*>(lParam));
        break;
    case WM_ACTIVATEAPP:
        g_activated = 1;
        break;
    case WM_SETCURSOR: {
        // Outside the client area the default procedure sets the cursor, such as the sizing arrows
        // on a border.
        if (!g_clientHit)
            break;
        // Kept as the system has it: a set bit 0 of the window handle answers at once.
        if (LOWORD(wParam) & 0x1)
            return 0;
        POINT at{};
        // WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
        // coordinates before the object under it is looked up.
        GetCursorPos(&at);
        ScreenToClient(window, &at);
        OBJECTFROMPOINTSTRUCT found{};
        ChildObjectFromPoint(&at, &found, 0, 0);
        if (resources && found.object)
            resources->SetObjectCursor(found.object->hGetObjectCursor());
        // Default processing is skipped, as it could put the window's class cursor in place of the
        // object's.
        return 0;
    }
    case WM_MOUSEACTIVATE:
        // A focusable container is activated in the usual way. Any other brings the application
        // window forward instead and answers MA_NOACTIVATE, which keeps it inactive but still lets
        // the click through.
        if (bGetFocusable())
            break;
        if (resources) {
            HWND application = resources->hwndGetAppWindow();
            if (application && IsWindow(application) && GetActiveWindow() != application)
                SetActiveWindow(application);
        }
        return MA_NOACTIVATE;
    case WM_NCHITTEST: {
        const LRESULT hit = DefaultProcessing(this, window, message, wParam, lParam);
        g_clientHit = hit == HTCLIENT ? 1 : 0;
        return hit;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
    case WM_CHAR:
    case WM_SYSCHAR:
        return KeyboardProc(window, message, wParam, lParam);
    case WM_COMMAND:
    case QK_WM_COMMAND_MESSAGE:
        return CommandProc(window, message, wParam, lParam);
    case WM_TIMER:
        TimerProc(window, wParam, lParam);
        break;
    case WM_HSCROLL:
        HorizontalScroll(wParam);
        return 0;
    case WM_VSCROLL:
        VerticalScroll(wParam);
        return 0;
    case WM_INITMENU:
        if (wParam)
            CheckViewMenu(reinterpret_cast<HMENU>(wParam));
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return MouseProc(window, message, wParam, lParam);
    case kMessageBackgroundColour:
        // The byte is read as signed, so 0xFF arrives as -1.
        nSetBackgroundColor(static_cast<signed char>(LOBYTE(wParam)));
        Paint(9, nullptr, nullptr);
        return 0;
    case kMessageFont:
        if (QuelmFontMgr* fonts = pGetQuelmFontMgr())
            fonts->MakeQuelmFont(nullptr, static_cast<char>(LOBYTE(wParam)), 0, 0, 0, 0, 0);
        nSetFont(LOBYTE(wParam));
        Paint(1, nullptr, nullptr);
        return 0;
    default:
        // Objects can be sent messages directly with a null window, as WM_KILLFOCUS is above.
        // There is no window to apply a default to, so these end here for the other window types.
        if (!window && nGetWindowType() != QK_WINDOW_MDI_CHILD && nGetWindowType() != QK_WINDOW_APPLICATION)
            return 0;
        break;
    }
    return DefaultProcessing(this, window, message, wParam, lParam);
}

// Draws the invalid area either through a memory bitmap, when paint mode bit 0x8 is set, or
// straight to the window. A 3D container takes the direct way whatever its mode.
void QuelmContainer::PaintWindow(HWND window)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(window, &paint);
    if (!dc)
        return;
    RECT area = paint.rcPaint;
    if ((uGetContainerPaintMode() & 0x8) && nGetClassID() != QK_CLASSID_3D_CONTAINER) {
        const int width = nGetClientWidth();
        const int height = nGetClientHeight();
        HDC memory = CreateCompatibleDC(dc);
        // Made from the window's DC, because a fresh memory DC is monochrome and would give a
        // monochrome bitmap. The size is at least 1 by 1, so an empty client area still yields a
        // usable bitmap.
        HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1) : nullptr;
        if (bitmap) {
            {
                // The inner block ends the selection before DeleteObject runs, since a bitmap
                // cannot be deleted while it is selected into a DC.
                win32::SelectedObject selected(memory, bitmap);
                // Backgrounds that fill nothing still start from the background brush, never
                // from the bitmap's own contents.
                const int background = nGetBackgroundType();
                if (background == 13 || background == 14 || background == 17) {
                    RECT whole{0, 0, width, height};
                    if (HBRUSH brush = GetRecommendedBackgroundBrushForContainer())
                        FillRect(memory, &whole, brush);
                }
                // The background is requested each time, as a new bitmap holds nothing of the
                // earlier picture. Just the invalid rectangle is then copied to the window.
                Render(1, memory, &area);
                BitBlt(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, memory, area.left, area.top,
                       SRCCOPY);
            }
            DeleteObject(bitmap);
        }
        if (memory)
            DeleteDC(memory);
    } else {
        // Bit 0x2 was set by WM_ERASEBKGND. The paint request is ended after Render, as ending it
        // earlier could lose the flag before it is read.
        Render((nGetRequest() & 0x2) ? 1 : 0, dc, &area);
        TerminatePaintRequest();
    }
    EndPaint(window, &paint);
}

// Sorts a tick by its timer ID: the incremental fill first, then the focus display of keyboard
// selection, and otherwise the handlers and the selected object.
void QuelmContainer::TimerProc(HWND, WPARAM wParam, LPARAM lParam)
{
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    if ((m_uStyle & QUELM_STYLE_INCREMENTAL) && pGetFind() &&
        pGetFind()->nGetTimerID() >= 0 && static_cast<WPARAM>(pGetFind()->nGetTimerID()) == wParam) {
        FillIncrementally(2);
        return;
    }
    if (containers && wParam == containers->uGetExtendedSelectionTimer() &&
        containers->nGetKeyboardExtendedSelectionMode() == 1) {
        // Each tick flips the focus mode and invalidates the title of the focused object, so the
        // mark alternates as long as the timer runs.
        containers->ToggleRenderFocusMode();
        if (QuelmObject* focused = containers->GetFocusedObject()) {
            focused->SetRequestFlagOn(0x20);
            // A copy, so that converting it to the parent's coordinates does not replace the
            // object's own title area.
            RECT area = *focused->rcGetTitleArea();
            if (QuelmContainer* parent = focused->pGetParentContainer())
                area = *parent->rcGetRelativeRect(&area);
            focused->InvalidateObjectWindow(&area, 0);
        }
        return;
    }
    if (BroadcastToChildMessageHandlers(m_hwndObject, WM_TIMER, wParam, lParam) != 0) {
        QuelmObject* selection = GetSelection();
        // The selection gets the tick unless a handler took it. This container is excluded, since
        // its MessageProc would come back here without end. The ID is cut to 16 bits: 0x10005
        // arrives as 5.
        if (selection && selection != this)
            selection->MessageProc(selection->hwndGetPaintWindow(), WM_TIMER, LOWORD(wParam), lParam);
    }
}

void QuelmContainer::CheckViewMenu(HMENU menu)
{
    // The marks are cleared first, so those left from an earlier view cannot remain beside the new
    // ones.
    for (UINT id : {QK_CMD_LARGE_ICONS, QK_CMD_SMALL_ICONS, QK_CMD_DETAILS, QK_CMD_LIST, QK_CMD_TREE, QK_CMD_PALETTE,
                    QK_CMD_SORT_DESCRIPTION, QK_CMD_SORT_URL, QK_CMD_AUTO_ARRANGE})
        CheckMenuItem(menu, id, MF_BYCOMMAND | MF_UNCHECKED);
    const int view = nGetViewType();
    const int icons = nGetShowIcons();
    const int text = nGetShowText();
    UINT check = 0;
    // The first fitting line wins, so at most one view command is checked by this chain. The
    // arrange and sort marks are added separately: the auto-arrange view with icon mode 2 shows
    // both Large Icons and Auto Arrange.
    if (icons == 2 && (view == QK_VIEW_AUTO_ARRANGE || view == QK_VIEW_ICONS))
        check = QK_CMD_LARGE_ICONS;
    else if (icons == 1 && (view == QK_VIEW_AUTO_ARRANGE || view == QK_VIEW_ICONS))
        check = QK_CMD_SMALL_ICONS;
    else if (text == 1 && (view == QK_VIEW_LIST || view == QK_VIEW_NOTEBOOK_PAGE))
        check = QK_CMD_LIST;
    else if (text == 2 && (view == QK_VIEW_LIST || view == QK_VIEW_NOTEBOOK_PAGE))
        check = QK_CMD_DETAILS;
    else if (view == QK_VIEW_PALETTE)
        check = QK_CMD_PALETTE;
    else if (view == QK_VIEW_TREE)
        check = QK_CMD_TREE;
    if (check)
        CheckMenuItem(menu, check, MF_BYCOMMAND | MF_CHECKED);
    if (view == QK_VIEW_AUTO_ARRANGE)
        CheckMenuItem(menu, QK_CMD_AUTO_ARRANGE, MF_BYCOMMAND | MF_CHECKED);
    if (nGetSortType() == 2)
        CheckMenuItem(menu, QK_CMD_SORT_URL, MF_BYCOMMAND | MF_CHECKED);
    else if (nGetSortType() == 1)
        CheckMenuItem(menu, QK_CMD_SORT_DESCRIPTION, MF_BYCOMMAND | MF_CHECKED);
}

// Turns the scroll code into a signed step, limits it to the range, and then moves position,
// window contents and scroll bar by the same amount. With a maximum of 500 and position 480, a
// line to the right asks for 50 and gets 20.
void QuelmContainer::HorizontalScroll(WPARAM wParam)
{
    const int w = nGetClientWidth();
    const int hmax = nGetHscrollMax();
    const int hpos = nGetHscrollPos();
    const int cellw = nGetCellWidth();
    int increment = 0;
    switch (LOWORD(wParam)) {
    case SB_LINELEFT:
        increment = -(hmax / 10);
        break;
    case SB_LINERIGHT:
        increment = hmax / 10;
        break;
    case SB_PAGELEFT:
        // A page is the client width, or one cell if that is wider.
        increment = -(cellw > w ? cellw : w);
        break;
    case SB_PAGERIGHT:
        increment = cellw > w ? cellw : w;
        break;
    case SB_THUMBTRACK:
        // The high word is the absolute thumb position, so the current one is subtracted to get a
        // step.
        increment = static_cast<int>(HIWORD(wParam)) - hpos;
        break;
    case SB_LEFT:
        increment = -hpos;
        break;
    case SB_RIGHT:
        increment = hmax - hpos;
        break;
    default:
        break;
    }
    increment = Clamp(increment, hpos, hmax);
    nSetHscrollInc(increment);
    if (increment == 0)
        return;
    nSetHscrollPos(hpos + increment);
    HWND window = hwndGetObject();
    // The contents move against the scroll direction, hence the minus sign.
    ScrollWindow(window, -increment, 0, nullptr, nullptr);
    SetScrollPos(window, SB_HORZ, nGetHscrollPos(), TRUE);
    QuelmContainer* header = pGetConnectedContainer();
    // With text mode 2 the connected container follows with the same position, range and step, so
    // that its columns stay in line with those below.
    if (nGetShowText() == 2 && header) {
        header->nSetHscrollPos(nGetHscrollPos());
        header->nSetHscrollMax(hmax);
        header->nSetHscrollInc(increment);
        ScrollWindow(header->hwndGetObject(), -increment, 0, nullptr, nullptr);
        UpdateWindow(hwndGetParent());
    } else {
        UpdateWindow(window);
    }
}

// Positions count rows when the rows style is set and pixels otherwise, so each step below has two
// forms. The row step is turned into pixels just before the window is scrolled.
void QuelmContainer::VerticalScroll(WPARAM wParam)
{
    const int code = LOWORD(wParam);
    const bool searchSpec = (m_uStyle & QUELM_STYLE_INCREMENTAL) != 0;
    // One of the two thumb codes is dropped so that a drag is not handled twice. A container
    // filled from a search moves when the thumb is released; one without the incremental style
    // follows while it is dragged.
    if ((searchSpec && pGetFind() && code == SB_THUMBTRACK) || (!searchSpec && code == SB_THUMBPOSITION))
        return;
    const bool rows = (m_uStyle & QUELM_STYLE_ROWS) != 0;
    const int h = nGetClientHeight();
    const int vmax = nGetVscrollMax();
    const int vpos = nGetVscrollPos();
    const int cellh = nGetCellHeight();
    int increment = 0;
    switch (code) {
    case SB_LINEUP:
        increment = rows ? -1 : -cellh;
        break;
    case SB_LINEDOWN:
        increment = rows ? 1 : cellh;
        break;
    case SB_PAGEUP:
        // In rows, a page is the number of whole cells that fit: a height of 200 with cells of 16
        // gives 12. A cell height of 0 gives no step rather than a division by zero.
        increment = rows ? -(cellh ? h / cellh : 0) : -(cellh > h ? cellh : h);
        break;
    case SB_PAGEDOWN:
        increment = rows ? (cellh ? h / cellh : 0) : (cellh > h ? cellh : h);
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        increment = static_cast<int>(HIWORD(wParam)) - vpos;
        break;
    case SB_TOP:
        increment = -vpos;
        InvalidateObjectWindow(nullptr, 1);
        break;
    case SB_BOTTOM:
        increment = vmax - vpos;
        InvalidateObjectWindow(nullptr, 1);
        break;
    default:
        break;
    }
    increment = Clamp(increment, vpos, vmax);
    nSetVscrollInc(increment);
    if (increment == 0)
        return;
    if (searchSpec && pGetFind() && code != SB_THUMBTRACK) {
        QuelmFontMgr* fonts = pGetQuelmFontMgr();
        const int lineHeight = fonts ? fonts->nGetRowHeight(static_cast<signed char>(nGetFont())) : 0;
        // If the objects loaded so far end above the new lower edge, more are fetched before
        // scrolling. With 50 objects of height 16 the content ends at 800; position 700, step 50
        // and height 200 reach 950, so the fill runs.
        if (lineHeight * nGetTotalObjects() < increment + h + vpos) {
            HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            FillIncrementally(1);
            SetCursor(previous);
        }
    }
    if (rows) {
        const int n = increment < 0 ? -increment : increment;
        if (QuelmObject* object = pGetFirstObjectInViewPort()) {
            // Moves the first visible object by as many siblings as rows are scrolled. If the list
            // ends sooner, the old first object is kept.
            for (int i = 0; i < n && object; ++i)
                object = increment > 0 ? object->pGetNextSibling() : object->pGetPreviousSibling();
            if (object)
                pSetFirstObjectInViewPort(object);
        }
    }
    // Row positions are stored here: the setter keeps nothing in row layout.
    m_vscrollPos = vpos + increment;
    if (rows) {
        int pixels = increment * cellh;
        // The top margin is visible just at position 0, so leaving or reaching that position
        // scrolls it along. With cells of 16 and a margin of 4, going from row 0 to 3 moves 52
        // pixels, and going back moves -52.
        if (increment < 0 && vpos + increment == 0)
            pixels -= nGetTopMargin();
        if (increment > 0 && vpos == 0)
            pixels += nGetTopMargin();
        // A downward move larger than the client height is cut to that height, which already
        // shifts out the whole visible content.
        if (pixels > h)
            pixels = h;
        increment = pixels;
        // Replaces the row count stored above, so that the increment read later is in pixels and
        // agrees with what ScrollWindow does.
        nSetVscrollInc(increment);
    }
    HWND window = hwndGetObject();
    ScrollWindow(window, 0, -increment, nullptr, nullptr);
    SetScrollPos(window, SB_VERT, nGetVscrollPos(), TRUE);
    UpdateObjectWindow();
}
