// The _Quelm3D camera calls: images and their updates, placement and turns, the view and the
// backdrop.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"
#include "render3d/Gdi.h"
#include "render3d/Renderer.h"

using namespace render3d;
using namespace render3d::api;

namespace {
// Inclusive limit on each side of a camera image: 8192 is accepted, 8193 is refused. The sides are
// tested one by one, not as a product.
constexpr int kMaxImageSize = 8192;

// Both create calls end here and differ only in the stereo flag. A width or height of 0 passes; a
// negative or too large one gives handle 0 and no camera is made.
Quelm3dHandle NewCamera(int width, int height, bool stereo)
{
    if (!Ready() || width < 0 || height < 0 || width > kMaxImageSize || height > kMaxImageSize)
        return 0;
    return W().NewCamera(width, height, stereo)->handle;
}

// Stereo images: the left eye gives red, the right eye green and blue.
void CombineEyes(Camera& c)
{
    // Each side is widened before the multiplication, so the pixel count is worked out in size_t
    // and not in int.
    size_t n = size_t(c.image.Width()) * size_t(c.image.Height());
    // One index walks both buffers, so their sizes must match. If they differ, the image keeps the
    // left eye's picture as it is.
    if (c.eye.Width() != c.image.Width() || c.eye.Height() != c.image.Height())
        return;
    uint32_t* left = c.image.Color();
    const uint32_t* right = c.eye.Color();
    // Left 0x00112233 and right 0x00445566 give 0x00115566. Neither mask keeps the top byte, so it
    // becomes 0.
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
    // The world must not go on naming a camera that is about to be destroyed. An update running on
    // another camera is left alone.
    if (W().updating == camera)
        W().updating = 0;
    W().DestroyCamera(camera);
    return 1;
}

int _Quelm3DDestroyStereoCamera(Quelm3dHandle camera)
{
    return _Quelm3DDestroyCamera(camera);
}

// The world remembers one updating camera. Beginning B while A is still open replaces A in
// W().updating, but A keeps its window until its own end call.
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

// Clears the main image only. A stereo camera's second image needs
// _Quelm3DClearStereoCameraViewport.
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

// Does not check that an update was begun: any valid camera has its window and damage mark cleared
// and its count of ended updates raised.
int _Quelm3DEndCameraUpdate(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    // Only the camera named by the world clears this mark. After begin A, begin B, end A, the
    // world still names B.
    if (W().updating == camera)
        W().updating = 0;
    c->window = nullptr;
    c->damaged = false;
    ++c->updatesEnded;
    return 1;
}

int _Quelm3DEndStereoCameraUpdate(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    if (!c)
        return 0;
    // The eyes are merged before the update ends, and the result replaces the left picture in
    // c->image. Merging again with unchanged images gives the same pixels, since red is kept and
    // the rest is copied from the right eye again.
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

// Needs no stereo handling of its own, because _Quelm3DEndStereoCameraUpdate has already merged
// both eyes into the camera's main image.
int _Quelm3DShowStereoCameraImage(Quelm3dHandle camera, HDC dc)
{
    return _Quelm3DShowCameraImage(camera, dc);
}

// The rectangle is not stored. Its position is ignored and its size is only tested for being
// negative, so even a 0 by 0 rectangle marks the whole camera as damaged until the next end of an
// update.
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
    // Stored at the length given, without normalising. lookUp is neither read nor adjusted here.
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
    // Right is set and read through methods of the camera, while look-at and up are written
    // straight to their fields. Keep to SetLookRight here so that the camera decides how right is
    // held.
    c->SetLookRight({ x, y, z });
    return 1;
}

int _Quelm3DGetCameraLookRight(Quelm3dHandle camera, float* x, float* y, float* z)
{
    Camera* c = CameraOf(camera);
    return c ? Out3(c->LookRight(), x, y, z) : 0;
}

int _Quelm3DSetCameraNearClipping(Quelm3dHandle camera, float distance)
{
    Camera* c = CameraOf(camera);
    // The distance must be above 0 but is not compared with farClip, so the two distances can be
    // set in either order.
    if (!c || !std::isfinite(distance) || distance <= 0)
        return 0;
    c->nearClip = distance;
    return 1;
}

float _Quelm3DGetCameraNearClipping(Quelm3dHandle camera)
{
    Camera* c = CameraOf(camera);
    // The setter refuses 0, so it can never be the source of a 0 returned here; a bad handle is.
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

int _Quelm3DSetCameraViewport(Quelm3dHandle camera, int x, int y, int width, int height)
{
    Camera* c = CameraOf(camera);
    // Zero sizes and negative corners are accepted, and the rectangle is not compared with the
    // image size.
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
    // Each output is optional; a null pointer skips that value and the call still returns 1.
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

int _Quelm3DSetCameraViewWindow(Quelm3dHandle camera, float width, float height)
{
    Camera* c = CameraOf(camera);
    // Stricter than the viewport: a side of 0 is refused too. Both sides are tested before either
    // is stored, so a refused call cannot leave half a window.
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
    if (!c || (kind != kParallel && kind != kPerspective))
        return 0;
    c->projection = kind;
    return 1;
}

int _Quelm3DPanCamera(Quelm3dHandle camera, float degrees)
{
    Camera* c = CameraOf(camera);
    // NaN and infinity are refused before the camera is touched. A finite angle is handed on as it
    // is, with no wrapping at 360.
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
    // There is no direction from a point to itself. A camera at (0, 0, 5) told to point at (0, 0,
    // 5) returns 0 and keeps its view.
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
    // The matrix values and the combine mode are not tested here; the result of Transform decides
    // between 1 and 0.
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
    // An unknown raster counts as none and is not an error. With backdrop 7 and an unknown raster
    // 9, texture 7 is destroyed, the backdrop becomes 0 and the call returns 1.
    if (raster && !W().FindTexture(raster))
        raster = 0;
    // The camera owns its backdrop, so replacing it destroys the old texture. Setting the same
    // handle again must skip this, or the camera would keep the handle of a texture just
    // destroyed.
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
    // The handle is cleared along with the texture, so that a later set or destroy call does not
    // act on the old handle again.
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
