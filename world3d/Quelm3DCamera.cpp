/*
 * Wraps one renderer camera, held as a handle, and passes the calls for view, clipping, viewport
 * and image on to the renderer with that handle. The stereo mark picks between two sets of
 * renderer functions for begin, clear, end, show and destroy, so it has to match the function that
 * made the handle. The motion record is only copied here; UpdateMotion drives it through the small
 * turn and move calls below. The sound listener is made by the first UpdateListener call that
 * reaches a sound server, and it is brought up to the camera's position and axes whenever that
 * call is made again.
 */
#include "world3d/Quelm3DCamera.h"

#include <new>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DSoundMgr.h"
#include "world3d/Quelm3DSoundServer.h"
#include "world3d/QuelmTextureMgr.h"

Quelm3DCamera::Quelm3DCamera(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(classID, parent, after, manager)
{
    // No render container is set yet, so the report that ends ResetMotion goes nowhere; here the
    // call just leaves a zeroed record.
    ResetMotion();
}

Quelm3DCamera::Quelm3DCamera(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : Quelm3DObject(source, parent, after, manager)
{
    // Takes over the distance ahead, the view angle and the three accumulated angles. The renderer
    // handle, stereo mark, listener and render container keep their defaults, so a copy draws
    // nothing until SetCameraHandle gives it a camera of its own.
    AbsorbAttributes(source, 0);
}

Quelm3DCamera::~Quelm3DCamera()
{
    // The backdrop goes while the camera it hangs on still exists. A handle made by the stereo
    // creator must go back through the stereo destroy function, which is why m_nStereo has to be
    // right by now.
    if (m_hCamera) {
        _Quelm3DDestroyCameraBackdrop(m_hCamera);
        if (m_nStereo == 1)
            _Quelm3DDestroyStereoCamera(m_hCamera);
        else
            _Quelm3DDestroyCamera(m_hCamera);
        m_hCamera = 0;
    }
    // The camera holds one COM reference to the listener and gives it back here.
    if (m_pListener)
        m_pListener->Release();
    m_pListener = nullptr;
}

QuelmObject* Quelm3DCamera::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) Quelm3DCamera(this, parent, after, pGetSessionMgr());
}

Quelm3DContainer* Quelm3DCamera::pGetRenderContainer() { return m_pRenderContainer; }

void Quelm3DCamera::AbsorbAttributes(QuelmObject* source, int whole)
{
    // A null source, a source of another class and the camera itself all fall through without a
    // copy. Steps and destinations are left out, so a copy does not continue a move in progress.
    if (auto* camera = dynamic_cast<Quelm3DCamera*>(source); camera && camera != this) {
        m_fDistanceAhead = camera->m_fDistanceAhead;
        m_fViewAngle = camera->m_fViewAngle;
        m_motion.yaw = camera->m_motion.yaw;
        m_motion.roll = camera->m_motion.roll;
        m_motion.pitch = camera->m_motion.pitch;
    }
    if (whole)
        Quelm3DObject::AbsorbAttributes(source, whole);
}

// The destructor destroys whichever handle is held at the end. A handle held before is
// overwritten, not destroyed, so the caller answers for it.
Quelm3dHandle Quelm3DCamera::SetCameraHandle(Quelm3dHandle handle) { return m_hCamera = handle; }
Quelm3dHandle Quelm3DCamera::GetCameraHandle() { return m_hCamera; }
Quelm3DContainer* Quelm3DCamera::SetRenderContainer(Quelm3DContainer* container) { return m_pRenderContainer = container; }

int Quelm3DCamera::SetViewport(int x, int y, int width, int height)
{
    return _Quelm3DSetCameraViewport(GetCameraHandle(), x, y, width, height);
}

int Quelm3DCamera::Tilt(float degrees) { return _Quelm3DTiltCamera(GetCameraHandle(), degrees); }
int Quelm3DCamera::Revolve(float degrees) { return _Quelm3DRevolveCamera(GetCameraHandle(), degrees); }
int Quelm3DCamera::Pan(float degrees) { return _Quelm3DPanCamera(GetCameraHandle(), degrees); }
int Quelm3DCamera::PointAt(float x, float y, float z) { return _Quelm3DPointCamera(GetCameraHandle(), x, y, z); }

