// IndexedTriangleStripSet: Triangle strips from indices into the current coordinates; -1 ends a strip.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFLong.h"

class QK_EXPORT QvIndexedTriangleStripSet : public QvNode {
public:
    QvIndexedTriangleStripSet();
    ~QvIndexedTriangleStripSet() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFLong coordIndex;
    QvMFLong materialIndex;
    QvMFLong normalIndex;
    QvMFLong textureCoordIndex;

private:
    static QvClassTable s_classTable;
};
