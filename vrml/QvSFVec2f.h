// SFVec2f: two reals, separated by blanks.
#pragma once

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFVec2f : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    float value[2] = {};
};
