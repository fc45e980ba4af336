/*
 * Implements set operations on regions stored as sorted, non-overlapping rectangles in horizontal
 * bands. Combine does the main work: it cuts both operands at every top and bottom edge, merges
 * the spans of each band and joins equal neighbouring bands. Subtract and IntersectWith go through
 * it to restore that form. Edges are half-open, so the right and bottom coordinates lie outside,
 * and rectangles that touch share no pixel.
 */
#include "Region.h"

#include <algorithm>
#include <cstdint>

namespace win32 {

namespace {

// A horizontal run [x0, x1) within one band. Equality is what lets Combine recognise two bands
// with the same shape.
struct Span {
    LONG x0;
    LONG x1;
    bool operator==(const Span& o) const { return x0 == o.x0 && x1 == o.x1; }
};

bool Apply(int mode, bool a, bool b)
{
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    // An unlisted mode, RGN_COPY among them, yields the first operand.
    default:
        return a;
    }
}

// The spans of a region over the band [y0, y1), which lies wholly inside or outside each rectangle.
void SpansOf(const std::vector<RECT>& rects, LONG y0, LONG y1, std::vector<Span>& out)
{
    out.clear();
    for (const RECT& r : rects) {
        // Rectangles are sorted by top, so once one starts at or below the band the rest do too.
        if (r.top >= y1)
            break;
        if (r.top <= y0 && r.bottom >= y1)
            out.push_back({r.left, r.right});
    }
}

bool InSpans(const std::vector<Span>& spans, LONG x)
{
    for (const Span& s : spans)
        if (x >= s.x0 && x < s.x1)
            return true;
    return false;
}

}  // namespace

RECT IntersectRects(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Disjoint inputs give inverted edges; they are replaced by zeros so that callers see one form
    // of empty.
    if (IsRectEmptyNormal(r))
        r = RECT{0, 0, 0, 0};
    return r;
}

Region::Region(const RECT& r)
{
    // Empty or inverted rectangles are not stored, so IsEmpty can simply test for an empty list.
    if (!IsRectEmptyNormal(r))
        m_rects.push_back(r);
}

Region Region::Combine(const Region& a, const Region& b, int mode)
{
    std::vector<LONG> ys;
    for (const RECT& r : a.m_rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    for (const RECT& r : b.m_rects) {
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    // Between two neighbouring edges no rectangle starts or ends, so each band has one fixed set
    // of spans. For the union of (0,0,10,10) and (5,5,15,15) the edges are 0, 5, 10 and 15, giving
    // bands with spans 0-10, 0-15 and 5-15.
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    Region out;
    std::vector<Span> sa, sb, spans, previous;
    std::vector<LONG> xs;
    size_t previousStart = 0;
    LONG previousBottom = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        LONG y0 = ys[i], y1 = ys[i + 1];
        SpansOf(a.m_rects, y0, y1, sa);
        SpansOf(b.m_rects, y0, y1, sb);
        xs.clear();
        for (const Span& s : sa) {
            xs.push_back(s.x0);
            xs.push_back(s.x1);
        }
        for (const Span& s : sb) {
            xs.push_back(s.x0);
            xs.push_back(s.x1);
        }
        std::sort(xs.begin(), xs.end());
        xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
        spans.clear();
        for (size_t j = 0; j + 1 < xs.size(); ++j) {
            // Testing the left end is enough, because xs holds every span edge and membership
            // cannot change before xs[j + 1].
            if (!Apply(mode, InSpans(sa, xs[j]), InSpans(sb, xs[j])))
                continue;
            // Touching pieces are joined, so the same set of pixels gives the same spans however
            // the operands were cut.
            if (!spans.empty() && spans.back().x1 == xs[j])
                spans.back().x1 = xs[j + 1];
            else
                spans.push_back({xs[j], xs[j + 1]});
        }
        // An empty band ends the run, so equal spans above and below a gap stay separate
        // rectangles.
        if (spans.empty()) {
            previous.clear();
            continue;
        }
        // The last band's rectangles are the tail of the output from previousStart on, so growing
        // the band means moving all their bottoms to y1.
        if (!previous.empty() && previousBottom == y0 && spans == previous) {
            for (size_t k = previousStart; k < out.m_rects.size(); ++k)
                out.m_rects[k].bottom = y1;
        } else {
            previousStart = out.m_rects.size();
            for (const Span& s : spans)
                out.m_rects.push_back(RECT{s.x0, y0, s.x1, y1});
            previous = spans;
        }
        previousBottom = y1;
    }
    return out;
}

RECT BoundsOf(const std::vector<RECT>& rects)
{
    if (rects.empty())
        return RECT{0, 0, 0, 0};
    RECT b = rects.front();
    for (const RECT& r : rects) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
        b.top = std::min(b.top, r.top);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

RECT Region::Bounds() const
{
    return BoundsOf(m_rects);
}

int Region::Complexity() const
{
    return m_rects.empty() ? NULLREGION : m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Offset(int dx, int dy)
{
    // Moved past the coordinate range, rectangles stop at its end, and those left empty go.
    auto add = [](LONG v, int d) { return LONG(std::clamp<int64_t>(int64_t(v) + d, INT32_MIN, INT32_MAX)); };
    std::vector<RECT> moved;
    moved.reserve(m_rects.size());
    for (const RECT& r : m_rects) {
        // The sum is made in 64 bits and then clamped. Edges 2147483640 and 2147483647 moved by
        // 100 both stop at 2147483647, so that rectangle is empty and is dropped.
        RECT m{add(r.left, dx), add(r.top, dy), add(r.right, dx), add(r.bottom, dy)};
        if (!IsRectEmptyNormal(m))
            moved.push_back(m);
    }
    m_rects = std::move(moved);
}

void Region::IntersectWith(const RECT& clip)
{
    // Clipping each rectangle keeps the banding: bands stay ordered, spans stay sorted.
    std::vector<RECT> kept;
    kept.reserve(m_rects.size());
    for (const RECT& r : m_rects) {
        RECT c = IntersectRects(r, clip);
        if (!IsRectEmptyNormal(c))
            kept.push_back(c);
    }
    m_rects.swap(kept);
    // Clipping can leave neighbouring bands with equal spans: widths 0-10 and 0-20 clipped to 0-5
    // become the same. A union with an empty region merges them again.
    if (m_rects.size() > 1)
        *this = Combine(*this, Region(), RGN_OR);
}

void Region::Subtract(const RECT& r)
{
    *this = Combine(*this, Region(r), RGN_DIFF);
}

bool Region::Contains(int x, int y) const
{
    for (const RECT& r : m_rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

bool Region::Intersects(const RECT& rc) const
{
    // The caller's corners may come in either order, so they are sorted first; a rectangle without
    // area meets nothing.
    RECT n = NormalRect(rc.left, rc.top, rc.right, rc.bottom);
    for (const RECT& r : m_rects)
        if (!IsRectEmptyNormal(IntersectRects(r, n)))
            return true;
    return false;
}

// Comparing the lists in order tests for equal pixel sets only because equal sets are kept as the
// same banded list.
bool Region::operator==(const Region& other) const
{
    if (m_rects.size() != other.m_rects.size())
        return false;
    for (size_t i = 0; i < m_rects.size(); ++i) {
        const RECT& a = m_rects[i];
        const RECT& b = other.m_rects[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

}  // namespace win32
