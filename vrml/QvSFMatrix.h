// SFMatrix: sixteen reals, kept in the order read.
#pragma once

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFMatrix : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    float value[4][4] = {};
};
