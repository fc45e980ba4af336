// PointSet: Points from the current coordinates; -1 takes all from the start index on.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFLong.h"

class QK_EXPORT QvPointSet : public QvNode {
public:
    QvPointSet();
    ~QvPointSet() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFLong startIndex;
    QvSFLong numPoints;

private:
    static QvClassTable s_classTable;
};
