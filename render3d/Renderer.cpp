/*
 * Draws the node tree of a scene into a framebuffer as seen by a camera. The constructor brings
 * the lights into view space, and Render walks the tree, skipping subtrees whose box is out of
 * view. A node's vertices are transformed once into a cache, from which opaque solid polygons that
 * need no cutting go straight to the rasteriser; the others become corner lists that are cut in
 * view space, projected and submitted. Transparent polygons are set aside during the walk and
 * emitted after it. The working buffers belong to the thread, so one frame must end before another
 * starts on it. Clear is a separate step to run before Render, which clears nothing itself.
 */
#include "render3d/Renderer.h"

#include "render3d/SceneWalk.h"
#include "render3d/World.h"

#include <algorithm>
#include <cmath>

namespace render3d {

namespace {
// Counts of the last frame that Render carried to its end; an early return there leaves the
// previous ones.
Renderer::Stats g_stats;

// Projected corners stay within this many pixels of the projection centre: the rasteriser's
// fixed-point arithmetic is exact there. Polygons reaching further are cut in view space.
constexpr float kGuardBand = 262144.0f;

// VertexCache::clip: where a vertex is in view space and on screen.
constexpr uint8_t kBehind = 1;  // before the near plane (or not a number)
// Not part of kCut: such a vertex still projects normally, so a polygon is dropped when all its
// corners are past the far plane and is otherwise drawn uncut.
constexpr uint8_t kBeyond = 2;  // past the far plane
constexpr uint8_t kOutsideBand = 4;  // outside the guard band
// A vertex with one of these bits gets no position in VertexCache::screen, so its polygon has to
// go through the paths that cut in view space.
constexpr uint8_t kCut = kBehind | kOutsideBand;
// Further than a pixel beyond a side of the viewport: a triangle with all three corners past
// the same side covers no pixel of it.
constexpr uint8_t kLeft = 8, kRight = 16, kAbove = 32, kBelow = 64;
// Tested on the AND of three corners' flags. Corners past different sides leave no common bit, and
// rightly so: such a triangle may still cross the view.
constexpr uint8_t kOffScreen = kLeft | kRight | kAbove | kBelow;

// VertexCache::normal
constexpr uint8_t kNormalSet = 1;  // not the zero vector
// The normal was made for smooth polygons; it counts for lighting where MaterialRun::useDerived is
// set.
constexpr uint8_t kNormalDerived = 2;

// Channels of 0..1 are rounded to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Clamping first
// keeps a channel from spilling into its neighbour. The top byte stays 0.
uint32_t PackColor(const Vec3& c)
{
    auto ch = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return (ch(c.x) << 16) | (ch(c.y) << 8) | ch(c.z);
}
}

// The reference is to the live counters, so a caller that keeps it sees them change when a later
// frame ends.
const Renderer::Stats& Renderer::GlobalStats()
{
    return g_stats;
}

// The vectors keep their capacity from frame to frame. Renderers made on one thread refer to the
// same buffers, so their Render calls must not be interleaved.
Renderer::Buffers& Renderer::SharedBuffers()
{
    // Frames are drawn one at a time on a thread.
    thread_local Buffers buffers;
    return buffers;
}

// Lights and fog are read here once; later changes to them do not reach this renderer's frames.
Renderer::Renderer(World& world, Scene& scene, Camera& camera, Framebuffer& target, float eyeOffset)
    : m_world(world)
    , m_scene(scene)
    , m_camera(camera)
    , m_target(target)
    , m_projector(camera, eyeOffset)
    , m_raster(target)
    , m_buf(SharedBuffers())
{
    m_view = m_projector.ViewMatrix();
    // The guard band as a slope: a point is inside when |x| <= m_bandX * z in perspective, or |x|
    // <= m_bandX in parallel projection. A scale of 512 gives a limit of 262144 / 512 = 512 per
    // unit of depth.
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
        // Dot products with the camera's axes rotate the direction into view space; the
        // translation that ToView applies to positions must not touch a direction.
        Vec3 viewDir = { Dot(d, f.right), Dot(d, f.up), Dot(d, f.forward) };
        vl.toLight = -viewDir;
        vl.axis = viewDir;
        // A negative or non-finite intensity counts as 0, so the light adds nothing instead of
        // spreading NaN through the sums.
        float intensity = std::isfinite(l->intensity) ? std::max(0.0f, l->intensity) : 0.0f;
        vl.color = l->color * intensity;
        // Shade compares a dot product with these cosines and needs no acos. Within 0..pi a wider
        // angle has the smaller cosine, so cosOuter is the lower limit of the cone.
        vl.cosInner = std::cos(std::clamp(l->innerAngle, 0.0f, 3.14159265f));
        vl.cosOuter = std::cos(std::clamp(l->outerAngle, 0.0f, 3.14159265f));
        m_lights.push_back(vl);
        // One light of another kind clears this for good; while it is set, ShareColor takes its
        // shorter loop.
        m_directionalOnly = m_directionalOnly && vl.kind == kDirectional;
    }
    m_fog = scene.fogOn && std::isfinite(scene.fogDistance) && scene.fogDistance > 0;
    // Fog grows linearly with view depth: a corner at half of fogDistance gets 0.5. The test above
    // keeps this division defined.
    m_fogScale = m_fog ? 1.0f / scene.fogDistance : 0;
    m_fogColor = PackColor(scene.fogColor);
}

