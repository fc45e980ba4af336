// USER interface parts: menus, message boxes, dialogs, MDI, scroll bars and the standard controls.
#pragma once

#include "win32/base.h"
#include "win32/user.h"

// ---------------------------------------------------------------------------------------
// Menus
#define MF_INSERT 0x00000000L
// Shares 0x80 with MF_HILITE and MF_END, just as MF_APPEND shares 0x100 with MF_OWNERDRAW. A flag
// word can be read only together with the call or template it belongs to.
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
// This is zero, so it cannot be tested as a bit. Code must test MF_BYPOSITION and take its absence
// to mean a command id.
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
// The same bit as MF_REMOVE: one is an item state, the other an action, so they must not meet in
// one flag word.
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_HELP 0x00004000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MF_END 0x00000080L
#define MFT_STRING MF_STRING
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RADIOCHECK 0x00000200L
// Covers both MF_GRAYED (1) and MF_DISABLED (2). A plain nonzero test also matches an item that
// has just one of them; compare with the full value to tell them apart.
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
// Horizontal placement uses bits 0x4 and 0x8, vertical placement 0x10 and 0x20, so one of each can
// be combined: TPM_RIGHTALIGN | TPM_BOTTOMALIGN is 0x28. Left and top are the zero defaults.
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
// With this flag the BOOL result of the track calls carries the chosen command id, and 0 means
// nothing was chosen. Do not compare that result with TRUE.
#define TPM_RETURNCMD 0x0100L

// The caller sets cbSize before the call. rcExclude is in screen coordinates, the area the menu
// should not cover.
typedef struct tagTPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

WINAPI_DECL HMENU WINAPI CreateMenu(void);
WINAPI_DECL HMENU WINAPI CreatePopupMenu(void);
WINAPI_DECL BOOL WINAPI DestroyMenu(HMENU hMenu);
WINAPI_DECL BOOL WINAPI IsMenu(HMENU hMenu);
// uIDNewItem is pointer-sized because with MF_POPUP it carries the submenu's handle instead of a
// command id. Narrowing it to UINT would cut handles on 64-bit builds.
WINAPI_DECL BOOL WINAPI AppendMenuA(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
WINAPI_DECL BOOL WINAPI InsertMenuA(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
WINAPI_DECL BOOL WINAPI ModifyMenuA(HMENU hMnu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Detaches an item but leaves its submenu alive, so the caller still owns that handle. DeleteMenu
// destroys the submenu as well.
WINAPI_DECL BOOL WINAPI RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
WINAPI_DECL BOOL WINAPI DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
WINAPI_DECL HMENU WINAPI GetSubMenu(HMENU hMenu, int nPos);
WINAPI_DECL int WINAPI GetMenuItemCount(HMENU hMenu);
// A popup item has no command id and gives (UINT)-1, so check for that before using the result as
// an id.
WINAPI_DECL UINT WINAPI GetMenuItemID(HMENU hMenu, int nPos);
// A missing item gives (UINT)-1, which has all bits set. Compare with that first, or every flag
// test on the result will seem to succeed.
WINAPI_DECL UINT WINAPI GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
WINAPI_DECL int WINAPI GetMenuStringA(HMENU hMenu, UINT uIDItem, LPSTR lpString, int cchMax, UINT flags);
WINAPI_DECL DWORD WINAPI CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
WINAPI_DECL BOOL WINAPI EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
WINAPI_DECL BOOL WINAPI CheckMenuRadioItem(HMENU hmenu, UINT first, UINT last, UINT check, UINT flags);
WINAPI_DECL HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName);
// The window's former menu is not destroyed by the swap. Whoever replaces it must keep the old
// handle and destroy it.
WINAPI_DECL BOOL WINAPI SetMenu(HWND hWnd, HMENU hMenu);
WINAPI_DECL HMENU WINAPI GetMenu(HWND hWnd);
WINAPI_DECL BOOL WINAPI DrawMenuBar(HWND hWnd);
WINAPI_DECL BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
    const RECT* prcRect);
WINAPI_DECL BOOL WINAPI TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hwnd, LPTPMPARAMS lptpm);
// These are plain text replacements, so they also rename any class member or local that has the
// short name. Code that declares such a name must see this header consistently in all its sources.
#define AppendMenu AppendMenuA
#define InsertMenu InsertMenuA
#define ModifyMenu ModifyMenuA
#define LoadMenu LoadMenuA
#define GetMenuString GetMenuStringA

