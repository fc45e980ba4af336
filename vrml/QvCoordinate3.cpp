// Coordinate3 { point 0 0 0 }
// The coordinates later shapes index.
#include "vrml/QvCoordinate3.h"

#include "vrml/QvTraversal.h"

QvClassTable QvCoordinate3::s_classTable;

QvCoordinate3::QvCoordinate3()
{
    // point gets no value here and keeps what its own constructor gives it.
    initFields(s_classTable,
               {
                   {"point", &point}
               });
}

QvCoordinate3::~QvCoordinate3() { s_classTable.detach(); }

QvFieldTable* QvCoordinate3::getFieldData() { return s_classTable.get(); }

// A class copied from this one needs its own kind here as well as its own table.
void QvCoordinate3::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Coordinate3, this, state); }
