// Rotor { speed 30  on TRUE }
// A rotation that spins; the inherited rotation is no field of this class.
#include "vrml/QvRotor.h"

#include "vrml/QvTraversal.h"

QvClassTable QvRotor::s_classTable;

QvRotor::QvRotor()
{
    initFields(s_classTable,
               {
                   {"speed", &speed},
                   {"on", &on}
               });

    speed.value = 30.0f;
    on.value = 1;
}

QvRotor::~QvRotor() { s_classTable.detach(); }

QvFieldTable* QvRotor::getFieldData() { return s_classTable.get(); }

void QvRotor::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Rotor, this, state); }
