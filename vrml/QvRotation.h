// Rotation: A rotation about an axis, in radians.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFRotation.h"

class QK_EXPORT QvRotation : public QvNode {
public:
    QvRotation();
    ~QvRotation() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFRotation rotation;

private:
    static QvClassTable s_classTable;
};
