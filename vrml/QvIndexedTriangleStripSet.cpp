// IndexedTriangleStripSet { coordIndex 0  materialIndex -1  normalIndex -1  textureCoordIndex -1 }
// Triangle strips from indices into the current coordinates; -1 ends a strip.
#include "vrml/QvIndexedTriangleStripSet.h"

#include "vrml/QvTraversal.h"

QvClassTable QvIndexedTriangleStripSet::s_classTable;

QvIndexedTriangleStripSet::QvIndexedTriangleStripSet()
    : QvIndexedShape(s_classTable)
{
}

QvFieldTable* QvIndexedTriangleStripSet::getFieldData() { return s_classTable.get(); }

void QvIndexedTriangleStripSet::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::IndexedTriangleStripSet, this, state); }
