// make_glyphs: writes the glyph models of 3D text, 033.rwx to 132.rwx, from the outlines of
// a TrueType font.
//
//   make_glyphs <font file> <output folder>
//
// Each model is a solid: the glyph's filled region as triangles at the front (z = +0.05),
// the same reversed at the back (z = -0.05), and one quadrilateral per outline edge for the
// sides, in units where the font's em is 1 and the origin lies on the baseline. Front faces
// are counter-clockwise seen from +z. The advance is written as "# x offset = <advance>".
// Codes without a printable glyph (127 to 132) take the font's missing-glyph box.
//
// Curves are flattened and every point is rounded to 1/10000 em before anything else, so the
// triangulation runs on whole numbers with exact tests and the output is the same on every run.
// Each model is checked before it is written: the triangles cover exactly the filled area, and
// every edge of the solid is shared by exactly two of its faces.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kFirstCode = 33;
constexpr int kLastCode = 132;
constexpr int kLastPrintable = 126;
constexpr int64_t kGrid = 10000;         // points per em
constexpr int64_t kHalfDepth = 500;      // half the depth of the solid, in grid points
constexpr double kSegmentLength = 0.025; // longest flattened curve step, in em
constexpr int kMaxSegments = 16;

struct Point {
    int64_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

int64_t Cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Twice the signed area; positive for counter-clockwise.
int64_t TwiceArea(const std::vector<Point>& ring)
{
    int64_t sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point& a = ring[i];
        const Point& b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Collects the flattened outline of a glyph as closed rings.
struct OutlineSink {
    double scale = 1;  // font units to grid points
    std::vector<std::vector<Point>> rings;
    double lastX = 0, lastY = 0;

    void Add(double x, double y)
    {
        rings.back().push_back({ std::llround(x * scale), std::llround(y * scale) });
        lastX = x;
        lastY = y;
    }
    int Steps(double length) const
    {
        double em = kGrid / scale;
        int n = int(std::ceil(length / (kSegmentLength * em)));
        return std::clamp(n, 1, kMaxSegments);
    }
};

int MoveTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->rings.emplace_back();
    sink->Add(double(to->x), double(to->y));
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    static_cast<OutlineSink*>(user)->Add(double(to->x), double(to->y));
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    double x0 = sink->lastX, y0 = sink->lastY;
    double cx = double(control->x), cy = double(control->y);
    double x1 = double(to->x), y1 = double(to->y);
    int n = sink->Steps(std::hypot(cx - x0, cy - y0) + std::hypot(x1 - cx, y1 - cy));
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, s = 1 - t;
        sink->Add(s * s * x0 + 2 * s * t * cx + t * t * x1, s * s * y0 + 2 * s * t * cy + t * t * y1);
    }
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    double x0 = sink->lastX, y0 = sink->lastY;
    double ax = double(c1->x), ay = double(c1->y), bx = double(c2->x), by = double(c2->y);
    double x1 = double(to->x), y1 = double(to->y);
    int n = sink->Steps(std::hypot(ax - x0, ay - y0) + std::hypot(bx - ax, by - ay) + std::hypot(x1 - bx, y1 - by));
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, s = 1 - t;
        double x = s * s * s * x0 + 3 * s * s * t * ax + 3 * s * t * t * bx + t * t * t * x1;
        double y = s * s * s * y0 + 3 * s * s * t * ay + 3 * s * t * t * by + t * t * t * y1;
        sink->Add(x, y);
    }
    return 0;
}

// Drops repeated points and points on a straight line through their neighbours, one at a
// time, until none is left; a ring that keeps no area is emptied.
void CleanRing(std::vector<Point>& ring)
{
    bool changed = true;
    while (changed && ring.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < ring.size() && ring.size() >= 3;) {
            size_t n = ring.size();
            const Point& prev = ring[(i + n - 1) % n];
            const Point& cur = ring[i];
            const Point& next = ring[(i + 1) % n];
            if (cur == next || Cross(prev, cur, next) == 0) {
                ring.erase(ring.begin() + long(i));
                changed = true;
                continue;
            }
            ++i;
        }
    }
    if (ring.size() < 3 || TwiceArea(ring) == 0)
        ring.clear();
}

enum class Where { Outside, Inside, OnBoundary };