// ---------------------------------------------------------------------------------------
// Message boxes
#define MB_OK 0x00000000L
// The button sets are numbers from 0 to 5, not separate bits. MB_YESNOCANCEL (3) contains the bits
// of 1 and 2, so mask with MB_TYPEMASK and compare for equality.
#define MB_OKCANCEL 0x00000001L
#define MB_ABORTRETRYIGNORE 0x00000002L
#define MB_YESNOCANCEL 0x00000003L
#define MB_YESNO 0x00000004L
#define MB_RETRYCANCEL 0x00000005L
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
// 0x30 contains the bits of both MB_ICONHAND and MB_ICONQUESTION, so icons too must be compared
// after masking with MB_ICONMASK.
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
#define MB_USERICON 0x00000080L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONSTOP MB_ICONHAND
#define MB_DEFBUTTON1 0x00000000L
#define MB_DEFBUTTON2 0x00000100L
#define MB_DEFBUTTON3 0x00000200L
#define MB_DEFBUTTON4 0x00000300L
#define MB_APPLMODAL 0x00000000L
#define MB_SYSTEMMODAL 0x00001000L
#define MB_TASKMODAL 0x00002000L
#define MB_HELP 0x00004000L
#define MB_NOFOCUS 0x00008000L
#define MB_SETFOREGROUND 0x00010000L
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000L
#define MB_TOPMOST 0x00040000L
#define MB_RIGHT 0x00080000L
#define MB_RTLREADING 0x00100000L
// The masks split uType into independent fields. For example 0x124 gives 4 (MB_YESNO) under this
// mask, 0x20 (MB_ICONQUESTION) under MB_ICONMASK and 0x100 (MB_DEFBUTTON2) under MB_DEFMASK.
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONMASK 0x000000F0L
#define MB_DEFMASK 0x00000F00L
#define MB_MODEMASK 0x00003000L
#define MB_MISCMASK 0x0000C000L

// Button ids start at 1, which leaves 0 free for a message box that could not be shown.
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9

WINAPI_DECL int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
WINAPI_DECL int WINAPI MessageBoxExA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType, WORD wLanguageId);
#define MessageBox MessageBoxA

// ---------------------------------------------------------------------------------------
// Dialogs
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L
#define DS_SETFOREGROUND 0x200L
#define DS_3DLOOK 0x0004L
#define DS_FIXEDSYS 0x0008L
#define DS_NOFAILCREATE 0x0010L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L
#define DS_CENTERMOUSE 0x1000L
#define DS_CONTEXTHELP 0x2000L

// Window extra bytes of the dialog class.
#define DWLP_MSGRESULT 0
// The offsets follow the pointer size: result, procedure and user data lie at 0, 8 and 16 on a
// 64-bit build and at 0, 4 and 8 on a 32-bit one. Never write them as fixed numbers.
#define DWLP_DLGPROC (DWLP_MSGRESULT + (int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(DLGPROC))
// The older names are aliases of the pointer-sized offsets, so on 64-bit builds they need the
// LongPtr form of the window calls; a 32-bit access would cut the procedure pointer.
#define DWL_MSGRESULT DWLP_MSGRESULT
#define DWL_DLGPROC DWLP_DLGPROC
#define DWL_USER DWLP_USER
// Must hold all three slots above: on a 64-bit build the last one ends at 16 + 8 = 24, which fits
// in 30. A dialog class with its own extra bytes has to start them after this size.
#define DLGWINDOWEXTRA 30

// The dialog class takes WM_USER + 0 to WM_USER + 2 for itself, so private messages of a dialog
// must start higher.
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DM_REPOSITION (WM_USER + 2)
// Sits in the high word of the DM_GETDEFID result when the low word holds a default button id.
// Without it the low word means nothing.
#define DC_HASDEFID 0x534B

// WM_GETDLGCODE results
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
// Has the same value as DLGC_WANTMESSAGE, so a control that answers one also answers the other.
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// An atom packed into a pointer, not the address of a string. It may be passed as a class name but
// must not be read as text.
#define WC_DIALOG (MAKEINTATOM(0x8002))

WINAPI_DECL HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
    DLGPROC lpDialogFunc, LPARAM dwInitParam);
