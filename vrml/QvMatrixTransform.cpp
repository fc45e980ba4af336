// MatrixTransform { matrix 1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1 }
// A general transformation, row vectors, the translation in the last row.
#include "vrml/QvMatrixTransform.h"

#include "vrml/QvTraversal.h"

QvClassTable QvMatrixTransform::s_classTable;

QvMatrixTransform::QvMatrixTransform()
{
    initFields(s_classTable,
               {
                   {"matrix", &matrix}
               });

    for (int i = 0; i < 4; ++i)
        matrix.value[i][i] = 1.0f;
}

QvMatrixTransform::~QvMatrixTransform() { s_classTable.detach(); }

QvFieldTable* QvMatrixTransform::getFieldData() { return s_classTable.get(); }

void QvMatrixTransform::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::MatrixTransform, this, state); }
