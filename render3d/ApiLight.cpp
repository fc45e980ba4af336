// The _Quelm3D light calls.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"

using namespace render3d;
using namespace render3d::api;

Quelm3dHandle _Quelm3DCreateLight(void*, int kind, float px, float py, float pz, float dx, float dy, float dz, float r,
                                  float g, float b, float innerAngle, float outerAngle, float intensity)
{
    // The kind test relies on the light kinds being consecutive values from kDirectional to kSpot.
    // The two angles are not compared with each other.
    if (!Ready() || kind < kDirectional || kind > kSpot || !Finite(px, py, pz) || !Finite(dx, dy, dz)
        || !Finite(innerAngle, outerAngle, intensity))
        return 0;
    Light* l = W().NewLight();
    l->kind = kind;
    l->position = { px, py, pz };
    // A direction of no length does not fail the call; (0, 0, -1) is passed as the fallback.
    l->direction = Normalized({ dx, dy, dz }, { 0, 0, -1 });
    l->color = { Unit(r), Unit(g), Unit(b) };
    l->innerAngle = innerAngle;
    l->outerAngle = outerAngle;
    l->intensity = intensity;
    return l->handle;
}

int _Quelm3DDestroyLight(Quelm3dHandle light)
{
    if (!Ready() || !W().FindLight(light))
        return 0;
    W().DestroyLight(light);
    return 1;
}

int _Quelm3DSetLightDirection(Quelm3dHandle light, float x, float y, float z)
{
    Light* l = Ready() ? W().FindLight(light) : nullptr;
    // No fallback is given here, so a zero vector comes out as Vec3() and is refused below,
    // leaving the light's direction as it was.
    Vec3 d = Normalized({ x, y, z });
    if (!l || !Finite(x, y, z) || d == Vec3())
        return 0;
    l->direction = d;
    return 1;
}
