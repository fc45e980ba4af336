// CollisionDetection { collision FALSE }
// Also read as CollideStyle.
// Whether later shapes stop the viewer.
#include "vrml/QvCollideStyle.h"

#include "vrml/QvTraversal.h"

QvClassTable QvCollideStyle::s_classTable;

QvCollideStyle::QvCollideStyle()
{
    initFields(s_classTable,
               {
                   {"collision", &collision}
               });

    collision.value = 0;
}

QvCollideStyle::~QvCollideStyle() { s_classTable.detach(); }

QvFieldTable* QvCollideStyle::getFieldData() { return s_classTable.get(); }

void QvCollideStyle::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::CollideStyle, this, state); }
