// Normal { vector 0 0 1 }
// The normals later shapes index.
#include "vrml/QvNormal.h"

#include "vrml/QvTraversal.h"

QvClassTable QvNormal::s_classTable;

QvNormal::QvNormal()
{
    // s_classTable is static, so all instances share it; it goes to initFields here and is
    // detached once per instance in the destructor.
    initFields(s_classTable,
               {
                   {"vector", &vector}
               });

    // Three consecutive floats make up one normal pointing along +z.
    vector.values[0] = 0.0f; vector.values[1] = 0.0f; vector.values[2] = 1.0f;
}

QvNormal::~QvNormal() { s_classTable.detach(); }

QvFieldTable* QvNormal::getFieldData() { return s_classTable.get(); }

void QvNormal::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Normal, this, state); }
