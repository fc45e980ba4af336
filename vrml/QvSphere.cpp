// Sphere { radius 1 }
// A sphere centred on the origin.
#include "vrml/QvSphere.h"

#include "vrml/QvTraversal.h"

QvClassTable QvSphere::s_classTable;

QvSphere::QvSphere()
{
    // Each row pairs a field name with the member of this very node, so a new field needs a row
    // here as well as a declaration in the header.
    initFields(s_classTable,
               {
                   {"radius", &radius}
               });

    radius.value = 1.0f;
}

QvSphere::~QvSphere() { s_classTable.detach(); }

QvFieldTable* QvSphere::getFieldData() { return s_classTable.get(); }

void QvSphere::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Sphere, this, state); }
