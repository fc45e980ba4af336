// MFFloat: a list of reals.
#pragma once


#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFFloat : public QvPlainMultiField<float, 1> {
public:
    ~QvMFFloat() override;
};
