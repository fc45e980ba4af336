// The keyboard, the mouse and the commands of a container window.
#include "kit/QuelmContainer.h"

#include <cstdlib>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmWindowProc.h"

namespace {

constexpr int kDragThreshold = 5;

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

// FIXME: range selection, drag rectangles and auto-scrolling come with the mouse handling;
// a click selects the child under the pointer and the child gets the message, and a move
// of more than 5 pixels with the button down starts a drag of the pressed child.
LRESULT QuelmContainer::MouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    POINT at{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    OBJECTFROMPOINTSTRUCT found{};
    ChildObjectFromPoint(&at, &found, 0, 0);
    QuelmObject* child = found.object != this ? found.object : nullptr;
    QuelmDragDropMgr* drags = pGetSessionMgr() ? pGetQuelmDragDropMgr() : nullptr;
    switch (message) {
    case WM_LBUTTONDOWN:
        if (child)
            SelectSingleObject(child, 0, 0);
        // A press that may become a drag: the object and the press point are kept.
        if (drags) {
            drags->pSetDragCandidate(child);
            POINT screen = at;
            ClientToScreen(window, &screen);
            drags->ptSetCurrentPosition(&screen);
            if (child)
                SetCapture(window);
        }
        break;
    case WM_RBUTTONDOWN:
        if (child)
            SelectSingleObject(child, 0, 0);
        break;
    case WM_MOUSEMOVE:
        if (drags && drags->nGetDragState() == 0 && (wParam & MK_LBUTTON)) {
            if (QuelmObject* candidate = drags->pGetDragCandidate()) {
                POINT screen = at;
                ClientToScreen(window, &screen);
                const POINT press = *drags->ptGetCurrentPosition();
                if (std::abs(screen.x - press.x) > kDragThreshold || std::abs(screen.y - press.y) > kDragThreshold) {
                    drags->pSetDragCandidate(nullptr);
                    if (candidate->PrepDrag(window, static_cast<USHORT>(wParam), &screen) != 0)
                        ReleaseCapture();
                    return 0;
                }
            }
        }
        break;
    case WM_LBUTTONUP:
        if (drags && drags->pGetDragCandidate()) {
            drags->pSetDragCandidate(nullptr);
            ReleaseCapture();
        }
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
