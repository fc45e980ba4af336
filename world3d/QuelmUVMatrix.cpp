/*
 * Starts a texture-coordinate matrix as the identity, which leaves coordinates unchanged.
 */
#include "world3d/QuelmUVMatrix.h"

QuelmUVMatrix::QuelmUVMatrix() { SetIdentity(); }

QuelmUVMatrix::~QuelmUVMatrix() = default;

void QuelmUVMatrix::SetIdentity()
{
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m[r][c] = r == c ? 1.0f : 0.0f;
    }
}
