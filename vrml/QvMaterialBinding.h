// MaterialBinding: How materials are bound to the parts of later shapes.
#pragma once

#include "vrml/QvBinding.h"

class QK_EXPORT QvMaterialBinding : public QvBinding {
public:
    QvMaterialBinding();

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
