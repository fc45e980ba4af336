// NormalBinding: How normals are bound to the parts of later shapes.
#pragma once

#include "vrml/QvBinding.h"

class QK_EXPORT QvNormalBinding : public QvBinding {
public:
    QvNormalBinding();

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
