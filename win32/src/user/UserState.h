// The state of the window manager shared by its parts (windows, queue, timers, input).
#pragma once

#include "common/HandleTable.h"
#include "WindowRecord.h"

#include <deque>
#include <memory>
#include <vector>

namespace win32 {

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapse = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0; // clock milliseconds
    uint64_t order = 0;
};

// Raw input waiting in the queue; it becomes a message when the queue reaches it.
struct InputEvent {
    enum Kind { Mouse, Key } kind = Mouse;
    UINT message = 0; // WM_MOUSEMOVE, WM_xBUTTONDOWN/UP, WM_KEYDOWN, WM_KEYUP
    POINT pt{};
    WPARAM keyFlags = 0; // MK_* for mouse; virtual key for keys
    LPARAM keyData = 0;  // lParam of key messages
    DWORD time = 0;
    // Filled once the target is known.
    bool resolved = false;
    HWND capture = nullptr; // the capture it was resolved under
    bool clickCounted = false; // the press is in the double-click history
    bool doubleClick = false;
    HWND hwnd = nullptr;
    int hit = HTNOWHERE;
    UINT finalMessage = 0;
    LPARAM finalLParam = 0;
    WPARAM finalWParam = 0;
};

struct UserState {
    HandleTable<WindowRecord> windows;
    std::vector<std::unique_ptr<WindowRecord>> zombies; // destroyed while a procedure of theirs runs
    std::vector<std::unique_ptr<WindowClass>> classes;
    ATOM nextAtom = 0xC000;
    HWND desktop = nullptr;
    std::vector<HWND> topLevel; // z-order, top first
    int screenWidth = 1024;
    int screenHeight = 768;

    std::deque<MSG> posted;
    std::deque<InputEvent> input;
    bool quitPending = false;
    int quitCode = 0;
    DWORD lastMessageTime = 0;
    POINT lastMessagePos{};
    int sendDepth = 0;

    std::vector<Timer> timers;
    uint64_t timerOrder = 0;
    UINT_PTR nextThreadTimerId = 1;

    bool manualClock = false;
    uint64_t manualNow = 0;

    BYTE keys[256] = {};      // as of the last message taken from the queue
    BYTE asyncKeys[256] = {}; // as of now
    POINT cursorPos{};
    HCURSOR cursor = nullptr;
    int cursorCount = 0;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND foreground = nullptr;
    UINT doubleClickTime = 500;
    // The last button press, for double clicks.
    UINT lastClickMessage = 0;
    HWND lastClickHwnd = nullptr;
    DWORD lastClickTime = 0;
    POINT lastClickPt{};
    bool lastClickWasDouble = false;
    DWORD nextForeignProcess = 100;
    std::vector<DefWindowProcHook> defHooks;
};

UserState& State();
WindowRecord* Live(HWND hwnd); // a live window other than the desktop, or null with ERROR_INVALID_WINDOW_HANDLE
uint64_t Now();
HWND TopLevelOf(HWND hwnd);
void ResetWindows();
void ResetQueue();
void ResetInput();
void RemoveWindowFromQueue(HWND hwnd);
void KillWindowTimers(HWND hwnd);
void WindowGoingAway(HWND hwnd); // focus, capture, activation leave the window, with their messages
void ForgetWindow(HWND hwnd);    // the same, silently, as the record goes
void ActivateWindow(HWND hwnd, int how);
HWND HitWindow(POINT screen, int* hit);
int NonClientHitTest(HWND hwnd, POINT screen);
// Whether `size` bytes at `index` lie inside window or class extra memory; false with
// ERROR_INVALID_INDEX when they do not.
bool ExtraRange(const std::vector<uint8_t>& extra, int index, size_t size);

// Width of the frame the styles give: sizing, dialog or thin border (edges not included).
int FrameBorderWidth(const WindowRecord& w);
void ComputeNonClientInsets(const WindowRecord& w, RECT* insets);
bool HasPaintPending(const WindowRecord& w);
void SendNcPaintIfDue(HWND hwnd);
bool NextInputMessage(HWND filter, UINT min, UINT max, bool remove, MSG* out);

}  // namespace win32
