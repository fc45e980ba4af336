// Cylinder: A capped cylinder along the y axis, centred on the origin.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBitMask.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvCylinder : public QvNode {
public:
    QvCylinder();
    ~QvCylinder() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBitMask parts;
    QvSFFloat radius;
    QvSFFloat height;

private:
    static QvClassTable s_classTable;
};