int Quelm3DCamera::SetProjection(int kind, float viewAngle)
{
    // The renderer takes only the kind; the container derives the view window from the angle.
    m_fViewAngle = viewAngle;
    return _Quelm3DSetCameraProjection(GetCameraHandle(), kind);
}

int Quelm3DCamera::SetLookAt(float x, float y, float z) { return _Quelm3DSetCameraLookAt(GetCameraHandle(), x, y, z); }
int Quelm3DCamera::GetLookAt(float* x, float* y, float* z) { return _Quelm3DGetCameraLookAt(GetCameraHandle(), x, y, z); }
int Quelm3DCamera::SetNearClipping(float d) { return _Quelm3DSetCameraNearClipping(GetCameraHandle(), d); }
float Quelm3DCamera::GetNearClipping() { return _Quelm3DGetCameraNearClipping(GetCameraHandle()); }
int Quelm3DCamera::SetFarClipping(float d) { return _Quelm3DSetCameraFarClipping(GetCameraHandle(), d); }
float Quelm3DCamera::GetFarClipping() { return _Quelm3DGetCameraFarClipping(GetCameraHandle()); }

int Quelm3DCamera::TransformOrientation(float x, float y, float z, float degrees)
{
    return _Quelm3DTransformCameraOrientation(GetCameraHandle(), x, y, z, degrees);
}

int Quelm3DCamera::MoveInView(float right, float up, float forward)
{
    return _Quelm3DVCMoveCamera(GetCameraHandle(), right, up, forward);
}

int Quelm3DCamera::GetPosition(float* x, float* y, float* z) { return _Quelm3DGetCameraPosition(GetCameraHandle(), x, y, z); }
int Quelm3DCamera::SetPosition(float x, float y, float z) { return _Quelm3DSetCameraPosition(GetCameraHandle(), x, y, z); }
int Quelm3DCamera::SetLookUp(float x, float y, float z) { return _Quelm3DSetCameraLookUp(GetCameraHandle(), x, y, z); }
int Quelm3DCamera::GetLookUp(float* x, float* y, float* z) { return _Quelm3DGetCameraLookUp(GetCameraHandle(), x, y, z); }
int Quelm3DCamera::SetLookRight(float x, float y, float z) { return _Quelm3DSetCameraLookRight(GetCameraHandle(), x, y, z); }
int Quelm3DCamera::GetLookRight(float* x, float* y, float* z) { return _Quelm3DGetCameraLookRight(GetCameraHandle(), x, y, z); }

int Quelm3DCamera::GetViewport(int* x, int* y, int* width, int* height)
{
    return _Quelm3DGetCameraViewport(GetCameraHandle(), x, y, width, height);
}

int Quelm3DCamera::InvalidateViewport() { return _Quelm3DInvalidateCameraViewport(GetCameraHandle()); }

int Quelm3DCamera::DamageViewport(int x, int y, int width, int height)
{
    return _Quelm3DDamageCameraViewport(GetCameraHandle(), x, y, width, height);
}

int Quelm3DCamera::BeginUpdate(HWND window)
{
    // Exactly 1 means stereo; other values take the plain path. BeginUpdate, ClearViewport,
    // EndUpdate and ShowImage all test it, so the mark must not change in the middle of a frame.
    return m_nStereo == 1 ? _Quelm3DBeginStereoCameraUpdate(GetCameraHandle(), window)
                          : _Quelm3DBeginCameraUpdate(GetCameraHandle(), window);
}

int Quelm3DCamera::ClearViewport()
{
    return m_nStereo == 1 ? _Quelm3DClearStereoCameraViewport(GetCameraHandle())
                          : _Quelm3DClearCameraViewport(GetCameraHandle());
}

int Quelm3DCamera::EndUpdate()
{
    return m_nStereo == 1 ? _Quelm3DEndStereoCameraUpdate(GetCameraHandle()) : _Quelm3DEndCameraUpdate(GetCameraHandle());
}

HDC Quelm3DCamera::GetImage() { return _Quelm3DGetCameraImage(GetCameraHandle()); }

