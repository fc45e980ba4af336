// The child list a group owns.
#pragma once

#include "vrml/QvNodeArray.h"

class QK_EXPORT QvChildArray : public QvNodeArray {
public:
    QvChildArray() = default;
    ~QvChildArray() = default;
};
