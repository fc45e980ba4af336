// Sphere: A sphere centred on the origin.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvSphere : public QvNode {
public:
    QvSphere();
    ~QvSphere() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFFloat radius;

private:
    static QvClassTable s_classTable;
};
