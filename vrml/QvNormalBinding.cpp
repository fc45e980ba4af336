// NormalBinding { value DEFAULT }
// How normals are bound to the parts of later shapes.
#include "vrml/QvNormalBinding.h"

#include "vrml/QvTraversal.h"

QvClassTable QvNormalBinding::s_classTable;

QvNormalBinding::QvNormalBinding()
    : QvBinding(s_classTable)
{
}

QvFieldTable* QvNormalBinding::getFieldData() { return s_classTable.get(); }

void QvNormalBinding::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::NormalBinding, this, state); }
