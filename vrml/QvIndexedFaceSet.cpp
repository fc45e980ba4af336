// IndexedFaceSet { coordIndex 0  materialIndex -1  normalIndex -1  textureCoordIndex -1 }
// Polygons from indices into the current coordinates; -1 ends a face.
#include "vrml/QvIndexedFaceSet.h"

#include "vrml/QvTraversal.h"

QvClassTable QvIndexedFaceSet::s_classTable;

QvIndexedFaceSet::QvIndexedFaceSet()
    : QvIndexedShape(s_classTable)
{
}

QvFieldTable* QvIndexedFaceSet::getFieldData() { return s_classTable.get(); }

void QvIndexedFaceSet::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::IndexedFaceSet, this, state); }
