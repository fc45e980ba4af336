// The test interface: read-only views of the World.
#include "render3d/Quelm3DTesting.h"

#include "render3d/Renderer.h"
#include "render3d/World.h"

#include <cstring>

using namespace render3d;

namespace {
void Copy3(const Vec3& v, float* out)
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// Returns the full count even when max cuts the copy short: with 5 nodes and max 3 it writes 3
// handles and returns 5. A null out just counts.
int CopyHandles(const std::vector<Node*>& nodes, Quelm3dHandle* out, int max)
{
    for (int i = 0; out && i < max && i < int(nodes.size()); ++i)
        out[i] = nodes[size_t(i)]->handle;
    return int(nodes.size());
}
}

void Quelm3DTestReset(void)
{
    World::Reset();
}

void Quelm3DTestFailNextInit(void)
{
    World::Get().failNextInit = true;
}

void Quelm3DTestSetStartWord(int32_t word)
{
    World::Get().startWord = word;
}

// All bits set means no such camera or a point outside the picture. A real pixel cannot give that
// value, because its top byte is cleared.
uint32_t Quelm3DTestGetPixel(Quelm3dHandle camera, int x, int y, int eye)
{
    Camera* c = World::Get().FindCamera(camera);
    if (!c)
        return 0xFFFFFFFFu;
    // Eye 1 of a camera that is not stereo falls back to the main image.
    const Framebuffer& f = eye == 1 && c->stereo ? c->eye : c->image;
    if (x < 0 || y < 0 || x >= f.Width() || y >= f.Height())
        return 0xFFFFFFFFu;
    return f.Pixel(x, y) & 0x00FFFFFFu;
}

// Coordinates are within the frame now shown, not the whole strip: for four 64 by 64 frames with
// frame 2 shown, y runs from 0 to 63 and reading starts at pixel 8192. The top byte is kept, and 0
// can mean either a failure or a texel of that value.
uint32_t Quelm3DTestGetTexel(Quelm3dHandle texture, int x, int y)
{
    Texture* t = World::Get().FindTexture(texture);
    if (!t || x < 0 || y < 0 || x >= t->image.width || y >= t->FrameHeight())
        return 0;
    return t->FramePixels()[size_t(y) * size_t(t->image.width) + size_t(x)];
}

// A failed call returns 0 before out is written. Otherwise out is cleared first, and a parent or
// scene that is not there comes out as handle 0.
int Quelm3DTestGetNode(Quelm3dHandle node, Quelm3dTestNode* out)
{
    Node* n = World::Get().FindNode(node);
    if (!n || !out)
        return 0;
    *out = Quelm3dTestNode {};
    out->handle = n->handle;
    out->parent = n->parent ? n->parent->handle : 0;
    out->scene = n->scene ? n->scene->handle : 0;
    out->childCount = int(n->children.size());
    out->vertexCount = int(n->vertices.size());
    out->polygonCount = int(n->polygons.size());
    out->materialCount = int(n->materials.size());
    out->isSprite = n->spriteTexture ? 1 : 0;
    out->axisAlignment = n->axisAlignment;
    out->hints = n->hints;
    out->envMap = n->envMap ? 1 : 0;
    out->data = n->data;
    n->modeling.ToArray(out->modeling);
    n->joint.ToArray(out->joint);
    return 1;
}

// Room counts the capacity of the vertex, index and polygon lists, used their contents; the gap is
// the slack that ShapeBuilder::TakeBack trims from a node it keeps. Materials and triangles are
// left out of both.
int Quelm3DTestGetNodeListBytes(Quelm3dHandle node, size_t* room, size_t* used)
{
    Node* n = World::Get().FindNode(node);
    if (!n || !room || !used)
        return 0;
    *room = n->vertices.capacity() * sizeof(Vertex) + n->indices.capacity() * sizeof(uint32_t) +
        n->polygons.capacity() * sizeof(render3d::Polygon);
    *used = n->vertices.size() * sizeof(Vertex) + n->indices.size() * sizeof(uint32_t) +
        n->polygons.size() * sizeof(render3d::Polygon);
    return 1;
}

