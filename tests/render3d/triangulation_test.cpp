/*
 * Builds one-polygon shapes from flat outlines and checks how the library cuts them into
 * triangles. Helpers make awkward outlines, and two independent point tests, one for the outline
 * and one for a triangle, are compared over a grid to show that the triangles cover the face
 * exactly once. The library answers a count of 0 for a face it draws as a plain fan, which is what
 * convex outlines must give.
 */
#include "render3d/render3d_fixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// The tests do their own geometry in double; coordinates are narrowed to float only when handed to
// the library.
struct Point {
    double x, y;
};

// A face of the given outline at z = 0; answers the shape.
Quelm3dHandle Face(const std::vector<Point>& outline)
{
    // Every outline point becomes a vertex of its own, repeats included. The corner numbers of the
    // triangles can therefore be used later as positions in the same outline.
    _Quelm3DShapeBegin(0);
    std::vector<int32_t> corners;
    for (const Point& p : outline)
        corners.push_back(_Quelm3DVertex(float(p.x), float(p.y), 0, 0, 0, 1, 0, 0));
    _Quelm3DPolygon(int(corners.size()), corners.data(), 0);
    return _Quelm3DShapeEnd(0);
}

// Inside by the even-odd rule.
bool Inside(const std::vector<Point>& outline, double x, double y)
{
    bool in = false;
    // Starting j at the last corner brings in the edge that closes the outline.
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point& a = outline[i];
        const Point& b = outline[j];
        // An edge counts when its ends lie on different sides of y and it crosses to the right of
        // x. The first test also rules out level edges, so the division never has a zero divisor.
        // For the unit square and (0.5, 0.5) only the edge at x = 1 counts: one flip, inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

bool InTriangle(const Point& a, const Point& b, const Point& c, double x, double y)
{
    // The sign tells on which side of the line from p to q the point lies. Three values of one
    // sign mean inside, whichever way the triangle is wound; a point on an edge counts as inside
    // too.
    auto side = [&](const Point& p, const Point& q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    const double s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

std::vector<Point> Star(int points, double inner)
{
    std::vector<Point> out;
    for (int i = 0; i < 2 * points; ++i) {
        // Corners alternate between radius 1 and the inner radius, half a point's angle apart: 40
        // points give 80 corners, 4.5 degrees from one to the next.
        const double a = 3.14159265358979 * i / points, r = i % 2 ? inner : 1.0;
        out.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

std::vector<Point> Comb(int teeth)
{
    std::vector<Point> out;
    // The zigzag has 2 * teeth + 1 corners from x = -1 to x = 1 and begins and ends at height 0;
    // two more corners close it below. 60 teeth make 123 corners.
    for (int i = 0; i <= 2 * teeth; ++i)
        out.push_back({-1 + double(i) / teeth, i % 2 ? 1.0 : 0.0});
    out.push_back({1, -0.5});
    out.push_back({-1, -0.5});
    return out;
}

std::vector<Point> Spiral(int turns)
{
    // A thick spiral band: out along one edge, back along the other.
    std::vector<Point> outer, inner;
    const int steps = turns * 24;
    for (int i = 0; i <= steps; ++i) {
        // The radius grows by about 0.94 in a turn while the band is 0.1 thick, so neighbouring
        // turns do not touch. Three turns give 73 corners on each edge, 146 in all.
        const double a = 6.28318530717959 * i / 24, r = 0.2 + 0.15 * a;
        outer.push_back({(r + 0.1) * std::cos(a), (r + 0.1) * std::sin(a)});
        inner.push_back({r * std::cos(a), r * std::sin(a)});
    }
    std::vector<Point> out(outer.begin(), outer.end());
    out.insert(out.end(), inner.rbegin(), inner.rend());
    return out;
}

std::vector<Point> Reversed(std::vector<Point> outline)
{
    return std::vector<Point>(outline.rbegin(), outline.rend());
}

}  // namespace

using Triangulation = Render3d;

TEST_F(Triangulation, ConcaveFacesAreFilledExactlyAsDrawn)
{
    // The corner (3, -1) comes twice, and the stretch from x = 2 to x = 3 at y = -1 is walked both
    // ways, joining the hole to the outer edge.
    const std::vector<Point> keyhole = {{3, -2}, {-3, -2}, {-3, 2}, {3, 2}, {3, -1},
                                        {2, -1}, {2, 1},   {-2, 1}, {-2, -1}, {3, -1}};
    const std::vector<Point> repeated = {{2, 0}, {0, 0}, {0, 0}, {0, 2}, {-2, 2}, {-2, -2}, {2, -2}};
    // Corners given several times over, and a last corner that repeats the first.
    const std::vector<Point> runs = {{0, 0.5}, {2.5, 0.5}, {2.5, 0.5}, {2.5, 0.5}, {2.5, 1.85},
                                     {2.85, 1.85}, {2.85, 0.15}, {0, 0.15}, {0, 0.15}, {0, 0.5}};
    // A U whose floor is a straight run of corners.
    const std::vector<Point> u = {{-2, -1}, {-1, -1}, {0, -1}, {1, -1}, {2, -1}, {2, 2},  {1, 2},
                                  {1, 0},   {0, 0},   {-1, 0}, {-1, 2}, {-2, 2}, {-2, 0}};
    // A square hole bridged to the left side of a square.
    const std::vector<Point> bridged = {{-3, -3}, {3, -3}, {3, 3}, {-3, 3}, {-3, 0}, {-1, 0},
                                        {-1, 1},  {1, 1},  {1, -1}, {-1, -1}, {-1, 0}, {-3, 0}};
    struct Case {
        std::string name;
        std::vector<Point> outline;
    };
    const std::vector<Case> cases = {
        {"keyhole", keyhole},         {"keyhole clockwise", Reversed(keyhole)},
        {"repeated corner", repeated}, {"runs of repeats", runs},
        {"U", u},                     {"U clockwise", Reversed(u)},
        {"bridged hole", bridged},    {"star", Star(40, 0.3)},
        {"comb", Comb(60)},           {"spiral", Spiral(3)},
    };
    // And faces of random outlines, each one seen from a point inside it.
    std::vector<Case> all = cases;
    // A fixed seed gives the same outlines on every run. The unsigned product wraps, and the upper
    // 24 bits are scaled to a value from 0 up to but not including 1.
    uint32_t seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    for (int k = 0; k < 40; ++k) {
        std::vector<Point> outline;
        const int corners = 5 + int(next() * 60);
        for (int i = 0; i < corners; ++i) {
            // The jitter stays under one step, so angles keep rising and the outline goes once
            // round the origin without crossing itself. With the fewest corners, 5, the widest gap
            // is below 1.8 * 72 = 129.6 degrees.
            const double a = 6.28318530717959 * (i + 0.8 * next()) / corners, r = 0.1 + next();
            outline.push_back({r * std::cos(a), r * std::sin(a)});
        }
        all.push_back({"random " + std::to_string(k), k % 2 ? Reversed(outline) : outline});
    }
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        Quelm3dHandle shape = Face(c.outline);
        ASSERT_NE(shape, 0u);
        // With no buffer the call only answers the number of triangles; the second call fills
        // three corner numbers for each.
        const int count = Quelm3DTestGetTriangles(shape, 0, nullptr, 0);
        // Only random outlines may turn out to need no triangles; a named one with a count of 0
        // fails the assertion below.
        if (c.name.rfind("random", 0) == 0 && count == 0) {
            _Quelm3DDeleteShape(shape);  // it came out convex
            continue;
        }
        ASSERT_GT(count, 0);
        std::vector<int32_t> corners(size_t(count) * 3);
        ASSERT_EQ(Quelm3DTestGetTriangles(shape, 0, corners.data(), int(corners.size())), count);
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Point& p : c.outline) {
            minX = std::fmin(minX, p.x), maxX = std::fmax(maxX, p.x);
            minY = std::fmin(minY, p.y), maxY = std::fmax(maxY, p.y);
        }
        // Every point of a fine grid (off every line of the outlines) is covered by one
        // triangle when it lies inside the face and by none outside it.
        int wrong = 0, inside = 0;
        const int steps = 97;
        for (int i = 0; i < steps; ++i)
            for (int j = 0; j < steps; ++j) {
                // The fractions keep samples strictly within the bounding box: from -3 to 3 the
                // first x is about -2.968.
                const double x = minX + (maxX - minX) * (i + 0.5137) / steps;
                const double y = minY + (maxY - minY) * (j + 0.4713) / steps;
                int covering = 0;
                for (int t = 0; t < count; ++t) {
                    const Point& a = c.outline[size_t(corners[size_t(3 * t)])];
                    const Point& b = c.outline[size_t(corners[size_t(3 * t + 1)])];
                    const Point& d = c.outline[size_t(corners[size_t(3 * t + 2)])];
                    covering += InTriangle(a, b, d, x, y);
                }
                const bool in = Inside(c.outline, x, y);
                inside += in;
                // Outside, any cover is wrong; inside, both a gap (0) and an overlap (2 or more)
                // are.
                wrong += covering != (in ? 1 : 0);
            }
        // Guards against a grid that missed the face, where finding no triangles anywhere would
        // look correct.
        EXPECT_GT(inside, 0);
        EXPECT_EQ(wrong, 0);
        _Quelm3DDeleteShape(shape);
    }
}

TEST_F(Triangulation, ConvexFacesAreDrawnAsFansEvenWithRepeatedCorners)
{
    // A plain square, one with a doubled corner, and one with a corner midway along a side and the
    // first corner repeated at the end. None of these makes the face concave, so each must still
    // answer 0.
    for (const std::vector<Point>& outline :
         {std::vector<Point>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, std::vector<Point>{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}},
          std::vector<Point>{{0, 0}, {0.5, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}) {
        Quelm3dHandle shape = Face(outline);
        EXPECT_EQ(Quelm3DTestGetTriangles(shape, 0, nullptr, 0), 0);
        _Quelm3DDeleteShape(shape);
    }
}
