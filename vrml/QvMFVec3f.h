// MFVec3f: a list of triples of reals.
#pragma once


#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFVec3f : public QvPlainMultiField<float, 3> {
public:
    ~QvMFVec3f() override;
};
