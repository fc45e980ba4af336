// Material: The surface of later shapes.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFColor.h"
#include "vrml/QvMFFloat.h"

// Keeps each surface property as a list, so one node can describe several materials; colours take
// three floats per entry, shininess and transparency one.
class QK_EXPORT QvMaterial : public QvNode {
public:
    QvMaterial();
    ~QvMaterial() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFColor ambientColor;
    QvMFColor diffuseColor;
    QvMFColor specularColor;
    QvMFColor emissiveColor;
    QvMFFloat shininess;
    QvMFFloat transparency;

private:
    static QvClassTable s_classTable;
};
