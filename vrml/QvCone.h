// Cone: A cone along the y axis, centred on the origin.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBitMask.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvCone : public QvNode {
public:
    QvCone();
    ~QvCone() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBitMask parts;
    QvSFFloat bottomRadius;
    QvSFFloat height;

private:
    static QvClassTable s_classTable;
};
