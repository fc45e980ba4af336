// ElevationGrid: A height field over a regular grid. gridStep starts at 0 0.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFFloat.h"
#include "vrml/QvSFLong.h"
#include "vrml/QvSFVec2f.h"

class QK_EXPORT QvElevationGrid : public QvNode {
public:
    QvElevationGrid();
    ~QvElevationGrid() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFLong verticesPerRow;
    QvSFLong verticesPerColumn;
    QvSFVec2f gridStep;
    QvMFFloat height;

private:
    static QvClassTable s_classTable;
};
