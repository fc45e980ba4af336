// MFVec3f: a list of triples of reals.
#pragma once

#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFVec3f : public QvMultiField {
public:
    static constexpr int kPerValue = 3;

    QvMFVec3f();
    bool allocValues(int count) override;
    bool read1Value(QvReader* reader, int index) override;

    float* values = nullptr;   // num values (3 per value)
};
