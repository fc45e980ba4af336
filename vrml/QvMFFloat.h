// MFFloat: a list of reals.
#pragma once

#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFFloat : public QvMultiField {
public:
    static constexpr int kPerValue = 1;

    QvMFFloat();
    bool allocValues(int count) override;
    bool read1Value(QvReader* reader, int index) override;

    float* values = nullptr;   // num values
};
