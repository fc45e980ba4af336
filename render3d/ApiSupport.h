// What the files of the _Quelm3D calls share: the world, handle lookups that answer null
// until the library is initialised, and argument checks.
#pragma once

#include "render3d/Quelm3DAPI.h"
#include "render3d/World.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace render3d::api {

inline World& W()
{
    return World::Get();
}

inline bool Ready()
{
    return W().initialized;
}

inline Camera* CameraOf(Quelm3dHandle h)
{
    return Ready() ? W().FindCamera(h) : nullptr;
}

inline Node* NodeOf(Quelm3dHandle h)
{
    return Ready() ? W().FindNode(h) : nullptr;
}

inline Scene* SceneOf(Quelm3dHandle h)
{
    return Ready() ? W().FindScene(h) : nullptr;
}

inline Texture* TextureOf(Quelm3dHandle h)
{
    return Ready() ? W().FindTexture(h) : nullptr;
}

// The defaults are finite, so a call with fewer arguments tests just those it gives.
inline bool Finite(float a, float b = 0, float c = 0, float d = 0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// The finite test comes first because clamp lets NaN through. Infinity therefore gives 0, not 1.
inline float Unit(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

inline int Out3(const Vec3& v, float* x, float* y, float* z)
{
    if (x)
        *x = v.x;
    if (y)
        *y = v.y;
    if (z)
        *z = v.z;
    return 1;
}

// Visits a node before its children. The callback must not change the child list of a node above
// the one it is given, as that list is being iterated. The depth test follows the call, so a node
// one level past kMaxTreeDepth is still visited but its children are not; this also ends the walk
// if the links form a loop.
inline void ForSubtree(Node& node, const std::function<void(Node&)>& f, int depth = 0)
{
    f(node);
    if (depth > kMaxTreeDepth)
        return;
    for (Node* c : node.children)
        ForSubtree(*c, f, depth + 1);
}

} // namespace render3d::api
