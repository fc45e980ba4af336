// MFColor: a list of colours, three reals each.
#pragma once

#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFColor : public QvMultiField {
public:
    static constexpr int kPerValue = 3;

    QvMFColor();
    bool allocValues(int count) override;
    bool read1Value(QvReader* reader, int index) override;

    float* values = nullptr;   // num values (3 per value)
};
