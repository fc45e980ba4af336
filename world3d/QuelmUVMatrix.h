// The texture-coordinate transform of a 3D shape: a 3 x 3 matrix, row-major.
#pragma once

#include "kit/QkExport.h"

class QK_EXPORT QuelmUVMatrix {
public:
    QuelmUVMatrix();
    virtual ~QuelmUVMatrix();

    void SetIdentity();

    // Cells m00 ... m22, row by row.
    float m[3][3];
};
