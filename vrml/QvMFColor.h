// MFColor: a list of colours, three reals each.
#pragma once


#include "vrml/QvMultiField.h"

class QK_EXPORT QvMFColor : public QvPlainMultiField<float, 3> {
public:
    ~QvMFColor() override;
};