Where Locate(const Point& p, const std::vector<Point>& ring)
{
    bool inside = false;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point& a = ring[i];
        const Point& b = ring[(i + 1) % ring.size()];
        if (Cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
            p.y <= std::max(a.y, b.y))
            return Where::OnBoundary;
        if ((a.y > p.y) != (b.y > p.y)) {
            // Does the edge cross the ray from p towards +x?
            int64_t side = Cross(a, b, p);
            if (b.y > a.y ? side > 0 : side < 0)
                inside = !inside;
        }
    }
    return inside ? Where::Inside : Where::Outside;
}

// Whether `ring` lies inside `other`, judged by its first point off other's boundary.
bool RingInside(const std::vector<Point>& ring, const std::vector<Point>& other)
{
    for (const Point& p : ring) {
        Where w = Locate(p, other);
        if (w != Where::OnBoundary)
            return w == Where::Inside;
    }
    return false;
}

// Whether the direction from the corner `at` to m runs into the polygon's interior at that
// corner (the polygon is counter-clockwise, the interior on the left).
bool IntoCorner(const Point& prev, const Point& at, const Point& next, const Point& m)
{
    Point d1 { next.x - at.x, next.y - at.y }, d2 { prev.x - at.x, prev.y - at.y }, d { m.x - at.x, m.y - at.y };
    auto cross = [](const Point& u, const Point& v) { return u.x * v.y - u.y * v.x; };
    if (cross(d1, d2) > 0)
        return cross(d1, d) > 0 && cross(d, d2) > 0;
    return !(cross(d2, d) >= 0 && cross(d, d1) >= 0);
}

// Joins a hole (clockwise) into its outer ring (counter-clockwise) by a bridge from the hole's
// rightmost point to a point of the outer ring that it sees. Rings hold vertex numbers.
bool Bridge(std::vector<int>& outer, const std::vector<int>& hole, const std::vector<Point>& pts)
{
    size_t mi = 0;
    for (size_t i = 1; i < hole.size(); ++i) {
        const Point& a = pts[size_t(hole[i])];
        const Point& b = pts[size_t(hole[mi])];
        if (a.x > b.x || (a.x == b.x && a.y < b.y))
            mi = i;
    }
    const Point m = pts[size_t(hole[mi])];

    // The nearest crossing of the ray from m towards +x with an edge of the outer ring.
    double bestX = 0;
    long best = -1;
    for (size_t i = 0; i < outer.size(); ++i) {
        const Point& a = pts[size_t(outer[i])];
        const Point& b = pts[size_t(outer[(i + 1) % outer.size()])];
        if (a.y == b.y || std::min(a.y, b.y) > m.y || std::max(a.y, b.y) < m.y)
            continue;
        double x = double(a.x) + double(m.y - a.y) * double(b.x - a.x) / double(b.y - a.y);
        if (x < double(m.x))
            continue;
        if (best < 0 || x < bestX) {
            bestX = x;
            best = long(i);
        }
    }
    if (best < 0)
        return false;
    const Point& ea = pts[size_t(outer[size_t(best)])];
    const Point& eb = pts[size_t(outer[(size_t(best) + 1) % outer.size()])];
    Point target = ea.x > eb.x ? ea : eb;
    if (ea.y == m.y && double(ea.x) == bestX)
        target = ea;
    else if (eb.y == m.y && double(eb.x) == bestX)
        target = eb;

    // A reflex point of the outer ring inside the triangle (m, crossing, target) hides the
    // target; the one nearest the ray's direction is seen instead.
    auto insideTriangle = [&](const Point& a, const Point& b, const Point& c, const Point& p) {
        int64_t s1 = Cross(a, b, p), s2 = Cross(b, c, p), s3 = Cross(c, a, p);
        bool neg = s1 < 0 || s2 < 0 || s3 < 0, pos = s1 > 0 || s2 > 0 || s3 > 0;
        return !(neg && pos);
    };
    Point chosen = target;
    if (target.y != m.y) {
        // The triangle's corner on the ray, rounded outwards so that nothing on it is missed.
        Point crossing { int64_t(std::ceil(bestX)), m.y };
        double bestTan = 0, bestDist = 0;
        bool any = false;
        Point a = m, b = crossing, c = target;
        if (Cross(a, b, c) < 0)
            std::swap(b, c);
        for (size_t k = 0; k < outer.size(); ++k) {
            const Point& p = pts[size_t(outer[k])];
            const Point& prev = pts[size_t(outer[(k + outer.size() - 1) % outer.size()])];
            const Point& next = pts[size_t(outer[(k + 1) % outer.size()])];
            if (p == target || p == m)
                continue;
            if (Cross(prev, p, next) > 0)  // convex points cannot hide the target
                continue;
            if (!insideTriangle(a, b, c, p) || p.x < m.x)
                continue;
            double tan = std::fabs(double(p.y - m.y)) / std::max(1e-9, double(p.x - m.x));
            double dist = std::hypot(double(p.x - m.x), double(p.y - m.y));
            if (!any || tan < bestTan || (tan == bestTan && dist < bestDist)) {
                any = true;
                bestTan = tan;
                bestDist = dist;
                chosen = p;
            }
        }
    }

    // Where the chosen point occurs more than once (an earlier bridge), take the occurrence
    // whose corner opens towards m.
    long at = -1;
    for (size_t k = 0; k < outer.size(); ++k) {
        if (!(pts[size_t(outer[k])] == chosen))
            continue;
        const Point& prev = pts[size_t(outer[(k + outer.size() - 1) % outer.size()])];
        const Point& next = pts[size_t(outer[(k + 1) % outer.size()])];
        if (IntoCorner(prev, chosen, next, m)) {
            at = long(k);
            break;
        }
        if (at < 0)
            at = long(k);
    }
    if (at < 0)
        return false;

    std::vector<int> merged(outer.begin(), outer.begin() + at + 1);
    for (size_t k = 0; k <= hole.size(); ++k)
        merged.push_back(hole[(mi + k) % hole.size()]);
    merged.push_back(outer[size_t(at)]);
    merged.insert(merged.end(), outer.begin() + at + 1, outer.end());
    outer = std::move(merged);
    return true;
}

