// The one window procedure of every window the kit creates.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"
#include "kit/QuelmVocabulary.h"

// Window extra bytes of the kit's classes; the object pointer is at offset 0, the low
// 32 bits of its serial (QkLiveSerial) at offset 8.
constexpr int QUELM_WINDOW_EXTRA = 12;
constexpr int QUELM_WINDOW_SERIAL = 8;

QK_EXPORT_C LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The object behind a window: window word 0 of the kit's own classes, else the
// library's window-object pairs, else the registry of object windows below.
QK_EXPORT QuelmObject* QkObjectFromWindow(HWND window);

// Stores the object (or none) in window word 0 of a kit window, with its serial, so
// that the word never names an object made later at the same address.
QK_EXPORT void QkSetWindowObject(HWND window, QuelmObject* object);
// The live object of window word 0, or null: null once the object stored there died,
// even when another object now lives at its address. A word stored without a serial
// (by a host) is checked by its address alone.
QK_EXPORT QuelmObject* QkWindowObject(HWND window);

// Windows of other classes that belong to an object (a control window of an object,
// a host's window): the registry the window procedure reads after the kit classes.
QK_EXPORT void QkRegisterObjectWindow(HWND window, QuelmObject* object);
QK_EXPORT void QkUnregisterObjectWindow(HWND window);
// Drops every window of the object (called when the object dies).
QK_EXPORT void QkForgetObjectWindows(QuelmObject* object);
// The registered object of the window, or null.
QK_EXPORT QuelmObject* QkRegisteredObject(HWND window);

// 1 when the window's class is one of the kit's: its name, upper-cased, contains
// "QUELMCONTAINER", "QUELMOBJECT" or "QUELMTOOLBAR".
QK_EXPORT int QkIsKitWindowClass(HWND window);
