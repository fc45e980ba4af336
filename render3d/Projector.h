// The mapping of one camera from world space to its image: view axes, view window and
// viewport. View space has x right, y up and z the distance ahead of the camera.
#pragma once

#include "render3d/Camera.h"

namespace render3d {

class Projector {
public:
    // `eyeOffset` shifts the camera along its right axis (stereo eyes).
    explicit Projector(const Camera& camera, float eyeOffset = 0);

    Vec3 ToView(const Vec3& world) const
    {
        Vec3 d = world - m_frame.position;
        return { Dot(d, m_frame.right), Dot(d, m_frame.up), Dot(d, m_frame.forward) };
    }
    // World to view, as a matrix for row vectors.
    Matrix4 ViewMatrix() const;

    float ScreenX(const Vec3& view) const { return m_cx + (m_perspective ? view.x / view.z : view.x) * m_scaleX; }
    float ScreenY(const Vec3& view) const { return m_cy - (m_perspective ? view.y / view.z : view.y) * m_scaleY; }
    float Depth(float z) const { return m_perspective ? 1.0f / z : (m_far - z) / m_far; }
    float ClearDepth() const { return m_perspective ? 1.0f / m_far : 0.0f; }

    // The world-space ray through an image point (pixel centres at +0.5).
    void Ray(float x, float y, Vec3& origin, Vec3& direction) const;

    const ViewFrame& Frame() const { return m_frame; }
    const Rect& Viewport() const { return m_viewport; }
    bool Perspective() const { return m_perspective; }
    float ScaleX() const { return m_scaleX; }
    float ScaleY() const { return m_scaleY; }
    float Near() const { return m_near; }
    float Far() const { return m_far; }
    bool Usable() const { return m_viewport.width > 0 && m_viewport.height > 0; }

private:
    ViewFrame m_frame;
    Rect m_viewport;       // clipped to the image
    float m_cx = 0, m_cy = 0, m_scaleX = 1, m_scaleY = 1;
    float m_near = 0.05f, m_far = 1000;
    bool m_perspective = true;
};

}  // namespace render3d
