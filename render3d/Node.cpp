#include "render3d/Node.h"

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
    // Smooth polygons whose vertices came without normals share the mean of their faces'.
    std::vector<Vec3> sums;
    for (const Polygon& p : polygons) {
        if (materials[p.material].lightSampling != kLitSmooth)
            continue;
        sums.resize(vertices.size());
        for (uint32_t i = 0; i < p.count; ++i)
            sums[indices[p.firstIndex + i]] += p.normal;
    }
    for (size_t i = 0; i < sums.size(); ++i)
        if (vertices[i].normal == Vec3())
            vertices[i].normal = Normalized(sums[i]);
}

uint32_t Node::AddMaterial(const Material& m)
{
    if (!materials.empty() && materials.back() == m)
        return uint32_t(materials.size() - 1);
    materials.push_back(m);
    return uint32_t(materials.size() - 1);
}

} // namespace render3d
