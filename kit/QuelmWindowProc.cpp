/*
 * Finds the object behind a window and routes each window message to whoever should handle it.
 * Windows of the kit's own classes carry their object and its serial in their extra bytes; other
 * windows are looked up in the library's pairs and then in a registry shared by the functions
 * here. ObjectWindowProc offers a message to the drag manager first, then to the object holding
 * the mouse capture, and last to the window's own object. A window without an object gets the
 * system's default handling for its class.
 */
#include "kit/QuelmWindowProc.h"

#include <cstring>
#include <unordered_map>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmLibraryInstanceMgr.h"
#include "kit/QuelmObject.h"

namespace {

constexpr int kClassNameSize = 40;

// Built on first use, so a window can be registered even while other static objects are still
// being constructed.
std::unordered_map<HWND, QuelmObject*>& Registry()
{
    static std::unordered_map<HWND, QuelmObject*> registry;
    return registry;
}

// The window's class name, upper-cased; at most 39 characters.
void UpperClassName(HWND window, char (&name)[kClassNameSize])
{
    name[0] = '\0';
    // On failure the name becomes empty, which matches no kit class and leads to the plain default
    // procedure.
    if (GetClassNameA(window, name, kClassNameSize) <= 0)
        name[0] = '\0';
    name[kClassNameSize - 1] = '\0';
    for (char* c = name; *c; ++c) {
        if (*c >= 'a' && *c <= 'z')
            *c = static_cast<char>(*c - 'a' + 'A');
    }
}

bool IsKitClassName(const char* name)
{
    // Matches anywhere in the name, so "MDIQUELMCONTAINER" counts as a kit class as well.
    return std::strstr(name, "QUELMCONTAINER") || std::strstr(name, "QUELMOBJECT") ||
           std::strstr(name, "QUELMTOOLBAR");
}

// Double clicks and wheel messages are not listed, so neither a drag nor a capture diverts them.
bool IsMouseMessage(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return true;
    default:
        return false;
    }
}

bool IsFileDragMessage(UINT message)
{
    return message == 0x22A || message == 0x22B || message == 0x22E || message == 0x22F || message == WM_DROPFILES;
}

QuelmObject* FindObject(HWND window, const char* upperClass)
{
    // A word that no longer holds a live object (a window that outlived its object)
    // is no object at all.
    if (IsKitClassName(upperClass)) {
        return QkWindowObject(window);
    }
    if (auto* object = reinterpret_cast<QuelmObject*>(QkGetLibraryInstanceMgr().ObjectFromWindow(window)))
        return object;
    return QkRegisteredObject(window);
}

}  // namespace

void QkSetWindowObject(HWND window, QuelmObject* object)
{
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(object));
    SetWindowLongA(window, QUELM_WINDOW_SERIAL, static_cast<LONG>(static_cast<uint32_t>(QkLiveSerial(object))));
}

QuelmObject* QkWindowObject(HWND window)
{
    auto* object = reinterpret_cast<QuelmObject*>(GetWindowLongPtrA(window, 0));
    // The stored pointer may be stale, so it is only passed to the serial lookup and not
    // dereferenced here; 0 means no live object.
    const uint64_t serial = QkLiveSerial(object);
    if (!serial)
        return nullptr;
    const auto stored = static_cast<uint32_t>(GetWindowLongA(window, QUELM_WINDOW_SERIAL));
    // If an object with serial 7 died and one with serial 9 now has its address, 7 differs from 9
    // and the answer is null.
    return stored == 0 || stored == static_cast<uint32_t>(serial) ? object : nullptr;
}

void QkRegisterObjectWindow(HWND window, QuelmObject* object)
{
    if (!window)
        return;
    if (object)
        Registry()[window] = object;
    else
        Registry().erase(window);
}

void QkUnregisterObjectWindow(HWND window) { Registry().erase(window); }

// The map is keyed by window and one object may have several, so the whole map is searched.
// QkRegisteredObject does not check that an object is alive and relies on this call.
void QkForgetObjectWindows(QuelmObject* object)
{
    auto& registry = Registry();
    for (auto it = registry.begin(); it != registry.end();) {
        if (it->second == object)
            it = registry.erase(it);
        else
            ++it;
    }
}

QuelmObject* QkRegisteredObject(HWND window)
{
    if (!window)
        return nullptr;
    auto& registry = Registry();
    auto it = registry.find(window);
    return it == registry.end() ? nullptr : it->second;
}

int QkIsKitWindowClass(HWND window)
{
    char name[kClassNameSize];
    UpperClassName(window, name);
    return IsKitClassName(name) ? 1 : 0;
}

QuelmObject* QkObjectFromWindow(HWND window)
{
    if (!window)
        return nullptr;
    char name[kClassNameSize];
    UpperClassName(window, name);
    return FindObject(window, name);
}

LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    char name[kClassNameSize];
    UpperClassName(window, name);
    QuelmObject* object = FindObject(window, name);
    if (!object) {
        // The default procedure has to fit the kind of window: MDI children and frames need their
        // own for activation, menus and sizing to work.
        if (std::strstr(name, "MDIQUELMCONTAINER"))
            return DefMDIChildProcA(window, message, wParam, lParam);
        if (std::strstr(name, "ZEMCOMPOSER"))
            return DefFrameProcA(window, nullptr, message, wParam, lParam);
        return DefWindowProcA(window, message, wParam, lParam);
    }

    // Handlers are given the object's own window, which can differ from the one that received the
    // message, as with a registered control window.
    HWND own = object->hwndGetObject();
    if (QuelmDragDropMgr* drags = object->pGetQuelmDragDropMgr()) {
        const int state = drags->nGetDragState();
        // During a drag the manager takes mouse and key messages ahead of any capture. File
        // messages go to it only in state 0, so a new drop cannot start in the middle of a drag.
        if (state == 1 && (IsMouseMessage(message) || message == WM_KEYDOWN || message == WM_KEYUP))
            return drags->MessageProc(own, message, wParam, lParam);
        if (state == 0 && IsFileDragMessage(message))
            return drags->MessageProc(own, message, wParam, lParam);
    }
    if (QuelmContainerMgr* containers = object->pGetQuelmContainerMgr()) {
        if (QuelmObject* capture = containers->GetCapture(); capture && IsMouseMessage(message))
            return capture->MessageProc(capture->hwndGetObject(), message, wParam, lParam);
    }
    return object->MessageProc(own, message, wParam, lParam);
}
