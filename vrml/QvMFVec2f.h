// MFVec2f: a list of pairs of reals.
#pragma once


#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFVec2f : public QvPlainMultiField<float, 2> {
public:
    ~QvMFVec2f() override;
};
