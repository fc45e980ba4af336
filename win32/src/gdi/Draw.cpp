// Lines and shapes with the DC's pen, brush and mix mode; rectangle fills; pixels.
#include "Blit.h"
#include "Dc.h"
#include "win32/user.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace win32;

namespace {

// A brush handle of FillRect may be a system colour index + 1.
bool SysColorBrush(HBRUSH brush, BrushObject& out)
{
    // Handle values 1 to 31 are read as a colour index plus one, so a brush value of 6 gives
    // GetSysColor(5). For zero and anything larger the answer is false and out keeps its old
    // contents.
    uintptr_t v = reinterpret_cast<uintptr_t>(brush);
    if (v == 0 || v > 31)
        return false;
    out.style = BS_SOLID;
    out.color = GetSysColor(int(v - 1));
    return true;
}

// Pixels touched by a wide pen within a box (the clip bounds), gathered first so that each is
// mixed once. The pen is round: a stroke covers the pixels within half the pen's width of the
// segment, ends and joins included.
class InkMask {
public:
    // An inverted or empty box gives a zero width or height, on which Stroke returns at once. No
    // bitmap is allocated here; Set does that on the first marked pixel.
    explicit InkMask(const RECT& box)
        : m_box(box)
        , m_w(std::max<int>(0, box.right - box.left))
        , m_h(std::max<int>(0, box.bottom - box.top))
    {
    }
    // Works row by row: the two round ends and the straight body each give an interval of x, and
    // cover joins them into one from lo to hi. One interval per row is enough because a thick
    // segment with round ends is convex.
    void Stroke(POINT a, POINT b, int width)
    {
        if (m_w == 0 || m_h == 0)
            return;
        // Odd widths centre on the pixel, even ones on its top-left corner.
        double e = width % 2 ? 0.0 : 0.5;
        // The extra quarter in reach2 makes small pens come out at their nominal size. Width 2 at
        // (10, 10) centres on 9.5 with reach2 1.25; on rows 9 and 10 the half chord is 1, so x
        // runs from 8.5 to 10.5 and pixels 9 and 10 are inked, a 2 by 2 block.
        double ax = a.x - e, ay = a.y - e, bx = b.x - e, by = b.y - e;
        double r = width / 2.0, reach2 = r * r + 0.25, reach = std::sqrt(reach2);
        double dx = bx - ax, dy = by - ay, length = std::sqrt(dx * dx + dy * dy);
        // The row range is cut to the box while still in double, so a segment reaching far outside
        // costs no more rows than the box has. y1 is exclusive.
        int y0 = int(std::max<double>(m_box.top, std::floor(std::min(ay, by) - reach)));
        int y1 = int(std::min<double>(m_box.bottom, std::ceil(std::max(ay, by) + reach) + 1));
        for (int y = y0; y < y1; ++y) {
            double lo = INFINITY, hi = -INFINITY;
            auto cover = [&](double l, double h) {
                if (l <= h) {
                    lo = std::min(lo, l);
                    hi = std::max(hi, h);
                }
            };
            auto end = [&](double cx, double cy) {
                double d = y - cy;
                if (d * d <= reach2) {
                    double half = std::sqrt(reach2 - d * d);
                    cover(cx - half, cx + half);
                }
            };
            end(ax, ay);
            end(bx, by);
            if (length > 0) {
                // Along the segment: 0 <= (p - a).d <= |d|^2 and |(p - a) x d| <= reach |d|.
                double l = -INFINITY, h = INFINITY;
                // Both conditions are linear in x for a fixed row, so each is solved for its two
                // limits. Their order depends on the sign of dx or dy, hence the min and max.
                // Where the divisor is zero the condition does not involve x: the row either
                // passes whole or h becomes -INFINITY and cover ignores it. As length is above
                // zero, one of dx and dy is nonzero and l and h end up finite or rejected.
                double along = (y - ay) * dy, across = dx * (y - ay);
                if (dx != 0) {
                    double p = (0 - along) / dx + ax, q = (length * length - along) / dx + ax;
                    l = std::max(l, std::min(p, q));
                    h = std::min(h, std::max(p, q));
                } else if (along < 0 || along > length * length) {
                    h = -INFINITY;
                }
                if (dy != 0) {
                    double p = (across - reach * length) / dy + ax, q = (across + reach * length) / dy + ax;
                    l = std::max(l, std::min(p, q));
                    h = std::min(h, std::max(p, q));
                } else if (std::abs(across) > reach * length) {
                    h = -INFINITY;
                }
                cover(l, h);
            }
            if (lo > hi)
                continue;
            // The small tolerance keeps a pixel whose limit is missed by rounding alone:
            // 9.0000000001 still starts at pixel 9. The end is exclusive.
            double from = std::max<double>(std::ceil(lo - 1e-9), m_box.left);
            double to = std::min<double>(std::floor(hi + 1e-9) + 1, m_box.right);
            if (from < to)
                Set(y, int(from), int(to));
        }
    }
    // Hands each run of marked pixels to the canvas as one span. Strokes that overlap have set the
    // same byte, so with an inverting mix mode a join does not cancel itself out.
    void Apply(Canvas& canvas, uint8_t code, const Pattern& pen)
    {
        for (int y = m_top; y < m_bottom; ++y) {
            const uint8_t* row = m_bits.data() + size_t(y) * size_t(m_w);
            int x = 0;
            while (x < m_w) {
                while (x < m_w && !row[x])
                    ++x;
                int start = x;
                while (x < m_w && row[x])
                    ++x;
                if (x > start)
                    canvas.Span(y + m_box.top, start + m_box.left, x + m_box.left, code, &pen);
            }
        }
    }

private:
    // Pixels [x0, x1) of surface row y, all inside the box.
    void Set(int y, int x0, int x1)
    {
        // Allocated on the first mark, so a stroke wholly outside the clip bounds needs no memory.
        if (m_bits.empty())
            m_bits.assign(size_t(m_w) * size_t(m_h), 0);
        int row = y - m_box.top;
        std::fill(m_bits.begin() + ptrdiff_t(size_t(row) * size_t(m_w) + size_t(x0 - m_box.left)),
                  m_bits.begin() + ptrdiff_t(size_t(row) * size_t(m_w) + size_t(x1 - m_box.left)), uint8_t(1));
        m_top = std::min(m_top, row);
        m_bottom = std::max(m_bottom, row + 1);
    }

