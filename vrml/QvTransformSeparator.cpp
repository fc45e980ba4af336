// TransformSeparator { }
// A group that keeps its transformations to itself.
// Children follow the fields.
#include "vrml/QvTransformSeparator.h"

#include "vrml/QvTraversal.h"

QvClassTable QvTransformSeparator::s_classTable;

QvTransformSeparator::QvTransformSeparator()
{
    initFields(s_classTable, {});
}

QvTransformSeparator::~QvTransformSeparator() { s_classTable.detach(); }

QvFieldTable* QvTransformSeparator::getFieldData() { return s_classTable.get(); }

void QvTransformSeparator::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::TransformSeparator, this, state); }
