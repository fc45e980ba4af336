// The exported _Quelm3D calls: argument checks and handle lookups over the World.
#include "render3d/Quelm3DAPI.h"

#include "render3d/Gdi.h"
#include "render3d/Picker.h"
#include "render3d/Renderer.h"
#include "render3d/RwxReader.h"
#include "render3d/SceneWalk.h"
#include "render3d/TextureLoader.h"
#include "render3d/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

using namespace render3d;

namespace {

World& W()
{
    return World::Get();
}

// _Quelm3DInit sets this flag. The lookups below test it first, so before Init they find nothing
// and the calls built on them return 0.
bool Ready()
{
    return W().initialized;
}

// Null means either no initialised world or an unknown handle, so callers need to test only the
// pointer. The next three lookups follow the same pattern.
Camera* CameraOf(Quelm3dHandle h)
{
    return Ready() ? W().FindCamera(h) : nullptr;
}

Node* NodeOf(Quelm3dHandle h)
{
    return Ready() ? W().FindNode(h) : nullptr;
}

Scene* SceneOf(Quelm3dHandle h)
{
    return Ready() ? W().FindScene(h) : nullptr;
}

Texture* TextureOf(Quelm3dHandle h)
{
    return Ready() ? W().FindTexture(h) : nullptr;
}

// The zero defaults are finite, so the same test serves one to four values.
bool Finite(float a, float b = 0, float c = 0, float d = 0)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

// Forces a colour part or ratio into 0 to 1: 1.7 gives 1 and -0.2 gives 0. NaN and both infinities
// give 0, and they are tested first because clamp would pass NaN through.
float Unit(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Null targets are skipped, so a caller may ask for a single coordinate. The constant 1 lets
// getters return this call directly as their success value.
int Out3(const Vec3& v, float* x, float* y, float* z)
{
    if (x)
        *x = v.x;
    if (y)
        *y = v.y;
    if (z)
        *z = v.z;
    return 1;
}

// Visits the node first, then its children in order. The depth limit bounds the recursion: a node
// just past kMaxTreeDepth is still visited, but its children are not. The callback must not add or
// remove children, because the loop is iterating over that list.
void ForSubtree(Node& node, const std::function<void(Node&)>& f, int depth = 0)
{
    f(node);
    if (depth > kMaxTreeDepth)
        return;
    for (Node* c : node.children)
        ForSubtree(*c, f, depth + 1);
}

// A material call: inside a build it sets the state the next polygons take; outside it
// changes every polygon of the shape and of the shapes under it.
int SetMaterial(Quelm3dHandle h, const std::function<void(Material&)>& change)
{
    if (!Ready())
        return 0;
    ShapeBuilder& b = W().Builder();
    if (b.Building()) {
        // While a build is open the handle is ignored. The builder is told after the change, so
        // that it sees the new state.
        change(b.CurrentMaterial());
        b.MaterialChanged();
        return 1;
    }
    Node* n = W().FindNode(h);
    if (!n)
        return 0;
    // A shape without materials still counts as success; there is simply nothing to change.
    ForSubtree(*n, [&](Node& node) {
        for (Material& m : node.materials)
            change(m);
    });
    return 1;
}

// A property of the node as a whole: the one being built, or the named one.
Node* NodeForProperty(Quelm3dHandle h)
{
    if (!Ready())
        return nullptr;
    ShapeBuilder& b = W().Builder();
    // The handle plays no part during a build. The pointer is borrowed from the builder's top
    // frame, which keeps ownership.
    if (b.Building())
        return b.Top()->node.get();
    return W().FindNode(h);
}

// Shared by the transform calls: local picks the joint matrix, otherwise the modeling matrix is
// used. The work is done on a copy, so a refused combine mode or a product that overflows leaves
// the node as it was.
int TransformNode(Quelm3dHandle h, const Matrix4& t, int combine, bool local)
{
    Node* n = NodeOf(h);
    if (!n)
        return 0;
    Matrix4& m = local ? n->joint : n->modeling;
    Matrix4 result = m;
    if (!result.Apply(t, combine) || !result.IsFinite())
        return 0;
    m = result;
    n->Changed();
    return 1;
}

// The World takes ownership of the loaded texture and the caller gets only its handle. A failed
// load gives 0, the same as a missing path.
Quelm3dHandle ReadImage(const char* path, bool raster)
{
    if (!Ready() || !path || !*path)
        return 0;
    std::unique_ptr<Texture> t = TextureLoader::Load(path, raster);
    return t ? W().AddTexture(std::move(t))->handle : 0;
}

} // namespace

// ---- Context ------------------------------------------------------------------------------

Quelm3dHandle _Quelm3DInit(int embedded, int reserved, int32_t* startWord)
{
    World& w = W();
    // A one-shot switch: a single Init fails and clears it, so the next attempt goes through.
    if (w.failNextInit) {
        w.failNextInit = false;
        return 0;
    }
    // A repeated Init hands back the existing context and counts nothing, so one matching
    // _Quelm3DUninit ends it for every user.
    if (!w.initialized) {
        w.initialized = true;
        w.context = w.NextHandle();
    }
    // 0: overlays go into the camera's image, which is then shown.
    if (startWord)
        *startWord = w.startWord;
    return w.context;
}

int _Quelm3DUninit(Quelm3dHandle context)
{
    // Only the handle that Init gave out may reset the World, as the reset is not limited to one
    // caller's scenes or cameras.
    if (!Ready() || context != W().context)
        return 0;
    World::Reset();
    return 1;
}

int _Quelm3DSetShapePath(const char* path)
{
    if (!Ready() || !path)
        return 0;
    W().shapePath = path;
    return 1;
}

// Every query gets the same answer: size bytes of zeros and a return of 0. It works without Init,
// and a null buffer or a size of 0 or less writes nothing.
int _Quelm3DGetDeviceInfo(int what, void* value, int size)
{
    // A 32-bit surface has no palette: the palette handle is none.
    if (value && size > 0)
        std::memset(value, 0, size_t(size));
    return 0;
}

// ---- Scenes -------------------------------------------------------------------------------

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
    // Adding a light twice succeeds without a second entry, so one light is listed once and a
    // single remove takes it out again.
    if (std::find(s->lights.begin(), s->lights.end(), light) == s->lights.end())
        s->lights.push_back(light);
    return 1;
}