    // In surface coordinates, right and bottom exclusive; the rows of m_bits and the values of
    // m_top and m_bottom count from its top.
    RECT m_box;
    int m_w, m_h;
    // The range of marked rows. The starting values are crossed over, so Apply's loop does not run
    // when nothing was marked and m_bits is still empty.
    int m_top = INT32_MAX, m_bottom = INT32_MIN;
    std::vector<uint8_t> m_bits;
};

// The selected pen in device terms, taken once per drawing call. styleCounter is the only part
// that changes while drawing: it counts the pixels walked so far, so that a dash pattern runs on
// round the corners of a polyline.
struct PenState {
    bool null = false;
    int width = 1;
    UINT style = PS_SOLID;
    uint8_t code = 0xF0;
    Pattern ink;
    Pattern gap;
    bool gapDrawn = false;
    int64_t styleCounter = 0;
};

PenState MakePen(Canvas& canvas)
{
    DcRecord& dc = canvas.Dc();
    PenObject& pen = SelectedPen(dc);
    PenState p;
    // Read before the style may be replaced by PS_SOLID below; the drawing code tests this flag
    // and not the style.
    p.null = pen.style == PS_NULL;
    // A pen of width 0, or one that scales down to nothing, still draws one pixel wide.
    p.width = std::max(1, LengthToDevice(dc.state, pen.width, false));
    p.style = pen.style;
    p.code = Rop3FromRop2(dc.state.rop2);
    p.ink.SetSolid(canvas.Pixel(pen.color));
    // The gaps between dashes take the DC's background colour, and only when the background mode
    // is OPAQUE; otherwise they leave the surface as it is.
    p.gap.SetSolid(canvas.Pixel(dc.state.bkColor));
    p.gapDrawn = dc.state.bkMode == OPAQUE;
    // Styles apply to thin pens only, as in Win32.
    if (p.width > 1 && p.style != PS_INSIDEFRAME)
        p.style = PS_SOLID;
    return p;
}

// On/off runs of the styled pens.
bool StyleOn(UINT style, int64_t counter)
{
    // Runs are in pixels and alternate on and off, starting with on. For PS_DASHDOT the period is
    // 24: counter 40 gives t = 16, less 9 is 7, less 6 is 1, which falls in the third run, so the
    // pixel is on. Styles without a table are on throughout.
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* runs;
    int n;
    switch (style) {
    case PS_DASH: runs = dash; n = 2; break;
    case PS_DOT: runs = dot; n = 2; break;
    case PS_DASHDOT: runs = dashDot; n = 4; break;
    case PS_DASHDOTDOT: runs = dashDotDot; n = 6; break;
    default: return true;
    }
    int period = 0;
    for (int i = 0; i < n; ++i)
        period += runs[i];
    int t = int(counter % period);
    for (int i = 0; i < n; ++i) {
        if (t < runs[i])
            return i % 2 == 0;
        t -= runs[i];
    }
    return true;
}

int64_t FloorDiv(int64_t n, int64_t d)
{
    // Integer division in C++ cuts towards zero, so negative numerators are turned round to get
    // the floor: -7 by 2 gives -((7 + 1) / 2) = -4. d must be positive.
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// Bresenham from a to b, b excluded, visiting only the pixels inside box: plot(x, y, step)
// where step counts pixels from a. Each pixel is found from its step, so a line reaching far
// outside the box costs no more than the part inside it.
template<typename F>
void WalkLine(POINT a, POINT b, const RECT& box, F plot)
{
    // Computed in 64 bits, since the difference of two 32-bit coordinates may not fit in 32. The
    // longer axis is the major one and moves one pixel per step.
    int64_t dx = std::abs(int64_t(b.x) - a.x), dy = std::abs(int64_t(b.y) - a.y);
    bool xMajor = dx >= dy;
    int64_t steps = xMajor ? dx : dy, minor = xMajor ? dy : dx;
    if (steps == 0)
        return;
    int64_t major0 = xMajor ? a.x : a.y, minor0 = xMajor ? a.y : a.x;
    int majorDir = (xMajor ? a.x < b.x : a.y < b.y) ? 1 : -1;
    int minorDir = (xMajor ? a.y < b.y : a.x < b.x) ? 1 : -1;
    int64_t lo = xMajor ? box.left : box.top, hi = xMajor ? box.right : box.bottom;
    int64_t minorLo = xMajor ? box.top : box.left, minorHi = xMajor ? box.bottom : box.right;
    // The steps whose major coordinate lies in [lo, hi) are solved for directly. Going left from
    // 10 with a box of 0 to 5, first is 10 - 5 + 1 = 6, which is pixel 4, and last is 11, so the
    // final step 10 is pixel 0. They are then limited to the line's own steps, which leaves b out.
    int64_t first = majorDir > 0 ? lo - major0 : major0 - hi + 1;
    int64_t last = majorDir > 0 ? hi - major0 : major0 - lo + 1;
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, steps);
    for (int64_t i = first; i < last; ++i) {
        // The minor offset is i * minor / steps rounded to nearest, halves going away from a. From
        // (0, 0) to (4, 2) the steps 0 to 3 give y = 0, 1, 1, 2. Being computed from i alone, it
        // does not depend on where the walk began, so clipping does not shift the line.
        int64_t m = minor0 + minorDir * FloorDiv(2 * i * minor + steps, 2 * steps);
        if (m < minorLo || m >= minorHi)
            continue;
        int64_t j = major0 + majorDir * i;
        if (xMajor)
            plot(int(j), int(m), i);
        else
            plot(int(m), int(j), i);
    }
}

int64_t LineSteps(POINT a, POINT b)
{
    // Must equal the step count of WalkLine, since StrokeSegments uses it to carry the dash phase
    // from one segment to the next.
    return std::max(std::abs(int64_t(b.x) - a.x), std::abs(int64_t(b.y) - a.y));
}

// Draws the open or closed chain of points, already in surface coordinates. With a thin pen each
// segment leaves out its end, so a shared corner is drawn by the next segment only, and an open
// chain's last point stays undrawn. A wide pen covers both ends. The modulo joins the last point
// to the first when closed.
void StrokeSegments(Canvas& canvas, PenState& pen, const std::vector<POINT>& pts, bool closed)
{
    if (pen.null || pts.size() < 2)
        return;
    size_t n = pts.size();
    size_t segments = closed ? n : n - 1;
    RECT box = canvas.ClipBounds();
    if (pen.width <= 1) {
        for (size_t i = 0; i < segments; ++i) {
            POINT a = pts[i], b = pts[(i + 1) % n];
            WalkLine(a, b, box, [&](int x, int y, int64_t step) {
                bool on = StyleOn(pen.style, pen.styleCounter + step);
                if (on)
                    canvas.Span(y, x, x + 1, pen.code, &pen.ink);
                else if (pen.gapDrawn)
                    canvas.Span(y, x, x + 1, pen.code, &pen.gap);
            });
            // Advances by the whole segment, including pixels outside the box, so the dashes do
            // not move when the clip changes.
            pen.styleCounter += LineSteps(a, b);
        }
        return;
    }
    // One mask serves all segments, so joins and crossings are mixed once. No style is looked at
    // here: MakePen leaves wide pens no dashes.
    InkMask mask(box);
    for (size_t i = 0; i < segments; ++i)
        mask.Stroke(pts[i], pts[(i + 1) % n], pen.width);
    mask.Apply(canvas, pen.code, pen.ink);
}

// A rectangle with elliptic corners of radii rx, ry (an ellipse when they are half the sides),
// sampled at pixel centres: the span of row y, end exclusive.
struct RoundShape {
    double l, t, r, b, rx, ry;
    bool Row(int y, int& x0, int& x1) const
    {
        // dy is the row's distance from the corner's centre line as a fraction of ry, and zero on
        // the straight part. For a circle in a box of 0 to 4 with radii 2, row 0 has dy = 0.75 and
        // half about 1.32, so the edges are 0.68 and 3.32 and the pixels with centres between them
        // are 1 and 2. With zero radii the span runs from l to r.
        double py = y + 0.5;
        if (py <= t || py >= b || r <= l)
            return false;
        double dy = 0;
        if (ry > 0 && py < t + ry)
            dy = (t + ry - py) / ry;
        else if (ry > 0 && py > b - ry)
            dy = (py - (b - ry)) / ry;
        // Rounding could push 1 - dy * dy just under zero, and sqrt would then give NaN; the max
        // prevents that.
        double half = rx * std::sqrt(std::max(0.0, 1 - dy * dy));
        double a = l + rx - half, c = r - rx + half;
        x0 = int(std::ceil(a - 0.5));
        x1 = int(std::floor(c - 0.5)) + 1;
        return x1 > x0;
    }
    RoundShape Inset(double d) const
    {
        // A negative d grows the shape. Radii change with the sides, so the curves stay parallel:
        // a square corner grown by 2 gets radius 2, the mark of a round pen. When shrunk past its
        // middle the sides cross and Row answers false.
        RoundShape s{l + d, t + d, r - d, b - d, std::max(0.0, rx - d), std::max(0.0, ry - d)};
        return s;
    }
};

// Rectangle, RoundRect (logical corner sizes) and Ellipse.
BOOL DrawRoundShape(HDC hdc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight, bool ellipse)
{
    Canvas canvas(hdc);
    if (!canvas)
        return FALSE;
    DcRecord& dc = canvas.Dc();
    double cornerW = LengthToDevice(dc.state, cornerWidth, false);
    double cornerH = LengthToDevice(dc.state, cornerHeight, true);
    POINT a = canvas.ToSurface(left, top), c = canvas.ToSurface(right, bottom);
    RECT box = NormalRect(a.x, a.y, c.x, c.y);
    PenState pen = MakePen(canvas);
    if (pen.null) {
        // Without a pen the figure is one pixel smaller each way.
        box.right -= 1;
        box.bottom -= 1;
    }
    double w = box.right - box.left, h = box.bottom - box.top;
    // Corner sizes are full widths, hence the halving. They are capped at half the side so that
    // opposite corners do not overlap: a corner width of 20 on a box 12 wide gives rx = 6.
    double rx = ellipse ? w / 2 : std::min(w / 2, cornerW / 2);
    double ry = ellipse ? h / 2 : std::min(h / 2, cornerH / 2);
    RoundShape outer{double(box.left), double(box.top), double(box.right), double(box.bottom), rx, ry};
    int pw = pen.null ? 0 : pen.width;
    // A wide pen straddles the edge of the box: at width 5 the outer shape grows by 2, and the
    // inner one, 5 further in, lies 3 inside the box. Thin pens and PS_INSIDEFRAME keep the whole
    // stroke inside. With no pen, inner equals outer.
    if (pw > 1 && pen.style != PS_INSIDEFRAME)
        outer = outer.Inset(-(pw / 2));
    RoundShape inner = outer.Inset(pw);

    BrushObject& brush = SelectedBrush(dc);
    Pattern fill;
    RealizeSelectedBrush(canvas, fill);
    uint8_t code = Rop3FromRop2(dc.state.rop2);
    // Only rows that can be seen are walked, however tall the figure.
    RECT bounds = canvas.ClipBounds();
    int yTop = std::max<int>(int(std::floor(outer.t)), bounds.top);
    int yBottom = std::min<int>(int(std::ceil(outer.b)), bounds.bottom);
    // Each row is cut at i0 and i1: the brush gets the middle, the pen the two sides. No pixel
    // receives both, which matters when the mix mode depends on what is already there.
    for (int y = yTop; y < yBottom; ++y) {
        int o0, o1, i0 = 0, i1 = 0;
        if (!outer.Row(y, o0, o1))
            continue;
        bool hasInner = inner.Row(y, i0, i1);
        if (hasInner && brush.style != BS_NULL)
            canvas.Span(y, i0, i1, code, &fill);
        if (pw == 0)
            continue;
        // The row lies in the top or bottom band of the stroke, or the figure is too small to have
        // an inside, so the pen takes the full width.
        if (!hasInner) {
            canvas.Span(y, o0, o1, pen.code, &pen.ink);
        } else {
            canvas.Span(y, o0, i0, pen.code, &pen.ink);
            canvas.Span(y, i1, o1, pen.code, &pen.ink);
        }
    }
    return TRUE;
}

std::vector<POINT> ToSurface(Canvas& canvas, const POINT* points, int count)
{
    std::vector<POINT> out;
    // count must not be negative, as the conversion to size_t would ask for a huge reservation;
    // the callers reject counts below 2 first.
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back(canvas.ToSurface(points[i].x, points[i].y));
    return out;
}

// Scan-line fill: for each row the crossings with the edges are collected, sorted by x, and the
// stretches between neighbours painted where the fill mode calls them inside. Fewer than three
// points enclose no area.
void FillPolygon(Canvas& canvas, const std::vector<POINT>& pts, int fillMode, uint8_t code, const Pattern& fill)
{
    if (pts.size() < 3)
        return;
    LONG top = pts[0].y, bottom = pts[0].y;
    for (const POINT& p : pts) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Only rows of the surface are walked, however far the points reach.
    top = std::max<LONG>(top, 0);
    bottom = std::min<LONG>(bottom, canvas.Target().Height());
    struct Cross {
        double x;
        int dir;
    };
    std::vector<Cross> xs;
    for (LONG y = top; y < bottom; ++y) {
        // Pixel centres sit on the integer coordinates, as the outline's do: the fill meets
        // the outline without a gap. Left and top edges are in, right and bottom out.
        double py = y;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            POINT a = pts[i], b = pts[(i + 1) % pts.size()];
            // A horizontal edge has no single crossing; the edges beside it account for the row.
            if (a.y == b.y)
                continue;
            // The direction is taken before the swap, which would lose it.
            int dir = a.y < b.y ? 1 : -1;
            if (a.y > b.y)
                std::swap(a, b);
            // The range is half open, so a corner between two edges that continue downwards counts
            // once and a peak twice or not at all. Crossings in a row therefore come in pairs.
            if (py < a.y || py >= b.y)
                continue;
            xs.push_back({a.x + (py - a.y) * double(b.x - a.x) / double(b.y - a.y), dir});
        }
        std::sort(xs.begin(), xs.end(), [](const Cross& p, const Cross& q) { return p.x < q.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            winding += xs[i].dir;
            // With crossing directions +1, +1, -1, -1 the winding rule fills all three stretches,
            // as the sum is 1, 2, 1; the alternate rule fills the first and third only.
            bool inside = fillMode == WINDING ? winding != 0 : (i % 2) == 0;
            if (!inside)
                continue;
            // Rounding both ends up includes a pixel exactly on the left edge and excludes one on
            // the right: 2.3 to 5.0 paints pixels 3 and 4. Polygons that share an edge do not both
            // paint it.
            int x0 = int(std::ceil(xs[i].x)), x1 = int(std::ceil(xs[i + 1].x));
            canvas.Span(int(y), x0, x1, code, &fill);
        }
    }
}

// Paints a surface rectangle with a brush object or, if the handle is not one, a system colour.
// Answers 0 only for a handle that is neither; a BS_NULL brush counts as success though nothing is
// painted.
int FillWithBrush(Canvas& canvas, const RECT& r, HBRUSH brush, uint8_t code)
{
    BrushObject sys;
    BrushObject* b = FindBrush(brush);
    if (!b) {
        if (!SysColorBrush(brush, sys))
            return 0;
        b = &sys;
    }
    if (b->style == BS_NULL)
        return 1;
    DcRecord& dc = canvas.Dc();
    Pattern p;
    RealizeBrush(*b, canvas.Mono(), dc.state.textColor, dc.state.bkColor, dc.state.bkMode, SelectedPalette(dc), p);
    // The pattern is anchored to the DC's origin and brush origin, not to r, so separate fills
    // with one brush line up.
    p.PlaceAt(dc.origin, dc.state.brushOrg);
    canvas.FillRect(r, code, &p);
    return 1;
}

RECT SurfaceRect(Canvas& canvas, const RECT& r)
{
    POINT a = canvas.ToSurface(r.left, r.top), b = canvas.ToSurface(r.right, r.bottom);
    return NormalRect(a.x, a.y, b.x, b.y);
}

}  // namespace

