#include "render3d/Node.h"

#include "render3d/Triangulator.h"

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
    // The triangles of concave polygons are made when they are first drawn or picked.
    m_trianglesDirty = true;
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

void Node::UpdateTriangles()
{
    if (!m_trianglesDirty)
        return;
    m_trianglesDirty = false;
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
        tri.clear();
        if (!TriangulatePolygon(xs.data(), ys.data(), p.count, tri))
            continue;
        p.firstTriangle = uint32_t(triangles.size() / 3);
        p.triangleCount = uint32_t(tri.size() / 3);
        triangles.insert(triangles.end(), tri.begin(), tri.end());
    }
}

uint32_t Node::AddMaterial(const Material& m)
{
    if (!materials.empty() && materials.back() == m)
        return uint32_t(materials.size() - 1);
    materials.push_back(m);
    return uint32_t(materials.size() - 1);
}

}  // namespace render3d
