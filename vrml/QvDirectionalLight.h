// DirectionalLight: A light from one direction, as from far away.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFColor.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvDirectionalLight : public QvNode {
public:
    QvDirectionalLight();
    ~QvDirectionalLight() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool on;
    QvSFFloat intensity;
    QvSFColor color;
    QvSFVec3f direction;

private:
    static QvClassTable s_classTable;
};
