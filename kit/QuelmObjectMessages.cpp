// The plain object's own message handling, its menu, its opening as a command and
// its printing.
#include "kit/QuelmObject.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"

namespace {

// HitTest answers with bits, so these are tested with & and not compared for equality.
constexpr int kHitExpander = 0x1;
constexpr int kHitTitle = 0x4;
constexpr UINT kRestrictMenu = 0x80;
constexpr UINT kRestrictOpen = 0x100;

POINT PointOf(LPARAM lParam)
{
    // The cast to SHORT keeps the sign, because mouse coordinates can be negative: a low word of
    // 0xFFFB means -5, not 65531.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

}  // namespace

// Returns 0 for every message, handled or not, and never calls the default window procedure.
LRESULT QuelmObject::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QuelmContainer* parent = pGetParentContainer();
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    switch (message) {
    case WM_SETFOCUS:
        // The flag changes before the repaint is requested, so the painting sees the new focus
        // state.
        SetStateFlagOn(QUELM_STATE_FOCUS);
        RequestPaint(0x20, 0, nullptr, nullptr);
        break;
    case WM_KILLFOCUS:
        SetStateFlagOff(QUELM_STATE_FOCUS);
        RequestPaint(0x10, 0, nullptr, nullptr);
        break;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && parent) {
            // Return does what suits the parent's view: text views open as text, tree views expand
            // or collapse, tabs ignore it and the rest open normally.
            switch (parent->nGetViewType()) {
            case QK_VIEW_TEXT:
            case QK_VIEW_TEXT_2: Open(QK_OPEN_FROM_MENU, QK_VIEW_TEXT, 0, 0, nullptr); break;
            case QK_VIEW_TREE:
            case QK_VIEW_STACKED_TREE: ExpandCollapse(0); break;
            case QK_VIEW_TABS: break;
            default: Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr); break;
            }
        }
        break;
    case WM_COMMAND:
    case QK_WM_COMMAND_MESSAGE:
        // Commands aren't handled here but passed unchanged to the parent container.
        if (parent)
            parent->MessageProc(window, message, wParam, lParam);
        break;
    case WM_LBUTTONDOWN: {
        // A grayed object doesn't take the focus, but the hit test below still runs for it.
        if (!(m_uState & QUELM_STATE_GRAYED) && containers)
            containers->SetFocusedObject(this, 1);
        const int hit = HitTest(PointOf(lParam));
        if (hit & kHitExpander) {
            ExpandCollapse(0);
            // A click on the expander isn't the start of a drag, so the drag candidate is dropped.
            if (QuelmDragDropMgr* drags = pGetQuelmDragDropMgr())
                drags->pSetDragCandidate(nullptr);
        } else if ((hit & kHitTitle) && parent && parent->nGetViewType() != QK_VIEW_TABS && nGetClassID() != QK_CLASSID_PUSH_BUTTON &&
                   GetKeyState(VK_MENU) <= -127) {
            // Reached by Alt and a click on the title. A held key reads as -128 or -127 depending
            // on its toggle bit, and the test accepts both.
            EditTitle();
        }
        break;
    }
    case WM_LBUTTONUP:
        // Done before the early exit, so the pressed state ends wherever the button is released.
        SetStateFlagOff(QUELM_STATE_PRESSED);
        // The expander already acted on the button press, and an object that is open isn't opened
        // again.
        if ((HitTest(PointOf(lParam)) & kHitExpander) || (m_uState & QUELM_STATE_OPEN))
            break;
        if (parent && (parent->nGetContainerClassFlags() & QK_CONTAINER_SINGLE_CLICK))
            OpenAsClicked();
        break;
    case WM_LBUTTONDBLCLK:
        // In a single-click container the first release of a double click may already have opened
        // the object. This keeps the second click from opening it twice.
        if (parent && (parent->nGetContainerClassFlags() & QK_CONTAINER_SINGLE_CLICK) &&
            (m_uState & QUELM_STATE_OPEN))
            break;
        OpenAsClicked();
        break;
    case WM_RBUTTONDOWN:
        if (!(m_uState & QUELM_STATE_GRAYED) && containers)
            containers->SetFocusedObject(this, 1);
        break;
    default:
        break;
    }
    return 0;
}

