// Test interface of the window manager: the clock, input injection at screen points, and
// windows of other programs.
#pragma once

#include "win32/user.h"

// The clock is real until a test switches it to manual; manual time only moves when advanced.
// Timers keep the time left to them across the switch. Due timers fire at the next pump.
WINAPI_DECL void Win32TestUseManualClock(DWORD start);
WINAPI_DECL void Win32TestAdvanceClock(DWORD milliseconds);
WINAPI_DECL void Win32TestUseRealClock(void);

// Mouse input at a screen point, queued as real input is: the key state follows at once
// (GetAsyncKeyState) and as messages are taken (GetKeyState). button is VK_LBUTTON,
// VK_RBUTTON or VK_MBUTTON.
WINAPI_DECL void Win32TestMouseMove(int x, int y);
WINAPI_DECL void Win32TestMouseDown(int x, int y, int button);
WINAPI_DECL void Win32TestMouseUp(int x, int y, int button);
// Press and release; a second click at the same place within the double-click time makes a
// double click for classes with CS_DBLCLKS.
WINAPI_DECL void Win32TestClick(int x, int y, int button);
WINAPI_DECL void Win32TestDoubleClick(int x, int y, int button);

// Keys: WM_KEYDOWN/WM_KEYUP (WM_SYSKEY... with Alt) to the focus window; TranslateMessage
// makes the characters with a US layout.
WINAPI_DECL void Win32TestKeyDown(int vk);
WINAPI_DECL void Win32TestKeyUp(int vk);
WINAPI_DECL void Win32TestKeyPress(int vk);
// Types a character as the keys that make it (Shift added where needed).
WINAPI_DECL void Win32TestTypeChar(char ch);
WINAPI_DECL void Win32TestTypeText(const char* text);

// A window of another program, with the given class name, title and styles, top-level unless
// parent is given. Its procedure is DefWindowProcA unless proc is given. It belongs to
// another process (GetWindowThreadProcessId), DestroyWindow refuses it, and messages posted
// to it are handled at once. Win32TestDestroyForeignWindow removes it.
WINAPI_DECL HWND Win32TestCreateForeignWindow(
    LPCSTR className, LPCSTR title, DWORD style, DWORD exStyle, int x, int y, int cx, int cy, HWND parent, WNDPROC proc);
WINAPI_DECL BOOL Win32TestDestroyForeignWindow(HWND hwnd);

// Runs every message waiting (posted, input, paint, due timers) through TranslateMessage and
// DispatchMessageA; answers how many were dispatched. Stops at WM_QUIT (left in the queue)
// and after `limit` messages.
WINAPI_DECL int Win32TestPump(int limit);

// The cursor handle last set with SetCursor, and how often SetCursor changed it.
WINAPI_DECL int Win32TestCursorChanges(void);
