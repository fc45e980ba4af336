// The camera through which a 3D view sees its world: one renderer camera, plain or
// stereo, with the motion record that moves it on every tick and the listener of
// positional sound.
#pragma once

#include "kit/QkExport.h"
#include "world3d/Quelm3DObject.h"

struct IUnknown;

// Motion flags (the object's animation mode word) and ramp flags (its acceleration mode word).
constexpr int QUELM3D_MOTION_TRANSLATE = 0x1;
constexpr int QUELM3D_MOTION_YAW = 0x2;
constexpr int QUELM3D_MOTION_PITCH = 0x4;
constexpr int QUELM3D_MOTION_ROLL = 0x8;
constexpr int QUELM3D_MOTION_ORBIT = 0x10;
constexpr int QUELM3D_MOTION_LOOK = 0x20;
constexpr int QUELM3D_MOTION_AIM = 0x40;
constexpr int QUELM3D_MOTION_FALLING = 0x800;

// The tag that ends a camera report (QK_CMD_CAMERA_REPORT, QK_CMD_CAMERA_RESET_REPORT).
constexpr int32_t QUELM3D_CAMERA_REPORT_TAG = 11025;

// What the frame container is told after the camera moved: the camera matrix and the tag.
struct Quelm3DCameraReport {
    float matrix[16];
    int32_t tag;
};

// One axis of a translation: right (x), up (y) or forward (z).
struct Quelm3DAxisMotion {
    float destination = 0;
    float start = 0;
    float step = 0;
    float speed = 0;
    float targetSpeed = 0;
    float rampStart = 0;
};

// What moves the camera a little on every tick; the accumulated angles outlive a reset.
struct Quelm3DMotionRecord {
    Quelm3DAxisMotion x, y, z;
    float yaw = 0;  // accumulated, degrees
    float yawStep = 0;
    float roll = 0;  // accumulated
    float rollDestination = 0;
    float rollStep = 0;
    float rollStepCount = 0;
    float pitch = 0;  // accumulated
    float pitchStep = 0;
    float pitchSpeed = 0;
    float pitchTargetSpeed = 0;
    float pitchRampStart = 0;
    float orbitPanStep = 0;
    float orbitTiltStep = 0;
    float fallStep = 0;
    float firstFallStep = 0;
    float lookAtDestination[3] = {};
    float lookAtStart[3] = {};
    float lookAtStep[3] = {};
    float upDestination[3] = {};
    float upStart[3] = {};
    float upStep[3] = {};
};

class QK_EXPORT Quelm3DCamera : public Quelm3DObject {
public:
    Quelm3DCamera(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    Quelm3DCamera(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager);
    ~Quelm3DCamera() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    Quelm3DContainer* pGetRenderContainer() override;
    void AbsorbAttributes(QuelmObject* source, int whole) override;

    virtual Quelm3dHandle SetCameraHandle(Quelm3dHandle handle);
    virtual Quelm3dHandle GetCameraHandle();
    virtual Quelm3DContainer* SetRenderContainer(Quelm3DContainer* container);
    virtual int SetViewport(int x, int y, int width, int height);
    virtual int UpdateMotion();
    virtual int AnimateTo(int flags, float px, float py, float pz, float lx, float ly, float lz, float ux, float uy,
                          float uz, int steps);
    virtual void UpdateVelocities();
    virtual void ResetMotion();
    virtual int Tilt(float degrees);
    virtual int Revolve(float degrees);
    virtual int PointAt(float x, float y, float z);
    virtual int SetProjection(int kind, float viewAngle);
    virtual int SetLookAt(float x, float y, float z);
    virtual int GetLookAt(float* x, float* y, float* z);
    virtual int SetNearClipping(float distance);
    virtual float GetNearClipping();
    virtual int SetFarClipping(float distance);
    virtual float GetFarClipping();
    virtual int TransformOrientation(float x, float y, float z, float degrees);
    virtual int MoveInView(float right, float up, float forward);
    virtual int Pan(float degrees);
    virtual int GetPosition(float* x, float* y, float* z);
    virtual int SetPosition(float x, float y, float z);
    virtual int SetLookUp(float x, float y, float z);
    virtual int GetLookUp(float* x, float* y, float* z);
    virtual int SetLookRight(float x, float y, float z);
    virtual int GetLookRight(float* x, float* y, float* z);
    virtual int GetViewport(int* x, int* y, int* width, int* height);
    virtual int InvalidateViewport();
    virtual int DamageViewport(int x, int y, int width, int height);
    virtual int BeginUpdate(HWND window);
    virtual int ClearViewport();
    virtual int EndUpdate();
    virtual HDC GetImage();
    virtual int ShowImage(HDC dc);
    virtual int SetBackColor(float r, float g, float b);
    virtual int SetViewWindow(float width, float height);
    virtual int GetViewWindow(float* width, float* height);
    virtual int SetBackdrop(const char* file, int unused1, int unused2, int unused3);
    virtual int SetBackdropOffset(int x, int y);
    virtual int SetBackdropViewportRect(int x, int y, int width, int height);
    virtual int Orbit(float pan, float tilt, float revolve, int aboutOrigin);
    virtual int Transform(const float* matrix);
    virtual int GetLTM(float* matrix);
    virtual int CheckAnimators();
    void CheckProximity() override;
    virtual int SetStereo(int stereo);
    virtual int GetStereo();
    virtual void UpdateListener();

    float fGetDistanceAhead() const { return m_fDistanceAhead; }
    float fSetDistanceAhead(float distance) { return m_fDistanceAhead = distance; }
    float fGetViewAngle() const { return m_fViewAngle; }
    Quelm3DMotionRecord& Motion() { return m_motion; }
    // The motion flags and the ramp flags.
    int nGetMotionFlags() const { return nGetAnimationMode(); }
    int nGetRampFlags() const { return nGetAccelerationMode(); }
    IUnknown* pGetListener() const { return m_pListener; }

private:
    // Sends the camera report with that command to the frame container.
    void Report(WPARAM command);

    Quelm3dHandle m_hCamera = 0;
    Quelm3DContainer* m_pRenderContainer = nullptr;
    int32_t m_nStereo = 0;
    float m_fDistanceAhead = 0;
    float m_fViewAngle = 0.785f;
    Quelm3DMotionRecord m_motion;
    IUnknown* m_pListener = nullptr;
};