int Quelm3DTestListNodes(Quelm3dHandle* out, int max)
{
    int i = 0;
    // Counting goes on past max, so the result tells how large an array the whole list needs.
    for (auto& [h, n] : World::Get().Nodes()) {
        if (out && i < max)
            out[i] = h;
        ++i;
    }
    return i;
}

int Quelm3DTestGetChildren(Quelm3dHandle node, Quelm3dHandle* out, int max)
{
    Node* n = World::Get().FindNode(node);
    return n ? CopyHandles(n->children, out, max) : 0;
}

int Quelm3DTestGetSceneTopNodes(Quelm3dHandle scene, Quelm3dHandle* out, int max)
{
    Scene* s = World::Get().FindScene(scene);
    return s ? CopyHandles(s->topNodes, out, max) : 0;
}

int Quelm3DTestGetSceneLights(Quelm3dHandle scene, Quelm3dHandle* out, int max)
{
    Scene* s = World::Get().FindScene(scene);
    if (!s)
        return 0;
    // Lights are held by handle and not by pointer, so CopyHandles does not fit; the counting rule
    // is the same.
    for (int i = 0; out && i < max && i < int(s->lights.size()); ++i)
        out[i] = s->lights[size_t(i)];
    return int(s->lights.size());
}

// The index is 1-based, like the numbers ShapeBuilder::AddVertex returns. out8 needs room for
// eight floats: position, normal, then u and v.
int Quelm3DTestGetVertex(Quelm3dHandle node, int index, float* out8)
{
    Node* n = World::Get().FindNode(node);
    if (!n || !out8 || index < 1 || size_t(index) > n->vertices.size())
        return 0;
    const Vertex& v = n->vertices[size_t(index - 1)];
    Copy3(v.position, out8);
    Copy3(v.normal, out8 + 3);
    out8[6] = v.u;
    out8[7] = v.v;
    return 1;
}

// Polygons are counted from 0 but corners from 1, the numbering AddPolygon takes. Corners come in
// stored order, so a polygon added clockwise as 1, 2, 3 reads back as 3, 2, 1. The full corner
// count is returned whatever max is.
int Quelm3DTestGetPolygon(Quelm3dHandle node, int index, int32_t* corners, int max)
{
    Node* n = World::Get().FindNode(node);
    if (!n || index < 0 || size_t(index) >= n->polygons.size())
        return 0;
    const render3d::Polygon& p = n->polygons[size_t(index)];
    for (uint32_t i = 0; corners && int(i) < max && i < p.count; ++i)
        corners[i] = int32_t(n->indices[p.firstIndex + i] + 1);
    return int(p.count);
}

// Returns the number of triangles, while corners receives three entries for each, copied as stored
// without the 1 that Quelm3DTestGetPolygon adds.
int Quelm3DTestGetTriangles(Quelm3dHandle node, int index, int32_t* corners, int max)
{
    Node* n = World::Get().FindNode(node);
    if (!n || index < 0 || size_t(index) >= n->polygons.size())
        return 0;
    // The triangles are brought up to date first, because firstTriangle, triangleCount and the
    // list they point into are read below.
    n->UpdateTriangles();
    const render3d::Polygon& p = n->polygons[size_t(index)];
    // firstTriangle counts triangles, hence the 3. A polygon without any gets a null pointer,
    // since there may be no element to take the address of.
    const uint32_t* t = p.triangleCount ? &n->triangles[size_t(p.firstTriangle) * 3] : nullptr;
    for (uint32_t i = 0; corners && t && int(i) < max && i < p.triangleCount * 3; ++i)
        corners[i] = int32_t(t[i]);
    return int(p.triangleCount);
}

int Quelm3DTestGetPolygonMaterial(Quelm3dHandle node, int index, Quelm3dTestMaterial* out)
{
    Node* n = World::Get().FindNode(node);
    if (!n || !out || index < 0 || size_t(index) >= n->polygons.size())
        return 0;
    const Material& m = n->materials[n->polygons[size_t(index)].material];
    *out = Quelm3dTestMaterial {};
    Copy3(m.color, out->color);
    Copy3(m.ambient, out->ambient);
    Copy3(m.diffuse, out->diffuse);
    Copy3(m.specular, out->specular);
    Copy3(m.emissive, out->emissive);
    out->hasDiffuse = m.hasDiffuse;
    out->shininess = m.shininess;
    out->transparency = m.transparency;
    out->geometrySampling = m.geometrySampling;
    out->lightSampling = m.lightSampling;
    out->textureModes = m.textureModes;
    out->texture = m.texture;
    return 1;
}

