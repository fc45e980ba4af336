// SFFloat: one real.
#pragma once

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFFloat : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    // Node constructors may replace this zero, as QvShapeHints does with 0.5.
    float value = 0.0f;
};
