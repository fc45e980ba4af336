// The _Quelm3D shape calls: shapes read from files or built vertex by vertex, prototypes,
// clumps and models, and their geometry.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"
#include "render3d/RwxReader.h"
#include "render3d/SceneWalk.h"

using namespace render3d;
using namespace render3d::api;

Quelm3dHandle _Quelm3DCreateShapeFromFile(const char* file)
{
    if (!Ready() || !file || !*file)
        return 0;
    std::string error;
    // The reader's error text stays here; the caller learns of a failure only through the 0
    // handle.
    Node* n = RwxReader::ReadFile(W(), file, error);
    return n ? n->handle : 0;
}

// Returns 0 whether or not the node existed, so assigning the result to the caller's own handle
// variable clears it.
Quelm3dHandle _Quelm3DDeleteShape(Quelm3dHandle node)
{
    if (NodeOf(node))
        W().DestroyNode(node);
    return 0;
}

Quelm3dHandle _Quelm3DDestroyShape(Quelm3dHandle shape)
{
    return _Quelm3DDeleteShape(shape);
}

// Opens a Shape frame on the world's shared builder; the vertex, polygon and sphere calls then go
// to that builder until _Quelm3DShapeEnd closes it. The handle argument is ignored.
int _Quelm3DShapeBegin(Quelm3dHandle)
{
    return Ready() && W().Builder().Begin(ShapeBuilder::Kind::Shape) ? 1 : 0;
}

Quelm3dHandle _Quelm3DShapeEnd(Quelm3dHandle)
{
    if (!Ready())
        return 0;
    Node* n = W().Builder().End(W(), ShapeBuilder::Kind::Shape);
    return n ? n->handle : 0;
}

int _Quelm3DVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    if (!Ready() || !Finite(x, y, z))
        return 0;
    // A bad position refuses the vertex, but a bad normal is only replaced by the zero vector. The
    // result is whatever AddVertex returns, not a plain 1 for success.
    Vec3 n = Finite(nx, ny, nz) ? Vec3(nx, ny, nz) : Vec3();
    return W().Builder().AddVertex({ x, y, z }, n, u, v);
}

int _Quelm3DPolygon(int count, const int32_t* corners, int clockwise)
{
    if (!Ready())
        return 0;
    // Only the value 1 means clockwise; any other number, even another nonzero one, counts as not
    // clockwise.
    return W().Builder().AddPolygon(count, corners, clockwise == 1) ? 1 : 0;
}

int _Quelm3DSphere(float radius, int level, int clockwise)
{
    if (!Ready() || !std::isfinite(radius))
        return 0;
    return W().Builder().AddSphere(radius, level, clockwise == 1) ? 1 : 0;
}

Quelm3dHandle _Quelm3DCreateSprite(Quelm3dHandle texture)
{
    // This lookup also fails before initialisation, so no separate Ready() test is needed before
    // the node is made.
    if (!TextureOf(texture))
        return 0;
    Node* n = W().NewNode();
    const Texture* t = TextureOf(texture);
    n->spriteTexture = texture;
    // Width over FrameHeight(): 64 by 128 gives 0.5. The max keeps a zero height from dividing by
    // zero.
    n->spriteAspect = float(t->image.width) / float(std::max(1, t->FrameHeight()));
    n->UpdateBounds();
    return n->handle;
}

int _Quelm3DProtoBegin(const char* name)
{
    if (!Ready() || !name)
        return 0;
    return W().Builder().Begin(ShapeBuilder::Kind::Proto, 0, name) ? 1 : 0;
}

int _Quelm3DProtoEnd(int)
{
    // The innermost open frame must be a prototype, otherwise nothing is closed. Unlike the other
    // End calls this one hands back no node, just 1.
    if (!Ready() || !W().Builder().Top() || W().Builder().Top()->kind != ShapeBuilder::Kind::Proto)
        return 0;
    W().Builder().End(W(), ShapeBuilder::Kind::Proto);
    return 1;
}

