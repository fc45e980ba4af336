// LOD: Levels of detail: one child is chosen by the distance to the centre.
#pragma once

#include "vrml/QvGroup.h"
#include "vrml/QvMFFloat.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvLOD : public QvGroup {
public:
    QvLOD();
    ~QvLOD() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFFloat range;
    QvSFVec3f center;

private:
    static QvClassTable s_classTable;
};