int _Quelm3DRemoveLightFromScene(Quelm3dHandle scene, Quelm3dHandle light)
{
    Scene* s = SceneOf(scene);
    if (!s)
        return 0;
    auto it = std::find(s->lights.begin(), s->lights.end(), light);
    if (it == s->lights.end())
        return 0;
    // Only the scene's entry goes; the light itself lives on until _Quelm3DDestroyLight.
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

// Takes no camera argument: it draws through the camera named by the last
// _Quelm3DBeginCameraUpdate, so it belongs between that call and the matching end call.
int _Quelm3DRenderScene(Quelm3dHandle scene)
{
    Scene* s = SceneOf(scene);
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
    if (!c->stereo)
        return _Quelm3DRenderScene(scene);
    // Each eye is shifted by half the separation: 0.06 gives -0.03 for the pass into image and
    // +0.03 for the pass into eye. The two stay separate until _Quelm3DEndStereoCameraUpdate
    // merges them.
    float half = c->eyeSeparation * 0.5f;
    Renderer(W(), *s, *c, c->image, -half).Render();
    Renderer(W(), *s, *c, c->eye, half).Render();
    return 1;
}

int _Quelm3DPickScene(Quelm3dHandle scene, int x, int y, Quelm3dHandle camera, _Quelm3dPick* pick)
{
    // Cleared before any check, so a miss or a bad handle never leaves an earlier hit in the
    // caller's struct.
    if (pick)
        *pick = _Quelm3dPick {};
    Scene* s = SceneOf(scene);
    Camera* c = CameraOf(camera);
    if (!s || !c || !pick)
        return 0;
    // The point is in viewport pixels, as the window's mouse point less the margins.
    PickResult r = Picker(W(), *c).Pick(*s, float(x) + float(c->viewport.x) + 0.5f, float(y) + float(c->viewport.y) + 0.5f);
    if (!r.node)
        return 0;
    pick->hit = 1;
    pick->shape = r.node->handle;
    pick->x = r.point.x;
    pick->y = r.point.y;
    pick->z = r.point.z;
    return 1;
}

// Works in double because squares outgrow float early: a difference of 1e20 squares to 1e40,
// beyond float's range of about 3.4e38. It needs no initialised world.
float _Quelm3DGetPointDistance(float x1, float y1, float z1, float x2, float y2, float z2)
{
    double dx = double(x2) - x1, dy = double(y2) - y1, dz = double(z2) - z1;
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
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
    // Zero is accepted as a distance; negative, infinite and NaN values leave the old one in
    // place.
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
    // Bad colour parts are brought into range by Unit rather than refused, so this fails only for
    // an unknown scene.
    s->fogColor = { Unit(r), Unit(g), Unit(b) };
    return 1;
}

// ---- Cameras ------------------------------------------------------------------------------

namespace {
// Limit for each side of a camera image. At four bytes a pixel, a full 8192 by 8192 image takes
// 256 MiB.
constexpr int kMaxImageSize = 8192;

Quelm3dHandle NewCamera(int width, int height, bool stereo)
{
    // A size of zero is allowed.
    if (!Ready() || width < 0 || height < 0 || width > kMaxImageSize || height > kMaxImageSize)
        return 0;
    return W().NewCamera(width, height, stereo)->handle;
}

// Stereo images: the left eye gives red, the right eye green and blue.
void CombineEyes(Camera& c)
{
    size_t n = size_t(c.image.Width()) * size_t(c.image.Height());
    // The loop runs over image's pixel count and indexes both buffers with it, so images of
    // different sizes must not reach it.
    if (c.eye.Width() != c.image.Width() || c.eye.Height() != c.image.Height())
        return;
    uint32_t* left = c.image.Color();
    const uint32_t* right = c.eye.Color();
    // Merges in place over the left image: 0x00112233 with 0x00445566 becomes 0x00115566. The top
    // byte comes out as zero.
    for (size_t i = 0; i < n; ++i)
        left[i] = (left[i] & 0x00FF0000u) | (right[i] & 0x0000FFFFu);
}
}

Quelm3dHandle _Quelm3DCreateCamera(int width, int height, void*)
{
    return NewCamera(width, height, false);
}

Quelm3dHandle _Quelm3DCreateStereoCamera(int width, int height, void*)
{
    return NewCamera(width, height, true);
}

int _Quelm3DDestroyCamera(Quelm3dHandle camera)
{
    if (!CameraOf(camera))
        return 0;
    // Clears the current camera first, so that no later render call starts from a handle that has
    // been destroyed.
    if (W().updating == camera)
        W().updating = 0;
    W().DestroyCamera(camera);
    return 1;
}

int _Quelm3DDestroyStereoCamera(Quelm3dHandle camera)
{
    return _Quelm3DDestroyCamera(camera);
}

// There is one current camera for the whole World, so beginning a second update replaces the first
// as the target of the render calls.
int _Quelm3DBeginCameraUpdate(Quelm3dHandle camera, HWND window)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    c->window = window;
    W().updating = camera;
    return 1;
}

int _Quelm3DBeginStereoCameraUpdate(Quelm3dHandle camera, HWND window)
{
    return _Quelm3DBeginCameraUpdate(camera, window);
}

