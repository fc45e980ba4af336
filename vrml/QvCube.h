// Cube: A box centred on the origin.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvCube : public QvNode {
public:
    QvCube();
    ~QvCube() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    // Must stay a direct member: the table finds a built-in node's field by its offset from the
    // node.
    QvSFFloat width;
    QvSFFloat height;
    QvSFFloat depth;

private:
    static QvClassTable s_classTable;
};