int Quelm3DCamera::ShowImage(HDC dc)
{
    return m_nStereo == 1 ? _Quelm3DShowStereoCameraImage(GetCameraHandle(), dc)
                          : _Quelm3DShowCameraImage(GetCameraHandle(), dc);
}

int Quelm3DCamera::SetBackColor(float r, float g, float b) { return _Quelm3DSetCameraBackColor(GetCameraHandle(), r, g, b); }

int Quelm3DCamera::SetViewWindow(float width, float height)
{
    return _Quelm3DSetCameraViewWindow(GetCameraHandle(), width, height);
}

int Quelm3DCamera::GetViewWindow(float* width, float* height)
{
    return _Quelm3DGetCameraViewWindow(GetCameraHandle(), width, height);
}

int Quelm3DCamera::SetBackdrop(const char* file, int, int, int)
{
    // The raster comes from the extension's texture manager. When the extension or the manager is
    // missing, raster is 0 and the renderer still gets the file name. The three integers are
    // ignored.
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    QuelmTextureMgr* textures = extension ? extension->pGetQuelmTextureMgr() : nullptr;
    const Quelm3dHandle raster = textures ? textures->LoadRaster(file) : 0;
    return _Quelm3DSetCameraBackdrop(GetCameraHandle(), file, raster);
}

int Quelm3DCamera::SetBackdropOffset(int x, int y) { return _Quelm3DSetCameraBackdropOffset(GetCameraHandle(), x, y); }

int Quelm3DCamera::SetBackdropViewportRect(int x, int y, int width, int height)
{
    return _Quelm3DSetCameraBackdropViewportRect(GetCameraHandle(), x, y, width, height);
}

int Quelm3DCamera::Orbit(float pan, float tilt, float revolve, int aboutOrigin)
{
    float p[3] = {};
    if (aboutOrigin == 1) {
        GetPosition(&p[0], &p[1], &p[2]);
        MoveInView(-p[0], -p[1], -p[2]);
    }
    // Each turn works on the axes the one before it left, so swapping these calls gives another
    // orientation for the same angles.
    Pan(pan);
    Tilt(tilt);
    Revolve(revolve);
    if (aboutOrigin == 1)
        MoveInView(p[0], p[1], p[2]);
    return 1;
}

int Quelm3DCamera::Transform(const float* matrix)
{
    // A null matrix gives 0 without reaching the renderer; GetLTM does the same.
    return matrix ? _Quelm3DTransformCamera(GetCameraHandle(), matrix, 2) : 0;
}

// The buffer must have room for 16 floats, as in the camera report.
int Quelm3DCamera::GetLTM(float* matrix) { return matrix ? _Quelm3DGetCameraLTM(GetCameraHandle(), matrix) : 0; }

// Sets the mark alone and leaves the handle as it is; call it together with a handle from the
// matching creator.
int Quelm3DCamera::SetStereo(int stereo) { return m_nStereo = stereo; }
int Quelm3DCamera::GetStereo() { return m_nStereo; }

void Quelm3DCamera::UpdateListener()
{
    // The listener is made on first need. Each early return leaves m_pListener null, so a later
    // call tries again, for example once the sound server exists.
    if (!m_pListener) {
        auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
        Quelm3DSoundMgr* sounds = extension ? extension->pGetQuelm3DSoundMgr() : nullptr;
        IUnknown* server = sounds ? sounds->pGetServer() : nullptr;
        if (!server)
            return;
        const QuelmSoundParams description = {{1, 0, 50}};
        // Kept in a local until creation has succeeded, so the member never holds a half-made
        // listener.
        IUnknown* listener = nullptr;
        if (FAILED(QuelmSoundServerCreateListener(server, &description, &listener)) || !listener)
            return;
        m_pListener = listener;
    }
    // Read afresh on each call: the listener does not follow the camera by itself, so this has to
    // run after a move for the sound to match the view.
    float position[3], lookAt[3], up[3];
    GetPosition(&position[0], &position[1], &position[2]);
    GetLookAt(&lookAt[0], &lookAt[1], &lookAt[2]);
    GetLookUp(&up[0], &up[1], &up[2]);
    QuelmSoundListenerSetPosition(m_pListener, position);
    QuelmSoundListenerSetOrientation(m_pListener, lookAt, up);
}
