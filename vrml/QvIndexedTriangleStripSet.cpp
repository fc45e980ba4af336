// IndexedTriangleStripSet { coordIndex 0  materialIndex -1  normalIndex -1  textureCoordIndex -1 }
// Triangle strips from indices into the current coordinates; -1 ends a strip.
#include "vrml/QvIndexedTriangleStripSet.h"

#include "vrml/QvTraversal.h"

QvClassTable QvIndexedTriangleStripSet::s_classTable;

QvIndexedTriangleStripSet::QvIndexedTriangleStripSet()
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

QvIndexedTriangleStripSet::~QvIndexedTriangleStripSet() { s_classTable.detach(); }

QvFieldTable* QvIndexedTriangleStripSet::getFieldData() { return s_classTable.get(); }

void QvIndexedTriangleStripSet::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::IndexedTriangleStripSet, this, state); }
