// A scene: top nodes, lights and fog.
#pragma once

#include "render3d/Vec3.h"

#include <cstdint>
#include <vector>

namespace render3d {

struct Node;

struct Scene {
    uint32_t handle = 0;
    void* window = nullptr;
    std::vector<Node*> topNodes;
    std::vector<uint32_t> lights;
    bool fogOn = false;
    float fogDistance = 0;       // the distance at which fog hides everything; 0 = no fog
    Vec3 fogColor { 1, 1, 1 };
};

}  // namespace render3d
