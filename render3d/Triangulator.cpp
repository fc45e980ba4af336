#include "render3d/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace render3d {

namespace {

// Ear clipping over a ring of corners, with the corners sorted into a grid so that the
// test whether a triangle holds another corner looks only at the cells it covers.
class EarClipper {
public:
    EarClipper(const float* xs, const float* ys, std::vector<uint32_t> corners, double orientation)
        : m_xs(xs), m_ys(ys), m_corners(std::move(corners)), m_orientation(orientation)
    {
        const size_t n = m_corners.size();
        m_prev.resize(n);
        m_next.resize(n);
        m_alive.assign(n, 1);
        for (size_t i = 0; i < n; ++i) {
            m_prev[i] = uint32_t((i + n - 1) % n);
            m_next[i] = uint32_t((i + 1) % n);
        }
        BuildGrid();
    }

    void Run(std::vector<uint32_t>& out)
    {
        size_t left = m_corners.size();
        uint32_t v = 0, stop = 0;
        bool forced = false;
        while (left > 3) {
            const uint32_t a = m_prev[v], c = m_next[v];
            const double turn = Cross(a, v, c);
            bool clip = false;
            if (turn == 0) {
                // A straight run or a spike: the corner covers nothing.
                Remove(v);
                --left;
                v = c;
                stop = v;
                continue;
            }
            if (turn > 0 && (forced || Empty(a, v, c)))
                clip = true;
            if (clip) {
                out.insert(out.end(), { m_corners[a], m_corners[v], m_corners[c] });
                Remove(v);
                --left;
                forced = false;
                v = c;
                stop = v;
                continue;
            }
            v = c;
            if (v == stop) {
                // No ear in a whole round: the outline touches or crosses itself. The next
                // convex corner is cut off all the same, so that the rest is filled.
                if (forced)
                    return;
                forced = true;
            }
        }
        const uint32_t a = m_prev[v], c = m_next[v];
        if (Cross(a, v, c) != 0)
            out.insert(out.end(), { m_corners[a], m_corners[v], m_corners[c] });
    }

private:
    double X(uint32_t i) const { return m_xs[m_corners[i]]; }
    double Y(uint32_t i) const { return m_ys[m_corners[i]]; }
    bool Same(uint32_t i, uint32_t j) const { return X(i) == X(j) && Y(i) == Y(j); }

    // Positive for a turn the polygon's own way.
    double Cross(uint32_t a, uint32_t b, uint32_t c) const
    {
        return ((X(b) - X(a)) * (Y(c) - Y(a)) - (Y(b) - Y(a)) * (X(c) - X(a))) * m_orientation;
    }

    void Remove(uint32_t v)
    {
        m_alive[v] = 0;
        m_next[m_prev[v]] = m_next[v];
        m_prev[m_next[v]] = m_prev[v];
    }

    void BuildGrid()
    {
        const size_t n = m_corners.size();
        m_minX = m_maxX = X(0);
        m_minY = m_maxY = Y(0);
        for (uint32_t i = 1; i < n; ++i) {
            m_minX = std::min(m_minX, X(i));
            m_maxX = std::max(m_maxX, X(i));
            m_minY = std::min(m_minY, Y(i));
            m_maxY = std::max(m_maxY, Y(i));
        }
        m_side = std::max<int>(1, int(std::sqrt(double(n))));
        const double w = m_maxX - m_minX, h = m_maxY - m_minY;
        m_scaleX = w > 0 ? m_side / w : 0;
        m_scaleY = h > 0 ? m_side / h : 0;
        m_cellStart.assign(size_t(m_side) * m_side + 1, 0);
        std::vector<uint32_t> cellOf(n);
        for (uint32_t i = 0; i < n; ++i) {
            cellOf[i] = uint32_t(Cell(CellX(X(i)), CellY(Y(i))));
            ++m_cellStart[cellOf[i] + 1];
        }
        for (size_t k = 1; k < m_cellStart.size(); ++k)
            m_cellStart[k] += m_cellStart[k - 1];
        m_cellItems.resize(n);
        std::vector<uint32_t> fill(m_cellStart.begin(), m_cellStart.end() - 1);
        for (uint32_t i = 0; i < n; ++i)
            m_cellItems[fill[cellOf[i]]++] = i;
    }

