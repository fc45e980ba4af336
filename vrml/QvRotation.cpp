// Rotation { rotation 0 0 1 0 }
// A rotation about an axis, in radians.
#include "vrml/QvRotation.h"

#include "vrml/QvTraversal.h"

// The class shares one table across its nodes; the constructor passes it to initFields and the
// destructor detaches from it.
QvClassTable QvRotation::s_classTable;

QvRotation::QvRotation()
{
    initFields(s_classTable,
               {
                   {"rotation", &rotation}
               });

    // The angle of 0 makes the default no turn at all, about z.
    rotation.axis[0] = 0.0f; rotation.axis[1] = 0.0f; rotation.axis[2] = 1.0f; rotation.angle = 0.0f;
}

QvRotation::~QvRotation() { s_classTable.detach(); }

QvFieldTable* QvRotation::getFieldData() { return s_classTable.get(); }

void QvRotation::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Rotation, this, state); }
