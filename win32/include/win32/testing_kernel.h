// Test and host interface of KERNEL: drive roots, the Windows directory.
// Settings start from the environment: VOK_DRIVE_<letter>=<POSIX folder> maps a drive
// (C: is the POSIX root unless VOK_DRIVE_C says otherwise) and VOK_WINDOWS_DIR=<POSIX
// folder> is the Windows directory (default $HOME/.vok/windows). Win32TestReset returns
// to these and to the starting current directory.
#pragma once

#include "win32/base.h"

// Maps drive letter 'A'..'Z' to a POSIX folder; NULL or "" unmaps it. FALSE for a bad letter.
WINAPI_DECL BOOL Win32SetDriveRoot(char drive, const char* posixFolder);
// Copies the POSIX folder of the drive (empty when unmapped); answers its length.
WINAPI_DECL UINT Win32GetDriveRoot(char drive, char* buffer, UINT size);
// The Windows directory, as a POSIX folder (its Windows form is what GetWindowsDirectoryA gives).
WINAPI_DECL void Win32SetWindowsDirectory(const char* posixFolder);

// Maps a Windows path onto the POSIX file system as every file call does (current
// directory, drive roots, case-insensitive lookup of missing components). Answers the
// length, or 0 with GetLastError set when the path cannot be mapped.
WINAPI_DECL UINT Win32MapPath(LPCSTR windowsPath, char* buffer, UINT size);
// The Windows form of a POSIX path (the drive whose root holds it, longest root first).
WINAPI_DECL UINT Win32WindowsPathOf(const char* posixPath, LPSTR buffer, UINT size);

// Number of global memory blocks alive now (leak checks).
WINAPI_DECL UINT Win32TestGlobalBlockCount();
