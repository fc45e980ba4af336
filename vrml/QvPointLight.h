// PointLight: A light shining in all directions from a point.
#pragma once

#include "vrml/QvLight.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvPointLight : public QvLight {
public:
    QvPointLight();
    ~QvPointLight() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f location;

private:
    static QvClassTable s_classTable;
};