// Clears image only. A stereo camera needs _Quelm3DClearStereoCameraViewport, or its second eye
// keeps the previous picture.
int _Quelm3DClearCameraViewport(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    Renderer::Clear(W(), *c, c->image);
    return 1;
}

int _Quelm3DClearStereoCameraViewport(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    Renderer::Clear(W(), *c, c->image);
    if (c->stereo)
        Renderer::Clear(W(), *c, c->eye);
    return 1;
}

int _Quelm3DEndCameraUpdate(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    // Ending one camera must not cut off another's update, so the current camera is cleared only
    // when it is this one.
    if (W().updating == camera)
        W().updating = 0;
    c->window = nullptr;
    c->damaged = false;
    return 1;
}

int _Quelm3DEndStereoCameraUpdate(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    // The eyes are merged before the update ends. Ending a stereo camera with
    // _Quelm3DEndCameraUpdate instead would leave only the left eye's picture in image.
    if (c->stereo)
        CombineEyes(*c);
    return _Quelm3DEndCameraUpdate(camera);
}

HDC _Quelm3DGetCameraImage(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    return c ? static_cast<HDC>(Gdi::ImageDc(*c)) : nullptr;
}

int _Quelm3DShowCameraImage(Quelm3dHandle camera, HDC dc)
{
    Camera* c = CameraOf(camera);
    return c && Gdi::Show(*c, dc) ? 1 : 0;
}

// After the merge the finished picture is in image, so showing it works the same as for a plain
// camera.
int _Quelm3DShowStereoCameraImage(Quelm3dHandle camera, HDC dc)
{
    return _Quelm3DShowCameraImage(camera, dc);
}

// The rectangle is not stored: its position is ignored, its size is only checked for negative
// values, and the camera as a whole is marked. _Quelm3DEndCameraUpdate clears the mark.
int _Quelm3DDamageCameraViewport(Quelm3dHandle camera, int, int, int width, int height)
{
    Camera* c = CameraOf(camera);
    if (!c || width < 0 || height < 0)
        return 0;
    c->damaged = true;
    return 1;
}

int _Quelm3DInvalidateCameraViewport(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    c->damaged = true;
    return 1;
}

int _Quelm3DSetCameraPosition(Quelm3dHandle camera, float x, float y, float z)
{
    Camera* c = CameraOf(camera);
    if (!c || !Finite(x, y, z))
        return 0;
    c->position = { x, y, z };
    return 1;
}

int _Quelm3DGetCameraPosition(Quelm3dHandle camera, float* x, float* y, float* z)
{
    Camera* c = CameraOf(camera);
    return c ? Out3(c->position, x, y, z) : 0;
}

int _Quelm3DSetCameraLookAt(Quelm3dHandle camera, float x, float y, float z)
{
    Camera* c = CameraOf(camera);
    // A camera must look somewhere: a zero vector is refused.
    if (!c || !Finite(x, y, z) || (x == 0 && y == 0 && z == 0))
        return 0;
    // Stored as a direction and not normalised, so the getter returns the very numbers given here.
    // _Quelm3DPointCamera is the call that takes a target point.
    c->lookAt = { x, y, z };
    return 1;
}

int _Quelm3DGetCameraLookAt(Quelm3dHandle camera, float* x, float* y, float* z)
{
    Camera* c = CameraOf(camera);
    return c ? Out3(c->lookAt, x, y, z) : 0;
}

int _Quelm3DSetCameraLookUp(Quelm3dHandle camera, float x, float y, float z)
{
    Camera* c = CameraOf(camera);
    if (!c || !Finite(x, y, z) || (x == 0 && y == 0 && z == 0))
        return 0;
    c->lookUp = { x, y, z };
    return 1;
}

int _Quelm3DGetCameraLookUp(Quelm3dHandle camera, float* x, float* y, float* z)
{
    Camera* c = CameraOf(camera);
    return c ? Out3(c->lookUp, x, y, z) : 0;
}

int _Quelm3DSetCameraLookRight(Quelm3dHandle camera, float x, float y, float z)
{
    Camera* c = CameraOf(camera);
    if (!c || !Finite(x, y, z) || (x == 0 && y == 0 && z == 0))
        return 0;
    // Right goes through a camera method instead of being assigned to a field, unlike look-at and
    // look-up.
    c->SetLookRight({ x, y, z });
    return 1;
}

int _Quelm3DGetCameraLookRight(Quelm3dHandle camera, float* x, float* y, float* z)
{
    Camera* c = CameraOf(camera);
    return c ? Out3(c->LookRight(), x, y, z) : 0;
}

// Must be above zero. It is not compared with the far distance, so the two can be set in either
// order.
int _Quelm3DSetCameraNearClipping(Quelm3dHandle camera, float distance)
{
    Camera* c = CameraOf(camera);
    if (!c || !std::isfinite(distance) || distance <= 0)
        return 0;
    c->nearClip = distance;
    return 1;
}

// Returns 0 for an unknown camera, a value the setter never stores.
float _Quelm3DGetCameraNearClipping(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    return c ? c->nearClip : 0.0f;
}

int _Quelm3DSetCameraFarClipping(Quelm3dHandle camera, float distance)
{
    Camera* c = CameraOf(camera);
    if (!c || !std::isfinite(distance) || distance <= 0)
        return 0;
    c->farClip = distance;
    return 1;
}

float _Quelm3DGetCameraFarClipping(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    return c ? c->farClip : 0.0f;
}

// The origin may be negative and the size may be zero. Picking adds this origin to its point, and
// _Quelm3DGetShapeViewportRect subtracts it from its result.
int _Quelm3DSetCameraViewport(Quelm3dHandle camera, int x, int y, int width, int height)
{
    Camera* c = CameraOf(camera);
    if (!c || width < 0 || height < 0)
        return 0;
    c->viewport = { x, y, width, height };
    return 1;
}

