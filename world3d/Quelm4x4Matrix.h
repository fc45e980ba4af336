// One frame of a VUE animation: 16 floats, row-major, row 3 the translation.
#pragma once

#include "kit/QkExport.h"

class QK_EXPORT Quelm4x4Matrix {
public:
    Quelm4x4Matrix();
    virtual ~Quelm4x4Matrix();

    // Kept in their places for the animation code; they change nothing and answer 1.
    virtual int Translate(float x, float y, float z);
    virtual int Rotate(float x, float y, float z, float angle, int combine);
    virtual int Scale(float x, float y, float z);
    virtual int RotateRPY(float roll, float pitch, float yaw);
    virtual int Shear(float x, float y, float z);
    virtual int Combine(const Quelm4x4Matrix* other, int order);
    virtual int SetIdentity();

    float m[16];
};
