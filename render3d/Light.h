// A light of a scene.
#pragma once

#include "render3d/Vec3.h"

#include <cstdint>

namespace render3d {

enum LightKind { kDirectional = 1, kPoint = 2, kSpot = 3 };

struct Light {
    uint32_t handle = 0;
    int kind = kDirectional;
    Vec3 position;
    Vec3 direction { 0, 0, -1 }; // where the light travels
    Vec3 color { 1, 1, 1 };
    float innerAngle = 0;        // spot cone, radians from the axis: full light inside
    float outerAngle = 3.14159f; // no light outside
    float intensity = 1;
};

}  // namespace render3d