// Fills the viewport's colour and depth, then lays the backdrop over the colour. Nothing is
// written when the viewport is empty or the target's size differs from the camera image's.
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
    // The sums are made in 64 bits so that a huge backdrop rectangle cannot overflow them. A
    // negative size counts as 0, which leaves no overlap and turns the backdrop off.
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
        // In C++ the remainder takes the sign of the dividend, so a negative one is raised by the
        // height: with rh = 64, position -5 gives -5 and then row 59.
        int64_t sy = (int64_t(y) - r.y + camera.backdropOffsetY) % rh;
        if (sy < 0)
            sy += rh;
        const uint32_t* src = raster->FramePixels() + size_t(sy) * size_t(rw);
        // The start column is found once per row and then stepped with a compare, which saves a
        // division per pixel.
        int64_t sx = (int64_t(bx0) - r.x + camera.backdropOffsetX) % rw;
        if (sx < 0)
            sx += rw;
        for (int x = bx0; x < bx1; ++x) {
            // Colour alone is written here. Depth keeps its clear value, so the backdrop lies
            // behind the geometry.
            row[x] = src[sx] & 0x00FFFFFFu;
            if (++sx == rw)
                sx = 0;
        }
    }
}

// What the polygons of a frame have in common: the viewport as drawing limits, and the fog.
// Texture and alpha keep RasterState's defaults until StartRun or DrawSprite sets them.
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

// Opaque geometry is drawn during the walk, because blending afterwards needs the finished colours
// and depths beneath it. An unusable projector or a target of the wrong size ends the call with
// nothing drawn.
void Renderer::Render()
{
    m_stats = Stats();
    m_buf.deferred.clear();
    m_buf.deferredVertices.clear();
    if (!m_projector.Usable() || m_target.Width() != m_camera.image.Width() || m_target.Height() != m_camera.image.Height())
        return;
    // A copy: drawing never changes the tree, but keep the walk safe from it anyway.
    std::vector<Node*> top = m_scene.topNodes;
    for (Node* n : top)
        Visit(*n, Matrix4(), 0);

    // Transparent polygons last, farthest first, over what is already there.
    std::vector<Deferred>& deferred = m_buf.deferred;
    // The sort is stable: polygons with equal keys keep the order of the walk, so their blending
    // does not depend on how the sort moves them.
    std::stable_sort(deferred.begin(), deferred.end(),
                     [](const Deferred& a, const Deferred& b) { return a.key > b.key; });
    for (const Deferred& d : deferred)
        Emit(m_buf.deferredVertices, d.first, d.count, d.mode, d.state);
    deferred.clear();
    m_buf.deferredVertices.clear();
    g_stats = m_stats;
}

// A conservative test: true means that nothing in the box can show, false promises nothing. The
// box is enclosed by a new one along the view axes, which may be larger than its contents need.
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
        // A box reaching the near plane may have corners at or behind the eye, where dividing by z
        // gives meaningless screen positions, so it is kept.
        if (b.min.z <= nearZ)
            return false;
        float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
        // Bits 0, 1 and 2 of i choose the far end in x, y and z: i = 5 takes max x, min y and max
        // z. With the whole box in front of the near plane, the extremes of the eight corners
        // bound its projection.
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
    // In parallel projection depth does not move a point on the screen, so two corners are enough.
    // Screen y runs downwards, so the top edge comes from b.max.
    float x0 = m_projector.ScreenX(b.min), x1 = m_projector.ScreenX(b.max);
    float y0 = m_projector.ScreenY(b.max), y1 = m_projector.ScreenY(b.min);
    return x1 < float(v.x) || x0 > float(v.x + v.width) || y1 < float(v.y) || y0 > float(v.y + v.height);
}