WINAPI_DECL BOOL LineTo(HDC hdc, int x, int y)
{
    Canvas canvas(hdc);
    if (!canvas)
        return FALSE;
    DcRecord& dc = canvas.Dc();
    // A new PenState starts its dash count at zero, so each LineTo begins the pattern afresh,
    // while one Polyline call carries it through all its points.
    PenState pen = MakePen(canvas);
    std::vector<POINT> pts{canvas.ToSurface(dc.state.position.x, dc.state.position.y), canvas.ToSurface(x, y)};
    StrokeSegments(canvas, pen, pts, false);
    // The position is kept in logical units and moves even when the pen is null and nothing was
    // drawn.
    dc.state.position = POINT{x, y};
    return TRUE;
}

WINAPI_DECL BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    Canvas canvas(hdc);
    if (!canvas || !points || count < 2)
        return FALSE;
    PenState pen = MakePen(canvas);
    StrokeSegments(canvas, pen, ToSurface(canvas, points, count), false);
    return TRUE;
}

WINAPI_DECL BOOL Polygon(HDC hdc, const POINT* points, int count)
{
    Canvas canvas(hdc);
    if (!canvas || !points || count < 2)
        return FALSE;
    DcRecord& dc = canvas.Dc();
    std::vector<POINT> pts = ToSurface(canvas, points, count);
    // Two points are accepted: FillPolygon ignores them and the outline goes there and back.
    if (SelectedBrush(dc).style != BS_NULL) {
        Pattern fill;
        RealizeSelectedBrush(canvas, fill);
        FillPolygon(canvas, pts, dc.state.polyFillMode, Rop3FromRop2(dc.state.rop2), fill);
    }
    // The outline comes after the fill because they share the pixels of the left and top edges,
    // and the pen must end up on top.
    PenState pen = MakePen(canvas);
    StrokeSegments(canvas, pen, pts, true);
    return TRUE;
}

