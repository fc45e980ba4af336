// BaseColor { rgb 0.2 0.2 0.2 }
// The diffuse colour of later shapes, leaving the rest of the material.
#include "vrml/QvBaseColor.h"

#include "vrml/QvTraversal.h"

QvClassTable QvBaseColor::s_classTable;

QvBaseColor::QvBaseColor()
{
    initFields(s_classTable,
               {
                   {"rgb", &rgb}
               });

    rgb.values[0] = 0.2f; rgb.values[1] = 0.2f; rgb.values[2] = 0.2f;
}

QvBaseColor::~QvBaseColor() { s_classTable.detach(); }

QvFieldTable* QvBaseColor::getFieldData() { return s_classTable.get(); }

void QvBaseColor::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::BaseColor, this, state); }
