/*
 * Builds, combines and inverts 4x4 transforms for row vectors, so in a product the left factor
 * acts first. The factories start from the identity set by the constructor and overwrite only the
 * cells they need. Apply is the checked way to change a matrix in place: it refuses bad input and
 * otherwise relies on the product. NormalMatrix and Invert both deal with inverses, but the first
 * settles for a result correct up to scale.
 */
#include "render3d/Matrix4.h"

#include <cmath>
#include <cstring>

namespace render3d {

Matrix4::Matrix4()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
}

Matrix4 Matrix4::FromArray(const float* values)
{
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = values[r * 4 + c];
    return out;
}

void Matrix4::ToArray(float* out) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out[r * 4 + c] = m[r][c];
}

Matrix4 Matrix4::Translation(const Vec3& t)
{
    Matrix4 out;
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    return out;
}

Matrix4 Matrix4::Scaling(const Vec3& s)
{
    Matrix4 out;
    out.m[0][0] = s.x;
    out.m[1][1] = s.y;
    out.m[2][2] = s.z;
    return out;
}

Matrix4 Matrix4::Rotation(const Vec3& axis, float degrees)
{
    Matrix4 out;
    Vec3 a = Normalized(axis);
    // A non-finite angle also gives the identity, so no NaN from the sine or cosine reaches the
    // matrix.
    if (a == Vec3() || !std::isfinite(degrees))
        return out;
    float rad = degrees * kDegToRad;
    float c = std::cos(rad), s = std::sin(rad), t = 1 - c;
    // Row-vector form of the axis-angle matrix: the transpose of the column-vector one.
    out.m[0][0] = t * a.x * a.x + c;
    // For 90 degrees about z, s is 1 and c about 0, so row 0 becomes (0, 1, 0): x turns to y.
    out.m[0][1] = t * a.x * a.y + s * a.z;
    out.m[0][2] = t * a.x * a.z - s * a.y;
    out.m[1][0] = t * a.x * a.y - s * a.z;
    out.m[1][1] = t * a.y * a.y + c;
    out.m[1][2] = t * a.y * a.z + s * a.x;
    out.m[2][0] = t * a.x * a.z + s * a.y;
    out.m[2][1] = t * a.y * a.z - s * a.x;
    out.m[2][2] = t * a.z * a.z + c;
    return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const
{
    // The product is built in a separate matrix, so either operand may be the one assigned to, as
    // Apply does.
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = m[r][0] * o.m[0][c] + m[r][1] * o.m[1][c] + m[r][2] * o.m[2][c] + m[r][3] * o.m[3][c];
    return out;
}

bool Matrix4::operator==(const Matrix4& o) const
{
    // Compares bits, not values: 0.0 and -0.0 count as different, and NaNs with equal bits as the
    // same.
    return std::memcmp(m, o.m, sizeof m) == 0;
}

bool Matrix4::IsFinite() const
{
    for (auto& row : m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return true;
}

Matrix4 Matrix4::NormalMatrix() const
{
    const auto& a = m;
    float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    Matrix4 out;
    // Written as a negated test so that a NaN determinant is also taken as singular.
    if (!(std::fabs(det) > 1e-30f) || !std::isfinite(det))
        return out;
    // The cofactor matrix is the inverse transposed, times the determinant; its scale does
    // not matter for normals, which are normalised after use, but keep the sign right.
    float s = det > 0 ? 1.0f : -1.0f;
    // Scaling by (2, 1, 1) gives the diagonal (1, 2, 2), which is the true (0.5, 1, 1) times the
    // determinant 2.
    out.m[0][0] = s * c00;
    out.m[0][1] = s * c01;
    out.m[0][2] = s * c02;
    out.m[1][0] = s * (a[0][2] * a[2][1] - a[0][1] * a[2][2]);
    out.m[1][1] = s * (a[0][0] * a[2][2] - a[0][2] * a[2][0]);
    out.m[1][2] = s * (a[0][1] * a[2][0] - a[0][0] * a[2][1]);
    out.m[2][0] = s * (a[0][1] * a[1][2] - a[0][2] * a[1][1]);
    out.m[2][1] = s * (a[0][2] * a[1][0] - a[0][0] * a[1][2]);
    out.m[2][2] = s * (a[0][0] * a[1][1] - a[0][1] * a[1][0]);
    return out;
}

bool Matrix4::Invert(Matrix4& result) const
{
    // Gauss-Jordan elimination in double: the left half starts as this matrix, the right half as
    // the identity. Row steps that turn the left half into the identity turn the right half into
    // the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        // Taking the largest remaining entry as pivot limits rounding error and copes with a zero
        // on the diagonal.
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col]))
                pivot = r;
        if (std::fabs(a[pivot][col]) < 1e-30)
            return false;
        if (pivot != col)
            for (int c = 0; c < 8; ++c)
                std::swap(a[pivot][c], a[col][c]);
        double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c)
            a[col][c] *= inv;
        for (int r = 0; r < 4; ++r)
            if (r != col) {
                double f = a[r][col];
                for (int c = 0; c < 8; ++c)
                    a[r][c] -= f * a[col][c];
            }
    }
    Matrix4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.m[r][c] = static_cast<float>(a[r][c + 4]);
    // A value that fits a double can overflow a float, so the narrowed matrix is checked before
    // the result is written.
    if (!out.IsFinite())
        return false;
    result = out;
    return true;
}

bool Matrix4::Apply(const Matrix4& t, int combine)
{
    if (!t.IsFinite())
        return false;
    switch (combine) {
    // With an old translation of 5 along x and a new scaling by 2, x = 1 goes to 7 here (scaled,
    // then moved) but to 12 in case 1.
    case 0: *this = t * *this; return true;
    case 1: *this = *this * t; return true;
    case 2: *this = t; return true;
    default: return false;
    }
}

} // namespace render3d
