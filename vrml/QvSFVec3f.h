// SFVec3f: three reals, separated by blanks.
#pragma once

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFVec3f : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    float value[3] = {};
};
