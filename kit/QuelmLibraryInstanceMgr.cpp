/*
 * Keeps a small fixed table that maps foreign windows to object values, searched from the front,
 * so the first pair stored for a window is the one found. Pairs are not removed once stored.
 */
#include "kit/QuelmLibraryInstanceMgr.h"

QuelmLibraryInstanceMgr::QuelmLibraryInstanceMgr()
{
    for (int i = 0; i < kEntries; ++i) {
        m_windows[i] = nullptr;
        m_objects[i] = 0;
    }
}

QuelmLibraryInstanceMgr::~QuelmLibraryInstanceMgr() = default;

// Only the even slots are used: the table holds five pairs.
ULONG_PTR QuelmLibraryInstanceMgr::ObjectFromWindow(HWND window)
{
    if (!window)
        return 0;
    for (int i = 0; i < kEntries; i += 2) {
        if (m_windows[i] == window)
            return m_objects[i];
    }
    return 0;
}

void QuelmLibraryInstanceMgr::SetObjectWindowPair(ULONG_PTR object, HWND window)
{
    for (int i = 0; i < kEntries; i += 2) {
        if (!m_windows[i]) {
            m_windows[i] = window;
            m_objects[i] = object;
            return;
        }
    }
}

namespace {

// The priority has the table built before static objects of default priority, whose constructors
// may already use it.
QuelmLibraryInstanceMgr g_libraryInstanceMgr __attribute__((init_priority(150)));

}  // namespace

QuelmLibraryInstanceMgr& QkGetLibraryInstanceMgr() { return g_libraryInstanceMgr; }
