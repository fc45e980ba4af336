// Scale { scaleFactor 1 1 1 }
// A scale along the three axes.
#include "vrml/QvScale.h"

#include "vrml/QvTraversal.h"

QvClassTable QvScale::s_classTable;

QvScale::QvScale()
{
    initFields(s_classTable,
               {
                   {"scaleFactor", &scaleFactor}
               });

    // QvSFVec3f starts as zeros, which would flatten everything scaled by it; ones leave sizes
    // unchanged. These defaults stand for a node whose file text gives no scaleFactor.
    scaleFactor.value[0] = 1.0f; scaleFactor.value[1] = 1.0f; scaleFactor.value[2] = 1.0f;
}

QvScale::~QvScale() { s_classTable.detach(); }

QvFieldTable* QvScale::getFieldData() { return s_classTable.get(); }

void QvScale::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Scale, this, state); }
