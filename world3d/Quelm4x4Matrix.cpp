/*
 * Keeps a 4x4 matrix that starts out as the identity and changes only through SetIdentity or
 * direct writes to its floats.
 */
#include "world3d/Quelm4x4Matrix.h"

Quelm4x4Matrix::Quelm4x4Matrix() { SetIdentity(); }

Quelm4x4Matrix::~Quelm4x4Matrix() = default;

int Quelm4x4Matrix::Translate(float, float, float) { return 1; }
int Quelm4x4Matrix::Rotate(float, float, float, float, int) { return 1; }
int Quelm4x4Matrix::Scale(float, float, float) { return 1; }
int Quelm4x4Matrix::RotateRPY(float, float, float) { return 1; }
int Quelm4x4Matrix::Shear(float, float, float) { return 1; }
int Quelm4x4Matrix::Combine(const Quelm4x4Matrix*, int) { return 1; }

int Quelm4x4Matrix::SetIdentity()
{
    // Indices 0, 5, 10 and 15 are the diagonal of four rows of four.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    return 1;
}
