// Blinker { speed 30  on TRUE }
// A switch that steps through its children; the inherited whichChild is no field of this class.
// Children follow the fields.
#include "vrml/QvBlinker.h"

#include "vrml/QvTraversal.h"

QvClassTable QvBlinker::s_classTable;

QvBlinker::QvBlinker()
{
    initFields(s_classTable,
               {
                   {"speed", &speed},
                   {"on", &on}
               });

    speed.value = 30.0f;
    on.value = 1;
}

QvBlinker::~QvBlinker() { s_classTable.detach(); }

QvFieldTable* QvBlinker::getFieldData() { return s_classTable.get(); }

void QvBlinker::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Blinker, this, state); }
