// A camera: where it stands and looks, how it projects, and the image it renders into.
#pragma once

#include "render3d/Framebuffer.h"
#include "render3d/Matrix4.h"

namespace render3d {

enum Projection { kParallel = 1, kPerspective = 2 };

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The orthonormal frame a camera sees with: right, up and forward, and where it stands.
struct ViewFrame {
    Vec3 position, right, up, forward;
};

class Camera {
public:
    Camera(uint32_t handle, int width, int height, bool stereo);

    uint32_t handle;
    bool stereo;

    // Kept exactly as set; turns rotate them, so their lengths stay.
    Vec3 position { 0, 0, 0 };
    Vec3 lookAt { 0, 0, -1 };
    Vec3 lookUp { 0, 1, 0 };

    float nearClip = 0.05f;
    float farClip = 1000.0f;
    float viewWindowWidth = 0.5f;   // half extents of the view plane at distance 1
    float viewWindowHeight = 0.5f;
    int projection = kPerspective;
    Rect viewport;
    Vec3 backColor { 0, 0, 0 };
    uint32_t backdrop = 0;          // raster handle, owned by the camera
    int backdropOffsetX = 0, backdropOffsetY = 0;
    Rect backdropRect;
    bool damaged = true;
    int updatesEnded = 0;           // frames finished, for tests
    float eyeSeparation = 0.1f;     // stereo: distance between the eyes

    Framebuffer image;              // what the scene is rendered into
    Framebuffer eye;                // stereo: the second eye's image
    void* dib = nullptr;            // win32 bitmap and DC holding the image, when there is GDI
    void* dc = nullptr;
    void* window = nullptr;         // of the update in progress

    ViewFrame Frame() const;
    Vec3 LookRight() const;
    void SetLookRight(const Vec3& right);

    // Camera-relative turns, in degrees: pan about the up axis (positive turns left), tilt
    // about the right axis (positive looks down), revolve about the line of sight.
    void Pan(float degrees);
    void Tilt(float degrees);
    void Revolve(float degrees);
    void Rotate(const Matrix4& r);
    void PointAt(const Vec3& point);
    void MoveInView(float right, float up, float forward);

    // The camera's matrix: rows right, up, back (the negated line of sight), position.
    Matrix4 Ltm() const;
    bool Transform(const Matrix4& m, int combine);

    void ResizeImage(int width, int height);
};

}  // namespace render3d
