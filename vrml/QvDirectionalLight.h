// DirectionalLight: A light from one direction, as from far away.
#pragma once

#include "vrml/QvLight.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvDirectionalLight : public QvLight {
public:
    QvDirectionalLight();
    ~QvDirectionalLight() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f direction;

private:
    static QvClassTable s_classTable;
};
