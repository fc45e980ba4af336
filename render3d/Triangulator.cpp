#include "render3d/Triangulator.h"

#include <algorithm>
#include <cmath>

namespace render3d {

namespace {

// Ear clipping over a ring of corners, with the corners kept in a k-d tree (each node cut
// across its wider side, so that corners in rows or along lines are found as fast as
// scattered ones) and the test whether a triangle holds another corner looks only at the
// nodes whose boxes meet the triangle's and that still hold living corners.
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
        BuildTree();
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
                // Going on past the next corner keeps the triangles small: going on at it
                // would fan out from one corner, each triangle larger than the last.
                v = m_next[c];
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
        for (int32_t node = m_leafOf[v]; node >= 0; node = m_nodes[size_t(node)].parent)
            --m_nodes[size_t(node)].living;
    }

    struct TreeNode {
        double x0, y0, x1, y1;  // the box of its corners
        uint32_t first, last;    // its corners: m_order[first..last)
        int32_t parent, low, high;
        uint32_t living;
    };
    static constexpr uint32_t kLeafSize = 8;

    void BuildTree()
    {
        const uint32_t n = uint32_t(m_corners.size());
        m_order.resize(n);
        for (uint32_t i = 0; i < n; ++i)
            m_order[i] = i;
        m_leafOf.assign(n, -1);
        m_nodes.reserve(size_t(n / kLeafSize) * 2 + 2);
        m_nodes.push_back({ 0, 0, 0, 0, 0, n, -1, -1, -1, n });
        std::vector<int32_t> open { 0 };
        while (!open.empty()) {
            const int32_t index = open.back();
            open.pop_back();
            TreeNode node = m_nodes[size_t(index)];
            node.x0 = node.x1 = X(m_order[node.first]);
            node.y0 = node.y1 = Y(m_order[node.first]);
            for (uint32_t k = node.first + 1; k < node.last; ++k) {
                const double x = X(m_order[k]), y = Y(m_order[k]);
                node.x0 = std::min(node.x0, x);
                node.x1 = std::max(node.x1, x);
                node.y0 = std::min(node.y0, y);
                node.y1 = std::max(node.y1, y);
            }
            if (node.last - node.first <= kLeafSize) {
                for (uint32_t k = node.first; k < node.last; ++k)
                    m_leafOf[m_order[k]] = index;
                m_nodes[size_t(index)] = node;
                continue;
            }
            const bool acrossX = node.x1 - node.x0 >= node.y1 - node.y0;
            const uint32_t middle = node.first + (node.last - node.first) / 2;
            std::nth_element(m_order.begin() + node.first, m_order.begin() + middle, m_order.begin() + node.last,
                             [&](uint32_t p, uint32_t q) { return acrossX ? X(p) < X(q) : Y(p) < Y(q); });
            node.low = int32_t(m_nodes.size());
            m_nodes.push_back({ 0, 0, 0, 0, node.first, middle, index, -1, -1, middle - node.first });
            node.high = int32_t(m_nodes.size());
            m_nodes.push_back({ 0, 0, 0, 0, middle, node.last, index, -1, -1, node.last - middle });
            m_nodes[size_t(index)] = node;
            open.push_back(node.low);
            open.push_back(node.high);
        }
    }

    // No other corner lies in the triangle or on its sides; corners at the place of one
    // of its own (the two ends of a bridge) do not count.
    bool Empty(uint32_t a, uint32_t b, uint32_t c)
    {
        const double x0 = std::min({ X(a), X(b), X(c) }), x1 = std::max({ X(a), X(b), X(c) });
        const double y0 = std::min({ Y(a), Y(b), Y(c) }), y1 = std::max({ Y(a), Y(b), Y(c) });
        m_open.clear();
        m_open.push_back(0);
        while (!m_open.empty()) {
            const TreeNode& node = m_nodes[size_t(m_open.back())];
            m_open.pop_back();
            if (node.living == 0 || node.x0 > x1 || node.x1 < x0 || node.y0 > y1 || node.y1 < y0)
                continue;
            if (node.low >= 0) {
                m_open.push_back(node.low);
                m_open.push_back(node.high);
                continue;
            }
            for (uint32_t k = node.first; k < node.last; ++k) {
                const uint32_t p = m_order[k];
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
    std::vector<TreeNode> m_nodes;
    std::vector<uint32_t> m_order;
    std::vector<int32_t> m_leafOf;
    std::vector<int32_t> m_open;
};

}  // namespace

bool TriangulatePolygon(const float* xs, const float* ys, uint32_t count, std::vector<uint32_t>& out)
{
    if (count <= 3)
        return false;
    // Corners that repeat the one before them count once. Small polygons, nearly all of
    // them convex, are looked at without taking memory.
    constexpr uint32_t kSmall = 32;
    uint32_t small[kSmall];
    std::vector<uint32_t> large;
    if (count > kSmall)
        large.resize(count);
    uint32_t* corners = count > kSmall ? large.data() : small;
    size_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        if (n && xs[corners[n - 1]] == xs[i] && ys[corners[n - 1]] == ys[i])
            continue;
        corners[n++] = i;
    }
    while (n > 1 && xs[corners[n - 1]] == xs[corners[0]] && ys[corners[n - 1]] == ys[corners[0]])
        --n;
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
    EarClipper clipper(xs, ys, std::vector<uint32_t>(corners, corners + n), area > 0 ? 1.0 : -1.0);
    const size_t before = out.size();
    clipper.Run(out);
    return out.size() > before;
}

}  // namespace render3d
