// Transform: Translation, rotation and scale about a centre, in one node.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFRotation.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvTransform : public QvNode {
public:
    QvTransform();
    ~QvTransform() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f translation;
    QvSFRotation rotation;
    QvSFVec3f scaleFactor;
    QvSFRotation scaleOrientation;
    QvSFVec3f center;

private:
    static QvClassTable s_classTable;
};
