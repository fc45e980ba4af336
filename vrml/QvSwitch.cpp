// Switch { whichChild -1 }
// A group that shows one child, or none at -1.
// Children follow the fields.
#include "vrml/QvSwitch.h"

#include "vrml/QvTraversal.h"

QvClassTable QvSwitch::s_classTable;

QvSwitch::QvSwitch()
{
    initFields(s_classTable,
               {
                   {"whichChild", &whichChild}
               });

    whichChild.value = -1;
}

QvSwitch::~QvSwitch() { s_classTable.detach(); }

QvFieldTable* QvSwitch::getFieldData() { return s_classTable.get(); }

void QvSwitch::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Switch, this, state); }