// The smallest angle of a triangle, in radians.
double SmallestAngle(const Point& a, const Point& b, const Point& c)
{
    auto angle = [](const Point& o, const Point& u, const Point& v) {
        double ux = double(u.x - o.x), uy = double(u.y - o.y), vx = double(v.x - o.x), vy = double(v.y - o.y);
        return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
    };
    return std::min({ angle(a, b, c), angle(b, c, a), angle(c, a, b) });
}

// Cuts a counter-clockwise ring (which may touch itself at bridge points) into triangles.
// Each step cuts off the ear with the widest smallest angle, passing over ears that would
// leave three points in a straight line while others remain, since such a corner can no
// longer be cut.
bool EarClip(std::vector<int> ring, const std::vector<Point>& pts, std::vector<std::array<int, 3>>& triangles)
{
    auto p = [&](int v) -> const Point& { return pts[size_t(v)]; };
    auto inside = [&](const Point& a, const Point& b, const Point& c, const Point& q) {
        return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
    };
    while (ring.size() > 3) {
        size_t n = ring.size();
        long best = -1;
        bool bestStraight = true;
        double bestAngle = -1;
        for (size_t ib = 0; ib < n; ++ib) {
            size_t ia = (ib + n - 1) % n, ic = (ib + 1) % n;
            const Point& a = p(ring[ia]);
            const Point& b = p(ring[ib]);
            const Point& c = p(ring[ic]);
            if (Cross(a, b, c) <= 0)
                continue;
            bool ear = true;
            for (size_t k = 0; ear && k < n; ++k) {
                if (k == ia || k == ib || k == ic)
                    continue;
                const Point& q = p(ring[k]);
                if (q == a || q == b || q == c)
                    continue;
                if (inside(a, b, c, q))
                    ear = false;
            }
            if (!ear)
                continue;
            const Point& before = p(ring[(ia + n - 1) % n]);
            const Point& after = p(ring[(ic + 1) % n]);
            bool straight = n > 4 && (Cross(before, a, c) == 0 || Cross(a, c, after) == 0);
            double angle = SmallestAngle(a, b, c);
            if (best < 0 || (bestStraight && !straight) || (straight == bestStraight && angle > bestAngle)) {
                best = long(ib);
                bestStraight = straight;
                bestAngle = angle;
            }
        }
        if (best < 0)
            return false;
        size_t ib = size_t(best);
        triangles.push_back({ ring[(ib + n - 1) % n], ring[ib], ring[(ib + 1) % n] });
        ring.erase(ring.begin() + best);
    }
    if (ring.size() == 3) {
        if (Cross(p(ring[0]), p(ring[1]), p(ring[2])) <= 0)
            return false;
        triangles.push_back({ ring[0], ring[1], ring[2] });
    }
    return true;
}