int _Quelm3DGetCameraViewport(Quelm3dHandle camera, int* x, int* y, int* width, int* height)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    if (x)
        *x = c->viewport.x;
    if (y)
        *y = c->viewport.y;
    if (width)
        *width = c->viewport.width;
    if (height)
        *height = c->viewport.height;
    return 1;
}

// Zero is refused here, unlike for the viewport, and one bad side leaves both old values in place.
int _Quelm3DSetCameraViewWindow(Quelm3dHandle camera, float width, float height)
{
    Camera* c = CameraOf(camera);
    if (!c || !Finite(width, height) || width <= 0 || height <= 0)
        return 0;
    c->viewWindowWidth = width;
    c->viewWindowHeight = height;
    return 1;
}

int _Quelm3DGetCameraViewWindow(Quelm3dHandle camera, float* width, float* height)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    if (width)
        *width = c->viewWindowWidth;
    if (height)
        *height = c->viewWindowHeight;
    return 1;
}

int _Quelm3DSetCameraProjection(Quelm3dHandle camera, int kind)
{
    Camera* c = CameraOf(camera);
    // An unknown kind is refused and the camera keeps its earlier projection.
    if (!c || (kind != kParallel && kind != kPerspective))
        return 0;
    c->projection = kind;
    return 1;
}

// Turns relative to the present view, as do tilt and revolve below. NaN is kept out because it
// would carry over into every later turn.
int _Quelm3DPanCamera(Quelm3dHandle camera, float degrees)
{
    Camera* c = CameraOf(camera);
    if (!c || !std::isfinite(degrees))
        return 0;
    c->Pan(degrees);
    return 1;
}

int _Quelm3DTiltCamera(Quelm3dHandle camera, float degrees)
{
    Camera* c = CameraOf(camera);
    if (!c || !std::isfinite(degrees))
        return 0;
    c->Tilt(degrees);
    return 1;
}

int _Quelm3DRevolveCamera(Quelm3dHandle camera, float degrees)
{
    Camera* c = CameraOf(camera);
    if (!c || !std::isfinite(degrees))
        return 0;
    c->Revolve(degrees);
    return 1;
}

int _Quelm3DPointCamera(Quelm3dHandle camera, float x, float y, float z)
{
    Camera* c = CameraOf(camera);
    // A target equal to the camera's own position gives no direction to look in: a camera at (0,
    // 0, 5) pointed at (0, 0, 5) is refused and stays as it was.
    if (!c || !Finite(x, y, z) || Vec3(x, y, z) == c->position)
        return 0;
    c->PointAt({ x, y, z });
    return 1;
}

int _Quelm3DVCMoveCamera(Quelm3dHandle camera, float right, float up, float forward)
{
    Camera* c = CameraOf(camera);
    if (!c || !Finite(right, up, forward))
        return 0;
    c->MoveInView(right, up, forward);
    return 1;
}

int _Quelm3DTransformCamera(Quelm3dHandle camera, const float* matrix, int combine)
{
    Camera* c = CameraOf(camera);
    if (!c || !matrix)
        return 0;
    // The combine mode is judged by Camera::Transform, whose refusal becomes 0 here.
    return c->Transform(Matrix4::FromArray(matrix), combine) ? 1 : 0;
}

int _Quelm3DTransformCameraOrientation(Quelm3dHandle camera, float ax, float ay, float az, float degrees)
{
    Camera* c = CameraOf(camera);
    if (!c || !Finite(ax, ay, az, degrees))
        return 0;
    // The orientation turns the view that look-at and up describe, about a world axis
    // through the camera; a zero axis turns nothing.
    c->Rotate(Matrix4::Rotation({ ax, ay, az }, degrees));
    return 1;
}

int _Quelm3DGetCameraLTM(Quelm3dHandle camera, float* matrix)
{
    Camera* c = CameraOf(camera);
    if (!c || !matrix)
        return 0;
    c->Ltm().ToArray(matrix);
    return 1;
}

int _Quelm3DSetCameraBackColor(Quelm3dHandle camera, float r, float g, float b)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    c->backColor = { Unit(r), Unit(g), Unit(b) };
    return 1;
}

int _Quelm3DSetCameraBackdrop(Quelm3dHandle camera, const char*, Quelm3dHandle raster)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    // An unknown raster is treated as none, so the call still succeeds and the camera ends up
    // without a backdrop.
    if (raster && !W().FindTexture(raster))
        raster = 0;
    // The camera owns its backdrop, and replacing raster 7 with 9 destroys 7. Setting 7 again must
    // change nothing, or the picture still in use would be destroyed.
    if (c->backdrop != raster) {
        W().DestroyTexture(c->backdrop);
        c->backdrop = raster;
    }
    return 1;
}

Quelm3dHandle _Quelm3DGetCameraBackdrop(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    return c ? c->backdrop : 0;
}

int _Quelm3DDestroyCameraBackdrop(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    W().DestroyTexture(c->backdrop);
    // The handle is dropped together with the texture, so the camera does not go on naming a
    // destroyed one.
    c->backdrop = 0;
    return 1;
}

int _Quelm3DSetCameraBackdropOffset(Quelm3dHandle camera, int x, int y)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    c->backdropOffsetX = x;
    c->backdropOffsetY = y;
    return 1;
}

int _Quelm3DSetCameraBackdropViewportRect(Quelm3dHandle camera, int x, int y, int width, int height)
{
    Camera* c = CameraOf(camera);
    if (!c || width < 0 || height < 0)
        return 0;
    c->backdropRect = { x, y, width, height };
    return 1;
}

// ---- Lights -------------------------------------------------------------------------------