WINAPI_DECL BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return DrawRoundShape(hdc, left, top, right, bottom, 0, 0, false);
}

WINAPI_DECL BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    return DrawRoundShape(hdc, left, top, right, bottom, width, height, false);
}

WINAPI_DECL BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return DrawRoundShape(hdc, left, top, right, bottom, 0, 0, true);
}

WINAPI_DECL int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Canvas canvas(hdc);
    if (!canvas || !rect)
        return 0;
    // The raster operation is fixed here, so the DC's mix mode has no effect, unlike in Rectangle.
    return FillWithBrush(canvas, SurfaceRect(canvas, *rect), brush, 0xF0);
}

WINAPI_DECL BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush)
{
    Canvas canvas(hdc);
    RegionObject* r = FindRegion(rgn);
    if (!canvas || !r)
        return FALSE;
    // The region's rectangles are logical and are mapped one at a time. The first one the brush
    // cannot fill ends the loop with FALSE; an empty region succeeds without the brush being
    // looked at.
    for (const RECT& rc : r->region.Rects())
        if (!FillWithBrush(canvas, SurfaceRect(canvas, rc), brush, 0xF0))
            return FALSE;
    return TRUE;
}

WINAPI_DECL int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    Canvas canvas(hdc);
    if (!canvas || !rect)
        return 0;
    RECT r = SurfaceRect(canvas, *rect);
    if (IsRectEmptyNormal(r))
        return 1;
    // The frame is one logical unit thick, measured separately on each axis, and at least one
    // pixel.
    int tx = std::max(1, LengthToDevice(canvas.Dc().state, 1, false));
    int ty = std::max(1, LengthToDevice(canvas.Dc().state, 1, true));
    // Top and bottom take the full width and the sides only what lies between, so corners are
    // painted once. With ty = 1, a rectangle two pixels tall has sides of zero height, which the
    // loop skips.
    RECT edges[4] = {{r.left, r.top, r.right, r.top + ty},
                     {r.left, r.bottom - ty, r.right, r.bottom},
                     {r.left, r.top + ty, r.left + tx, r.bottom - ty},
                     {r.right - tx, r.top + ty, r.right, r.bottom - ty}};
    for (const RECT& e : edges)
        if (!IsRectEmptyNormal(e) && !FillWithBrush(canvas, e, brush, 0xF0))
            return 0;
    return 1;
}