// Takes arguments, so it is replaced only where a parenthesis follows, and there is no function of
// this name to take the address of. CreateDialog goes through it and ends in CreateDialogParamA
// with an init value of 0.
#define CreateDialogA(inst, name, parent, proc) CreateDialogParamA(inst, name, parent, proc, 0L)
#define CreateDialog CreateDialogA
#define CreateDialogParam CreateDialogParamA
WINAPI_DECL LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);
#define DefDlgProc DefDlgProcA
WINAPI_DECL BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult);
// A nonzero result means the message has already been handled. The message loop must then skip
// TranslateMessage and DispatchMessage, or the key would act twice.
WINAPI_DECL BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg);
#define IsDialogMessage IsDialogMessageA
WINAPI_DECL BOOL WINAPI SetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
WINAPI_DECL UINT WINAPI GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax);
WINAPI_DECL BOOL WINAPI SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// Zero is both a valid number and the failure result. Only lpTranslated tells an empty or
// non-numeric field from a typed 0.
WINAPI_DECL UINT WINAPI GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
WINAPI_DECL LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
WINAPI_DECL BOOL WINAPI CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
WINAPI_DECL UINT WINAPI IsDlgButtonChecked(HWND hDlg, int nIDButton);
WINAPI_DECL BOOL WINAPI CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
WINAPI_DECL HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
WINAPI_DECL HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// Converts dialog units to pixels using the dialog's own font: a horizontal unit is a quarter of
// the average character width, a vertical one an eighth of its height. With 8 by 16 characters, 10
// by 10 units become 20 by 20 pixels.
WINAPI_DECL BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect);
WINAPI_DECL LONG WINAPI GetDialogBaseUnits(void);
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define SendDlgItemMessage SendDlgItemMessageA

// ---------------------------------------------------------------------------------------
// MDI
#define MDIS_ALLCHILDSTYLES 0x0001
#define MDITILE_VERTICAL 0x0000
#define MDITILE_HORIZONTAL 0x0001
#define MDITILE_SKIPDISABLED 0x0002

// Handed over as the creation parameter of the MDI client window. Child windows are numbered
// upwards from idFirstChild, so that range must stay clear of the frame's menu command ids.
typedef struct tagCLIENTCREATESTRUCT {
    HANDLE hWindowMenu;
    UINT idFirstChild;
} CLIENTCREATESTRUCT, *LPCLIENTCREATESTRUCT;

typedef struct tagMDICREATESTRUCTA {
    LPCSTR szClass;
    LPCSTR szTitle;
    HANDLE hOwner;
    int x;
    int y;
    int cx;
    int cy;
    DWORD style;
    LPARAM lParam;
} MDICREATESTRUCTA, *LPMDICREATESTRUCTA;
typedef MDICREATESTRUCTA MDICREATESTRUCT;
typedef LPMDICREATESTRUCTA LPMDICREATESTRUCT;

