#include "render3d/Renderer.h"

#include "render3d/SceneWalk.h"
#include "render3d/World.h"

#include <algorithm>
#include <cmath>

namespace render3d {

namespace {
Renderer::Stats g_stats;

// Projected corners stay within this many pixels of the projection centre: the rasteriser's
// fixed-point arithmetic is exact there. Polygons reaching further are cut in view space.
constexpr float kGuardBand = 262144.0f;

uint32_t PackColor(const Vec3& c)
{
    auto ch = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (ch(c.x) << 16) | (ch(c.y) << 8) | ch(c.z);
}
}

const Renderer::Stats& Renderer::GlobalStats()
{
    return g_stats;
}

Renderer::Renderer(World& world, Scene& scene, Camera& camera, Framebuffer& target, float eyeOffset)
    : m_world(world)
    , m_scene(scene)
    , m_camera(camera)
    , m_target(target)
    , m_projector(camera, eyeOffset)
    , m_raster(target)
{
    m_view = m_projector.ViewMatrix();
    m_bandX = kGuardBand / m_projector.ScaleX();
    m_bandY = kGuardBand / m_projector.ScaleY();
    const ViewFrame& f = m_projector.Frame();
    for (uint32_t h : scene.lights) {
        const Light* l = world.FindLight(h);
        if (!l)
            continue;
        ViewLight vl;
        vl.kind = l->kind;
        vl.position = m_projector.ToView(l->position);
        Vec3 d = Normalized(l->direction, { 0, 0, -1 });
        Vec3 viewDir = { Dot(d, f.right), Dot(d, f.up), Dot(d, f.forward) };
        vl.toLight = -viewDir;
        vl.axis = viewDir;
        float intensity = std::isfinite(l->intensity) ? std::max(0.0f, l->intensity) : 0.0f;
        vl.color = l->color * intensity;
        vl.cosInner = std::cos(std::clamp(l->innerAngle, 0.0f, 3.14159265f));
        vl.cosOuter = std::cos(std::clamp(l->outerAngle, 0.0f, 3.14159265f));
        m_lights.push_back(vl);
    }
    m_fog = scene.fogOn && std::isfinite(scene.fogDistance) && scene.fogDistance > 0;
    m_fogScale = m_fog ? 1.0f / scene.fogDistance : 0;
    m_fogColor = PackColor(scene.fogColor);
}

void Renderer::Clear(World& world, Camera& camera, Framebuffer& target)
{
    Projector projector(camera);
    const Rect& v = projector.Viewport();
    if (v.width <= 0 || v.height <= 0 || target.Width() != camera.image.Width() || target.Height() != camera.image.Height())
        return;
    uint32_t back = PackColor(camera.backColor);
    float clearDepth = projector.ClearDepth();
    const Texture* raster = world.FindTexture(camera.backdrop);
    // The backdrop covers its rectangle (placed from the viewport's corner), inside the
    // viewport, tiled from its offset.
    Rect r = camera.backdropRect;
    r.x += camera.viewport.x;
    r.y += camera.viewport.y;
    int bx0 = std::max(v.x, r.x), by0 = std::max(v.y, r.y);
    int bx1 = int(std::min<int64_t>(int64_t(v.x) + v.width, int64_t(r.x) + std::max(0, r.width)));
    int by1 = int(std::min<int64_t>(int64_t(v.y) + v.height, int64_t(r.y) + std::max(0, r.height)));
    bool hasBackdrop = raster && !raster->image.Empty() && bx0 < bx1 && by0 < by1;
    int rw = hasBackdrop ? raster->image.width : 1, rh = hasBackdrop ? raster->FrameHeight() : 1;
    for (int y = v.y; y < v.y + v.height; ++y) {
        uint32_t* row = target.Color() + size_t(y) * size_t(target.Width());
        float* depth = target.Depth() + size_t(y) * size_t(target.Width());
        std::fill(row + v.x, row + v.x + v.width, back);
        std::fill(depth + v.x, depth + v.x + v.width, clearDepth);
        if (!hasBackdrop || y < by0 || y >= by1)
            continue;
        int64_t sy = (int64_t(y) - r.y + camera.backdropOffsetY) % rh;
        if (sy < 0)
            sy += rh;
        const uint32_t* src = raster->FramePixels() + size_t(sy) * size_t(rw);
        int64_t sx = (int64_t(bx0) - r.x + camera.backdropOffsetX) % rw;
        if (sx < 0)
            sx += rw;
        for (int x = bx0; x < bx1; ++x) {
            row[x] = src[sx] & 0x00FFFFFFu;
            if (++sx == rw)
                sx = 0;
        }
    }
}

RasterState Renderer::BaseState() const
{
    RasterState s;
    const Rect& v = m_projector.Viewport();
    s.clipX0 = v.x;
    s.clipY0 = v.y;
    s.clipX1 = v.x + v.width;
    s.clipY1 = v.y + v.height;
    s.fog = m_fog;
    s.fogColor = m_fogColor;
    return s;
}

void Renderer::Render()
{
    m_stats = Stats();
    if (!m_projector.Usable() || m_target.Width() != m_camera.image.Width() || m_target.Height() != m_camera.image.Height())
        return;
    // A copy: drawing never changes the tree, but keep the walk safe from it anyway.
    std::vector<Node*> top = m_scene.topNodes;
    for (Node* n : top)
        Visit(*n, Matrix4(), 0);

    // Transparent polygons last, farthest first, over what is already there.
    std::stable_sort(m_deferred.begin(), m_deferred.end(), [](const Deferred& a, const Deferred& b) { return a.key > b.key; });
    for (const Deferred& d : m_deferred)
        Emit(m_deferredVertices, d.first, d.count, d.mode, d.state);
    m_deferred.clear();
    m_deferredVertices.clear();
    g_stats = m_stats;
}

bool Renderer::Culled(const Box& box, const Matrix4& toView) const
{
    if (box.Empty())
        return true;
    Box b = box.Transformed(toView);
    float nearZ = m_projector.Near(), farZ = m_projector.Far();
    if (b.max.z <= nearZ || b.min.z >= farZ)
        return true;
    // Against the sides of the view, using the box's nearest depth in front of the camera.
    const Rect& v = m_projector.Viewport();
    if (m_projector.Perspective()) {
        if (b.min.z <= nearZ)
            return false;
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        for (int i = 0; i < 8; ++i) {
            Vec3 c(i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z);
            float sx = m_projector.ScreenX(c), sy = m_projector.ScreenY(c);
            x0 = std::min(x0, sx);
            x1 = std::max(x1, sx);
            y0 = std::min(y0, sy);
            y1 = std::max(y1, sy);
        }
        return x1 < float(v.x) || x0 > float(v.x + v.width) || y1 < float(v.y) || y0 > float(v.y + v.height);
    }
    float x0 = m_projector.ScreenX(b.min), x1 = m_projector.ScreenX(b.max);
    float y0 = m_projector.ScreenY(b.max), y1 = m_projector.ScreenY(b.min);
    return x1 < float(v.x) || x0 > float(v.x + v.width) || y1 < float(v.y) || y0 > float(v.y + v.height);
}

void Renderer::Visit(Node& node, const Matrix4& parentWorld, int depth)
{
    if (depth > kMaxTreeDepth)
        return;
    ++m_stats.nodesVisited;
    Matrix4 world = NodeWorldMatrix(node, parentWorld, &m_projector.Frame());
    Matrix4 toView = world * m_view;
    // A subtree wholly out of view costs one box test, however many nodes it has.
    if (!node.children.empty() && Culled(node.SubtreeBox(), toView)) {
        ++m_stats.nodesCulled;
        return;
    }
    if (node.HasGeometry()) {
        if (node.spriteTexture)
            DrawSprite(node, world);
        else if (!Culled(node.localBox, toView))
            DrawNode(node, world);
        else
            ++m_stats.nodesCulled;
    }
    for (Node* c : node.children)
        Visit(*c, world, depth + 1);
}

Vec3 Renderer::Shade(const Material& m, const Vec3& n, const Vec3& p, bool textureLit) const
{
    Vec3 base = m.hasDiffuse ? m.diffuse : m.color;
    Vec3 diffuse, specular;
    bool wantSpecular = !textureLit && (m.specular.x > 0 || m.specular.y > 0 || m.specular.z > 0);
    Vec3 toEye = m_projector.Perspective() ? Normalized(-p, { 0, 0, -1 }) : Vec3(0, 0, -1);
    for (const ViewLight& l : m_lights) {
        Vec3 toLight;
        float amount = 1;
        if (l.kind == kDirectional) {
            toLight = l.toLight;
        } else {
            toLight = Normalized(l.position - p);
            if (l.kind == kSpot) {
                float c = Dot(-toLight, Normalized(l.axis));
                if (c < l.cosOuter)
                    continue;
                if (c < l.cosInner && l.cosInner > l.cosOuter)
                    amount = (c - l.cosOuter) / (l.cosInner - l.cosOuter);
            }
        }
        float ndotl = Dot(n, toLight);
        if (ndotl <= 0)
            continue;
        diffuse += l.color * (ndotl * amount);
        if (wantSpecular) {
            Vec3 h = Normalized(toLight + toEye);
            float nh = Dot(n, h);
            if (nh > 0)
                specular += l.color * (std::pow(nh, std::max(1.0f, m.shininess * 128.0f)) * amount);
        }
    }
    Vec3 out;
    if (textureLit)
        out = m.emissive + m.ambient + diffuse;
    else
        out = m.emissive + Mul(m.ambient, base) + Mul(base, diffuse) + Mul(m.specular, specular);
    return out * 255.0f;
}

ScreenVertex Renderer::Project(const Corner& c) const
{
    ScreenVertex s;
    s.x = m_projector.ScreenX(c.view);
    s.y = m_projector.ScreenY(c.view);
    s.q = m_projector.Perspective() ? 1.0f / c.view.z : 1.0f;
    s.depth = m_projector.Depth(c.view.z);
    s.u = c.u;
    s.v = c.v;
    s.r = c.color.x;
    s.g = c.color.y;
    s.b = c.color.z;
    s.fog = c.fog;
    return s;
}

void Renderer::DrawNode(Node& node, const Matrix4& world)
{
    node.UpdateTriangles();
    Matrix4 toView = world * m_view;
    Matrix4 normalMatrix = toView.NormalMatrix();
    m_viewPositions.resize(node.vertices.size());
    m_litColor.resize(node.vertices.size());
    m_litStamp.assign(node.vertices.size(), 0);
    m_pointDrawn.assign(node.vertices.size(), 0);
    m_projected.resize(node.vertices.size());
    m_projectedStamp.assign(node.vertices.size(), 0);
    if (!m_sides.empty())
        m_sides.clear();
    for (size_t i = 0; i < node.vertices.size(); ++i)
        m_viewPositions[i] = toView.TransformPoint(node.vertices[i].position);
    bool perspective = m_projector.Perspective();
    uint32_t lastMaterial = UINT32_MAX;
    const Texture* lastTexture = nullptr;
    const MipChain* lastMips = nullptr;

    for (const Polygon& poly : node.polygons) {
        const Material& mat = node.materials[poly.material];
        float transparency = std::isfinite(mat.transparency) ? std::clamp(mat.transparency, 0.0f, 1.0f) : 0.0f;
        if (transparency >= 0.999f || poly.count < 3)
            continue;
        const uint32_t* idx = &node.indices[poly.firstIndex];
        int mode = mat.geometrySampling == kPointCloud ? kPointCloud : mat.geometrySampling == kWireframe ? kWireframe : kSolid;
        Vec3 faceNormal = Normalized(normalMatrix.TransformVector(poly.normal));
        const Vec3& p0 = m_viewPositions[idx[0]];
        float facing = perspective ? Dot(faceNormal, p0) : faceNormal.z;
        bool back = facing >= 0;
        if (back && mode == kSolid && !(node.hints & kHintTwoSided))
            continue;
        if (back)
            faceNormal = -faceNormal;

        // Polygons in a row mostly share their material: look its texture up once.
        if (poly.material != lastMaterial) {
            lastMaterial = poly.material;
            lastTexture = mat.texture ? m_world.FindTexture(mat.texture) : nullptr;
            lastMips = lastTexture && !lastTexture->image.Empty() ? &lastTexture->Mips() : nullptr;
        }
        const Texture* texture = lastTexture;
        bool textured = texture && !texture->image.Empty();
        bool lit = mat.lightSampling != kUnlit;
        bool textureLit = textured && mat.textureModes == 2;
        Vec3 flatColor;
        bool smooth = false;
        // Normals made for smooth polygons do not turn flat ones sharing the vertex smooth.
        const bool useDerived = mat.lightSampling == kLitSmooth;
        auto hasNormal = [&](const Vertex& vx) { return vx.normal != Vec3() && (useDerived || !vx.derivedNormal); };
        if (lit) {
            for (uint32_t i = 0; i < poly.count && !smooth; ++i)
                smooth = hasNormal(node.vertices[idx[i]]);
            if (!smooth) {
                Vec3 centre;
                for (uint32_t i = 0; i < poly.count; ++i)
                    centre += m_viewPositions[idx[i]];
                flatColor = Shade(mat, faceNormal, centre * (1.0f / float(poly.count)), textureLit);
            }
        } else {
            flatColor = (textured ? Vec3(1, 1, 1) : mat.color) * 255.0f;
        }
        if (textured && !lit)
            flatColor = { 255, 255, 255 };
        if (textured && lit && !textureLit) {
            flatColor = { 255, 255, 255 };
            smooth = false;
        }

        m_corners.resize(poly.count);
        for (uint32_t i = 0; i < poly.count; ++i) {
            const Vertex& vx = node.vertices[idx[i]];
            Corner& c = m_corners[i];
            c.view = m_viewPositions[idx[i]];
            c.u = vx.u;
            c.v = vx.v;
            if (smooth) {
                // A vertex shared by front faces of one material is lit once per frame.
                uint32_t stamp = poly.material + 1;
                bool cacheable = !back && hasNormal(vx);
                if (cacheable && m_litStamp[idx[i]] == stamp) {
                    c.color = m_litColor[idx[i]];
                } else {
                    Vec3 n = !hasNormal(vx) ? faceNormal : Normalized(normalMatrix.TransformVector(vx.normal));
                    if (back)
                        n = -n;
                    c.color = Shade(mat, n, c.view, textureLit);
                    if (cacheable) {
                        m_litStamp[idx[i]] = stamp;
                        m_litColor[idx[i]] = c.color;
                    }
                }
            } else {
                c.color = flatColor;
            }
            if (node.envMap) {
                Vec3 n = vx.normal == Vec3() ? faceNormal : Normalized(normalMatrix.TransformVector(vx.normal));
                c.u = 0.5f + 0.5f * n.x;
                c.v = 0.5f + 0.5f * n.y;
            }
            c.fog = m_fog ? c.view.z * m_fogScale : 0;
        }

        // A side shared by several outlines of the node is drawn once, blended once.
        bool someSidesDrawn = false;
        if (mode == kWireframe) {
            m_sideDrawn.resize(poly.count);
            for (uint32_t i = 0; i < poly.count; ++i) {
                uint32_t a = idx[i], b = idx[(i + 1) % poly.count];
                uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
                m_sideDrawn[i] = !m_sides.insert(key).second;
                someSidesDrawn = someSidesDrawn || m_sideDrawn[i];
            }
        }
        if (mode == kPointCloud) {
            // A vertex shared by several polygons is one point: drawn once, blended once.
            size_t kept = 0;
            for (uint32_t i = 0; i < poly.count; ++i)
                if (!m_pointDrawn[idx[i]]) {
                    m_pointDrawn[idx[i]] = 1;
                    m_corners[kept++] = m_corners[i];
                }
            m_corners.resize(kept);
            if (kept == 0)
                continue;
        }

        RasterState state = BaseState();
        if (textured) {
            state.texture.levels = lastMips->levels.data();
            state.texture.opaque = lastMips->opaque;
            state.texture.levelCount = int(lastMips->levels.size());
        }
        state.alpha = 1.0f - transparency;
        ++m_stats.polygonsDrawn;
        if (mode == kSolid && poly.triangleCount) {
            const uint32_t* t = &node.triangles[size_t(poly.firstTriangle) * 3];
            for (uint32_t k = 0; k < poly.triangleCount; ++k, t += 3) {
                m_triangle.assign({ m_corners[t[0]], m_corners[t[1]], m_corners[t[2]] });
                DrawCorners(m_triangle, mode, state, state.alpha < 0.999f);
            }
            continue;
        }
        if (mode == kSolid && state.alpha >= 0.999f && DrawFan(idx, m_corners, state))
            continue;
        if (someSidesDrawn)
            DrawSides(m_corners, state, state.alpha < 0.999f, &m_sideDrawn);
        else
            DrawCorners(m_corners, mode, state, state.alpha < 0.999f);
    }
}

bool Renderer::DrawFan(const uint32_t* idx, const std::vector<Corner>& corners, const RasterState& state)
{
    const float nearZ = m_projector.Near(), farZ = m_projector.Far();
    const bool perspective = m_projector.Perspective();
    bool allBeyond = true;
    for (const Corner& c : corners) {
        if (!(c.view.z >= nearZ))
            return false;
        allBeyond = allBeyond && c.view.z > farZ;
        // Outside the guard band (as OutsideBand tells it): the polygon must be cut.
        float w = perspective ? c.view.z : 1.0f;
        if (std::fabs(c.view.x) > m_bandX * w || std::fabs(c.view.y) > m_bandY * w)
            return false;
    }
    if (allBeyond)
        return true;
    const size_t count = corners.size();
    ScreenVertex few[4];
    ScreenVertex* out = few;
    if (count > 4) {
        m_screen.resize(count);
        out = m_screen.data();
    }
    for (size_t i = 0; i < count; ++i) {
        uint32_t k = idx[i];
        if (!m_projectedStamp[k]) {
            m_projected[k] = Project(corners[i]);
            m_projectedStamp[k] = 1;
        }
        ScreenVertex& s = out[i];
        const ScreenVertex& p = m_projected[k];
        s.x = p.x;
        s.y = p.y;
        s.q = p.q;
        s.depth = p.depth;
        const Corner& c = corners[i];
        s.u = c.u;
        s.v = c.v;
        s.r = c.color.x;
        s.g = c.color.y;
        s.b = c.color.z;
        s.fog = c.fog;
    }
    for (size_t i = 1; i + 1 < count; ++i) {
        m_raster.Triangle(out[0], out[i], out[i + 1], state);
        ++m_stats.trianglesRasterised;
    }
    return true;
}

void Renderer::DrawSprite(Node& node, const Matrix4& world)
{
    const Texture* texture = m_world.FindTexture(node.spriteTexture);
    if (!texture || texture->image.Empty())
        return;
    Vec3 centre = m_projector.ToView(world.Translation());
    float height = world.TransformVector({ 0, 1, 0 }).Length();
    float width = height * float(texture->image.width) / float(std::max(1, texture->FrameHeight()));
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    const float us[4] = { 0, 1, 1, 0 }, vs[4] = { 0, 0, 1, 1 };
    m_corners.resize(4);
    for (int i = 0; i < 4; ++i) {
        Corner& c = m_corners[i];
        c.view = centre + Vec3((us[i] - 0.5f) * width, (vs[i] - 0.5f) * height, 0);
        c.u = us[i];
        c.v = vs[i];
        c.color = { 255, 255, 255 };
        c.fog = m_fog ? c.view.z * m_fogScale : 0;
    }
    RasterState state = BaseState();
    const MipChain& mips = texture->Mips();
    state.texture.levels = mips.levels.data();
    state.texture.opaque = mips.opaque;
    state.texture.levelCount = int(mips.levels.size());
    ++m_stats.polygonsDrawn;
    DrawCorners(m_corners, kSolid, state, false);
}

namespace {
// A corner part way from a to b, every attribute interpolated.
template<typename Corner>
Corner Between(const Corner& a, const Corner& b, float t)
{
    Corner c;
    c.view = a.view + (b.view - a.view) * t;
    c.u = a.u + (b.u - a.u) * t;
    c.v = a.v + (b.v - a.v) * t;
    c.color = a.color + (b.color - a.color) * t;
    c.fog = a.fog + (b.fog - a.fog) * t;
    return c;
}

// Sutherland-Hodgman against one plane: keeps the corners where `distance` is not negative,
// interpolating every attribute where an edge crosses.
template<typename Corner, typename Distance>
void ClipPolygon(const std::vector<Corner>& in, std::vector<Corner>& out, Distance distance)
{
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % n];
        float da = distance(a.view), db = distance(b.view);
        if (da >= 0)
            out.push_back(a);
        if ((da >= 0) != (db >= 0))
            out.push_back(Between(a, b, da / (da - db)));
    }
}

