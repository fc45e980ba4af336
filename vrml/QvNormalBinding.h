// NormalBinding: How normals are bound to the parts of later shapes.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFEnum.h"

class QK_EXPORT QvNormalBinding : public QvNode {
public:
    QvNormalBinding();
    ~QvNormalBinding() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFEnum value;

private:
    static QvClassTable s_classTable;
};
