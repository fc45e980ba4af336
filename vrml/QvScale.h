// Scale: A scale along the three axes.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvScale : public QvNode {
public:
    QvScale();
    ~QvScale() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f scaleFactor;

private:
    static QvClassTable s_classTable;
};
