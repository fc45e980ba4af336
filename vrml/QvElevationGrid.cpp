// ElevationGrid { verticesPerRow 0  verticesPerColumn 0  height 0 }
// gridStep has no default in the format; it starts at zero.
// A height field over a regular grid. gridStep starts at 0 0.
#include "vrml/QvElevationGrid.h"

#include "vrml/QvTraversal.h"

QvClassTable QvElevationGrid::s_classTable;

QvElevationGrid::QvElevationGrid()
{
    initFields(s_classTable,
               {
                   {"verticesPerRow", &verticesPerRow},
                   {"verticesPerColumn", &verticesPerColumn},
                   {"gridStep", &gridStep},
                   {"height", &height}
               });

    verticesPerRow.value = 0;
    verticesPerColumn.value = 0;
}

QvElevationGrid::~QvElevationGrid() { s_classTable.detach(); }

QvFieldTable* QvElevationGrid::getFieldData() { return s_classTable.get(); }

void QvElevationGrid::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::ElevationGrid, this, state); }
