// Cube { width 2  height 2  depth 2 }
// A box centred on the origin.
#include "vrml/QvCube.h"

#include "vrml/QvTraversal.h"

QvClassTable QvCube::s_classTable;

QvCube::QvCube()
{
    // Registration stores where each field sits, not its value, so the defaults can be written
    // afterwards.
    initFields(s_classTable,
               {
                   {"width", &width},
                   {"height", &height},
                   {"depth", &depth}
               });

    // Full extents: centred on the origin, a width of 2 spans x from -1 to 1.
    width.value = 2.0f;
    height.value = 2.0f;
    depth.value = 2.0f;
}

QvCube::~QvCube() { s_classTable.detach(); }

QvFieldTable* QvCube::getFieldData() { return s_classTable.get(); }

void QvCube::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Cube, this, state); }
