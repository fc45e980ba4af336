// 4x4 float matrix for row vectors: p' = p * M, row 3 the translation.
#pragma once

#include "render3d/Vec3.h"

namespace render3d {

// How a new transformation joins a node's matrix.
enum class Combine {
    Premultiply = 0,  // new * old: the new one acts first, in the node's own space
    Postmultiply = 1, // old * new: the new one acts last, in the parent's space
    Replace = 2,
};

class Matrix4 {
public:
    float m[4][4];

    Matrix4();  // identity
    static Matrix4 FromArray(const float* values); // 16 floats, row-major
    static Matrix4 Translation(const Vec3& t);
    static Matrix4 Scaling(const Vec3& s);
    // Right-handed rotation about `axis` by `degrees`; identity for a zero axis.
    static Matrix4 Rotation(const Vec3& axis, float degrees);

    Matrix4 operator*(const Matrix4& o) const;
    bool operator==(const Matrix4& o) const;

    Vec3 TransformPoint(const Vec3& p) const
    {
        return { p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                 p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                 p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2] };
    }
    Vec3 TransformVector(const Vec3& v) const
    {
        return { v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                 v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                 v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] };
    }
    Vec3 Translation() const { return { m[3][0], m[3][1], m[3][2] }; }
    bool IsFinite() const;
    void ToArray(float* out) const;
    // Inverse of the upper 3x3, transposed: transforms normals. Identity when singular.
    Matrix4 NormalMatrix() const;
    // General inverse; false (and `out` untouched) when the matrix is singular.
    bool Invert(Matrix4& out) const;

    // Joins `t` into this matrix by the combine mode; modes other than 0, 1 and 2 are refused.
    bool Apply(const Matrix4& t, int combine);
};

} // namespace render3d
