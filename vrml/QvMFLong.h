// MFLong: a list of 32-bit integers.
#pragma once

#include <cstdint>

#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFLong : public QvPlainMultiField<int32_t, 1> {
public:
    ~QvMFLong() override;
};