Quelm3dHandle _Quelm3DCreateLight(void*, int kind, float px, float py, float pz, float dx, float dy, float dz, float r,
                                  float g, float b, float innerAngle, float outerAngle, float intensity)
{
    // Everything is checked before the light is made, so a refused call leaves nothing behind. The
    // colour parts are absent from the test because Unit repairs them below.
    if (!Ready() || kind < kDirectional || kind > kSpot || !Finite(px, py, pz) || !Finite(dx, dy, dz)
        || !Finite(innerAngle, outerAngle, intensity))
        return 0;
    Light* l = W().NewLight();
    l->kind = kind;
    l->position = { px, py, pz };
    // A zero direction becomes (0, 0, -1) here, whereas _Quelm3DSetLightDirection refuses it.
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
    // Without a fallback argument, a vector with no length comes back as zero, which the next test
    // uses to refuse it and keep the old direction.
    Vec3 d = Normalized({ x, y, z });
    if (!l || !Finite(x, y, z) || d == Vec3())
        return 0;
    l->direction = d;
    return 1;
}

// ---- Nodes and shapes ---------------------------------------------------------------------

Quelm3dHandle _Quelm3DCreateNode(void)
{
    return Ready() ? W().NewNode()->handle : 0;
}

Quelm3dHandle _Quelm3DCreateShapeFromFile(const char* file)
{
    if (!Ready() || !file || !*file)
        return 0;
    std::string error;
    // The reader's error text is dropped; the caller sees only 0.
    Node* n = RwxReader::ReadFile(W(), file, error);
    return n ? n->handle : 0;
}

// Returns 0 whether or not the node existed, so the result can be assigned straight back to the
// caller's handle variable.
Quelm3dHandle _Quelm3DDeleteShape(Quelm3dHandle node)
{
    if (NodeOf(node))
        W().DestroyNode(node);
    return 0;
}

Quelm3dHandle _Quelm3DDestroyShape(Quelm3dHandle shape)
{
    return _Quelm3DDeleteShape(shape);
}

// The handle is ignored. The shape gets its handle from _Quelm3DShapeEnd; vertices, polygons and
// materials sent in between go to the builder.
int _Quelm3DShapeBegin(Quelm3dHandle)
{
    return Ready() && W().Builder().Begin(ShapeBuilder::Kind::Shape) ? 1 : 0;
}

Quelm3dHandle _Quelm3DShapeEnd(Quelm3dHandle)
{
    if (!Ready())
        return 0;
    Node* n = W().Builder().End(W(), ShapeBuilder::Kind::Shape);
    return n ? n->handle : 0;
}

int _Quelm3DVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v)
{
    if (!Ready() || !Finite(x, y, z))
        return 0;
    // A bad position refuses the vertex, but a bad normal is only replaced by zero, so the point
    // itself is kept.
    Vec3 n = Finite(nx, ny, nz) ? Vec3(nx, ny, nz) : Vec3();
    return W().Builder().AddVertex({ x, y, z }, n, u, v);
}

int _Quelm3DPolygon(int count, const int32_t* corners, int clockwise)
{
    if (!Ready())
        return 0;
    // Only the exact value 1 means clockwise; any other number, 2 included, counts as the opposite
    // winding.
    return W().Builder().AddPolygon(count, corners, clockwise == 1) ? 1 : 0;
}

int _Quelm3DSphere(float radius, int level, int clockwise)
{
    if (!Ready() || !std::isfinite(radius))
        return 0;
    return W().Builder().AddSphere(radius, level, clockwise == 1) ? 1 : 0;
}

Quelm3dHandle _Quelm3DCreateSprite(Quelm3dHandle texture)
{
    if (!TextureOf(texture))
        return 0;
    Node* n = W().NewNode();
    const Texture* t = TextureOf(texture);
    n->spriteTexture = texture;
    // Width over the height of a single frame: an image 64 wide with frames 32 high gives 2. The
    // max keeps a frame height of 0 from dividing by zero.
    n->spriteAspect = float(t->image.width) / float(std::max(1, t->FrameHeight()));
    // Comes after the sprite fields are set, so the bounds are worked out with them in place.
    n->UpdateBounds();
    return n->handle;
}

int _Quelm3DProtoBegin(const char* name)
{
    if (!Ready() || !name)
        return 0;
    return W().Builder().Begin(ShapeBuilder::Kind::Proto, 0, name) ? 1 : 0;
}

int _Quelm3DProtoEnd(int)
{
    // The kind is checked before End is called, so a stray call does not close a shape, clump or
    // model that is still open.
    if (!Ready() || !W().Builder().Top() || W().Builder().Top()->kind != ShapeBuilder::Kind::Proto)
        return 0;
    W().Builder().End(W(), ShapeBuilder::Kind::Proto);
    return 1;
}

int _Quelm3DProtoInstanceShape(const char* name)
{
    if (!Ready() || !name)
        return 0;
    return W().Builder().InstancePrototype(W(), name) ? 1 : 0;
}

int _Quelm3DClumpBegin(Quelm3dHandle parent)
{
    if (!Ready())
        return 0;
    return W().Builder().Begin(ShapeBuilder::Kind::Clump, parent) ? 1 : 0;
}

Quelm3dHandle _Quelm3DClumpEnd(Quelm3dHandle)
{
    if (!Ready())
        return 0;
    Node* n = W().Builder().End(W(), ShapeBuilder::Kind::Clump);
    return n ? n->handle : 0;
}

int _Quelm3DModelBegin(Quelm3dHandle)
{
    if (!Ready())
        return 0;
    return W().Builder().Begin(ShapeBuilder::Kind::Model) ? 1 : 0;
}