std::string Number(int64_t grid)
{
    std::string sign = grid < 0 ? "-" : "";
    int64_t v = grid < 0 ? -grid : grid;
    std::string text = sign + std::to_string(v / kGrid);
    int64_t frac = v % kGrid;
    if (frac != 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(frac));
        std::string f = digits;
        while (!f.empty() && f.back() == '0')
            f.pop_back();
        text += "." + f;
    }
    return text;
}

struct Model {
    std::vector<Point> points;                   // front outline points
    std::vector<std::array<int, 3>> triangles;   // front face, 0-based
    std::vector<std::pair<int, int>> edges;      // outline edges, filled region on the left
    int64_t advance = 0;
};

bool Fail(const std::string& why)
{
    std::fprintf(stderr, "make_glyphs: %s\n", why.c_str());
    return false;
}

bool BuildModel(FT_Face face, FT_UInt glyph, int code, Model& model)
{
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return Fail("cannot load the glyph of code " + std::to_string(code));
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return Fail("the glyph of code " + std::to_string(code) + " has no outline");
    double units = double(face->units_per_EM);
    model.advance = std::llround(double(face->glyph->metrics.horiAdvance) * kGrid / units);

    OutlineSink sink;
    sink.scale = kGrid / units;
    FT_Outline_Funcs funcs {};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) != 0)
        return Fail("cannot read the outline of code " + std::to_string(code));

    std::vector<std::vector<Point>> rings;
    for (auto& ring : sink.rings) {
        CleanRing(ring);
        if (!ring.empty())
            rings.push_back(std::move(ring));
    }

    // Nesting depth decides what is filled: even depths are outlines, odd depths holes.
    size_t count = rings.size();
    std::vector<int> depth(count, 0);
    std::vector<std::vector<bool>> within(count, std::vector<bool>(count, false));
    for (size_t i = 0; i < count; ++i)
        for (size_t j = 0; j < count; ++j)
            if (i != j && RingInside(rings[i], rings[j])) {
                within[i][j] = true;
                ++depth[i];
            }
    std::vector<int> owner(count, -1);
    for (size_t i = 0; i < count; ++i) {
        bool hole = depth[i] % 2 == 1;
        int64_t area = TwiceArea(rings[i]);
        if ((hole && area > 0) || (!hole && area < 0))
            std::reverse(rings[i].begin(), rings[i].end());
        if (!hole)
            continue;
        for (size_t j = 0; j < count; ++j)
            if (within[i][j] && depth[j] == depth[i] - 1)
                owner[i] = int(j);
        if (owner[i] < 0)
            return Fail("a hole of code " + std::to_string(code) + " has no outline around it");
    }

    std::vector<std::vector<int>> numbered(count);
    int64_t filledTwice = 0;
    for (size_t i = 0; i < count; ++i) {
        int first = int(model.points.size());
        for (size_t k = 0; k < rings[i].size(); ++k) {
            model.points.push_back(rings[i][k]);
            numbered[i].push_back(first + int(k));
            model.edges.push_back({ first + int(k), first + int((k + 1) % rings[i].size()) });
        }
        filledTwice += TwiceArea(rings[i]);
    }

    for (size_t i = 0; i < count; ++i) {
        if (depth[i] % 2 == 1)
            continue;
        std::vector<size_t> holes;
        for (size_t j = 0; j < count; ++j)
            if (owner[j] == int(i))
                holes.push_back(j);
        // Holes reaching furthest right are bridged first.
        auto rightmost = [&](size_t h) {
            int64_t x = rings[h][0].x;
            for (const Point& p : rings[h])
                x = std::max(x, p.x);
            return x;
        };
        std::stable_sort(holes.begin(), holes.end(), [&](size_t a, size_t b) { return rightmost(a) > rightmost(b); });
        std::vector<int> merged = numbered[i];
        for (size_t h : holes)
            if (!Bridge(merged, numbered[h], model.points))
                return Fail("cannot join a hole of code " + std::to_string(code) + " to its outline");
        if (!EarClip(merged, model.points, model.triangles))
            return Fail("cannot cut code " + std::to_string(code) + " into triangles");
    }

    // The triangles must cover the filled area exactly, each the right way round.
    int64_t coveredTwice = 0;
    for (const auto& t : model.triangles) {
        int64_t a = Cross(model.points[size_t(t[0])], model.points[size_t(t[1])], model.points[size_t(t[2])]);
        if (a <= 0)
            return Fail("a triangle of code " + std::to_string(code) + " is turned over or flat");
        coveredTwice += a;
    }
    if (coveredTwice != filledTwice)
        return Fail("the triangles of code " + std::to_string(code) + " do not cover its area");
    return true;
}

