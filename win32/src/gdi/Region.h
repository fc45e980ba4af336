// A region: a set of pixels kept as y-x banded rectangles (bands sorted top to bottom, the
// rectangles of a band sorted left to right, touching bands with the same spans merged).
#pragma once

#include "win32/gdi.h"

#include <vector>

namespace win32 {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);

    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF.
    static Region Combine(const Region& a, const Region& b, int mode);

    const std::vector<RECT>& Rects() const { return m_rects; }
    bool IsEmpty() const { return m_rects.empty(); }
    RECT Bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Complexity() const;

    void Offset(int dx, int dy);
    void IntersectWith(const RECT& r);
    void Subtract(const RECT& r);
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& r) const;
    bool operator==(const Region& other) const;

private:
    std::vector<RECT> m_rects;
};

inline bool IsRectEmptyNormal(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

inline RECT NormalRect(int l, int t, int r, int b)
{
    RECT rc;
    rc.left = l < r ? l : r;
    rc.right = l < r ? r : l;
    rc.top = t < b ? t : b;
    rc.bottom = t < b ? b : t;
    return rc;
}

RECT IntersectRects(const RECT& a, const RECT& b);
// The smallest rectangle holding all of rects; all zero when there are none.
RECT BoundsOf(const std::vector<RECT>& rects);

}  // namespace win32
