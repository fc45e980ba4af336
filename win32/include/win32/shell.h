// SHELL: dropped files, ShellExecuteA, ExtractIconA.
#pragma once

#include "win32/base.h"

#ifndef WM_DROPFILES
#    define WM_DROPFILES 0x0233
#endif

// The block behind an HDROP: 20 bytes, then the file names, each terminated, and one
// more terminator. pFiles is the offset of the first name from the start of the block.
typedef struct _DROPFILES {
    DWORD pFiles;
    POINT pt;
    BOOL fNC;
    BOOL fWide;
} DROPFILES, *LPDROPFILES;

// Sets or clears WS_EX_ACCEPTFILES of the window.
WINAPI_DECL void DragAcceptFiles(HWND window, BOOL accept);
// Index 0xFFFFFFFF answers the number of files; a NULL buffer the length of name 'index'
// (without terminator); else the name is copied, cut to size - 1 characters, and the
// number of characters copied is answered. 0 for a bad handle or index.
WINAPI_DECL UINT DragQueryFileA(HDROP drop, UINT index, LPSTR buffer, UINT size);
// The drop point: client coordinates of the window that received the drop and TRUE for a
// drop in the client area; screen coordinates and FALSE for one in the non-client area.
WINAPI_DECL BOOL DragQueryPoint(HDROP drop, LPPOINT point);
// Frees the block.
WINAPI_DECL void DragFinish(HDROP drop);

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_DLLNOTFOUND 32
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31

// Never runs a program: the request goes to the process hook (testing_services.h) and the
// process log. Above 32 on success; else an error such as SE_ERR_FNF.
WINAPI_DECL HINSTANCE ShellExecuteA(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                    INT showCommand);
// An .ico file holds one icon (index 0); the file of a registered module holds the icons of
// its resource table. Index 0xFFFFFFFF answers the number of icons as the handle value.
// NULL when there is no such icon or file, (HICON)1 for a file that is neither.
WINAPI_DECL HICON ExtractIconA(HINSTANCE instance, LPCSTR file, UINT index);

#define DragQueryFile DragQueryFileA
#define ShellExecute ShellExecuteA
#define ExtractIcon ExtractIconA
