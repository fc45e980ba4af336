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

void Node::UpdateBounds()
{
    localBox = Box();
    for (const Vertex& v : vertices)
        localBox.Add(v.position);
    if (spriteTexture) {
        localBox.Add(Vec3(-0.5f, -0.5f, -0.5f));
        localBox.Add(Vec3(0.5f, 0.5f, 0.5f));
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
