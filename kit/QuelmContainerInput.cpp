// The keyboard, the mouse and the commands of a container window.
#include "kit/QuelmContainer.h"

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmWindowProc.h"

namespace {

LRESULT Default(QuelmContainer* container, HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (container->nGetWindowType() == 4)
        return DefMDIChildProcA(window, message, wParam, lParam);
    return window ? DefWindowProcA(window, message, wParam, lParam) : 0;
}

}  // namespace

// FIXME: focus moves, type-ahead and shortcuts come with the keyboard handling; keys go
// to the focused child.
LRESULT QuelmContainer::KeyboardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    QuelmContainerMgr* containers = pGetSessionMgr() ? pGetQuelmContainerMgr() : nullptr;
    QuelmObject* focused = containers ? containers->GetFocusedObject() : nullptr;
    if (focused && focused != this && focused->pGetParentContainer() == this)
        return focused->MessageProc(window, message, wParam, lParam);
    return Default(this, window, message, wParam, lParam);
}

// FIXME: range selection, drag rectangles, auto-scrolling and drags come with the mouse
// handling; a click selects the child under the pointer and the child gets the message.
LRESULT QuelmContainer::MouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    OBJECTFROMPOINTSTRUCT found{};
    ChildObjectFromPoint(&at, &found, 0, 0);
    QuelmObject* child = found.object != this ? found.object : nullptr;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        if (child)
            SelectSingleObject(child, 0, 0);
        break;
    case WM_RBUTTONUP:
        if (child) {
            POINT screen = at;
            ClientToScreen(window, &screen);
            child->OpenObjectMenu(nullptr, screen.x, screen.y, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    if (child && !(child->hwndGetObject() && IsWindow(child->hwndGetObject())))
        child->MessageProc(window, message, wParam, lParam);
    return 0;
}

// FIXME: the container's own commands come with the command table; until then every
// command is passed on: to the responder object, else posted to the application window.
LRESULT QuelmContainer::CommandProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != QUELM_WM_COMMAND_CARRIER)
        return Default(this, window, message, wParam, lParam);
    if (QuelmObject* responder = pGetResponderObject()) {
        if (responder != this)
            return responder->MessageProc(responder->hwndGetObject(), message, wParam, lParam);
    }
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    if (HWND application = resources ? resources->hwndGetAppWindow() : nullptr)
        PostMessageA(application, WM_COMMAND, wParam, lParam);
    return 0;
}
