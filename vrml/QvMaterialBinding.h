// MaterialBinding: How materials are bound to the parts of later shapes.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFEnum.h"

class QK_EXPORT QvMaterialBinding : public QvNode {
public:
    QvMaterialBinding();
    ~QvMaterialBinding() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFEnum value;

private:
    static QvClassTable s_classTable;
};
