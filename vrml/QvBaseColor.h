// BaseColor: The diffuse colour of later shapes, leaving the rest of the material.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFColor.h"

class QK_EXPORT QvBaseColor : public QvNode {
public:
    QvBaseColor();
    ~QvBaseColor() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFColor rgb;

private:
    static QvClassTable s_classTable;
};
