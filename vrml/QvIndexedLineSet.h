// IndexedLineSet: Polylines from indices into the current coordinates; -1 ends a line.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFLong.h"

class QK_EXPORT QvIndexedLineSet : public QvNode {
public:
    QvIndexedLineSet();
    ~QvIndexedLineSet() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFLong coordIndex;
    QvMFLong materialIndex;
    QvMFLong normalIndex;
    QvMFLong textureCoordIndex;

private:
    static QvClassTable s_classTable;
};
