// The _Quelm3D material calls: colours, sampling, hints and textures of shapes and of the
// polygons being built.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"

using namespace render3d;
using namespace render3d::api;

namespace {

// A material call: inside a build it sets the state the next polygons take; outside it
// changes every polygon of the shape and of the shapes under it.
int SetMaterial(Quelm3dHandle h, const std::function<void(Material&)>& change)
{
    if (!Ready())
        return 0;
    ShapeBuilder& b = W().Builder();
    // During a build the handle is not looked up at all: the change goes to the builder's current
    // material and the call returns 1 whatever h is.
    if (b.Building()) {
        change(b.CurrentMaterial());
        // Must follow the change, so that the builder is told once the material already holds its
        // new values.
        b.MaterialChanged();
        return 1;
    }
    Node* n = W().FindNode(h);
    if (!n)
        return 0;
    // The change runs once for each material of each node visited. Nodes without materials are
    // passed over, and the call still returns 1.
    ForSubtree(*n, [&](Node& node) {
        for (Material& m : node.materials)
            change(m);
    });
    return 1;
}

// A property of the node as a whole: the one being built, or the named one.
Node* NodeForProperty(Quelm3dHandle h)
{
    if (!Ready())
        return nullptr;
    ShapeBuilder& b = W().Builder();
    // The node belongs to the builder's top entry; the pointer is only borrowed.
    if (b.Building())
        return b.Top()->node.get();
    return W().FindNode(h);
}

}  // namespace

int _Quelm3DShapeSetColor(Quelm3dHandle shape, float r, float g, float b)
{
    // Capturing by reference is enough, because SetMaterial runs the callback before it returns
    // and does not keep it.
    return SetMaterial(shape, [&](Material& m) { m.color = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetDiffuseColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) {
        m.diffuse = { Unit(r), Unit(g), Unit(b) };
        // Marks the diffuse colour as set explicitly; the other colour calls have no such flag.
        m.hasDiffuse = true;
    });
}

