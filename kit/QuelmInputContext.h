// What the methods of one keyboard, mouse or command message of a container share: the
// message itself and what its handling reads before it acts.
#pragma once

#include <windows.h>

class QuelmContainerMgr;
class QuelmDragDropMgr;
class QuelmObject;
class QuelmResourceMgr;

namespace quelm_input {

struct InputContext {
    InputContext(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
        : window(window)
        , message(message)
        , wParam(wParam)
        , lParam(lParam)
        , low(LOWORD(wParam))
        , command(LOWORD(wParam))
    {}

    // Whether a key is held now; asked at the step that needs it.
    static bool Held(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    WPARAM low;  // the low word of wParam, as children get it
    UINT command;  // the command ID of WM_COMMAND and the command message

    QuelmContainerMgr* containers = nullptr;
    QuelmDragDropMgr* drags = nullptr;
    QuelmResourceMgr* resources = nullptr;
    int view = 0;
    bool multiple = false;  // multiple selection on

    // Keys: the focused object and the extended-selection mode when the message came.
    QuelmObject* focused = nullptr;
    bool extended = false;

    // Mouse: the message point in client coordinates and the settings the clicks read.
    POINT at{};
    bool dragWithTitle = true;
    bool rows = false;  // row layout
    bool layoutEdit = false;  // layout edit mode
};

}  // namespace quelm_input
