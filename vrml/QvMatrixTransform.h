// MatrixTransform: A general transformation, row vectors, the translation in the last row.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFMatrix.h"

class QK_EXPORT QvMatrixTransform : public QvNode {
public:
    QvMatrixTransform();
    ~QvMatrixTransform() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFMatrix matrix;

private:
    static QvClassTable s_classTable;
};
