// MFVec2f: a list of pairs of reals.
#pragma once

#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFVec2f : public QvMultiField {
public:
    static constexpr int kPerValue = 2;

    QvMFVec2f();
    bool allocValues(int count) override;
    bool read1Value(QvReader* reader, int index) override;

    float* values = nullptr;   // num values (2 per value)
};