// Takes the client window as an extra argument, so it cannot stand in for DefWindowProc as a class
// procedure. The frame's own procedure must pass unhandled messages on to it.
WINAPI_DECL LRESULT WINAPI DefFrameProcA(HWND hWnd, HWND hWndMDIClient, UINT uMsg, WPARAM wParam, LPARAM lParam);
WINAPI_DECL LRESULT WINAPI DefMDIChildProcA(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
// Belongs in the message loop before TranslateMessage; a nonzero result means the message is used
// up.
WINAPI_DECL BOOL WINAPI TranslateMDISysAccel(HWND hWndClient, LPMSG lpMsg);
#define DefFrameProc DefFrameProcA
#define DefMDIChildProc DefMDIChildProcA

// ---------------------------------------------------------------------------------------
// Scroll bars
#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
// Adds up to 0x17. SIF_DISABLENOSCROLL is left out because it selects a behaviour and names no
// field of SCROLLINFO.
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003
// The values are reused for the two directions: 1 is left or up, 2 is right or down, and 3 is both
// arrows. Which one is meant depends on the bar.
#define ESB_DISABLE_LEFT 0x0001
#define ESB_DISABLE_RIGHT 0x0002
#define ESB_DISABLE_UP 0x0001
#define ESB_DISABLE_DOWN 0x0002
#define ESB_DISABLE_LTUP ESB_DISABLE_LEFT
#define ESB_DISABLE_RTDN ESB_DISABLE_RIGHT

// Styles of the "SCROLLBAR" control
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L

#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_GETRANGE 0x00E3
#define SBM_ENABLE_ARROWS 0x00E4
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

// cbSize and fMask must be set before both getting and setting, since fMask chooses which fields
// take part. With a page set, the highest position is nMax - nPage + 1: a range of 0 to 99 with a
// page of 10 ends at 90.
typedef struct tagSCROLLINFO {
    UINT cbSize;
    UINT fMask;
    int nMin;
    int nMax;
    UINT nPage;
    int nPos;
    int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;

WINAPI_DECL BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
WINAPI_DECL int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
WINAPI_DECL int WINAPI GetScrollPos(HWND hWnd, int nBar);
WINAPI_DECL BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
WINAPI_DECL int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
WINAPI_DECL BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
WINAPI_DECL BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);
WINAPI_DECL BOOL WINAPI EnableScrollBar(HWND hWnd, UINT wSBflags, UINT wArrows);

// ---------------------------------------------------------------------------------------
// Buttons
#define BS_PUSHBUTTON 0x00000000L
// Button kinds are numbers in the low four bits, not flags. BS_AUTOCHECKBOX (3) contains the bits
// of 1 and 2, so mask with BS_TYPEMASK and compare.
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_USERBUTTON 0x00000008L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_TEXT 0x00000000L
#define BS_ICON 0x00000040L
#define BS_BITMAP 0x00000080L
#define BS_LEFT 0x00000100L
#define BS_RIGHT 0x00000200L
// Equals BS_LEFT | BS_RIGHT, as BS_VCENTER equals BS_TOP | BS_BOTTOM. Testing for BS_LEFT alone
// would also match centred text.
#define BS_CENTER 0x00000300L
#define BS_TOP 0x00000400L
#define BS_BOTTOM 0x00000800L
#define BS_VCENTER 0x00000C00L
#define BS_PUSHLIKE 0x00001000L
#define BS_MULTILINE 0x00002000L
#define BS_NOTIFY 0x00004000L
#define BS_FLAT 0x00008000L

// Arrives in the high word of wParam in WM_COMMAND. Being 0, it looks like a menu command there;
// the control handle in lParam tells them apart.
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_UNHILITE 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_PUSHED BN_HILITE
#define BN_UNPUSHED BN_UNHILITE
#define BN_DBLCLK BN_DOUBLECLICKED
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BM_GETIMAGE 0x00F6
#define BM_SETIMAGE 0x00F7

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
// The check state is a number from 0 to 2 in the two lowest bits, while this and BST_FOCUS are
// separate bits. A BM_GETSTATE result of 0x0D means checked, pushed and focused.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Owner drawing
#define ODT_MENU 1
#define ODT_LISTBOX 2
#define ODT_COMBOBOX 3
#define ODT_BUTTON 4
#define ODT_STATIC 5
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_GRAYED 0x0002
#define ODS_DISABLED 0x0004
#define ODS_CHECKED 0x0008
#define ODS_FOCUS 0x0010

// Reaches the owner through lParam of WM_DRAWITEM. The hDC is borrowed: objects selected into it
// must be swapped back before returning.
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *PDRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

// ---------------------------------------------------------------------------------------
// Edit controls
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define ES_READONLY 0x0800L
#define ES_WANTRETURN 0x1000L
#define ES_NUMBER 0x2000L

// Edit notifications start at 0x100, so they cannot be confused with the button codes 0 to 7 that
// arrive in the same word.
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501
#define EN_HSCROLL 0x0601
#define EN_VSCROLL 0x0602

#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
// The caller first stores the buffer size in the buffer's first WORD. The copied line has no
// terminating null, so the returned length must be used to end it.
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_SETPASSWORDCHAR 0x00CC
#define EM_EMPTYUNDOBUFFER 0x00CD
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETPASSWORDCHAR 0x00D2
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5

// ---------------------------------------------------------------------------------------
// Static controls
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BLACKRECT 0x00000004L
#define SS_GRAYRECT 0x00000005L
#define SS_WHITERECT 0x00000006L
#define SS_BLACKFRAME 0x00000007L
#define SS_GRAYFRAME 0x00000008L
#define SS_WHITEFRAME 0x00000009L
#define SS_SIMPLE 0x0000000BL
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_OWNERDRAW 0x0000000DL
#define SS_BITMAP 0x0000000EL
#define SS_ETCHEDHORZ 0x00000010L
#define SS_ETCHEDVERT 0x00000011L
#define SS_ETCHEDFRAME 0x00000012L
// Five bits wide, unlike BS_TYPEMASK, because the etched kinds reach 0x12. A four-bit mask would
// turn SS_ETCHEDHORZ (0x10) into SS_LEFT.
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L

#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define STN_CLICKED 0
#define STN_DBLCLK 1
#define STN_ENABLE 2
#define STN_DISABLE 3
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
