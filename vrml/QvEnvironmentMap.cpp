// EnvironmentMap { envmap FALSE }
// Whether later shapes reflect their surroundings.
#include "vrml/QvEnvironmentMap.h"

#include "vrml/QvTraversal.h"

QvClassTable QvEnvironmentMap::s_classTable;

QvEnvironmentMap::QvEnvironmentMap()
{
    initFields(s_classTable,
               {
                   {"envmap", &envmap}
               });

    // Assigning value directly leaves the field's default mark as it is; read clears the mark when
    // a file gives a value.
    envmap.value = 0;
}

// Frees the table when the count reaches zero.
QvEnvironmentMap::~QvEnvironmentMap() { s_classTable.detach(); }

QvFieldTable* QvEnvironmentMap::getFieldData() { return s_classTable.get(); }

void QvEnvironmentMap::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::EnvironmentMap, this, state); }