// Draws a node and then its children, handing its world matrix down. The depth limit bounds the
// recursion: a node below it is skipped together with its subtree.
void Renderer::Visit(Node& node, const Matrix4& parentWorld, int depth)
{
    if (depth > kMaxTreeDepth)
        return;
    ++m_stats.nodesVisited;
    Matrix4 world = NodeWorldMatrix(node, parentWorld, &m_projector.Frame());
    // Products read left to right: node to world, then world to view.
    Matrix4 toView = world * m_view;
    // A subtree wholly out of view costs one box test, however many nodes it has.
    if (!node.children.empty() && Culled(node.SubtreeBox(), toView)) {
        // A culled subtree adds one to this count, and its descendants are not counted as visited.
        ++m_stats.nodesCulled;
        return;
    }
    if (node.HasGeometry()) {
        // No box test for a sprite: the rectangle that DrawSprite builds faces the viewer instead
        // of lying in the node's own space, so localBox need not cover it.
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

Vec3 Renderer::Shade(const MaterialRun& run, const Vec3& n, const Vec3& p) const
{
    Vec3 diffuse, specular;
    const bool wantSpecular = run.wantSpecular;
    // The eye is the origin of view space and looks along +z, so -p leads to it. In parallel
    // projection the way to the viewer is the same for all points.
    Vec3 toEye = !wantSpecular ? Vec3() : m_projector.Perspective() ? Normalized(-p, {0, 0, -1}) : Vec3(0, 0, -1);
    for (const ViewLight& l : m_lights) {
        Vec3 toLight;
        float amount = 1;
        if (l.kind == kDirectional) {
            toLight = l.toLight;
        } else {
            toLight = Normalized(l.position - p);
            if (l.kind == kSpot) {
                // The cosine between the spot's axis and the way from the light to p: larger means
                // closer to the axis.
                float c = Dot(-toLight, Normalized(l.axis));
                if (c < l.cosOuter)
                    continue;
                // Between the two cones the light fades linearly in the cosine: inner 0.9, outer
                // 0.7 and c = 0.8 give an amount of 0.5. The second condition keeps the divisor
                // positive.
                if (c < l.cosInner && l.cosInner > l.cosOuter)
                    amount = (c - l.cosOuter) / (l.cosInner - l.cosOuter);
            }
        }
        float ndotl = Dot(n, toLight);
        if (ndotl <= 0)
            continue;
        diffuse += l.color * (ndotl * amount);
        if (wantSpecular) {
            // Blinn's half-way vector: nh reaches 1 when the normal lies midway between the light
            // and the eye.
            Vec3 h = Normalized(toLight + toEye);
            float nh = Dot(n, h);
            if (nh > 0)
                specular += l.color * (std::pow(nh, run.exponent) * amount);
        }
    }
    Vec3 out;
    // With a lit texture, the material's base colour and highlights stay out of the sum, leaving
    // emissive, ambient and received diffuse light to go with the texture.
    if (run.textureLit)
        out = run.lead + diffuse;
    else
        out = run.lead + Mul(run.base, diffuse) + Mul(run.specular, specular);
    return out * 255.0f;
}

// Does for a corner what PrepareVertices does for a whole vertex. The two must agree, or a cut
// polygon and its uncut neighbour would part along their common edge. The corner must have passed
// the near cut, as z is a divisor here.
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

// Transforms and classifies each vertex once per node and fills in what does not depend on the
// material; colours wait until a polygon asks for them. It overwrites the previous node's cache,
// so it must run before DrawNode reads a polygon.
void Renderer::PrepareVertices(const Node& node, const Matrix4& toView)
{
    const size_t n = node.vertices.size();
    m_buf.viewPositions.resize(n);
    m_buf.vertices.resize(n);
    const bool perspective = m_projector.Perspective();
    const float nearZ = m_projector.Near(), farZ = m_projector.Far();
    const Rect& vp = m_projector.Viewport();
    const float left = float(vp.x) - 1, right = float(vp.x + vp.width) + 1;
    const float top = float(vp.y) - 1, bottom = float(vp.y + vp.height) + 1;
    for (size_t i = 0; i < n; ++i) {
        const Vertex& vx = node.vertices[i];
        Vec3 p = toView.TransformPoint(vx.position);
        m_buf.viewPositions[i] = p;
        VertexCache& c = m_buf.vertices[i];
        // Stamps are the material index plus 1, so 0 matches no material and colours left by
        // another node are not reused.
        c.litStamp = 0;
        c.normal = uint8_t((vx.normal != Vec3() ? kNormalSet : 0) | (vx.derivedNormal ? kNormalDerived : 0));
        uint8_t clip = 0;
        // Written as a negation so that a NaN depth, for which the comparison is false, lands here
        // too.
        if (!(p.z >= nearZ))
            clip |= kBehind;
        if (p.z > farZ)
            clip |= kBeyond;
        float w = perspective ? p.z : 1.0f;
        // Multiplying the limit by w instead of dividing by z keeps the test defined at z = 0.
        if (std::fabs(p.x) > m_bandX * w || std::fabs(p.y) > m_bandY * w)
            clip |= kOutsideBand;
        if (!(clip & kCut)) {
            ScreenVertex& s = c.screen;
            s.x = m_projector.ScreenX(p);
            s.y = m_projector.ScreenY(p);
            s.q = perspective ? 1.0f / p.z : 1.0f;
            s.depth = m_projector.Depth(p.z);
            s.u = vx.u;
            s.v = vx.v;
            s.fog = m_fog ? p.z * m_fogScale : 0;
            clip |= s.x < left ? kLeft : s.x > right ? kRight : 0;
            clip |= s.y < top ? kAbove : s.y > bottom ? kBelow : 0;
        }
        c.clip = clip;
    }
}

// Works out once what the polygons of one material share. DrawNode compares run.index with a
// polygon's material to see when this must be done again.
void Renderer::StartRun(const Node& node, uint32_t material, MaterialRun& run) const
{
    const Material& mat = node.materials[material];
    run.index = material;
    // A transparency that is not finite counts as 0, which is opaque.
    run.transparency = std::isfinite(mat.transparency) ? std::clamp(mat.transparency, 0.0f, 1.0f) : 0.0f;
    run.mode = mat.geometrySampling == kPointCloud ? kPointCloud
        : mat.geometrySampling == kWireframe       ? kWireframe
                                                   : kSolid;
    const Texture* texture = mat.texture ? m_world.FindTexture(mat.texture) : nullptr;
    run.textured = texture && !texture->image.Empty();
    run.lit = mat.lightSampling != kUnlit;
    run.textureLit = run.textured && mat.textureModes == 2;
    // Normals made for smooth polygons do not turn flat ones sharing the vertex smooth.
    run.useDerived = mat.lightSampling == kLitSmooth;
    // These materials give each corner the same colour, so Shade is not needed for them.
    run.fixedColor = !run.lit || (run.textured && !run.textureLit);
    // The terms of the lighting that do not depend on the vertex, summed in the same order.
    run.base = mat.hasDiffuse ? mat.diffuse : mat.color;
    run.specular = mat.specular;
    run.lead = run.textureLit ? mat.emissive + mat.ambient : mat.emissive + Mul(mat.ambient, run.base);
    run.wantSpecular = !run.textureLit && (mat.specular.x > 0 || mat.specular.y > 0 || mat.specular.z > 0);
    // Shininess scales to an exponent of at least 1: 0.25 gives 32, and anything up to 1/128 gives
    // 1.
    run.exponent = std::max(1.0f, mat.shininess * 128.0f);
    run.color = run.textured ? Vec3(255, 255, 255) : mat.color * 255.0f;
    // Doubles as a reminder that the mip levels are still to be fetched; DrawNode clears it once
    // they are in run.state.
    run.texture = run.textured ? texture : nullptr;
    run.state = BaseState();
    run.state.alpha = 1.0f - run.transparency;
    // A direct polygon takes positions and texture coordinates unchanged from the vertex cache,
    // which rules out environment mapping. Blending, lines and points need the corner lists as
    // well.
    run.direct = run.mode == kSolid && run.state.alpha >= 0.999f && !node.envMap;
}

// Tries the cheapest path first: the single triangle in the loop, then DrawDirect, DrawFan, and
// last DrawCorners or DrawSides. A path that meets a corner to be cut gives up before it has drawn
// or counted anything, so the next one can start afresh.
void Renderer::DrawNode(Node& node, const Matrix4& world)
{
    node.UpdateTriangles();
    Matrix4 toView = world * m_view;
    // Normals need a matrix of their own: under an uneven scale, toView would tilt them off the
    // perpendicular.
    Matrix4 normalMatrix = toView.NormalMatrix();
    PrepareVertices(node, toView);
    m_buf.pointDrawn.assign(node.vertices.size(), 0);
    // Sides are keyed by vertex index, which means something else in each node.
    if (!m_buf.sides.empty())
        m_buf.sides.clear();
    // Taken after PrepareVertices, whose resizing may move the storage. Nothing in the loop below
    // may resize these two vectors.
    const Vec3* const viewPositions = m_buf.viewPositions.data();
    VertexCache* const cache = m_buf.vertices.data();
    std::vector<Corner>& corners = m_buf.corners;
    const bool perspective = m_projector.Perspective();
    const bool twoSided = node.hints & kHintTwoSided;
    const uint32_t* const indices = node.indices.data();
    MaterialRun run;

    for (const Polygon *p = node.polygons.data(), *end = p + node.polygons.size(); p != end; ++p) {
        const Polygon& poly = *p;
        // Polygons in a row mostly share their material: its state is worked out once.
        if (poly.material != run.index)
            StartRun(node, poly.material, run);
        // Holds for lines and points too: a material this transparent draws nothing in whatever
        // mode.
        if (run.transparency >= 0.999f || poly.count < 3)
            continue;
        const uint32_t* idx = indices + poly.firstIndex;
        const int mode = run.mode;
        Vec3 faceNormal = Normalized(normalMatrix.TransformVector(poly.normal));
        const Vec3& p0 = viewPositions[idx[0]];
        // View z points away from the viewer, so a normal with a component along the line of sight
        // belongs to a back face. For a flat polygon, one corner decides as well as another.
        // Edge-on gives 0 and counts as back.
        float facing = perspective ? Dot(faceNormal, p0) : faceNormal.z;
        bool back = facing >= 0;
        // Wireframes and point clouds keep their back faces; solid polygons need the two-sided
        // hint.
        if (back && mode == kSolid && !twoSided)
            continue;
        if (back)
            faceNormal = -faceNormal;
        // The mip chain is made when a polygon of the material is first drawn.
        if (run.texture) {
            const MipChain& mips = run.texture->Mips();
            // The state holds a raw pointer into the mip chain, and deferred copies keep it until
            // the end of the frame, so the chain must stay in place until then.
            run.state.texture.levels = mips.levels.data();
            run.state.texture.opaque = mips.opaque;
            run.state.texture.levelCount = int(mips.levels.size());
            run.texture = nullptr;
        }
        if (run.direct) {
            // Most often: a front triangle whose corners keep their colour for the material.
            if (poly.count == 3 && !back && !poly.triangleCount) {
                VertexCache& a = cache[idx[0]];
                VertexCache& b = cache[idx[1]];
                VertexCache& c = cache[idx[2]];
                const uint32_t stamp = poly.material + 1;
                // Flags come first, because a cut corner has no screen position. If ShareColor
                // fails at a later corner, the colours already stored remain valid for other
                // polygons.
                if (!((a.clip | b.clip | c.clip) & kCut) &&
                    (a.litStamp == stamp || ShareColor(node, idx[0], run, normalMatrix)) &&
                    (b.litStamp == stamp || ShareColor(node, idx[1], run, normalMatrix)) &&
                    (c.litStamp == stamp || ShareColor(node, idx[2], run, normalMatrix))) {
                    // Counted even if the next test finds the triangle wholly off screen or past
                    // the far plane.
                    ++m_stats.polygonsDrawn;
                    if (!(a.clip & b.clip & c.clip & (kBeyond | kOffScreen))) {
                        m_raster.Triangle(a.screen, b.screen, c.screen, run.state);
                        ++m_stats.trianglesRasterised;
                    }
                    continue;
                }
            }
            if (DrawDirect(node, poly, run, normalMatrix, faceNormal, back))
                continue;
        }

        const bool lit = run.lit, useDerived = run.useDerived;
        Vec3 flatColor;
        bool smooth = false;
        auto hasNormal = [&](uint32_t k) {
            uint8_t f = cache[k].normal;
            return (f & kNormalSet) && (useDerived || !(f & kNormalDerived));
        };
        if (lit) {
            // One corner with a usable normal is enough to make the whole polygon smooth.
            for (uint32_t i = 0; i < poly.count && !smooth; ++i)
                smooth = hasNormal(idx[i]);
            if (!smooth && !run.fixedColor) {
                // A flat polygon is shaded once, at the mean of its corners.
                Vec3 centre;
                for (uint32_t i = 0; i < poly.count; ++i)
                    centre += viewPositions[idx[i]];
                flatColor = Shade(run, faceNormal, centre * (1.0f / float(poly.count)));
            }
        }
        if (run.fixedColor) {
            flatColor = run.color;
            smooth = false;
        }

        corners.resize(poly.count);
        for (uint32_t i = 0; i < poly.count; ++i) {
            const uint32_t k = idx[i];
            const Vertex& vx = node.vertices[k];
            Corner& c = corners[i];
            c.view = viewPositions[k];
            c.u = vx.u;
            c.v = vx.v;
            if (smooth) {
                // A vertex shared by front faces of one material is lit once per frame.
                uint32_t stamp = poly.material + 1;
                // Back faces are lit with reversed normals, so their colours must not enter the
                // cache that front faces read.
                bool cacheable = !back && hasNormal(k);
                VertexCache& vc = cache[k];
                if (cacheable && vc.litStamp == stamp) {
                    c.color = {vc.screen.r, vc.screen.g, vc.screen.b};
                } else {
                    Vec3 n = !hasNormal(k) ? faceNormal : Normalized(normalMatrix.TransformVector(vx.normal));
                    if (back)
                        n = -n;
                    c.color = Shade(run, n, c.view);
                    if (cacheable) {
                        vc.litStamp = stamp;
                        vc.screen.r = c.color.x;
                        vc.screen.g = c.color.y;
                        vc.screen.b = c.color.z;
                    }
                }
            } else {
                c.color = flatColor;
            }
            // The view-space normal picks the texel: components of -1..1 map to 0..1, so a normal
            // facing the viewer squarely hits the middle. Derived normals serve here whatever
            // useDerived says.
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
            m_buf.sideDrawn.resize(poly.count);
            for (uint32_t i = 0; i < poly.count; ++i) {
                uint32_t a = idx[i], b = idx[(i + 1) % poly.count];
                // Ordering the two indices gives one key for both directions: 7 to 3 and 3 to 7
                // both have 3 in the upper half and 7 in the lower.
                uint64_t key = (uint64_t(std::min(a, b)) << 32) | std::max(a, b);
                // insert tells whether the key was new, so a shared side is drawn with the first
                // polygon that has it and marked for skipping in later ones.
                m_buf.sideDrawn[i] = !m_buf.sides.insert(key).second;
                someSidesDrawn = someSidesDrawn || m_buf.sideDrawn[i];
            }
        }
        if (mode == kPointCloud) {
            // A vertex shared by several polygons is one point: drawn once, blended once.
            size_t kept = 0;
            for (uint32_t i = 0; i < poly.count; ++i)
                if (!m_buf.pointDrawn[idx[i]]) {
                    m_buf.pointDrawn[idx[i]] = 1;
                    // Compacts in place: kept cannot pass i, so no corner is overwritten before it
                    // has been read.
                    corners[kept++] = corners[i];
                }
            corners.resize(kept);
            if (kept == 0)
                continue;
        }

        const RasterState& state = run.state;
        ++m_stats.polygonsDrawn;
        if (mode == kSolid && poly.triangleCount) {
            // firstTriangle counts triangles of three entries: triangle 4 starts at entry 12. The
            // entries number the polygon's own corners, not the node's vertices.
            const uint32_t* t = &node.triangles[size_t(poly.firstTriangle) * 3];
            std::vector<Corner>& triangle = m_buf.triangle;
            for (uint32_t k = 0; k < poly.triangleCount; ++k, t += 3) {
                // Each triangle goes through cutting by itself and, when transparent, gets its own
                // place in the depth order.
                triangle.assign({corners[t[0]], corners[t[1]], corners[t[2]]});
                DrawCorners(triangle, mode, state, state.alpha < 0.999f);
            }
            continue;
        }
        // Draws opaque environment-mapped polygons. Other opaque ones that get this far have a
        // corner to be cut, so DrawFan refuses them.
        if (mode == kSolid && state.alpha >= 0.999f && DrawFan(idx, corners, state))
            continue;
        if (someSidesDrawn)
            DrawSides(corners, state, state.alpha < 0.999f, &m_buf.sideDrawn);
        else
            DrawCorners(corners, mode, state, state.alpha < 0.999f);
    }
}

// Stores the colour of vertex k for this material in the cache and stamps it for reuse. It returns
// false and changes nothing when the vertex lacks a normal the material may use, since its colour
// then depends on the polygon. The normal is not reversed, so back faces may call this for fixed
// colours only.
bool Renderer::ShareColor(const Node& node, uint32_t k, const MaterialRun& run, const Matrix4& normalMatrix)
{
    VertexCache& vc = m_buf.vertices[k];
    Vec3 color = run.color;
    if (!run.fixedColor) {
        uint8_t f = vc.normal;
        if (!(f & kNormalSet) || (!run.useDerived && (f & kNormalDerived)))
            return false;
        Vec3 n = Normalized(normalMatrix.TransformVector(node.vertices[k].normal));
        if (m_directionalOnly && !run.wantSpecular) {
            // Shade's sums for directional lights without highlights (times an amount of 1).
            Vec3 diffuse;
            for (const ViewLight& l : m_lights) {
                float ndotl = Dot(n, l.toLight);
                // Negated to treat NaN as Shade does, where a NaN fails the test for skipping the
                // light.
                if (!(ndotl <= 0))
                    diffuse += l.color * ndotl;
            }
            // The product with a zero vector mirrors the last term in Shade, so both ways give the
            // same sum.
            Vec3 out =
                run.textureLit ? run.lead + diffuse : run.lead + Mul(run.base, diffuse) + Mul(run.specular, Vec3());
            color = out * 255.0f;
        } else {
            color = Shade(run, n, m_buf.viewPositions[k]);
        }
    }
    vc.litStamp = run.index + 1;
    vc.screen.r = color.x;
    vc.screen.g = color.y;
    vc.screen.b = color.z;
    return true;
}

// Draws an opaque solid polygon from the vertex cache. Corners point at the cache entry where its
// colour can be shared, and at a private copy otherwise. False means that a corner must be cut and
// nothing was drawn; true means finished, even if no triangle was visible.
bool Renderer::DrawDirect(const Node& node, const Polygon& poly, const MaterialRun& run, const Matrix4& normalMatrix,
                          const Vec3& faceNormal, bool back)
{
    const uint32_t* idx = &node.indices[poly.firstIndex];
    const uint32_t count = poly.count;
    std::vector<VertexCache>& cache = m_buf.vertices;
    // any gathers the bits that some corner has, all keeps those that every corner shares: flags 8
    // and 40 give any = 40 and all = 8.
    uint8_t any = 0, all = 0xFF;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t c = cache[idx[i]].clip;
        any |= c;
        all &= c;
    }
    if (any & kCut)
        return false;
    ++m_stats.polygonsDrawn;
    if (all & kBeyond)
        return true;

    // Both buffers grow together and before their pointers are taken, because resizing may move
    // them.
    if (m_buf.fanCorners.size() < count) {
        m_buf.fanCorners.resize(count);
        m_buf.fan.resize(count);
    }
    const ScreenVertex** sv = m_buf.fanCorners.data();
    ScreenVertex* own = m_buf.fan.data();
    const uint32_t stamp = poly.material + 1;
    // The colour of every corner, or of the corners that cannot keep the shared one.
    auto setColor = [&](uint32_t i, const Vec3& color) {
        // Works on a copy, as other polygons may still read the shared colour in the cache.
        own[i] = cache[idx[i]].screen;
        own[i].r = color.x;
        own[i].g = color.y;
        own[i].b = color.z;
        sv[i] = &own[i];
    };
    if (run.fixedColor) {
        // Every corner has the material's colour: kept in the cache like a lit one.
        for (uint32_t i = 0; i < count; ++i) {
            VertexCache& vc = cache[idx[i]];
            if (vc.litStamp != stamp)
                ShareColor(node, idx[i], run, normalMatrix);
            sv[i] = &vc.screen;
        }
    } else {
        const bool useDerived = run.useDerived;
        auto hasNormal = [&](uint32_t k) {
            uint8_t f = cache[k].normal;
            return (f & kNormalSet) && (useDerived || !(f & kNormalDerived));
        };
        bool smooth = false;
        for (uint32_t i = 0; i < count && !smooth; ++i)
            smooth = hasNormal(idx[i]);
        if (!smooth) {
            Vec3 centre;
            for (uint32_t i = 0; i < count; ++i)
                centre += m_buf.viewPositions[idx[i]];
            Vec3 flatColor = Shade(run, faceNormal, centre * (1.0f / float(count)));
            for (uint32_t i = 0; i < count; ++i)
                setColor(i, flatColor);
        } else {
            for (uint32_t i = 0; i < count; ++i) {
                const uint32_t k = idx[i];
                VertexCache& vc = cache[k];
                const bool given = hasNormal(k);
                // A vertex shared by front faces of one material is lit once per frame.
                if (given && !back) {
                    if (vc.litStamp != stamp)
                        ShareColor(node, k, run, normalMatrix);
                    sv[i] = &vc.screen;
                    continue;
                }
                Vec3 n = !given ? faceNormal : Normalized(normalMatrix.TransformVector(node.vertices[k].normal));
                if (back)
                    n = -n;
                setColor(i, Shade(run, n, m_buf.viewPositions[k]));
            }
        }
    }

    const RasterState& state = run.state;
    if (poly.triangleCount) {
        const uint32_t* t = &node.triangles[size_t(poly.firstTriangle) * 3];
        for (uint32_t k = 0; k < poly.triangleCount; ++k, t += 3) {
            uint8_t shared = cache[idx[t[0]]].clip & cache[idx[t[1]]].clip & cache[idx[t[2]]].clip;
            if (shared & (kBeyond | kOffScreen))
                continue;
            m_raster.Triangle(*sv[t[0]], *sv[t[1]], *sv[t[2]], state);
            ++m_stats.trianglesRasterised;
        }
        return true;
    }
    // A fan around corner 0: five corners give the triangles 0-1-2, 0-2-3 and 0-3-4, each tested
    // against the screen's sides separately.
    const uint8_t clip0 = cache[idx[0]].clip;
    for (uint32_t i = 1; i + 1 < count; ++i) {
        if (clip0 & cache[idx[i]].clip & cache[idx[i + 1]].clip & kOffScreen)
            continue;
        m_raster.Triangle(*sv[0], *sv[i], *sv[i + 1], state);
        ++m_stats.trianglesRasterised;
    }
    return true;
}

// Positions come from the cache, but texture coordinates, colour and fog from the corners, which
// may carry environment mapping. Corner i must belong to vertex idx[i]. False means that a corner
// must be cut and nothing was drawn.
bool Renderer::DrawFan(const uint32_t* idx, const std::vector<Corner>& corners, const RasterState& state)
{
    bool allBeyond = true;
    for (size_t i = 0; i < corners.size(); ++i) {
        uint8_t clip = m_buf.vertices[idx[i]].clip;
        if (clip & kCut)
            return false;
        allBeyond = allBeyond && (clip & kBeyond);
    }
    if (allBeyond)
        return true;
    const size_t count = corners.size();
    std::vector<ScreenVertex>& out = m_buf.screen;
    out.resize(count);
    for (size_t i = 0; i < count; ++i) {
        ScreenVertex& s = out[i];
        const ScreenVertex& p = m_buf.vertices[idx[i]].screen;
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

// Builds a rectangle parallel to the screen around the node's origin, so it faces the viewer
// however the node is turned. The node's transformed y axis gives the height, the texture's
// proportions the width.
void Renderer::DrawSprite(Node& node, const Matrix4& world)
{
    const Texture* texture = m_world.FindTexture(node.spriteTexture);
    if (!texture || texture->image.Empty())
        return;
    Vec3 centre = m_projector.ToView(world.Translation());
    float height = world.TransformVector({ 0, 1, 0 }).Length();
    // A frame of 200 by 100 texels and a height of 3 give a width of 6. The lower bound of 1
    // avoids dividing by zero.
    float width = height * float(texture->image.width) / float(std::max(1, texture->FrameHeight()));
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    // The corners run round from the lower left, with v growing upwards along view y.
    const float us[4] = { 0, 1, 1, 0 }, vs[4] = { 0, 0, 1, 1 };
    m_buf.corners.resize(4);
    for (int i = 0; i < 4; ++i) {
        Corner& c = m_buf.corners[i];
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
    DrawCorners(m_buf.corners, kSolid, state, false);
}

namespace {
// A corner part way from a to b, every attribute interpolated.
template<typename Corner>
Corner Between(const Corner& a, const Corner& b, float t)
{
    Corner c;
    // Interpolating in view space, before the perspective division, keeps the attributes linear
    // across a flat polygon.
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
    // in and out must be different vectors, because out is emptied before in is read.
    out.clear();
    size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const Corner& a = in[i];
        const Corner& b = in[(i + 1) % n];
        float da = distance(a.view), db = distance(b.view);
        if (da >= 0)
            out.push_back(a);
        // The signs differ, so the divisor is not zero and t stays within 0..1: da = 3 and db = -1
        // give 0.75. A corner exactly on the plane counts as kept.
        if ((da >= 0) != (db >= 0))
            out.push_back(Between(a, b, da / (da - db)));
    }
}

// Internal drawing mode: the corners are one open line, not a closed outline.
constexpr int kOpenLine = 0;
}

// The counterpart of PrepareVertices' band test for corner lists. Callers first make sure that the
// corners have reached the near plane, so the limit is positive in perspective.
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

// The general path: drops what lies past the far plane as a whole, cuts at the near plane and then
// at the guard band, and submits the rest. The near cut comes first because the band's limits
// scale with z.
void Renderer::DrawCorners(std::vector<Corner>& corners, int mode, const RasterState& state, bool deferred)
{
    float nearZ = m_projector.Near();
    bool allIn = true, allBeyond = true;
    for (const Corner& c : corners) {
        allIn = allIn && c.view.z >= nearZ;
        allBeyond = allBeyond && c.view.z > m_projector.Far();
    }
    // An empty list leaves allBeyond set and ends here as well.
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
        m_buf.clipped.clear();
        for (const Corner& c : corners)
            if (c.view.z >= nearZ)
                m_buf.clipped.push_back(c);
        source = &m_buf.clipped;
    } else if (!allIn) {
        ClipPolygon(corners, m_buf.clipped, [nearZ](const Vec3& v) { return v.z - nearZ; });
        // Interpolation may round a new corner to slightly before the near plane; raising it keeps
        // the later division by z in range.
        for (Corner& c : m_buf.clipped)
            c.view.z = std::max(c.view.z, nearZ);
        source = &m_buf.clipped;
    }

    const bool perspective = m_projector.Perspective();
    if (mode == kSolid && OutsideBand(*source)) {
        const float gx = kGuardBand / m_projector.ScaleX(), gy = kGuardBand / m_projector.ScaleY();
        // Builds a measure that is negative outside one side of the band: side(1, 0, gx) gives gx
        // * z - x in perspective, which falls below 0 when x passes the right limit.
        auto side = [&](float sx, float sy, float g) {
            return [=](const Vec3& v) { return g * (perspective ? v.z : 1.0f) - sx * v.x - sy * v.y; };
        };
        std::vector<Corner>* a = &m_buf.guardA;
        std::vector<Corner>* b = &m_buf.guardB;
        // The two buffers take turns as input and output, since ClipPolygon cannot work in place.
        // After four passes the result is in guardB.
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

// Treats each side as a line of its own, from corner i to the next and from the last back to the
// first. Five planes narrow the range t0..t1, and what remains is submitted as an open line. skip,
// when given, needs one entry per side.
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
        // da and db are the measures of the two ends, negative outside. One end outside moves its
        // limit: da = -1 and db = 3 raise t0 to 0.25. Both outside drop the side.
        auto cut = [&](float da, float db) {
            if (da < 0 && db < 0)
                keep = false;
            else if (da < 0)
                t0 = std::max(t0, da / (da - db));
            else if (db < 0)
                t1 = std::min(t1, da / (da - db));
        };
        // The measures are linear along the side even where z is negative, so the five cuts can
        // use the uncut ends in whatever order.
        float wa = perspective ? a.view.z : 1.0f, wb = perspective ? b.view.z : 1.0f;
        cut(a.view.z - nearZ, b.view.z - nearZ);
        cut(gx * wa - a.view.x, gx * wb - b.view.x);
        cut(gx * wa + a.view.x, gx * wb + b.view.x);
        cut(gy * wa - a.view.y, gy * wb - b.view.y);
        cut(gy * wa + a.view.y, gy * wb + b.view.y);
        // The negated comparison also rejects NaN and a side that merely touches the region at a
        // point.
        if (!keep || !(t0 < t1))
            continue;
        m_buf.side.assign({Between(a, b, t0), Between(a, b, t1)});
        for (Corner& c : m_buf.side)
            c.view.z = std::max(c.view.z, nearZ);
        Submit(m_buf.side, kOpenLine, state, deferred);
    }
}

// Projects the corners, then draws them at once or appends them for the end of the frame.
// Immediate vertices are scratch that the next call overwrites, while deferred ones must stay, so
// that list is not cleared here.
void Renderer::Submit(const std::vector<Corner>& corners, int mode, const RasterState& state, bool deferred)
{
    std::vector<ScreenVertex>& out = deferred ? m_buf.deferredVertices : m_buf.screen;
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
        // Refers to the vertices by index, as the growing vector may move them, and copies the
        // state, which changes with the next material. The key is the mean depth: corners at 4, 6
        // and 8 give 6.
        Deferred d { first, count, mode, state, key / float(count) };
        // Without depth writes, a transparent polygon cannot hide another one that the mean depths
        // put in the wrong order.
        d.state.depthWrite = false;
        m_buf.deferred.push_back(d);
        return;
    }
    Emit(out, first, count, mode, state);
}

// The last step for immediate and deferred drawing alike; mode tells whether the vertices are
// points, a closed outline, an open line or a fan. Polygons with a triangle list arrive one
// triangle at a time, so the fan does not have to follow their outline.
void Renderer::Emit(const std::vector<ScreenVertex>& v, size_t first, size_t count, int mode, const RasterState& state)
{
    if (mode == kPointCloud) {
        for (size_t i = 0; i < count; ++i)
            m_raster.Point(v[first + i], state);
        return;
    }
    if (mode == kWireframe || mode == kOpenLine) {
        // A closed outline of 4 corners has 4 lines, the last returning to the first corner; an
        // open line of 2 has 1. Submit passes on no empty list, so count - 1 cannot wrap round.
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

}  // namespace render3d
