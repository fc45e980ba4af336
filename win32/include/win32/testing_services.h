// Test and host interface of the services: processes, sounds, DDE servers, file drops.
#pragma once

#include "win32/base.h"

// --- Processes ------------------------------------------------------------------------
// WinExec and ShellExecuteA never start a program. Each request is recorded and handed to
// the process hook, if one is installed; its answer decides the result.
typedef struct Win32ProcessRequest {
    const char* call;        // "WinExec" or "ShellExecuteA"
    const char* commandLine; // WinExec: the command line as given; ShellExecuteA: ""
    const char* verb;        // ShellExecuteA: the verb ("" for NULL); WinExec: ""
    const char* file;        // ShellExecuteA: the file; WinExec: the program, the first word of the line
    const char* parameters;  // ShellExecuteA: the parameters; WinExec: the rest of the line
    const char* directory;   // ShellExecuteA: the working directory ("" for NULL)
    INT showCommand;
    HWND owner;       // ShellExecuteA's owner window
    DWORD result;     // what the call answered (0 success, else the error code)
} Win32ProcessRequest;

// Answers 0 when the request was served (the program "started"), else an error code such
// as ERROR_FILE_NOT_FOUND (2) or ERROR_PATH_NOT_FOUND (3). Without a hook every request
// fails with ERROR_FILE_NOT_FOUND.
typedef DWORD (*Win32ProcessHook)(const Win32ProcessRequest* request, void* context);
WINAPI_DECL void Win32SetProcessHook(Win32ProcessHook hook, void* context);
WINAPI_DECL UINT Win32TestProcessLogCount();
// The strings stay valid until the next reset. FALSE for an index out of range.
WINAPI_DECL BOOL Win32TestProcessLogEntry(UINT index, Win32ProcessRequest* entry);

// --- Sounds ---------------------------------------------------------------------------
typedef struct Win32SoundRecord {
    const char* call; // "sndPlaySoundA" or "PlaySoundA"
    const char* name; // "" for NULL
    BOOL nameIsNull;
    DWORD flags;
    HMODULE module;
    BOOL result;
} Win32SoundRecord;
WINAPI_DECL UINT Win32TestSoundLogCount();
WINAPI_DECL BOOL Win32TestSoundLogEntry(UINT index, Win32SoundRecord* entry);

// --- DDE servers ----------------------------------------------------------------------
typedef struct Win32DdeTransaction {
    UINT type;   // XTYP_REQUEST, XTYP_POKE or XTYP_EXECUTE
    UINT format; // CF_TEXT, ...
    const char* service;
    const char* topic;
    const char* item;   // "" for XTYP_EXECUTE
    const BYTE* data;   // POKE and EXECUTE: the client's data
    DWORD dataSize;
    DWORD timeout;
    void* reply;        // for Win32DdeReply
} Win32DdeTransaction;

// Answers DMLERR_NO_ERROR when the transaction was served (a request gives its data with
// Win32DdeReply), else the DMLERR_ code the client's transaction fails with, e.g.
// DMLERR_NOTPROCESSED or DMLERR_DATAACKTIMEOUT (a server that does not answer in time).
typedef UINT (*Win32DdeServerProc)(const Win32DdeTransaction* transaction, void* context);
// The answer to a request: the data is copied. For text formats include the terminator.
WINAPI_DECL void Win32DdeReply(const Win32DdeTransaction* transaction, const void* data, DWORD size);
// Service and topic compare without regard to case. Registering an existing pair replaces it.
WINAPI_DECL BOOL Win32RegisterDdeServer(const char* service, const char* topic, Win32DdeServerProc proc,
                                        void* context);
WINAPI_DECL BOOL Win32UnregisterDdeServer(const char* service, const char* topic);

typedef struct Win32DdeRecord {
    const char* call; // "DdeConnect", "DdeClientTransaction", "DdeDisconnect"
    const char* service;
    const char* topic;
    const char* item;
    UINT type;
    UINT format;
    DWORD timeout;
    UINT error; // DMLERR_ result of the call
    const BYTE* answer; // the data answered to a request
    DWORD answerSize;
} Win32DdeRecord;
WINAPI_DECL UINT Win32TestDdeLogCount();
WINAPI_DECL BOOL Win32TestDdeLogEntry(UINT index, Win32DdeRecord* entry);

// --- File drops -----------------------------------------------------------------------
// Builds a DROPFILES block in GMEM_MOVEABLE | GMEM_DDESHARE memory from a double-NUL list
// of Windows paths; the point is in the receiving window's client coordinates (in screen
// coordinates for a drop in the non-client area).
WINAPI_DECL HDROP Win32TestCreateDrop(const char* files, POINT point, BOOL nonClient);
// Drops the files at a screen point as the shell does: the window under the point, or its
// nearest ancestor, that has WS_EX_ACCEPTFILES gets WM_DROPFILES posted with the block.
// Answers that window; NULL when no window accepts files.
WINAPI_DECL HWND Win32TestDropFiles(const char* files, POINT screenPoint);
