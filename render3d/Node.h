// A node of the scene tree: a transformation, children, and optionally geometry.
// Shapes, clumps and models are all nodes; a shape is a node with polygons.
#pragma once

#include "render3d/Material.h"
#include "render3d/Matrix4.h"

#include <vector>

namespace render3d {

struct Scene;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    float u = 0, v = 0;
    // The normal was not given but made from the faces around the vertex, for smooth
    // polygons only; it is made again whenever the geometry changes.
    bool derivedNormal = false;
};

struct Polygon {
    uint32_t firstIndex = 0; // into Node::indices
    uint32_t count = 0;
    uint32_t material = 0;   // into Node::materials
    Vec3 normal;             // of the plane, in the node's space
    // A concave polygon is drawn as these triangles (corner numbers 0..count-1, three each,
    // from Node::triangles); a convex one as a fan.
    uint32_t firstTriangle = 0;
    uint32_t triangleCount = 0;
};

struct Box {
    Vec3 min { 3.402823466e38f, 3.402823466e38f, 3.402823466e38f };
    Vec3 max { -3.402823466e38f, -3.402823466e38f, -3.402823466e38f };
    bool Empty() const { return min.x > max.x; }
    void Add(const Vec3& p)
    {
        min = { std::fmin(min.x, p.x), std::fmin(min.y, p.y), std::fmin(min.z, p.z) };
        max = { std::fmax(max.x, p.x), std::fmax(max.y, p.y), std::fmax(max.z, p.z) };
    }
    void Add(const Box& b)
    {
        if (!b.Empty()) {
            Add(b.min);
            Add(b.max);
        }
    }
    Box Transformed(const Matrix4& m) const;
};

enum class AxisAlignment { None = 0, ZOrientX = 1, ZOrientY = 2, All = 3 };

struct Node {
    uint32_t handle = 0;
    Node* parent = nullptr;
    Scene* scene = nullptr;            // set on top nodes
    std::vector<Node*> children;

    Matrix4 modeling;                  // to the parent's space
    Matrix4 joint;                     // the local form: acts before the modelling matrix

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;     // 0-based
    std::vector<Polygon> polygons;
    std::vector<Material> materials;
    std::vector<uint32_t> triangles;   // corner numbers of concave polygons' triangles (UpdateTriangles)
    Box localBox;                      // of the node's own vertices

    uint32_t spriteTexture = 0;        // a sprite: a camera-facing textured square
    float spriteAspect = 1;            // its width over its height
    int axisAlignment = 0;
    int hints = 0;
    bool envMap = false;
    bool ownMaterials = false;        // a prototype whose polygons keep their materials

private:
    Box m_subtreeBox;
    bool m_subtreeDirty = true;
    bool m_trianglesDirty = true;
public:
    void* data = nullptr;

    Matrix4 LocalMatrix() const { return joint * modeling; }
    // The box, in this node's space, of its geometry and of everything under it; kept until
    // something in the subtree changes.
    const Box& SubtreeBox(int depth = 0);
    // To be called after the node's geometry, matrices or children change.
    void Changed();
    bool HasGeometry() const { return !polygons.empty() || spriteTexture != 0; }
    // Bounds and plane normals after the geometry changed; the triangles of concave
    // polygons are made again by UpdateTriangles, when they are needed.
    void UpdateBounds();
    void UpdateTriangles();
    uint32_t AddMaterial(const Material& m);
};

// Depth to which trees are walked when drawn, picked and bounded.
constexpr int kMaxTreeDepth = 1000;

// Hints bit: the shape is seen from both sides (no back-face culling).
constexpr int kHintTwoSided = 0x1;

}  // namespace render3d
