// The one window procedure of every window the kit creates.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// Window extra bytes of the kit's classes; the object pointer is at offset 0.
constexpr int QUELM_WINDOW_EXTRA = 12;

QK_EXPORT_C LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The object behind a window: its window words, else the library's window-object pairs.
QK_EXPORT QuelmObject* QkObjectFromWindow(HWND window);