// Closes a model in one of three ways. An empty model with a known node is discarded and that node
// returned; a filled one becomes a child of the known node, which is again what is returned;
// without a known node the new model's own handle comes back.
Quelm3dHandle _Quelm3DModelEnd(Quelm3dHandle node)
{
    if (!Ready())
        return 0;
    ShapeBuilder& b = W().Builder();
    ShapeBuilder::Frame* f = b.Top();
    if (!f || f->kind != ShapeBuilder::Kind::Model)
        return 0;
    Node* target = W().FindNode(node);
    // The frame's content has to be read before End closes it.
    if (target && f->node->vertices.empty() && f->children.empty()) {
        // The model was built straight into the named node: nothing of its own to keep.
        if (Node* empty = b.End(W(), ShapeBuilder::Kind::Model))
            W().DestroyNode(empty->handle);
        return node;
    }
    Node* made = b.End(W(), ShapeBuilder::Kind::Model);
    if (!made)
        return 0;
    if (target) {
        W().AttachChild(*target, *made);
        return node;
    }
    return made->handle;
}

int _Quelm3DShapeAddChild(Quelm3dHandle parent, Quelm3dHandle child)
{
    Node* p = NodeOf(parent);
    Node* c = NodeOf(child);
    if (!p || !c || p == c)
        return 0;
    W().AttachChild(*p, *c);
    // The attachment may not have taken place, so success is read from the child's parent and not
    // assumed.
    return c->parent == p ? 1 : 0;
}

// Hiding takes the node out of the tree and sets no flag, so it must be added to a scene or parent
// again to reappear.
int _Quelm3DHideObject(Quelm3dHandle node)
{
    Node* n = NodeOf(node);
    if (!n)
        return 0;
    World::Detach(*n);
    return 1;
}

int _Quelm3DShapeSetData(Quelm3dHandle shape, void* data)
{
    Node* n = NodeOf(shape);
    if (!n)
        return 0;
    // The pointer is stored as given and never followed here; what it points to remains the
    // caller's concern.
    n->data = data;
    return 1;
}

void* _Quelm3DShapeGetData(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    return n ? n->data : nullptr;
}

// Gives every node below the same pointer, so whichever part a pick returns, _Quelm3DShapeGetData
// leads to the same object.
int _Quelm3DForAllShapesInHierarchySetDataPointer(Quelm3dHandle node, void* data)
{
    Node* n = NodeOf(node);
    if (!n)
        return 0;
    ForSubtree(*n, [&](Node& x) { x.data = data; });
    return 1;
}

int _Quelm3DGetShapeBBox(Quelm3dHandle shape, float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                         int ownOnly)
{
    Node* n = NodeOf(shape);
    // An unknown shape is handled as an empty box. The outputs are written even then, so the
    // caller must look at the return value before using them.
    Box b = n ? WorldBox(*n, ownOnly != 0) : Box();
    Out3(b.min, minX, minY, minZ);
    Out3(b.max, maxX, maxY, maxZ);
    return b.Empty() ? 0 : 1;
}

// Counts this node's own vertices; those of its children are not included. The polygon count works
// likewise.
int _Quelm3DGetShapeNumVertices(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    return n ? int(n->vertices.size()) : 0;
}

int _Quelm3DGetShapeNumPolygons(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    return n ? int(n->polygons.size()) : 0;
}

// Moves existing vertices and never adds any. Coordinates come in threes, so vertex 2 is read from
// entries 6, 7 and 8. With 8 vertices and a count of 10, 8 are handled and 8 is returned,
// including any skipped as not finite.
int _Quelm3DSetVertices(Quelm3dHandle shape, int count, const float* xyz)
{
    Node* n = NodeOf(shape);
    if (!n || !xyz || count < 0)
        return 0;
    size_t k = std::min(size_t(count), n->vertices.size());
    for (size_t i = 0; i < k; ++i) {
        Vec3 p(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]);
        if (p.IsFinite())
            n->vertices[i].position = p;
    }
    // The bounds depend on the positions, so they are renewed once after the whole loop.
    n->UpdateBounds();
    return int(k);
}

int _Quelm3DGetVertices(Quelm3dHandle shape, int count, float* xyz)
{
    Node* n = NodeOf(shape);
    if (!n || !xyz || count < 0)
        return 0;
    // The buffer needs room for three floats per returned vertex, at most count times three.
    size_t k = std::min(size_t(count), n->vertices.size());
    for (size_t i = 0; i < k; ++i)
        Out3(n->vertices[i].position, &xyz[i * 3], &xyz[i * 3 + 1], &xyz[i * 3 + 2]);
    return int(k);
}

int _Quelm3DGetShapeViewportRect(Quelm3dHandle shape, Quelm3dHandle camera, int* x, int* y, int* width, int* height)
{
    int rx = 0, ry = 0, rw = 0, rh = 0;
    Node* n = NodeOf(shape);
    Camera* c = CameraOf(camera);
    int ok = 0;
    if (n && c) {
        Box b = WorldBox(*n, false);
        Projector p(*c);
        // Starts inside out, so the first usable corner sets all four edges.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool any = false;
        for (int i = 0; i < 8 && !b.Empty(); ++i) {
            // The three bits of i choose min or max on each axis, covering all eight corners: i =
            // 5 takes max x, min y and max z.
            Vec3 v = p.ToView({ i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z });
            // In perspective, a corner nearer than the near plane has no usable screen position.
            // It is left out, so the rectangle covers only the remaining corners.
            if (p.Perspective() && v.z < p.Near())
                continue;
            float sx = p.ScreenX(v), sy = p.ScreenY(v);
            if (!std::isfinite(sx) || !std::isfinite(sy))
                continue;
            any = true;
            x0 = std::min(x0, sx);
            y0 = std::min(y0, sy);
            x1 = std::max(x1, sx);
            y1 = std::max(y1, sy);
        }
        if (any) {
            // 2 to the 24th, or 16777216. Clamping to it keeps the conversion to int in range for
            // corners projected far off screen, and the largest width, twice that, still fits an
            // int.
            constexpr float kLimit = 1 << 24;
            // Rounds outwards to cover partly touched pixels: edges 10.3 and 19.2 become 10 and
            // 20, a width of 10.
            rx = int(std::floor(std::clamp(x0, -kLimit, kLimit)));
            ry = int(std::floor(std::clamp(y0, -kLimit, kLimit)));
            rw = int(std::ceil(std::clamp(x1, -kLimit, kLimit))) - rx;
            rh = int(std::ceil(std::clamp(y1, -kLimit, kLimit))) - ry;
            // In viewport pixels, like the points of picking.
            rx -= c->viewport.x;
            ry -= c->viewport.y;
            ok = 1;
        }
    }
    // The outputs are written on failure too, as zeros.
    if (x)
        *x = rx;
    if (y)
        *y = ry;
    if (width)
        *width = rw;
    if (height)
        *height = rh;
    return ok;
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
    // A child's siblings are its parent's children; a top node's are the scene's other top nodes.
    // A node with neither parent nor scene has no siblings.
    const std::vector<Node*>* list = n->parent ? &n->parent->children : n->scene ? &n->scene->topNodes : nullptr;
    if (!list)
        return 0;
    auto it = std::find(list->begin(), list->end(), n);
    // The iterator is advanced inside the test, so past this point it stands on the next node. The
    // last node in the list gives 0.
    if (it == list->end() || ++it == list->end())
        return 0;
    return (*it)->handle;
}

