// The base of the fields that hold one value.
#pragma once

#include "vrml/QvFieldBase.h"

class QK_EXPORT QvSingleField : public QvFieldBase {
public:
    QvSingleField() = default;
    ~QvSingleField() override = default;
};