// Every directed edge of the solid's faces must meet its reverse exactly once.
bool Closed(const std::vector<std::vector<int>>& faces)
{
    std::map<std::pair<int, int>, int> edges;
    for (const auto& f : faces)
        for (size_t i = 0; i < f.size(); ++i)
            ++edges[{ f[i], f[(i + 1) % f.size()] }];
    for (const auto& [edge, n] : edges) {
        auto back = edges.find({ edge.second, edge.first });
        if (n != 1 || back == edges.end() || back->second != 1)
            return false;
    }
    return true;
}

bool WriteModel(const Model& model, int code, const std::string& path)
{
    int n = int(model.points.size());
    std::vector<std::vector<int>> faces;  // 1-based vertex numbers
    for (const auto& t : model.triangles)
        faces.push_back({ t[0] + 1, t[1] + 1, t[2] + 1 });
    for (const auto& t : model.triangles)
        faces.push_back({ t[2] + 1 + n, t[1] + 1 + n, t[0] + 1 + n });
    for (const auto& [a, b] : model.edges)
        faces.push_back({ a + 1, a + 1 + n, b + 1 + n, b + 1 });
    if (!model.points.empty() && !Closed(faces))
        return Fail("the solid of code " + std::to_string(code) + " is not closed");

    std::string text;
    text += "# Liberation Sans, code " + std::to_string(code) + ", em 1, depth 0.1\n";
    text += "# x offset = " + Number(model.advance) + "\n";
    for (int64_t z : { kHalfDepth, -kHalfDepth })
        for (const Point& p : model.points)
            text += "Vertex " + Number(p.x) + " " + Number(p.y) + " " + Number(z) + "\n";
    for (const auto& f : faces) {
        text += "Polygon " + std::to_string(f.size());
        for (int v : f)
            text += " " + std::to_string(v);
        text += "\n";
    }

    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return Fail("cannot write " + path);
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fclose(file) == 0 && ok;
    if (!ok)
        return Fail("cannot write " + path);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_glyphs <font file> <output folder>\n");
        return 2;
    }
    std::string fontFile = argv[1];
    std::string folder = argv[2];
    if (FILE* probe = std::fopen(fontFile.c_str(), "rb"))
        std::fclose(probe);
    else {
        std::fprintf(stderr, "make_glyphs: the font %s is missing; it comes with the package fonts-liberation\n",
                     fontFile.c_str());
        return 1;
    }

    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "make_glyphs: FreeType cannot start\n");
        return 1;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 || !FT_IS_SCALABLE(face)) {
        std::fprintf(stderr, "make_glyphs: %s is no outline font FreeType can read\n", fontFile.c_str());
        if (face)
            FT_Done_Face(face);
        FT_Done_FreeType(library);
        return 1;
    }

    bool ok = true;
    for (int code = kFirstCode; ok && code <= kLastCode; ++code) {
        FT_UInt glyph = code <= kLastPrintable ? FT_Get_Char_Index(face, FT_ULong(code)) : 0;
        if (code <= kLastPrintable && glyph == 0) {
            ok = Fail("the font has no glyph for code " + std::to_string(code));
            break;
        }
        Model model;
        char name[16];
        std::snprintf(name, sizeof name, "%03d.rwx", code);
        ok = BuildModel(face, glyph, code, model) && WriteModel(model, code, folder + "/" + name);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok ? 0 : 1;
}