void QuelmObject::OpenAsClicked()
{
    QuelmContainer* application = pGetAppContainer();
    if (application && application->nGetWindowType() == QK_WINDOW_APPLICATION)
        Open(QK_OPEN_IN_APPLICATION, 0, 0, 0, nullptr);
    else
        Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
}

// Returns null on every path, even after showing a menu, so the result says nothing about success.
// The position is in screen coordinates, as TrackPopupMenu expects.
QuelmObject* QuelmObject::OpenObjectMenu(char*, int x, int y, int)
{
    QuelmContainer* parent = pGetParentContainer();
    if (parent && QkIsTextView(parent->nGetViewType()))
        return nullptr;
    if (AmIOperable(kRestrictMenu) == static_cast<int>(kRestrictMenu))
        return nullptr;
    // An object that is already selected is left alone, so a selection of several survives opening
    // the menu.
    if (parent && !(m_uState & QUELM_STATE_SELECTED))
        parent->SelectSingleObject(this, 0, 0);
    if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
        containers->SetChosenObject(this);

    const int menuID = nGetObjectMenuID();
    if (menuID == 0)
        return nullptr;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // These three menus come from the kit's own module and the others from the application's.
    const bool own = menuID == 107 || menuID == 108 || menuID == 109;
    HINSTANCE module = own ? QkGetKitModule() : (resources ? resources->hGetInstance() : nullptr);
    HMENU menu = LoadMenuA(module, MAKEINTRESOURCEA(menuID));
    if (!menu)
        return nullptr;
    // TrackPopupMenu needs a popup, and the loaded resource is a menu bar whose first entry holds
    // it.
    HMENU popup = GetSubMenu(menu, 0);
    if (popup) {
        HWND owner = nullptr;
        // The owner receives the chosen command. Application menus prefer the application window,
        // while the kit's menus, or a missing application window, use the paint window.
        if (!own && resources)
            owner = resources->hwndGetAppWindow();
        if (!owner)
            owner = hwndGetPaintWindow();
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
        TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    }
    // Destroys the popup too, since it is a submenu of the loaded menu.
    DestroyMenu(menu);
    return nullptr;
}

// Opening a plain object means sending its command, and the arguments are ignored here.
void QuelmObject::Open(int, int, int, int, RECT*)
{
    if (AmIOperable(kRestrictOpen) == static_cast<int>(kRestrictOpen))
        return;
    QuelmContainer* parent = pGetParentContainer();
    QuelmObject* parentResponder = parent ? parent->pGetResponderObject() : nullptr;
    UINT message = QK_WM_COMMAND_MESSAGE;
    WPARAM first = LOWORD(m_uControlID);
    LPARAM second = reinterpret_cast<LPARAM>(parentResponder);
    // A responder message replaces the default command together with both parameters, so the two
    // sets never mix.
    if (m_uResponderMessage) {
        message = m_uResponderMessage;
        first = static_cast<WPARAM>(m_lResponderParam1);
        second = m_lResponderParam2;
    }
    // The object's own responder comes first, then the parent's. Both are called directly, so
    // their handling is finished before Open returns.
    if (m_pResponderObject) {
        m_pResponderObject->MessageProc(m_pResponderObject->hwndGetObject(), message, first, second);
    } else if (parentResponder) {
        parentResponder->MessageProc(parentResponder->hwndGetObject(), message, first, second);
    } else if (QuelmResourceMgr* resources = pGetQuelmResourceMgr()) {
        // Last resort when nobody responds: the message is posted, so Open returns without waiting
        // for it.
        if (HWND application = resources->hwndGetAppWindow())
            PostMessageA(application, message, m_uControlID, second);
    }
}

void QuelmObject::Print()
{
    char file[1024];
    char directory[1024];
    GetFile(file);
    GetWorkingDirectory(directory);
    // The "PRINT" verb leaves the printing to the program registered for the file's type. The
    // result isn't checked, so a failure isn't reported to the caller.
    ShellExecuteA(nullptr, "PRINT", file, "", directory, SW_SHOW);
}