// Internal drawing mode: the corners are one open line, not a closed outline.
constexpr int kOpenLine = 0;
}

bool Renderer::OutsideBand(const std::vector<Corner>& corners) const
{
    const bool perspective = m_projector.Perspective();
    const float gx = m_bandX, gy = m_bandY;
    for (const Corner& c : corners) {
        float w = perspective ? c.view.z : 1.0f;
        if (std::fabs(c.view.x) > gx * w || std::fabs(c.view.y) > gy * w)
            return true;
    }
    return false;
}

void Renderer::DrawCorners(std::vector<Corner>& corners, int mode, const RasterState& state, bool deferred)
{
    float nearZ = m_projector.Near();
    bool allIn = true, allBeyond = true;
    for (const Corner& c : corners) {
        allIn = allIn && c.view.z >= nearZ;
        allBeyond = allBeyond && c.view.z > m_projector.Far();
    }
    if (allBeyond)
        return;
    // An outline that must be cut is cut side by side: cutting it as a polygon would draw
    // the cut itself as a side across the view.
    if (mode == kWireframe && (!allIn || OutsideBand(corners))) {
        DrawSides(corners, state, deferred, nullptr);
        return;
    }
    const std::vector<Corner>* source = &corners;
    if (!allIn && mode == kPointCloud) {
        m_clipped.clear();
        for (const Corner& c : corners)
            if (c.view.z >= nearZ)
                m_clipped.push_back(c);
        source = &m_clipped;
    } else if (!allIn) {
        ClipPolygon(corners, m_clipped, [nearZ](const Vec3& v) { return v.z - nearZ; });
        for (Corner& c : m_clipped)
            c.view.z = std::max(c.view.z, nearZ);
        source = &m_clipped;
    }

    const bool perspective = m_projector.Perspective();
    if (mode == kSolid && OutsideBand(*source)) {
        const float gx = kGuardBand / m_projector.ScaleX(), gy = kGuardBand / m_projector.ScaleY();
        auto side = [&](float sx, float sy, float g) {
            return [=](const Vec3& v) { return g * (perspective ? v.z : 1.0f) - sx * v.x - sy * v.y; };
        };
        std::vector<Corner>* a = &m_guardA;
        std::vector<Corner>* b = &m_guardB;
        ClipPolygon(*source, *a, side(1, 0, gx));
        ClipPolygon(*a, *b, side(-1, 0, gx));
        ClipPolygon(*b, *a, side(0, 1, gy));
        ClipPolygon(*a, *b, side(0, -1, gy));
        source = b;
    }
    if (source->empty() || (mode == kSolid && source->size() < 3))
        return;
    Submit(*source, mode, state, deferred);
}

