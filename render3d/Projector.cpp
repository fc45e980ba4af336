/*
 * Turns a camera's settings into the numbers that map between world, view and image. The
 * constructor cleans the viewport, window and clip distances once, and the other methods rely on
 * them. Ray runs the screen mapping backwards and divides by the scales, so Usable should be
 * checked first, as Picker::Pick does.
 */
#include "render3d/Projector.h"

#include <algorithm>
#include <cmath>

namespace render3d {

Projector::Projector(const Camera& camera, float eyeOffset)
{
    m_frame = camera.Frame();
    m_frame.position += m_frame.right * eyeOffset;
    const Rect& v = camera.viewport;
    int x0 = std::clamp(v.x, 0, camera.image.Width()), y0 = std::clamp(v.y, 0, camera.image.Height());
    // The sum is made in 64 bits so a huge width cannot overflow. With x -10, width 100 and an
    // image 50 wide, the clipped span is 0 to 50.
    int x1 = int(std::clamp<int64_t>(int64_t(v.x) + std::max(v.width, 0), 0, camera.image.Width()));
    int y1 = int(std::clamp<int64_t>(int64_t(v.y) + std::max(v.height, 0), 0, camera.image.Height()));
    m_viewport = { x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0) };
    // The projection centre and scale come from the viewport as set, not as clipped.
    m_cx = float(v.x) + float(v.width) * 0.5f;
    m_cy = float(v.y) + float(v.height) * 0.5f;
    auto window = [](float w) { return std::isfinite(w) && std::fabs(w) > 1e-6f ? std::fabs(w) : 1e-6f; };
    // The window is a half extent: width 640 and window 0.5 give scale 640, so view x 0.5 at depth
    // 1 lands 320 pixels from the centre, on the edge.
    m_scaleX = float(std::max(v.width, 0)) * 0.5f / window(camera.viewWindowWidth);
    m_scaleY = float(std::max(v.height, 0)) * 0.5f / window(camera.viewWindowHeight);
    m_perspective = camera.projection != kParallel;
    m_near = std::isfinite(camera.nearClip) && camera.nearClip > 1e-6f ? camera.nearClip : 1e-6f;
    m_far = std::isfinite(camera.farClip) && camera.farClip > m_near ? camera.farClip : m_near * 2;
}

Matrix4 Projector::ViewMatrix() const
{
    Matrix4 m;
    const ViewFrame& f = m_frame;
    Vec3 axes[3] = { f.right, f.up, f.forward };
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = axes[c].x;
        m.m[1][c] = axes[c].y;
        m.m[2][c] = axes[c].z;
        // Dotting the position with each axis gives the same result as ToView, which subtracts it
        // first.
        m.m[3][c] = -Dot(f.position, axes[c]);
    }
    return m;
}

void Projector::Ray(float x, float y, Vec3& origin, Vec3& direction) const
{
    float vx = (x - m_cx) / m_scaleX;
    // Negated because image y grows downwards while view y grows upwards.
    float vy = -(y - m_cy) / m_scaleY;
    if (m_perspective) {
        origin = m_frame.position;
        // Not normalised.
        direction = m_frame.right * vx + m_frame.up * vy + m_frame.forward;
    } else {
        origin = m_frame.position + m_frame.right * vx + m_frame.up * vy;
        direction = m_frame.forward;
    }
}

}  // namespace render3d
