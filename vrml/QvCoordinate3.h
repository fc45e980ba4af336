// Coordinate3: The coordinates later shapes index.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFVec3f.h"

class QK_EXPORT QvCoordinate3 : public QvNode {
public:
    QvCoordinate3();
    ~QvCoordinate3() override;

    QvFieldTable* getFieldData() override;
    // Does no work of its own: it passes the node and its kind to QvTraversal::run with the
    // caller's state.
    void traverse(QvBuildState* state) override;

    QvMFVec3f point;

private:
    static QvClassTable s_classTable;
};
