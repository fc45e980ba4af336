#include "render3d/Node.h"

#include <cmath>

namespace render3d {

Box Box::Transformed(const Matrix4& m) const
{
    Box out;
    if (Empty())
        return out;
    for (int i = 0; i < 8; ++i)
        out.Add(m.TransformPoint({ i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z }));
    return out;
}

namespace {

// Ear clipping of a simple polygon given in its plane; false when it finds no ear (the
// polygon crosses itself), and the caller then keeps the fan.
bool Triangulate(const std::vector<float>& xs, const std::vector<float>& ys, std::vector<uint32_t>& out)
{
    size_t n = xs.size();
    std::vector<uint32_t> left(n);
    for (size_t i = 0; i < n; ++i)
        left[i] = uint32_t(i);
    double area = 0;
    for (size_t i = 0; i < n; ++i)
        area += double(xs[i]) * ys[(i + 1) % n] - double(xs[(i + 1) % n]) * ys[i];
    const double orientation = area >= 0 ? 1 : -1;
    auto cross = [&](uint32_t a, uint32_t b, uint32_t c) {
        return ((double(xs[b]) - xs[a]) * (double(ys[c]) - ys[a]) - (double(ys[b]) - ys[a]) * (double(xs[c]) - xs[a])) * orientation;
    };
    size_t guard = 0;
    while (left.size() > 3) {
        if (++guard > n * n + 8)
            return false;
        bool clipped = false;
        size_t m = left.size();
        for (size_t i = 0; i < m; ++i) {
            uint32_t a = left[(i + m - 1) % m], b = left[i], c = left[(i + 1) % m];
            if (cross(a, b, c) <= 0)
                continue; // reflex or flat corner
            bool empty = true;
            for (uint32_t p : left) {
                if (p == a || p == b || p == c)
                    continue;
                if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty)
                continue;
            out.insert(out.end(), { a, b, c });
            left.erase(left.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped)
            return false;
    }
    out.insert(out.end(), { left[0], left[1], left[2] });
    return true;
}

} // namespace

void Node::Changed()
{
    for (Node* n = this; n && !n->m_subtreeDirty; n = n->parent)
        n->m_subtreeDirty = true;
}

const Box& Node::SubtreeBox(int depth)
{
    if (!m_subtreeDirty)
        return m_subtreeBox;
    m_subtreeBox = localBox;
    // Trees deeper than anything is drawn to are bounded by what lies above the cut.
    const std::vector<Node*> none;
    for (Node* c : depth < kMaxTreeDepth ? children : none) {
        const Box& cb = c->SubtreeBox(depth + 1);
        if (cb.Empty())
            continue;
        Matrix4 m = c->LocalMatrix();
        if (c->axisAlignment == 0) {
            m_subtreeBox.Add(cb.Transformed(m));
            continue;
        }
        // An aligned child turns with the camera: bound every turn it can take.
        float radius = 0;
        for (int i = 0; i < 8; ++i)
            radius = std::fmax(radius, Vec3(i & 1 ? cb.max.x : cb.min.x, i & 2 ? cb.max.y : cb.min.y, i & 4 ? cb.max.z : cb.min.z).Length());
        float scale = std::fmax(m.TransformVector({ 1, 0, 0 }).Length(),
                                std::fmax(m.TransformVector({ 0, 1, 0 }).Length(), m.TransformVector({ 0, 0, 1 }).Length()));
        Vec3 r(radius * scale, radius * scale, radius * scale);
        m_subtreeBox.Add(m.Translation() - r);
        m_subtreeBox.Add(m.Translation() + r);
    }
    m_subtreeDirty = false;
    return m_subtreeBox;
}

void Node::UpdateBounds()
{
    Changed();
    localBox = Box();
    for (const Vertex& v : vertices)
        localBox.Add(v.position);
    if (spriteTexture) {
        float half = 0.5f * std::fmax(1.0f, spriteAspect);
        localBox.Add(Vec3(-half, -half, -half));
        localBox.Add(Vec3(half, half, half));
    }
    for (Polygon& p : polygons) {
        // Newell's method: robust for non-planar and concave polygons.
        Vec3 n;
        for (uint32_t i = 0; i < p.count; ++i) {
            const Vec3& a = vertices[indices[p.firstIndex + i]].position;
            const Vec3& b = vertices[indices[p.firstIndex + (i + 1) % p.count]].position;
            n.x += (a.y - b.y) * (a.z + b.z);
            n.y += (a.z - b.z) * (a.x + b.x);
            n.z += (a.x - b.x) * (a.y + b.y);
        }
        p.normal = Normalized(n);
    }
    // Concave polygons get triangles of their own; a fan would cover what lies outside them.
    triangles.clear();
    std::vector<float> xs, ys;
    std::vector<uint32_t> tri;
    for (Polygon& p : polygons) {
        p.firstTriangle = 0;
        p.triangleCount = 0;
        if (p.count <= 3 || p.normal == Vec3())
            continue;
        // Drop the axis the plane faces most; the rest is a 2D outline.
        float ax = std::fabs(p.normal.x), ay = std::fabs(p.normal.y), az = std::fabs(p.normal.z);
        int drop = az >= ax && az >= ay ? 2 : ay >= ax ? 1 : 0;
        xs.resize(p.count);
        ys.resize(p.count);
        for (uint32_t i = 0; i < p.count; ++i) {
            const Vec3& v = vertices[indices[p.firstIndex + i]].position;
            xs[i] = drop == 0 ? v.y : v.x;
            ys[i] = drop == 2 ? v.y : v.z;
        }
        bool convex = true;
        int sign = 0;
        for (uint32_t i = 0; i < p.count && convex; ++i) {
            uint32_t j = (i + 1) % p.count, k = (i + 2) % p.count;
            double c = (double(xs[j]) - xs[i]) * (double(ys[k]) - ys[j]) - (double(ys[j]) - ys[i]) * (double(xs[k]) - xs[j]);
            int s = c > 0 ? 1 : c < 0 ? -1 : 0;
            if (s && sign && s != sign)
                convex = false;
            if (s)
                sign = s;
        }
        if (convex)
            continue;
        tri.clear();
        if (!Triangulate(xs, ys, tri))
            continue;
        p.firstTriangle = uint32_t(triangles.size() / 3);
        p.triangleCount = uint32_t(tri.size() / 3);
        triangles.insert(triangles.end(), tri.begin(), tri.end());
    }
    // Smooth polygons whose vertices came without normals share the mean of their faces'.
    for (Vertex& v : vertices)
        if (v.derivedNormal) {
            v.normal = Vec3();
            v.derivedNormal = false;
        }
    std::vector<Vec3> sums;
    for (const Polygon& p : polygons) {
        if (materials[p.material].lightSampling != kLitSmooth)
            continue;
        sums.resize(vertices.size());
        for (uint32_t i = 0; i < p.count; ++i)
            sums[indices[p.firstIndex + i]] += p.normal;
    }
    for (size_t i = 0; i < sums.size(); ++i)
        if (vertices[i].normal == Vec3()) {
            vertices[i].normal = Normalized(sums[i]);
            vertices[i].derivedNormal = vertices[i].normal != Vec3();
        }
}

uint32_t Node::AddMaterial(const Material& m)
{
    if (!materials.empty() && materials.back() == m)
        return uint32_t(materials.size() - 1);
    materials.push_back(m);
    return uint32_t(materials.size() - 1);
}

} // namespace render3d
