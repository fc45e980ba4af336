// Environment: Ambient light and fog. fogType starts at NONE.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFColor.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvEnvironment : public QvNode {
public:
    QvEnvironment();
    ~QvEnvironment() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFFloat ambientIntensity;
    QvSFColor ambientColor;
    QvSFVec3f attenuation;
    // Left unassigned by the constructor, so its zero start, NONE, rests on the field's own
    // initial value.
    QvSFEnum fogType;
    QvSFColor fogColor;
    QvSFFloat fogVisibility;

private:
    // Holds the "FogType" enumeration as well as the fields.
    static QvClassTable s_classTable;
};
