/*
 * Works out where nodes lie in the world by multiplying local matrices on the left of their
 * parents', and gathers world boxes from the result. NodeWorldMatrix goes down one level and can
 * turn a node towards the camera, while NodeToWorld climbs the parent links and leaves that
 * turning out, so WorldBox does too.
 */
#include "render3d/SceneWalk.h"

namespace render3d {

Matrix4 NodeWorldMatrix(const Node& node, const Matrix4& parentWorld, const ViewFrame* camera)
{
    Matrix4 world = node.LocalMatrix() * parentWorld;
    if (!camera || node.axisAlignment <= 0 || node.axisAlignment > 3)
        return world;
    Vec3 origin = world.Translation();
    // The lengths of the transformed axes are the node's world scale, kept because the rotation is
    // replaced below.
    float sx = world.TransformVector({ 1, 0, 0 }).Length();
    float sy = world.TransformVector({ 0, 1, 0 }).Length();
    float sz = world.TransformVector({ 0, 0, 1 }).Length();
    Vec3 right, up, back;
    if (node.axisAlignment == int(AxisAlignment::All)) {
        right = camera->right;
        up = camera->up;
        back = -camera->forward;
    } else {
        // Turn about the vertical only, so the node's z axis points at the camera.
        Vec3 toCamera = camera->position - origin;
        toCamera.y = 0;
        // With the camera straight above or below, toCamera is zero once y is dropped, so the
        // camera's own horizontal direction is used, and the z axis if that is zero as well.
        back = Normalized(toCamera, Normalized(Vec3(-camera->forward.x, 0, -camera->forward.z), { 0, 0, 1 }));
        up = { 0, 1, 0 };
        right = Cross(up, back);
    }
    Matrix4 m;
    Vec3 rows[3] = { right * sx, up * sy, back * sz };
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
    }
    m.m[3][0] = origin.x;
    m.m[3][1] = origin.y;
    m.m[3][2] = origin.z;
    return m;
}

Matrix4 NodeToWorld(const Node& node)
{
    Matrix4 m = node.LocalMatrix();
    // Bounds the climb, so parent links that form a loop cannot hang it.
    int guard = 0;
    for (const Node* p = node.parent; p && guard < 100000; p = p->parent, ++guard)
        m = m * p->LocalMatrix();
    return m;
}

namespace {
void AddSubtree(const Node& node, const Matrix4& world, Box& box, int depth)
{
    box.Add(node.localBox.Transformed(world));
    if (depth > kMaxTreeDepth)
        return;
    for (const Node* c : node.children)
        AddSubtree(*c, c->LocalMatrix() * world, box, depth + 1);
}
}

Box WorldBox(const Node& node, bool ownOnly)
{
    Matrix4 world = NodeToWorld(node);
    if (ownOnly)
        return node.localBox.Transformed(world);
    Box box;
    AddSubtree(node, world, box, 0);
    return box;
}

}  // namespace render3d