void Renderer::DrawSides(const std::vector<Corner>& corners, const RasterState& state, bool deferred,
                         const std::vector<uint8_t>* skip)
{
    const bool perspective = m_projector.Perspective();
    const float nearZ = m_projector.Near();
    const float gx = kGuardBand / m_projector.ScaleX(), gy = kGuardBand / m_projector.ScaleY();
    size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        if (skip && (*skip)[i])
            continue;
        const Corner& a = corners[i];
        const Corner& b = corners[(i + 1) % n];
        // The part of the side in front of the near plane and inside the guard band.
        float t0 = 0, t1 = 1;
        bool keep = true;
        auto cut = [&](float da, float db) {
            if (da < 0 && db < 0)
                keep = false;
            else if (da < 0)
                t0 = std::max(t0, da / (da - db));
            else if (db < 0)
                t1 = std::min(t1, da / (da - db));
        };
        float wa = perspective ? a.view.z : 1.0f, wb = perspective ? b.view.z : 1.0f;
        cut(a.view.z - nearZ, b.view.z - nearZ);
        cut(gx * wa - a.view.x, gx * wb - b.view.x);
        cut(gx * wa + a.view.x, gx * wb + b.view.x);
        cut(gy * wa - a.view.y, gy * wb - b.view.y);
        cut(gy * wa + a.view.y, gy * wb + b.view.y);
        if (!keep || !(t0 < t1))
            continue;
        m_side.assign({ Between(a, b, t0), Between(a, b, t1) });
        for (Corner& c : m_side)
            c.view.z = std::max(c.view.z, nearZ);
        Submit(m_side, kOpenLine, state, deferred);
    }
}

