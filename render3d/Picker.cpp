#include "render3d/Picker.h"

#include "render3d/SceneWalk.h"
#include "render3d/TextureSampler.h"
#include "render3d/World.h"

#include <algorithm>
#include <cmath>

namespace render3d {

namespace {
// Moeller-Trumbore; t along the ray, both sides of the triangle.
// `bu` and `bv` are the weights of b and c at the hit.
bool HitTriangle(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, const Vec3& c, float& t, float& bu, float& bv)
{
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = Cross(d, e2);
    float det = Dot(e1, p);
    if (std::fabs(det) < 1e-20f)
        return false;
    float inv = 1.0f / det;
    Vec3 s = o - a;
    float u = Dot(s, p) * inv;
    if (u < 0 || u > 1)
        return false;
    Vec3 q = Cross(s, e1);
    float v = Dot(d, q) * inv;
    if (v < 0 || u + v > 1)
        return false;
    t = Dot(e2, q) * inv;
    bu = u;
    bv = v;
    return std::isfinite(t);
}

// Whether a masked texture leaves the point (u, v) clear, as the rasteriser samples the
// picture: a picture's clear texels are not drawn, so they are not hit either.
bool ClearAt(const Texture* texture, float u, float v)
{
    if (!texture || !texture->masked || texture->image.Empty())
        return false;
    const MipChain& mips = texture->Mips();
    if (mips.levels.empty())
        return false;
    uint64_t s = Sampler(mips.levels[0]).Sample(WrapFixed(u), WrapFixed(1.0 - double(v)));
    return ((s >> 48) & 255) < 128;
}

bool HitBox(const Vec3& o, const Vec3& d, const Box& b, float tMax)
{
    float t0 = 0, t1 = tMax;
    const float oo[3] = { o.x, o.y, o.z }, dd[3] = { d.x, d.y, d.z };
    const float lo[3] = { b.min.x, b.min.y, b.min.z }, hi[3] = { b.max.x, b.max.y, b.max.z };
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dd[i]) < 1e-30f) {
            if (oo[i] < lo[i] || oo[i] > hi[i])
                return false;
            continue;
        }
        float inv = 1.0f / dd[i];
        float ta = (lo[i] - oo[i]) * inv, tb = (hi[i] - oo[i]) * inv;
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    return true;
}
}

Picker::Picker(World& world, const Camera& camera)
    : m_world(world)
    , m_projector(camera)
{
}

PickResult Picker::Pick(const Scene& scene, float x, float y)
{
    m_best = PickResult();
    if (!m_projector.Usable())
        return m_best;
    m_projector.Ray(x, y, m_origin, m_direction);
    m_bestT = 3.4e38f;
    for (Node* n : scene.topNodes)
        Visit(*n, Matrix4(), 0);
    return m_best;
}

void Picker::Visit(Node& node, const Matrix4& parentWorld, int depth)
{
    if (depth > kMaxTreeDepth)
        return;
    Matrix4 world = NodeWorldMatrix(node, parentWorld, &m_projector.Frame());
    if (node.HasGeometry())
        TestNode(node, world);
    for (Node* c : node.children)
        Visit(*c, world, depth + 1);
}

void Picker::TestNode(Node& node, const Matrix4& world)
{
    node.UpdateTriangles();
    const ViewFrame& f = m_projector.Frame();
    // Along the line of sight the ray advances Dot(direction, forward) per unit of t.
    float along = Dot(m_direction, f.forward);
    if (!(along > 0))
        return;
    float tNear = m_projector.Near() / along, tFar = m_projector.Far() / along;
    auto consider = [&](float t) {
        if (t >= tNear && t <= tFar && t < m_bestT) {
            m_bestT = t;
            m_best.node = &node;
            m_best.point = m_origin + m_direction * t;
            m_best.distance = (m_best.point - m_origin).Length();
        }
    };

    if (node.spriteTexture) {
        const Texture* texture = m_world.FindTexture(node.spriteTexture);
        if (!texture || texture->image.Empty())
            return;
        Vec3 c = world.Translation();
        float h = world.TransformVector({ 0, 1, 0 }).Length();
        float w = h * float(texture->image.width) / float(std::max(1, texture->FrameHeight()));
        Vec3 r = f.right * (w * 0.5f), u = f.up * (h * 0.5f);
        Vec3 q[4] = { c - r - u, c + r - u, c + r + u, c - r + u };
        float t, bu, bv;
        // Texture coordinates (0, 0), (1, 0), (1, 1) and (0, 1) at the corners.
        if (HitTriangle(m_origin, m_direction, q[0], q[1], q[2], t, bu, bv) && !ClearAt(texture, bu + bv, bv))
            consider(t);
        if (HitTriangle(m_origin, m_direction, q[0], q[2], q[3], t, bu, bv) && !ClearAt(texture, bu, bu + bv))
            consider(t);
        return;
    }

    // Test in the node's own space: the ray's parameter is the same there.
    Matrix4 inverse;
    if (!world.Invert(inverse))
        return; // flattened to nothing: there is no surface to hit
    Vec3 o = inverse.TransformPoint(m_origin);
    Vec3 d = inverse.TransformVector(m_direction);
    if (!HitBox(o, d, node.localBox, std::min(m_bestT, tFar)))
        return;
    Vec3 localEye = m_projector.Perspective() ? o : Vec3();
    for (const Polygon& p : node.polygons) {
        const Material& m = node.materials[p.material];
        const uint32_t* idx = &node.indices[p.firstIndex];
        // Back faces of one-sided solid shapes are not drawn, so they are not hit either.
        if (m.geometrySampling == kSolid && !(node.hints & kHintTwoSided)) {
            float facing = m_projector.Perspective() ? Dot(p.normal, node.vertices[idx[0]].position - localEye) : Dot(p.normal, d);
            if (facing >= 0)
                continue;
        }
        // Environment maps take their coordinates from the view; their masks are not tested.
        const Texture* texture = m.texture && !node.envMap ? m_world.FindTexture(m.texture) : nullptr;
        auto test = [&](uint32_t a, uint32_t b, uint32_t c) {
            const Vertex& va = node.vertices[idx[a]];
            const Vertex& vb = node.vertices[idx[b]];
            const Vertex& vc = node.vertices[idx[c]];
            float t, bu, bv;
            if (!HitTriangle(o, d, va.position, vb.position, vc.position, t, bu, bv))
                return;
            float wa = 1 - bu - bv;
            if (!ClearAt(texture, wa * va.u + bu * vb.u + bv * vc.u, wa * va.v + bu * vb.v + bv * vc.v))
                consider(t);
        };
        if (p.triangleCount) {
            const uint32_t* tri = &node.triangles[size_t(p.firstTriangle) * 3];
            for (uint32_t k = 0; k < p.triangleCount; ++k, tri += 3)
                test(tri[0], tri[1], tri[2]);
            continue;
        }
        for (uint32_t i = 1; i + 1 < p.count; ++i)
            test(0, i, i + 1);
    }
}

}  // namespace render3d