// ---- Materials ----------------------------------------------------------------------------

int _Quelm3DShapeSetColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) { m.color = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetDiffuseColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) {
        m.diffuse = { Unit(r), Unit(g), Unit(b) };
        // Marks the diffuse colour as set explicitly, apart from the colour written by
        // _Quelm3DShapeSetColor.
        m.hasDiffuse = true;
    });
}

int _Quelm3DShapeSetAmbientColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) { m.ambient = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetSpecularColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) { m.specular = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetEmissiveColor(Quelm3dHandle shape, float r, float g, float b)
{
    return SetMaterial(shape, [&](Material& m) { m.emissive = { Unit(r), Unit(g), Unit(b) }; });
}

int _Quelm3DShapeSetShininess(Quelm3dHandle shape, float shininess)
{
    return SetMaterial(shape, [&](Material& m) { m.shininess = Unit(shininess); });
}

int _Quelm3DShapeSetTransparency(Quelm3dHandle shape, float transparency)
{
    return SetMaterial(shape, [&](Material& m) { m.transparency = Unit(transparency); });
}

int _Quelm3DShapeSetGeometrySampling(Quelm3dHandle shape, int sampling)
{
    // Checked before SetMaterial, so a bad value reaches neither the open build nor any polygon.
    if (sampling < kPointCloud || sampling > kSolid)
        return 0;
    return SetMaterial(shape, [&](Material& m) { m.geometrySampling = sampling; });
}

int _Quelm3DShapeSetLightSampling(Quelm3dHandle shape, int sampling)
{
    if (sampling < kUnlit || sampling > kLitSmooth)
        return 0;
    if (!SetMaterial(shape, [&](Material& m) { m.lightSampling = sampling; }))
        return 0;
    // Smooth polygons take normals made from their faces where the vertices have none.
    if (!W().Builder().Building())
        ForSubtree(*W().FindNode(shape), [](Node& n) { n.UpdateBounds(); });
    return 1;
}

int _Quelm3DShapeSetHints(Quelm3dHandle shape, int hints)
{
    // Hints belong to the node and not to its polygons, so children keep their own.
    Node* n = NodeForProperty(shape);
    if (!n)
        return 0;
    n->hints = hints;
    return 1;
}

int _Quelm3DShapeSetTextureModes(Quelm3dHandle shape, int modes)
{
    return SetMaterial(shape, [&](Material& m) { m.textureModes = modes; });
}

int _Quelm3DShapeSetTexture(Quelm3dHandle shape, const char* name)
{
    if (!Ready() || !name)
        return 0;
    Texture* t = W().FindTextureByName(name);
    if (!t)
        return 0;
    // Materials hold the texture's handle, not a pointer. An unknown name has already been
    // refused, leaving the earlier texture in place.
    uint32_t h = t->handle;
    return SetMaterial(shape, [&](Material& m) { m.texture = h; });
}

int _Quelm3DShapeSetAxisAlignment(Quelm3dHandle shape, int alignment)
{
    Node* n = NodeForProperty(shape);
    if (!n || alignment < 0 || alignment > 3)
        return 0;
    n->axisAlignment = alignment;
    n->Changed();
    // Alignment affects the parent as well, so both are notified.
    if (n->parent)
        n->parent->Changed();
    return 1;
}

int _Quelm3DShapeEnvMap(Quelm3dHandle shape)
{
    Node* n = NodeOf(shape);
    if (!n)
        return 0;
    n->envMap = true;
    return 1;
}

// Computes texture coordinates for the whole subtree from each node's own local box: map 2 wraps
// around the vertical axis, 3 wraps as a sphere, and any other value projects flat along z.
int _Quelm3DShapeTexturize(Quelm3dHandle shape, int map)
{
    Node* n = NodeOf(shape);
    if (!n)
        return 0;
    ForSubtree(*n, [&](Node& node) {
        if (node.localBox.Empty())
            return;
        Vec3 lo = node.localBox.min, hi = node.localBox.max;
        Vec3 size = hi - lo, centre = (lo + hi) * 0.5f;
        // Position within the box as a fraction: 3 in a range from 2 to 6 gives 0.25. A box with
        // no extent on that axis gives 0 instead of dividing by zero.
        auto ratio = [](float v, float a, float s) { return s > 0 ? (v - a) / s : 0.0f; };
        constexpr float kPi = 3.14159265358979f;
        for (Vertex& v : node.vertices) {
            const Vec3& p = v.position;
            Vec3 d = p - centre;
            if (map == 2 || map == 3) {
                // The angle around y runs from -pi to pi and is mapped to 0 to 1: a vertex towards
                // +z gets 0.5, one towards +x gets 0.75.
                v.u = std::atan2(d.x, d.z) / (2 * kPi) + 0.5f;
                // The cylinder uses plain height. The sphere uses latitude: 0.5 at the middle, 1
                // at the top. The clamp absorbs rounding just past 1, where asin would give NaN,
                // and a vertex at the exact centre counts as the top.
                if (map == 2)
                    v.v = ratio(p.y, lo.y, size.y);
                else
                    v.v = std::asin(std::clamp(Normalized(d, { 0, 1, 0 }).y, -1.0f, 1.0f)) / kPi + 0.5f;
            } else {
                v.u = ratio(p.x, lo.x, size.x);
                v.v = ratio(p.y, lo.y, size.y);
            }
        }
    });
    return 1;
}

// Always acts on the named shape and its subtree, even during a build, where
// _Quelm3DShapeSetGeometrySampling would change the builder's state instead. The three calls after
// it do the same.
int _Quelm3DForAllPolygonsInShapeChangeGeometrySampling(Quelm3dHandle shape, int sampling)
{
    if (!NodeOf(shape) || sampling < kPointCloud || sampling > kSolid)
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.geometrySampling = sampling;
    });
    return 1;
}

