/*
 * Derives a camera's viewing axes from its stored position, lookAt and lookUp, and moves or turns
 * it by writing those vectors back. The stored directions need be neither unit length nor
 * perpendicular; Frame() builds a clean orthonormal set from them at each call, with fallbacks for
 * unusable values. Nothing is cached, so a change shows in the next Frame() or Ltm().
 */
#include "render3d/Camera.h"

#include <algorithm>
#include <cmath>

namespace render3d {

Camera::Camera(uint32_t h, int width, int height, bool isStereo)
    : handle(h)
    , stereo(isStereo)
{
    ResizeImage(width, height);
}

void Camera::ResizeImage(int width, int height)
{
    image.Resize(width, height);
    if (stereo)
        eye.Resize(width, height);
    // Any viewport set earlier is replaced by the whole image. The size is read back from the
    // image because Framebuffer turns negative sides into 0.
    viewport = { 0, 0, image.Width(), image.Height() };
    backdropRect = viewport;
}

ViewFrame Camera::Frame() const
{
    ViewFrame f;
    f.position = position.IsFinite() ? position : Vec3();
    f.forward = Normalized(lookAt, { 0, 0, -1 });
    Vec3 up = Normalized(lookUp, { 0, 1, 0 });
    f.right = Normalized(Cross(f.forward, up));
    if (f.right == Vec3()) {
        // The up vector lies along the line of sight: take any perpendicular.
        Vec3 helper = std::fabs(f.forward.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(0, 0, 1);
        // The helper is the y axis unless the view is nearly vertical, when z is used, so the
        // cross product does not vanish.
        f.right = Normalized(Cross(f.forward, helper), { 1, 0, 0 });
    }
    // Already unit length, as right and forward are perpendicular unit vectors.
    f.up = Cross(f.right, f.forward);
    return f;
}

Vec3 Camera::LookRight() const
{
    return Frame().right;
}

// Changes only lookUp; the line of sight stays, so the resulting right is the given one less its
// part along forward. A zero vector or one parallel to forward is ignored.
void Camera::SetLookRight(const Vec3& right)
{
    ViewFrame f = Frame();
    Vec3 r = Normalized(right);
    if (r == Vec3())
        return;
    Vec3 up = Normalized(Cross(r, f.forward));
    if (up == Vec3())
        return;
    float len = lookUp.Length();
    lookUp = up * (std::isfinite(len) && len > 0 ? len : 1.0f);
}

void Camera::Rotate(const Matrix4& r)
{
    lookAt = r.TransformVector(lookAt);
    lookUp = r.TransformVector(lookUp);
}

void Camera::Pan(float degrees)
{
    Rotate(Matrix4::Rotation(Frame().up, degrees));
}

void Camera::Tilt(float degrees)
{
    Rotate(Matrix4::Rotation(Frame().right, -degrees));
}

void Camera::Revolve(float degrees)
{
    Rotate(Matrix4::Rotation(Frame().forward, degrees));
}

void Camera::PointAt(const Vec3& point)
{
    Vec3 d = point - position;
    // Written as a negated test so that a NaN length is refused too.
    if (!(d.Length() > 0) || !d.IsFinite())
        return; // a camera cannot look at the point it stands on
    // Taken before lookAt changes, as the old up and right are needed below.
    ViewFrame f = Frame();
    lookAt = d;
    // Keep the up vector as near to the old one as the new line of sight allows.
    Vec3 fwd = Normalized(d);
    Vec3 up = f.up - fwd * Dot(f.up, fwd);
    up = Normalized(up);
    // Nothing is left when the old up lies along the new sight. Turning from -z to look straight
    // up, right (1,0,0) cross (0,1,0) gives up (0,0,1).
    if (up == Vec3())
        up = Normalized(Cross(f.right, fwd), { 0, 1, 0 });
    float len = lookUp.Length();
    lookUp = up * (std::isfinite(len) && len > 0 ? len : 1.0f);
}

void Camera::MoveInView(float right, float up, float forward)
{
    ViewFrame f = Frame();
    Vec3 delta = f.right * right + f.up * up + f.forward * forward;
    if (delta.IsFinite())
        position += delta;
}

Matrix4 Camera::Ltm() const
{
    ViewFrame f = Frame();
    Matrix4 m;
    Vec3 rows[4] = { f.right, f.up, -f.forward, f.position };
    for (int r = 0; r < 4; ++r) {
        m.m[r][0] = rows[r].x;
        m.m[r][1] = rows[r].y;
        m.m[r][2] = rows[r].z;
    }
    return m;
}

// Applies the matrix to Ltm() and reads position and axes back. Members are written only after the
// checks, so a false return leaves the camera unchanged. Scaling in the matrix does not alter the
// lengths of lookAt and lookUp.
bool Camera::Transform(const Matrix4& t, int combine)
{
    Matrix4 m = Ltm();
    if (!m.Apply(t, combine))
        return false;
    Vec3 pos = m.Translation();
    Vec3 back = m.TransformVector({ 0, 0, 1 });
    Vec3 up = m.TransformVector({ 0, 1, 0 });
    // Also refuses a matrix that makes back and up parallel or zero, as no frame could be built
    // from them.
    if (!pos.IsFinite() || Normalized(back) == Vec3() || Normalized(Cross(back, up)) == Vec3())
        return false;
    position = pos;
    lookAt = Normalized(-back) * lookAt.Length();
    lookUp = Normalized(up) * lookUp.Length();
    // Falls back to unit length when the old length was zero or not finite.
    if (!lookAt.IsFinite() || lookAt == Vec3())
        lookAt = Normalized(-back);
    if (!lookUp.IsFinite() || lookUp == Vec3())
        lookUp = Normalized(up);
    return true;
}

}  // namespace render3d