    int CellX(double x) const { return std::clamp(int((x - m_minX) * m_scaleX), 0, m_side - 1); }
    int CellY(double y) const { return std::clamp(int((y - m_minY) * m_scaleY), 0, m_side - 1); }
    size_t Cell(int cx, int cy) const { return size_t(cy) * size_t(m_side) + size_t(cx); }

    // No other corner lies in the triangle or on its sides; corners at the place of one
    // of its own (the two ends of a bridge) do not count.
    bool Empty(uint32_t a, uint32_t b, uint32_t c) const
    {
        const double x0 = std::min({ X(a), X(b), X(c) }), x1 = std::max({ X(a), X(b), X(c) });
        const double y0 = std::min({ Y(a), Y(b), Y(c) }), y1 = std::max({ Y(a), Y(b), Y(c) });
        const int cx0 = CellX(x0), cx1 = CellX(x1), cy0 = CellY(y0), cy1 = CellY(y1);
        for (int cy = cy0; cy <= cy1; ++cy)
            for (int cx = cx0; cx <= cx1; ++cx) {
                const size_t cell = Cell(cx, cy);
                for (uint32_t k = m_cellStart[cell]; k < m_cellStart[cell + 1]; ++k) {
                    const uint32_t p = m_cellItems[k];
                    if (!m_alive[p] || p == a || p == b || p == c)
                        continue;
                    const double px = X(p), py = Y(p);
                    if (px < x0 || px > x1 || py < y0 || py > y1)
                        continue;
                    if (Same(p, a) || Same(p, b) || Same(p, c))
                        continue;
                    if (Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0)
                        return false;
                }
            }
        return true;
    }

    const float* m_xs;
    const float* m_ys;
    std::vector<uint32_t> m_corners; // corner numbers of the ring
    double m_orientation;
    std::vector<uint32_t> m_prev, m_next;
    std::vector<uint8_t> m_alive;
    double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0, m_scaleX = 0, m_scaleY = 0;
    int m_side = 1;
    std::vector<uint32_t> m_cellStart, m_cellItems;
};

} // namespace

bool TriangulatePolygon(const float* xs, const float* ys, uint32_t count, std::vector<uint32_t>& out)
{
    if (count <= 3)
        return false;
    // Corners that repeat the one before them count once.
    std::vector<uint32_t> corners;
    corners.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!corners.empty() && xs[corners.back()] == xs[i] && ys[corners.back()] == ys[i])
            continue;
        corners.push_back(i);
    }
    while (corners.size() > 1 && xs[corners.back()] == xs[corners.front()] && ys[corners.back()] == ys[corners.front()])
        corners.pop_back();
    const size_t n = corners.size();
    if (n < 3)
        return false;

    double area = 0;
    int sign = 0;
    bool convex = true;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = corners[i], q = corners[(i + 1) % n], r = corners[(i + 2) % n];
        area += double(xs[p]) * ys[q] - double(xs[q]) * ys[p];
        const double c = (double(xs[q]) - xs[p]) * (double(ys[r]) - ys[q]) - (double(ys[q]) - ys[p]) * (double(xs[r]) - xs[q]);
        const int s = c > 0 ? 1 : c < 0 ? -1 : 0;
        if (s && sign && s != sign)
            convex = false;
        if (s)
            sign = s;
    }
    if (convex || area == 0)
        return false;
    EarClipper clipper(xs, ys, std::move(corners), area > 0 ? 1.0 : -1.0);
    const size_t before = out.size();
    clipper.Run(out);
    return out.size() > before;
}

} // namespace render3d
