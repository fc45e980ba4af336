// Starting and ending a kit session, and the kit's version and capability queries.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// Capabilities of the kit: bits 2, 15, 18, 19 and 20.
constexpr DWORD QK_AVAILABLE_EXTENSIONS = 0x1C8004;

// Starts a session: a new session manager with every manager, the kit paths set to the
// library's "data\" directory, resources loaded and window classes registered.
QK_EXPORT_C QuelmSessionMgr* QkInitializeQuelmKit(HINSTANCE instance, HWND appWindow, HWND appClientWindow,
                                                  HANDLE unused, char* iniFile, char* unusedText, int unusedValue);
// A new, empty session manager; takes a use of the string-handle array.
QK_EXPORT_C QuelmSessionMgr* InitQuelmKit();
// Ends the session and deletes its manager; null does nothing.
QK_EXPORT_C void UninitQuelmKit(QuelmSessionMgr* manager);

QK_EXPORT_C DWORD QkGetAvailableExtensions();
QK_EXPORT_C DWORD QkIsExtensionAvailable(DWORD mask);
// The most (1) or least (2) significant word of the kit module file's version; 0 for
// any other value or when the file has no version information.
QK_EXPORT_C DWORD QkGetVersion(int which);
QK_EXPORT_C DWORD QkGetMajorVersion();
QK_EXPORT_C DWORD QkGetMinorVersion();
QK_EXPORT_C int QkIsSameVersion(DWORD major, DWORD minor);

// The kit's "data\" directory beside the module file named by the first length
// characters of moduleFile (as GetModuleFileNameA gave them into 144 characters), into
// directory (145 bytes). 0, with an empty directory, when the name was cut at 144
// characters or the directory would not fit 144 characters.
QK_EXPORT int QkDataDirectoryOfModuleFile(const char* moduleFile, DWORD length, char* directory);

// The seven window classes of the kit, in the order they are unregistered.
QK_EXPORT extern const char* const kQuelmWindowClassesUnregisterOrder[7];
