// PointLight: A light shining in all directions from a point.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFColor.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvPointLight : public QvNode {
public:
    QvPointLight();
    ~QvPointLight() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool on;
    QvSFFloat intensity;
    QvSFColor color;
    QvSFVec3f location;

private:
    static QvClassTable s_classTable;
};
