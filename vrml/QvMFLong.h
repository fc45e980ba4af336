// MFLong: a list of 32-bit integers.
#pragma once

#include <cstdint>

#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFLong : public QvMultiField {
public:
    static constexpr int kPerValue = 1;

    QvMFLong();
    bool allocValues(int count) override;
    bool read1Value(QvReader* reader, int index) override;

    int32_t* values = nullptr;   // num values
};
