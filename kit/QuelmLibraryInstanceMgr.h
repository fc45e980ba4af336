// Window-to-object pairs for windows the kit did not create, so that the object
// window procedure can find their objects. Holds at most five pairs.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"

class QK_EXPORT QuelmLibraryInstanceMgr {
public:
    static constexpr int kEntries = 10;

    QuelmLibraryInstanceMgr();
    virtual ~QuelmLibraryInstanceMgr();

    // The object of the first pair with this window; 0 for none or a null window.
    ULONG_PTR ObjectFromWindow(HWND window);
    // Stores the pair in the first free slot; does nothing when all five are taken.
    void SetObjectWindowPair(ULONG_PTR object, HWND window);

private:
    HWND m_windows[kEntries];
    ULONG_PTR m_objects[kEntries];
};

// The library's one instance.
QK_EXPORT QuelmLibraryInstanceMgr& QkGetLibraryInstanceMgr();
