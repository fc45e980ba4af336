// MaterialBinding { value DEFAULT }
// How materials are bound to the parts of later shapes.
#include "vrml/QvMaterialBinding.h"

#include "vrml/QvTraversal.h"

QvClassTable QvMaterialBinding::s_classTable;

QvMaterialBinding::QvMaterialBinding()
    : QvBinding(s_classTable)
{
}

QvFieldTable* QvMaterialBinding::getFieldData() { return s_classTable.get(); }

void QvMaterialBinding::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::MaterialBinding, this, state); }