int _Quelm3DShapeSetAmbientColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) { m.ambient = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetSpecularColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) { m.specular = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetEmissiveColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) { m.emissive = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetShininess(Quelm3dHandle shape, float shininess)
{
    return SetMaterial(shape, [&](Material& m) { m.shininess = Unit(shininess); });
}

int _Quelm3DShapeSetTransparency(Quelm3dHandle shape, float transparency)
{
    return SetMaterial(shape, [&](Material& m) { m.transparency = Unit(transparency); });
}

int _Quelm3DShapeSetGeometrySampling(Quelm3dHandle shape, int sampling)
{
    if (sampling < kPointCloud || sampling > kSolid)
        return 0;
    return SetMaterial(shape, [&](Material& m) { m.geometrySampling = sampling; });
}

int _Quelm3DShapeSetLightSampling(Quelm3dHandle shape, int sampling)
{
    if (sampling < kUnlit || sampling > kLitSmooth)
        return 0;
    // Outside a build, success proves that the handle names a node, which is why FindNode below is
    // used without a test. Inside a build it proves nothing about the handle, so that step is
    // skipped.
    if (!SetMaterial(shape, [&](Material& m) { m.lightSampling = sampling; }))
        return 0;
    // Smooth polygons take normals made from their faces where the vertices have none.
    if (!W().Builder().Building())
        ForSubtree(*W().FindNode(shape), [](Node& n) { n.UpdateBounds(); });
    return 1;
}

int _Quelm3DShapeSetHints(Quelm3dHandle shape, int hints)
{
    // Hints belong to the node and not to its materials, so they replace the old value on one node
    // and do not spread to its children.
    Node* n = NodeForProperty(shape);
    if (!n)
        return 0;
    n->hints = hints;
    return 1;
}

int _Quelm3DShapeSetTextureModes(Quelm3dHandle shape, int modes)
{
    return SetMaterial(shape, [&](Material& m) { m.textureModes = modes; });
}

int _Quelm3DShapeSetTexture(Quelm3dHandle shape, const char* name)
{
    if (!Ready() || !name)
        return 0;
    // An unknown name leaves the present texture in place. To remove a texture, pass handle 0 to
    // _Quelm3DForAllPolygonsInShapeSetPolygonTexture.
    Texture* t = W().FindTextureByName(name);
    if (!t)
        return 0;
    uint32_t h = t->handle;
    return SetMaterial(shape, [&](Material& m) { m.texture = h; });
}

int _Quelm3DShapeSetAxisAlignment(Quelm3dHandle shape, int alignment)
{
    Node* n = NodeForProperty(shape);
    if (!n || alignment < 0 || alignment > 3)
        return 0;
    n->axisAlignment = alignment;
    n->Changed();
    if (n->parent)
        n->parent->Changed();
    return 1;
}

int _Quelm3DShapeEnvMap(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    if (!n)
        return 0;
    n->envMap = true;
    return 1;
}

// Overwrites u and v of the vertices in the whole subtree. Each node is fitted to its own local
// box, so the texture starts afresh on each child. Map 2 wraps round the y axis, 3 wraps as a
// sphere, and other values project flat along z.
int _Quelm3DShapeTexturize(Quelm3dHandle shape, int map)
{
    Node* n = NodeOf(shape);
    if (!n)
        return 0;
    ForSubtree(*n, [&](Node& node) {
        if (node.localBox.Empty())
            return;
        Vec3 lo = node.localBox.min, hi = node.localBox.max;
        Vec3 size = hi - lo, centre = (lo + hi) * 0.5f;
        // Places v within the box side as 0 to 1: with a = 2 and s = 4, v = 3 gives 0.25. A side
        // of no length gives 0 instead of a division by zero.
        auto ratio = [](float v, float a, float s) { return s > 0 ? (v - a) / s : 0.0f; };
        constexpr float kPi = 3.14159265358979f;
        for (Vertex& v : node.vertices) {
            const Vec3& p = v.position;
            Vec3 d = p - centre;
            if (map == 2 || map == 3) {
                // The angle round the y axis runs from -pi to pi, which becomes 0 to 1. A vertex
                // towards +z gets 0.5, one towards +x gets 0.75.
                v.u = std::atan2(d.x, d.z) / (2 * kPi) + 0.5f;
                // Map 2 takes the height within the box. Map 3 takes the latitude: 0 at the
                // bottom, 0.5 level with the centre, 1 at the top. The clamp keeps rounding from
                // pushing asin out of its domain, which would give NaN.
                if (map == 2)
                    v.v = ratio(p.y, lo.y, size.y);
                else
                    v.v = std::asin(std::clamp(Normalized(d, { 0, 1, 0 }).y, -1.0f, 1.0f)) / kPi + 0.5f;
            } else {
                v.u = ratio(p.x, lo.x, size.x);
                v.v = ratio(p.y, lo.y, size.y);
            }
        }
    });
    return 1;
}

int _Quelm3DForAllPolygonsInShapeChangeGeometrySampling(Quelm3dHandle shape, int sampling)
{
    // Works on the named shape even while a build is open, unlike
    // _Quelm3DShapeSetGeometrySampling, which would then change the builder's material.
    if (!NodeOf(shape) || sampling < kPointCloud || sampling > kSolid)
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.geometrySampling = sampling;
    });
    return 1;
}

int _Quelm3DForAllPolygonsInShapeChangeLightSampling(Quelm3dHandle shape, int sampling)
{
    if (!NodeOf(shape) || sampling < kUnlit || sampling > kLitSmooth)
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.lightSampling = sampling;
        // Comes after the loop so that the update sees the new light sampling on all the node's
        // polygons.
        n.UpdateBounds();
    });
    return 1;
}

int _Quelm3DForAllPolygonsInShapeChangeTransparency(Quelm3dHandle shape, float transparency)
{
    if (!NodeOf(shape))
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.transparency = Unit(transparency);
    });
    return 1;
}

int _Quelm3DForAllPolygonsInShapeSetPolygonTexture(Quelm3dHandle shape, Quelm3dHandle texture)
{
    // Texture 0 is allowed and takes the texture off; any other handle must name an existing
    // texture.
    if (!NodeOf(shape) || (texture && !TextureOf(texture)))
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.texture = texture;
    });
    return 1;
}
