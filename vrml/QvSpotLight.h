// SpotLight: A cone of light from a point.
#pragma once

#include "vrml/QvLight.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvSpotLight : public QvLight {
public:
    QvSpotLight();
    ~QvSpotLight() override;

    // Must be overridden here because the table is a private static of this class; a caller
    // holding a QvNode pointer reaches it through this call.
    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f location;
    QvSFVec3f direction;
    QvSFFloat dropOffRate;
    QvSFFloat cutOffAngle;

private:
    static QvClassTable s_classTable;
};
