// IndexedFaceSet { coordIndex 0  materialIndex -1  normalIndex -1  textureCoordIndex -1 }
// Polygons from indices into the current coordinates; -1 ends a face.
#include "vrml/QvIndexedFaceSet.h"

#include "vrml/QvTraversal.h"

QvClassTable QvIndexedFaceSet::s_classTable;

QvIndexedFaceSet::QvIndexedFaceSet()
{
    initFields(s_classTable,
               {
                   {"coordIndex", &coordIndex},
                   {"materialIndex", &materialIndex},
                   {"normalIndex", &normalIndex},
                   {"textureCoordIndex", &textureCoordIndex}
               });

    materialIndex.values[0] = -1;
    normalIndex.values[0] = -1;
    textureCoordIndex.values[0] = -1;
}

QvIndexedFaceSet::~QvIndexedFaceSet() { s_classTable.detach(); }

QvFieldTable* QvIndexedFaceSet::getFieldData() { return s_classTable.get(); }

void QvIndexedFaceSet::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::IndexedFaceSet, this, state); }
