// Scope helpers of the layer's own for a device context: what they select or save into a DC
// is put back when the scope ends, in the reverse order of the helpers' declarations.
//
//     {
//         win32::SelectedObject pen(dc, redPen);  // SelectObject now, the old pen back at scope exit
//         win32::SavedDC saved(dc);               // SaveDC now, RestoreDC at scope exit
//         IntersectClipRect(dc, 0, 0, 40, 20);
//         Rectangle(dc, 0, 0, 40, 20);
//     }
//
// Both are C++ only; the rest of the layer keeps its C shape.
#pragma once

#include "win32/gdi.h"

#ifdef __cplusplus

namespace win32 {

// Selects a pen, brush, font or bitmap into a DC and selects the object it replaced back at
// scope exit. A select that fails (a null or dead object, a bitmap for a window DC) leaves
// nothing to restore. Regions are not for this helper: selecting one answers no object.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(SelectObject(dc, object)) {}
    ~SelectedObject()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

    // The object the select replaced, null when the select failed.
    HGDIOBJ Previous() const { return m_old; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Saves a DC's state (selected objects, clipping, mapping, colours) and restores it at scope exit.
class SavedDC {
public:
    explicit SavedDC(HDC dc) : m_dc(dc), m_saved(SaveDC(dc)) {}
    ~SavedDC()
    {
        if (m_saved)
            RestoreDC(m_dc, m_saved);
    }
    SavedDC(const SavedDC&) = delete;
    SavedDC& operator=(const SavedDC&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

} // namespace win32

#endif
