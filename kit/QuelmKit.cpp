/*
 * Brings a kit session up and down and answers version and capability queries. Starting prepares
 * the string-handle array, creates the session manager, sets it up from the ini file, replaces its
 * paths with the data directory beside the module, and then loads resources. Ending runs the other
 * way: session objects go first, then the manager, the window classes and the handle array. The
 * version queries read the module file's version resource on each call and keep nothing.
 */
#include "kit/QuelmKit.h"

#include <cstring>
#include <new>
#include <string>

#include "kit/DynArray.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"

const char* const kQuelmWindowClassesUnregisterOrder[7] = {
    "3DMDIQuelmContainer", "3DQuelmContainer", "3DQuelmObject", "MDIQuelmContainer",
    "QuelmToolbar",        "QuelmContainer",   "QuelmObject",
};

namespace {

constexpr int kModuleNameSize = 144;
constexpr int kPathChars = 144;
constexpr int kVersionNameSize = 45;

}  // namespace

// Keeps the module name up to its last backslash and appends "data\": "C:\kit\quelmkit.dll" gives
// "C:\kit\data\". With no backslash a drive prefix is kept, so "C:quelmkit.dll" gives "C:data\",
// and a bare name gives the relative "data\".
int QkDataDirectoryOfModuleFile(const char* moduleFile, DWORD length, char* directory)
{
    if (!directory)
        return 0;
    directory[0] = '\0';
    // A name that filled the whole buffer was cut: its last backslash would name
    // another directory.
    if (!moduleFile || length == 0 || length >= static_cast<DWORD>(kModuleNameSize))
        return 0;
    std::string file(moduleFile, strnlen(moduleFile, length));
    size_t slash = file.rfind('\\');
    std::string path;
    if (slash != std::string::npos)
        path = file.substr(0, slash + 1);
    else if (file.size() >= 2 && file[1] == ':')
        path = file.substr(0, 2);
    path += "data\\";
    // The buffer has 145 bytes, so 144 characters and the terminator just fit: a 139-character
    // folder plus the 5 of "data\" passes, one of 140 fails.
    if (path.size() > static_cast<size_t>(kPathChars))
        return 0;
    std::memcpy(directory, path.c_str(), path.size() + 1);
    return 1;
}

QuelmSessionMgr* InitQuelmKit()
{
    InitializeHandleArray();
    // This is a process-wide setting: Windows hands critical errors, such as a drive without a
    // disk, back to the failing call instead of showing a dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS);
    return new (std::nothrow) QuelmSessionMgr();
}

QuelmSessionMgr* QkInitializeQuelmKit(HINSTANCE instance, HWND appWindow, HWND appClientWindow, HANDLE unused,
                                      char* iniFile, char* unusedText, int unusedValue)
{
    QuelmSessionMgr* manager = InitQuelmKit();
    if (!manager)
        return nullptr;
    manager->SetupSession(instance, appWindow, appClientWindow, unused, iniFile, unusedText, unusedValue);

    // The extra zeroed byte keeps the name terminated even when Windows fills all 144 characters.
    char moduleFile[kModuleNameSize + 1] = {};
    HINSTANCE module = QkGetKitModule() ? QkGetKitModule() : instance;
    DWORD length = GetModuleFileNameA(module, moduleFile, kModuleNameSize);
    // A longer installation path leaves the paths from the ini file in place.
    char data[kPathChars + 1];
    if (QkDataDirectoryOfModuleFile(moduleFile, length, data))
        manager->szSetQuelmkitPaths(data);

    // Loading comes last, once the session is set up and its paths are final.
    manager->LoadQuelmkitResources();
    return manager;
}

void UninitQuelmKit(QuelmSessionMgr* manager)
{
    if (!manager)
        return;
    QuelmPreferenceMgr* preferences = manager->pGetQuelmPreferenceMgr();
    QuelmMultiMediaMgr* multimedia = manager->pGetQuelmMultiMediaMgr();
    if (preferences && multimedia && preferences->UseSounds() == 1)
        multimedia->PlaySoundFile(QUELM_SOUND_CLOSEAPP, SND_ASYNC);

    ClearMRIMemory();

    // The classes are unregistered once the session's objects, and with them their
    // windows, are gone: a class with live windows cannot be unregistered.
    QuelmResourceMgr* resources = manager->pGetQuelmResourceMgr();
    // Read before FreeSession and the delete, because the resource manager is reached through the
    // session manager.
    HINSTANCE instance = resources ? resources->hGetInstance() : nullptr;
    manager->FreeSession();
    delete manager;
    for (const char* name : kQuelmWindowClassesUnregisterOrder)
        UnregisterClassA(name, instance);

    // Last of all, since objects freed with the session may still release string handles into the
    // array.
    DeleteHandleArray();
}

DWORD QkGetAvailableExtensions() { return QK_AVAILABLE_EXTENSIONS; }

// Returns the supported part of the mask, not a yes or no: 0x8005 gives 0x8004. A caller that
// needs several extensions must compare the result with its mask.
DWORD QkIsExtensionAvailable(DWORD mask) { return mask & QK_AVAILABLE_EXTENSIONS; }

DWORD QkGetVersion(int which)
{
    if (which != 1 && which != 2)
        return 0;
    char name[kVersionNameSize] = {};
    HINSTANCE module = QkGetKitModule();
    if (!module || LoadStringA(module, 2, name, kVersionNameSize) <= 0)
        std::strcpy(name, "quelmkit.dll");
    name[kVersionNameSize - 1] = '\0';

    DWORD unusedHandle = 0;
    DWORD size = GetFileVersionInfoSizeA(name, &unusedHandle);
    if (!size)
        return 0;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return 0;
    DWORD result = 0;
    if (void* data = GlobalLock(block)) {
        VS_FIXEDFILEINFO* info = nullptr;
        UINT infoSize = 0;
        if (GetFileVersionInfoA(name, 0, size, data) &&
            VerQueryValueA(data, "\\", reinterpret_cast<LPVOID*>(&info), &infoSize) && info &&
            infoSize >= sizeof(VS_FIXEDFILEINFO))
            result = which == 1 ? info->dwFileVersionMS : info->dwFileVersionLS;
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return result;
}

DWORD QkGetMajorVersion() { return QkGetVersion(1); }

DWORD QkGetMinorVersion() { return QkGetVersion(2); }

// A file without version information reads as 0 and 0, so that pair matches it.
int QkIsSameVersion(DWORD major, DWORD minor)
{
    if (major != QkGetMajorVersion())
        return 0;
    return minor == QkGetMinorVersion() ? 1 : 0;
}
