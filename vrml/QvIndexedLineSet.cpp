// IndexedLineSet { coordIndex 0  materialIndex -1  normalIndex -1  textureCoordIndex -1 }
// Polylines from indices into the current coordinates; -1 ends a line.
#include "vrml/QvIndexedLineSet.h"

#include "vrml/QvTraversal.h"

QvClassTable QvIndexedLineSet::s_classTable;

QvIndexedLineSet::QvIndexedLineSet()
    : QvIndexedShape(s_classTable)
{
}

QvFieldTable* QvIndexedLineSet::getFieldData() { return s_classTable.get(); }

void QvIndexedLineSet::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::IndexedLineSet, this, state); }
