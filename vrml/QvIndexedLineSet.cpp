// IndexedLineSet { coordIndex 0  materialIndex -1  normalIndex -1  textureCoordIndex -1 }
// Polylines from indices into the current coordinates; -1 ends a line.
#include "vrml/QvIndexedLineSet.h"

#include "vrml/QvTraversal.h"

QvClassTable QvIndexedLineSet::s_classTable;

QvIndexedLineSet::QvIndexedLineSet()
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

QvIndexedLineSet::~QvIndexedLineSet() { s_classTable.detach(); }

QvFieldTable* QvIndexedLineSet::getFieldData() { return s_classTable.get(); }

void QvIndexedLineSet::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::IndexedLineSet, this, state); }
