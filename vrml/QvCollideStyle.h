// CollisionDetection: Whether later shapes stop the viewer.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"

class QK_EXPORT QvCollideStyle : public QvNode {
public:
    QvCollideStyle();
    ~QvCollideStyle() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool collision;

private:
    // The table exists only while some instance lives, so a pointer from getFieldData must not be
    // kept beyond that.
    static QvClassTable s_classTable;
};