int Quelm3DTestGetCamera(Quelm3dHandle camera, Quelm3dTestCamera* out)
{
    Camera* c = World::Get().FindCamera(camera);
    if (!c || !out)
        return 0;
    *out = Quelm3dTestCamera {};
    out->width = c->image.Width();
    out->height = c->image.Height();
    out->stereo = c->stereo;
    // The World holds a single handle in updating, so this is true for one camera at most.
    out->updating = World::Get().updating == camera;
    Copy3(c->position, out->position);
    Copy3(c->lookAt, out->lookAt);
    Copy3(c->lookUp, out->lookUp);
    Copy3(c->LookRight(), out->lookRight);
    out->nearClip = c->nearClip;
    out->farClip = c->farClip;
    out->viewWindow[0] = c->viewWindowWidth;
    out->viewWindow[1] = c->viewWindowHeight;
    out->projection = c->projection;
    out->viewport[0] = c->viewport.x;
    out->viewport[1] = c->viewport.y;
    out->viewport[2] = c->viewport.width;
    out->viewport[3] = c->viewport.height;
    Copy3(c->backColor, out->backColor);
    out->backdrop = c->backdrop;
    out->backdropOffset[0] = c->backdropOffsetX;
    out->backdropOffset[1] = c->backdropOffsetY;
    out->backdropRect[0] = c->backdropRect.x;
    out->backdropRect[1] = c->backdropRect.y;
    out->backdropRect[2] = c->backdropRect.width;
    out->backdropRect[3] = c->backdropRect.height;
    out->damaged = c->damaged;
    out->updatesEnded = c->updatesEnded;
    return 1;
}

int Quelm3DTestGetLight(Quelm3dHandle light, Quelm3dTestLight* out)
{
    Light* l = World::Get().FindLight(light);
    if (!l || !out)
        return 0;
    out->kind = l->kind;
    Copy3(l->position, out->position);
    Copy3(l->direction, out->direction);
    Copy3(l->color, out->color);
    out->innerAngle = l->innerAngle;
    out->outerAngle = l->outerAngle;
    out->intensity = l->intensity;
    return 1;
}

// Gives the counts only; the handles come from Quelm3DTestGetSceneTopNodes and
// Quelm3DTestGetSceneLights.
int Quelm3DTestGetScene(Quelm3dHandle scene, Quelm3dTestScene* out)
{
    Scene* s = World::Get().FindScene(scene);
    if (!s || !out)
        return 0;
    out->topNodeCount = int(s->topNodes.size());
    out->lightCount = int(s->lights.size());
    out->fogOn = s->fogOn;
    out->fogDistance = s->fogDistance;
    Copy3(s->fogColor, out->fogColor);
    return 1;
}

int Quelm3DTestGetPrototype(const char* name, int* vertexCount, int* polygonCount)
{
    if (!name)
        return 0;
    auto& table = World::Get().Prototypes();
    // Looked up by the same key ShapeBuilder::End files under, so case does not matter. Prototypes
    // filed in a separate local table are not found here.
    auto it = table.find(PrototypeKey(name));
    if (it == table.end())
        return 0;
    if (vertexCount)
        *vertexCount = int(it->second->vertices.size());
    if (polygonCount)
        *polygonCount = int(it->second->polygons.size());
    return 1;
}

int Quelm3DTestTextureCount(void)
{
    return int(World::Get().Textures().size());
}

// Zero when no build is open; nested builds each add one, so a Begin without its End shows up
// here.
int Quelm3DTestBuildDepth(void)
{
    return int(World::Get().Builder().Depth());
}

void Quelm3DTestGetRenderStats(Quelm3dTestRenderStats* out)
{
    if (!out)
        return;
    const Renderer::Stats& s = Renderer::GlobalStats();
    out->nodesVisited = s.nodesVisited;
    out->nodesCulled = s.nodesCulled;
    out->polygonsDrawn = s.polygonsDrawn;
    out->trianglesRasterised = s.trianglesRasterised;
}
