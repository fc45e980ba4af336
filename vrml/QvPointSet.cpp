// PointSet { startIndex 0  numPoints -1 }
// Points from the current coordinates; -1 takes all from the start index on.
#include "vrml/QvPointSet.h"

#include "vrml/QvTraversal.h"

QvClassTable QvPointSet::s_classTable;

QvPointSet::QvPointSet()
{
    initFields(s_classTable,
               {
                   {"startIndex", &startIndex},
                   {"numPoints", &numPoints}
               });

    startIndex.value = 0;
    numPoints.value = -1;
}

QvPointSet::~QvPointSet() { s_classTable.detach(); }

QvFieldTable* QvPointSet::getFieldData() { return s_classTable.get(); }

void QvPointSet::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::PointSet, this, state); }
