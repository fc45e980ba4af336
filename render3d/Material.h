// The material state of a polygon: what the material calls set while a shape is built.
#pragma once

#include "render3d/Vec3.h"

#include <cstdint>

namespace render3d {

enum GeometrySampling { kPointCloud = 1, kWireframe = 2, kSolid = 3 };
enum LightSampling { kUnlit = 1, kLit = 2, kLitSmooth = 3 };

struct Material {
    Vec3 color { 0.8f, 0.8f, 0.8f };
    Vec3 ambient { 0.2f, 0.2f, 0.2f };
    Vec3 diffuse { 0.8f, 0.8f, 0.8f };
    Vec3 specular { 0, 0, 0 };
    Vec3 emissive { 0, 0, 0 };
    bool hasDiffuse = false;   // without a diffuse colour the base colour is lit
    float shininess = 0.2f;    // 0..1, as VRML gives it
    float transparency = 0;    // 0 opaque .. 1 invisible
    int geometrySampling = kSolid;
    int lightSampling = kLit;
    int textureModes = 2;      // 2: the texel is lit like the colour; other values: the texel as it is
    uint32_t texture = 0;

    bool operator==(const Material&) const = default;
};

}  // namespace render3d