int _Quelm3DProtoInstanceShape(const char* name)
{
    if (!Ready() || !name)
        return 0;
    return W().Builder().InstancePrototype(W(), name) ? 1 : 0;
}

int _Quelm3DClumpBegin(Quelm3dHandle parent)
{
    if (!Ready())
        return 0;
    return W().Builder().Begin(ShapeBuilder::Kind::Clump, parent) ? 1 : 0;
}

Quelm3dHandle _Quelm3DClumpEnd(Quelm3dHandle)
{
    if (!Ready())
        return 0;
    Node* n = W().Builder().End(W(), ShapeBuilder::Kind::Clump);
    return n ? n->handle : 0;
}

int _Quelm3DModelBegin(Quelm3dHandle)
{
    if (!Ready())
        return 0;
    return W().Builder().Begin(ShapeBuilder::Kind::Model) ? 1 : 0;
}

// Closes the model and delivers it under the given node when that exists, returning the caller's
// own handle; otherwise the new node's handle is returned.
Quelm3dHandle _Quelm3DModelEnd(Quelm3dHandle node)
{
    if (!Ready())
        return 0;
    ShapeBuilder& b = W().Builder();
    // The frame is inspected before End closes it, because its vertices and children decide below
    // whether the model holds anything of its own.
    ShapeBuilder::Frame* f = b.Top();
    if (!f || f->kind != ShapeBuilder::Kind::Model)
        return 0;
    Node* target = W().FindNode(node);
    if (target && f->node->vertices.empty() && f->children.empty()) {
        // The model was built straight into the named node: nothing of its own to keep.
        if (Node* empty = b.End(W(), ShapeBuilder::Kind::Model))
            W().DestroyNode(empty->handle);
        return node;
    }
    Node* made = b.End(W(), ShapeBuilder::Kind::Model);
    if (!made)
        return 0;
    // With an existing target the finished model becomes its child, so what the target already
    // holds is kept.
    if (target) {
        W().AttachChild(*target, *made);
        return node;
    }
    return made->handle;
}

int _Quelm3DGetShapeBBox(Quelm3dHandle shape, float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                         int ownOnly)
{
    Node* n = NodeOf(shape);
    // An unknown shape takes a default Box. The corners are written out in either case, so callers
    // must look at the return value before using them.
    Box b = n ? WorldBox(*n, ownOnly != 0) : Box();
    Out3(b.min, minX, minY, minZ);
    Out3(b.max, maxX, maxY, maxZ);
    return b.Empty() ? 0 : 1;
}

int _Quelm3DGetShapeNumVertices(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    return n ? int(n->vertices.size()) : 0;
}

int _Quelm3DGetShapeNumPolygons(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    return n ? int(n->polygons.size()) : 0;
}

int _Quelm3DSetVertices(Quelm3dHandle shape, int count, const float* xyz)
{
    Node* n = NodeOf(shape);
    if (!n || !xyz || count < 0)
        return 0;
    // Surplus points are ignored and missing ones leave the remaining vertices as they are: 10
    // points for 8 vertices sets and returns 8.
    size_t k = std::min(size_t(count), n->vertices.size());
    for (size_t i = 0; i < k; ++i) {
        Vec3 p(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]);
        // A point with a NaN or infinite coordinate leaves its vertex where it was, yet still
        // counts in the returned number.
        if (p.IsFinite())
            n->vertices[i].position = p;
    }
    // Bounds are derived from the positions, so they are refreshed once after the whole loop.
    n->UpdateBounds();
    return int(k);
}

int _Quelm3DGetVertices(Quelm3dHandle shape, int count, float* xyz)
{
    Node* n = NodeOf(shape);
    if (!n || !xyz || count < 0)
        return 0;
    // The caller's array must have room for three floats for each of the count vertices; no more
    // than the shape has are written.
    size_t k = std::min(size_t(count), n->vertices.size());
    for (size_t i = 0; i < k; ++i)
        Out3(n->vertices[i].position, &xyz[i * 3], &xyz[i * 3 + 1], &xyz[i * 3 + 2]);
    return int(k);
}
