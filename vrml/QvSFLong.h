// SFLong: one 32-bit integer (decimal, octal with a leading 0, or hexadecimal with 0x).
#pragma once

#include <cstdint>

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFLong : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    int32_t value = 0;
};