void Renderer::Submit(const std::vector<Corner>& corners, int mode, const RasterState& state, bool deferred)
{
    std::vector<ScreenVertex>& out = deferred ? m_deferredVertices : m_screen;
    if (!deferred)
        out.clear();
    size_t first = out.size();
    float key = 0;
    for (const Corner& c : corners) {
        out.push_back(Project(c));
        key += c.view.z;
    }
    size_t count = out.size() - first;
    if (count == 0)
        return;
    if (deferred) {
        Deferred d { first, count, mode, state, key / float(count) };
        d.state.depthWrite = false;
        m_deferred.push_back(d);
        return;
    }
    Emit(out, first, count, mode, state);
}

void Renderer::Emit(const std::vector<ScreenVertex>& v, size_t first, size_t count, int mode, const RasterState& state)
{
    if (mode == kPointCloud) {
        for (size_t i = 0; i < count; ++i)
            m_raster.Point(v[first + i], state);
        return;
    }
    if (mode == kWireframe || mode == kOpenLine) {
        size_t lines = mode == kOpenLine ? count - 1 : count;
        for (size_t i = 0; i < lines; ++i)
            m_raster.Line(v[first + i], v[first + (i + 1) % count], state);
        return;
    }
    for (size_t i = 1; i + 1 < count; ++i) {
        m_raster.Triangle(v[first], v[first + i], v[first + i + 1], state);
        ++m_stats.trianglesRasterised;
    }
}

} // namespace render3d
