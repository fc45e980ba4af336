// SFBool: 0 or 1, or TRUE or FALSE.
#pragma once

#include "vrml/QvSingleField.h"

class QK_EXPORT QvSFBool : public QvSingleField {
public:
    bool readValue(QvReader* reader) override;
    int value = 0;
};
