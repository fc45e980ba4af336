// SFRotation: four reals, the axis x, y, z and the angle in radians.
#pragma once

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFRotation : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    float axis[3] = {0.0f, 0.0f, 1.0f};
    float angle = 0.0f;
};