WINAPI_DECL BOOL InvertRect(HDC hdc, const RECT* rect)
{
    Canvas canvas(hdc);
    if (!canvas || !rect)
        return FALSE;
    // No pattern is passed, as inversion needs only the pixels already there.
    canvas.FillRect(SurfaceRect(canvas, *rect), 0x55, nullptr);
    return TRUE;
}

WINAPI_DECL BOOL DrawFocusRect(HDC hdc, const RECT* rect)
{
    Canvas canvas(hdc);
    if (!canvas || !rect)
        return FALSE;
    RECT r = SurfaceRect(canvas, *rect);
    if (IsRectEmptyNormal(r))
        return TRUE;
    // Every other pixel of the outline is inverted; each pixel once, so a second call undoes the first.
    auto dot = [&](int x, int y) {
        // The parity comes from surface coordinates, not from the rectangle's corner, so the same
        // dots are chosen however much of the outline the clip leaves.
        if (((x + y) & 1) == 0)
            canvas.Span(y, x, x + 1, 0x55, nullptr);
    };
    // Only the part of the outline that can be seen is walked.
    RECT bounds = canvas.ClipBounds();
    int x0 = std::max<int>(r.left, bounds.left), x1 = std::min<int>(r.right, bounds.right);
    // The first and last rows belong to the loop over x; walking them here too would invert the
    // corners twice and so cancel them.
    int y0 = std::max<int>(r.top + 1, bounds.top), y1 = std::min<int>(r.bottom - 1, bounds.bottom);
    for (int x = x0; x < x1; ++x) {
        dot(x, r.top);
        // In a rectangle one pixel high both edges are the same row, and a second inversion would
        // undo the first. The test on r.right below does the same for one pixel wide.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    for (int y = y0; y < y1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}

namespace {

// The surface point of a logical point, when it can be seen.
bool VisiblePoint(Canvas& canvas, int x, int y, POINT& p)
{
    if (!canvas)
        return false;
    // p is written even when the answer is false because the point is clipped; callers may use it
    // only on true.
    p = canvas.ToSurface(x, y);
    return canvas.Visible(p.x, p.y);
}

}  // namespace

WINAPI_DECL COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Canvas canvas(hdc);
    POINT p;
    if (!VisiblePoint(canvas, x, y, p))
        return CLR_INVALID;
    uint32_t px = canvas.Pixel(color);
    canvas.Target().Set(p.x, p.y, px);
    // The pixel is stored directly in the surface, not through Span, so the changed row has to be
    // reported here.
    canvas.Touched(p.y, p.y + 1);
    // The answer is made from the stored pixel value, so it can differ from the colour asked for
    // when the surface cannot hold that exactly.
    return ColorFromPixel(px);
}

WINAPI_DECL BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color)
{
    return SetPixel(hdc, x, y, color) != CLR_INVALID;
}

WINAPI_DECL COLORREF GetPixel(HDC hdc, int x, int y)
{
    Canvas canvas(hdc);
    POINT p;
    if (!VisiblePoint(canvas, x, y, p))
        return CLR_INVALID;
    return ColorFromPixel(canvas.Target().Get(p.x, p.y));
}
