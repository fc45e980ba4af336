// The GDI part of the test interface: the screen's size, pixels of the screen and of bitmaps,
// and PNG snapshots.
#pragma once

#include "win32/base.h"
#include "win32/gdi.h"

// Resizes the screen surface (cleared to black). The starting size is 1024x768, or VOK_SCREEN=WxH.
// Answers FALSE for sizes outside 1..8192.
WINAPI_DECL BOOL Win32TestSetScreenSize(int width, int height);
WINAPI_DECL SIZE Win32TestGetScreenSize();

// A pixel of the screen as a COLORREF, or CLR_INVALID outside it.
WINAPI_DECL COLORREF Win32TestGetScreenPixel(int x, int y);

// A pixel of a bitmap (row 0 at the top), or CLR_INVALID outside it or for a bad handle.
WINAPI_DECL COLORREF Win32TestGetBitmapPixel(HBITMAP bitmap, int x, int y);

// Writes the screen, or a window's whole area as it shows on the screen, as an RGB PNG file.
WINAPI_DECL BOOL Win32TestSaveScreenPng(const char* path);
WINAPI_DECL BOOL Win32TestSaveWindowPng(HWND hwnd, const char* path);
// Compares a window's whole area on the screen with an RGB PNG, pixel for pixel: answers the
// number of pixels that differ, or -1 when the file is missing, unreadable or of another size.
// Unless the answer is 0, the window as it shows is written to actualPath (when given).
WINAPI_DECL int Win32TestCompareWindowPng(HWND hwnd, const char* expectedPath, const char* actualPath);

// An icon or cursor from the bytes of an .ico or .cur file, as LoadIconA makes one from a module's
// resources; NULL for malformed bytes. The caller destroys it.
WINAPI_DECL HICON Win32TestCreateIconFromIco(const void* bytes, size_t size);

// Number of live GDI objects (pens, brushes, fonts, bitmaps, regions, palettes) and DCs, stock
// objects excluded: for tests that look for leaks.
WINAPI_DECL int Win32TestGdiObjectCount();
WINAPI_DECL int Win32TestDcCount();

// Fonts come from the Liberation folder (fonts-liberation). A face that cannot be opened is
// reported on stderr once per file, naming the file and the package. Win32TestFontProblem opens
// every face the layer maps names to and answers the report for the first that fails (valid
// until the next call), or NULL.
// Win32TestSetFontFolder points the layer at another folder (NULL: the installed one) for fonts
// realised from then on; Win32TestReset returns to the installed one.
WINAPI_DECL const char* Win32TestFontProblem();
WINAPI_DECL void Win32TestSetFontFolder(const char* folder);