int _Quelm3DForAllPolygonsInShapeChangeLightSampling(Quelm3dHandle shape, int sampling)
{
    if (!NodeOf(shape) || sampling < kUnlit || sampling > kLitSmooth)
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.lightSampling = sampling;
        // Updated node by node, because a change to smooth light may need normals made from the
        // faces.
        n.UpdateBounds();
    });
    return 1;
}

int _Quelm3DForAllPolygonsInShapeChangeTransparency(Quelm3dHandle shape, float transparency)
{
    if (!NodeOf(shape))
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.transparency = Unit(transparency);
    });
    return 1;
}

int _Quelm3DForAllPolygonsInShapeSetPolygonTexture(Quelm3dHandle shape, Quelm3dHandle texture)
{
    // Texture 0 is accepted and takes the texture off; any other handle must name an existing one.
    if (!NodeOf(shape) || (texture && !TextureOf(texture)))
        return 0;
    ForSubtree(*NodeOf(shape), [&](Node& n) {
        for (Material& m : n.materials)
            m.texture = texture;
    });
    return 1;
}

// ---- Node transforms ----------------------------------------------------------------------

int _Quelm3DTranslate(Quelm3dHandle node, float x, float y, float z, int combine)
{
    // The last argument sends the change to the modeling matrix; the Local variants pass true and
    // change the joint matrix. Scale and rotate follow the same split.
    return Finite(x, y, z) ? TransformNode(node, Matrix4::Translation({ x, y, z }), combine, false) : 0;
}

int _Quelm3DTranslateLocal(Quelm3dHandle node, float x, float y, float z, int combine)
{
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
    // The elements are not tested here; TransformNode refuses a result that is not finite.
    return matrix ? TransformNode(node, Matrix4::FromArray(matrix), combine, false) : 0;
}

int _Quelm3DTransformByIdentity(Quelm3dHandle node)
{
    Node* n = NodeOf(node);
    if (!n)
        return 0;
    // Both matrices are reset, so changes made through the Local calls are undone too.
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
    // Returns the modeling matrix alone, without the joint matrix or any parent's transform.
    n->modeling.ToArray(matrix);
    return 1;
}

// ---- Textures and rasters -----------------------------------------------------------------

Quelm3dHandle _Quelm3DReadTexture(const char* path)
{
    return ReadImage(path, false);
}

Quelm3dHandle _Quelm3DReadRaster(const char* path)
{
    return ReadImage(path, true);
}

Quelm3dHandle _Quelm3DReadMaskRaster(const char* path)
{
    return ReadImage(path, true);
}

// Uses up the mask: it is destroyed even when the texture is unknown, so its handle must not be
// used afterwards. If both handles name one texture, it is neither masked nor destroyed. An
// unknown mask returns the texture unchanged.
Quelm3dHandle _Quelm3DMaskTexture(Quelm3dHandle texture, Quelm3dHandle mask)
{
    Texture* t = TextureOf(texture);
    Texture* m = TextureOf(mask);
    if (t && m && t != m)
        TextureLoader::ApplyMask(*t, m->image);
    if (m && t != m)
        W().DestroyTexture(mask);
    return t ? texture : 0;
}

int _Quelm3DDestroyTexture(Quelm3dHandle texture)
{
    if (!TextureOf(texture))
        return 0;
    W().DestroyTexture(texture);
    return 1;
}

int _Quelm3DGetTextureNumFrames(Quelm3dHandle texture)
{
    Texture* t = TextureOf(texture);
    return t ? t->frameCount : 0;
}

int _Quelm3DTextureNextFrame(Quelm3dHandle texture)
{
    Texture* t = TextureOf(texture);
    if (!t)
        return 0;
    // Wraps round: with 4 frames, 3 is followed by 0. A count of 0 stays at frame 0 and avoids a
    // modulo by zero.
    t->frame = t->frameCount > 0 ? (t->frame + 1) % t->frameCount : 0;
    return 1;
}

int _Quelm3DGetRasterWidth(Quelm3dHandle raster)
{
    Texture* t = TextureOf(raster);
    return t ? t->image.width : 0;
}

int _Quelm3DGetRasterHeight(Quelm3dHandle raster)
{
    Texture* t = TextureOf(raster);
    // The height of a single frame, which for an animated image can be less than the height of the
    // stored picture.
    return t ? t->FrameHeight() : 0;
}
