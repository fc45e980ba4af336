// SFColor: three reals: red, green, blue, separated by blanks.
#pragma once

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFColor : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    float value[3] = {};
};
