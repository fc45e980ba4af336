// The _Quelm3D node calls: the node tree, the data a node carries, and transforms.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"

using namespace render3d;
using namespace render3d::api;

namespace {

int TransformNode(Quelm3dHandle h, const Matrix4& t, int combine, bool local)
{
    Node* n = NodeOf(h);
    if (!n)
        return 0;
    Matrix4& m = local ? n->joint : n->modeling;
    // The work is done on a copy, so a combine mode that Apply refuses, or a result that is no
    // longer finite, leaves the node's matrix untouched.
    Matrix4 result = m;
    if (!result.Apply(t, combine) || !result.IsFinite())
        return 0;
    m = result;
    n->Changed();
    return 1;
}

}  // namespace

Quelm3dHandle _Quelm3DCreateNode(void)
{
    return Ready() ? W().NewNode()->handle : 0;
}

int _Quelm3DShapeAddChild(Quelm3dHandle parent, Quelm3dHandle child)
{
    Node* p = NodeOf(parent);
    Node* c = NodeOf(child);
    if (!p || !c || p == c)
        return 0;
    W().AttachChild(*p, *c);
    // Success is read back from the child's parent, so an attachment that did not take place
    // returns 0.
    return c->parent == p ? 1 : 0;
}

int _Quelm3DHideObject(Quelm3dHandle node)
{
    Node* n = NodeOf(node);
    if (!n)
        return 0;
    // Hiding takes the node out of the tree and sets no flag, so its old place is not kept here
    // for showing it again.
    World::Detach(*n);
    return 1;
}

int _Quelm3DShapeSetData(Quelm3dHandle shape, void* data)
{
    Node* n = NodeOf(shape);
    if (!n)
        return 0;
    // Only the pointer is kept; what it points to stays the caller's to manage.
    n->data = data;
    return 1;
}

void* _Quelm3DShapeGetData(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    return n ? n->data : nullptr;
}

int _Quelm3DForAllShapesInHierarchySetDataPointer(Quelm3dHandle node, void* data)
{
    Node* n = NodeOf(node);
    if (!n)
        return 0;
    ForSubtree(*n, [&](Node& x) { x.data = data; });
    return 1;
}

Quelm3dHandle _Quelm3DGetFirstChildShape(Quelm3dHandle node)
{
    Node* n = NodeOf(node);
    return n && !n->children.empty() ? n->children.front()->handle : 0;
}

Quelm3dHandle _Quelm3DGetNextSiblingShape(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    if (!n)
        return 0;
    // A node without a parent has the scene's top nodes as its siblings. With neither parent nor
    // scene it has none.
    const std::vector<Node*>* list = n->parent ? &n->parent->children : n->scene ? &n->scene->topNodes : nullptr;
    if (!list)
        return 0;
    auto it = std::find(list->begin(), list->end(), n);
    // The step forward happens only when the node was found, so the end is never stepped past. In
    // a list A, B, C, B gives C and C gives 0. Each call searches from the front, so walking a
    // long list this way takes quadratic time.
    if (it == list->end() || ++it == list->end())
        return 0;
    return (*it)->handle;
}

// ---- Node transforms ----------------------------------------------------------------------

int _Quelm3DTranslate(Quelm3dHandle node, float x, float y, float z, int combine)
{
    return Finite(x, y, z) ? TransformNode(node, Matrix4::Translation({ x, y, z }), combine, false) : 0;
}

int _Quelm3DTranslateLocal(Quelm3dHandle node, float x, float y, float z, int combine)
{
    // The last argument sends the change to the joint matrix; the calls without Local change the
    // modeling matrix.
    return Finite(x, y, z) ? TransformNode(node, Matrix4::Translation({ x, y, z }), combine, true) : 0;
}

int _Quelm3DScale(Quelm3dHandle node, float x, float y, float z, int combine)
{
    return Finite(x, y, z) ? TransformNode(node, Matrix4::Scaling({ x, y, z }), combine, false) : 0;
}

int _Quelm3DScaleLocal(Quelm3dHandle node, float x, float y, float z, int combine)
{
    return Finite(x, y, z) ? TransformNode(node, Matrix4::Scaling({ x, y, z }), combine, true) : 0;
}

int _Quelm3DRotate(Quelm3dHandle node, float ax, float ay, float az, float degrees, int combine)
{
    return Finite(ax, ay, az, degrees) ? TransformNode(node, Matrix4::Rotation({ ax, ay, az }, degrees), combine, false) : 0;
}

int _Quelm3DRotateLocal(Quelm3dHandle node, float ax, float ay, float az, float degrees, int combine)
{
    return Finite(ax, ay, az, degrees) ? TransformNode(node, Matrix4::Rotation({ ax, ay, az }, degrees), combine, true) : 0;
}

int _Quelm3DTransformByMatrix(Quelm3dHandle node, const float* matrix, int combine)
{
    // The array's values are not tested here; TransformNode refuses them if the combined matrix is
    // not finite.
    return matrix ? TransformNode(node, Matrix4::FromArray(matrix), combine, false) : 0;
}

int _Quelm3DTransformByIdentity(Quelm3dHandle node)
{
    Node* n = NodeOf(node);
    if (!n)
        return 0;
    // Both matrices are reset, so this also undoes the Local calls.
    n->modeling = Matrix4();
    n->joint = Matrix4();
    n->Changed();
    return 1;
}

int _Quelm3DGetModelingMatrix(Quelm3dHandle node, float* matrix)
{
    Node* n = NodeOf(node);
    if (!n || !matrix)
        return 0;
    // Gives the modeling matrix alone. A change made by _Quelm3DTranslateLocal does not show here,
    // since it went to the joint matrix.
    n->modeling.ToArray(matrix);
    return 1;
}
