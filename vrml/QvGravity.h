// Gravity: The pull on the viewer; its direction is no field.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvGravity : public QvNode {
public:
    QvGravity();
    ~QvGravity() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFEnum type;
    QvSFFloat value;
    // Not a field: no file sets it.
    float direction[3] = {0.0f, 1.0f, 0.0f};

private:
    static QvClassTable s_classTable;
};
