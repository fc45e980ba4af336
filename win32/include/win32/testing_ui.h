// Test interface of menus and message boxes: the answerers that stand in for the user of a
// modal call, and the logs of what was shown. Strings in the log records stay valid until the
// next Win32TestReset.
#pragma once

#include "win32/base.h"

// One item of a menu shown by TrackPopupMenu, in the order of a walk through the menu:
// an item of a pop-up follows the pop-up's own item with a depth one greater.
typedef struct Win32ShownMenuItem {
    const char* text; // as given, with its '&' and tab; "" for separators
    UINT id;          // the command ID; 0xFFFFFFFF for pop-ups
    UINT state;       // MF_ flags: MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, ...
    int depth;
} Win32ShownMenuItem;

typedef struct Win32ShownMenu {
    HWND owner;
    HMENU menu;
    int x, y;      // screen point given to TrackPopupMenu
    UINT flags;    // TPM_ flags
    UINT chosen;   // the command chosen; 0 for none
    int itemCount; // items in the walk
} Win32ShownMenu;

// Answers a shown menu with a command ID, or 0 to dismiss it. Commands of grayed, disabled,
// separator or unknown items count as no choice, as a user could not pick them.
typedef UINT (*Win32MenuAnswerer)(HMENU menu, HWND owner, void* context);
WINAPI_DECL void Win32TestSetMenuAnswerer(Win32MenuAnswerer answerer, void* context);
// Scripted choices are used first, one per TrackPopupMenu, in order.
WINAPI_DECL void Win32TestQueueMenuChoice(UINT id);
WINAPI_DECL int Win32TestShownMenuCount(void);
WINAPI_DECL BOOL Win32TestGetShownMenu(int index, Win32ShownMenu* out);
WINAPI_DECL BOOL Win32TestGetShownMenuItem(int index, int item, Win32ShownMenuItem* out);

typedef struct Win32ShownMessageBox {
    HWND owner;
    const char* text;
    const char* caption; // "Error" when the call gave none, as Win32 shows it
    UINT type;           // MB_ flags
    int result;
} Win32ShownMessageBox;

// Answers a message box with an ID (IDOK, IDYES, ...). Without an answerer or a scripted
// answer the result is IDOK.
typedef int (*Win32MessageBoxAnswerer)(HWND owner, LPCSTR text, LPCSTR caption, UINT type, void* context);
WINAPI_DECL void Win32TestSetMessageBoxAnswerer(Win32MessageBoxAnswerer answerer, void* context);
WINAPI_DECL void Win32TestQueueMessageBoxAnswer(int result);
WINAPI_DECL int Win32TestMessageBoxCount(void);
WINAPI_DECL BOOL Win32TestGetMessageBox(int index, Win32ShownMessageBox* out);
