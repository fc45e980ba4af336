// The _Quelm3D scene calls: lights and shapes in a scene, rendering and fog.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"
#include "render3d/Renderer.h"

using namespace render3d;
using namespace render3d::api;

Quelm3dHandle _Quelm3DCreateScene(HWND window)
{
    if (!Ready())
        return 0;
    Scene* s = W().NewScene();
    s->window = window;
    return s->handle;
}

int _Quelm3DDestroyScene(Quelm3dHandle scene)
{
    if (!SceneOf(scene))
        return 0;
    W().DestroyScene(scene);
    return 1;
}

int _Quelm3DAddLightToScene(Quelm3dHandle scene, Quelm3dHandle light)
{
    Scene* s = SceneOf(scene);
    if (!s || !W().FindLight(light))
        return 0;
    // The scene stores light handles, not pointers. Adding a light twice leaves a single entry and
    // still returns 1.
    if (std::find(s->lights.begin(), s->lights.end(), light) == s->lights.end())
        s->lights.push_back(light);
    return 1;
}

int _Quelm3DRemoveLightFromScene(Quelm3dHandle scene, Quelm3dHandle light)
{
    Scene* s = SceneOf(scene);
    if (!s)
        return 0;
    // The handle is searched for without asking the world about the light, so a handle whose light
    // no longer exists can still be taken out of the list.
    auto it = std::find(s->lights.begin(), s->lights.end(), light);
    if (it == s->lights.end())
        return 0;
    s->lights.erase(it);
    return 1;
}

int _Quelm3DAddShapeToScene(Quelm3dHandle scene, Quelm3dHandle node)
{
    Scene* s = SceneOf(scene);
    Node* n = NodeOf(node);
    if (!s || !n)
        return 0;
    W().AttachToScene(*s, *n);
    return 1;
}

int _Quelm3DRenderScene(Quelm3dHandle scene)
{
    Scene* s = SceneOf(scene);
    // The camera is not an argument: it is the one named by the world's updating handle. When that
    // names no camera, nothing is drawn and the call returns 0.
    Camera* c = CameraOf(W().updating);
    if (!s || !c)
        return 0;
    Renderer(W(), *s, *c, c->image).Render();
    return 1;
}

int _Quelm3DRenderStereoScene(Quelm3dHandle scene)
{
    Scene* s = SceneOf(scene);
    Camera* c = CameraOf(W().updating);
    if (!s || !c)
        return 0;
    // A camera without stereo has an eye image that was never sized, so it takes the single-image
    // path.
    if (!c->stereo)
        return _Quelm3DRenderScene(scene);
    // The two passes get opposite offsets: a separation of 0.1 draws image with -0.05 and eye with
    // 0.05.
    float half = c->eyeSeparation * 0.5f;
    Renderer(W(), *s, *c, c->image, -half).Render();
    Renderer(W(), *s, *c, c->eye, half).Render();
    return 1;
}

int _Quelm3DSetSceneFogState(Quelm3dHandle scene, int on)
{
    Scene* s = SceneOf(scene);
    if (!s)
        return 0;
    s->fogOn = on != 0;
    return 1;
}

int _Quelm3DSetSceneFogDistance(Quelm3dHandle scene, float distance)
{
    Scene* s = SceneOf(scene);
    // A negative, infinite or NaN distance is refused and the previous one stays.
    if (!s || !std::isfinite(distance) || distance < 0)
        return 0;
    s->fogDistance = distance;
    return 1;
}

int _Quelm3DSetSceneFogColor(Quelm3dHandle scene, float r, float g, float b)
{
    Scene* s = SceneOf(scene);
    if (!s)
        return 0;
    // Components are brought into 0 to 1 instead of being refused: 1.5 becomes 1, NaN becomes 0.
    s->fogColor = { Unit(r), Unit(g), Unit(b) };
    return 1;
}
