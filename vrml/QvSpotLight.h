// SpotLight: A cone of light from a point.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFColor.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvSpotLight : public QvNode {
public:
    QvSpotLight();
    ~QvSpotLight() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool on;
    QvSFFloat intensity;
    QvSFColor color;
    QvSFVec3f location;
    QvSFVec3f direction;
    QvSFFloat dropOffRate;
    QvSFFloat cutOffAngle;

private:
    static QvClassTable s_classTable;
};
