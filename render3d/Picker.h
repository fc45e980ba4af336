// Finds the nearest shape under an image point of a camera, testing the same transformed
// polygons that the renderer draws.
#pragma once

#include "render3d/Projector.h"

namespace render3d {

class World;
struct Scene;
struct Node;

struct PickResult {
    Node* node = nullptr;
    Vec3 point;
    float distance = 0;
};

class Picker {
public:
    Picker(World& world, const Camera& camera);
    PickResult Pick(const Scene& scene, float x, float y);

private:
    void Visit(Node& node, const Matrix4& parentWorld, int depth);
    void TestNode(Node& node, const Matrix4& world);

    World& m_world;
    Projector m_projector;
    Vec3 m_origin, m_direction;
    PickResult m_best;
    float m_bestT = 0;
};

}  // namespace render3d
