// LOD { range 0  center 0 0 0 }
// Levels of detail: one child is chosen by the distance to the centre.
// Children follow the fields.
#include "vrml/QvLOD.h"

#include "vrml/QvTraversal.h"

QvClassTable QvLOD::s_classTable;

QvLOD::QvLOD()
{
    initFields(s_classTable,
               {
                   {"range", &range},
                   {"center", &center}
               });

    center.value[0] = 0.0f; center.value[1] = 0.0f; center.value[2] = 0.0f;
}

QvLOD::~QvLOD() { s_classTable.detach(); }

QvFieldTable* QvLOD::getFieldData() { return s_classTable.get(); }

void QvLOD::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::LOD, this, state); }
