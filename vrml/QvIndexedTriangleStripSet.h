// IndexedTriangleStripSet: Triangle strips from indices into the current coordinates; -1 ends a strip.
#pragma once

#include "vrml/QvIndexedShape.h"

class QK_EXPORT QvIndexedTriangleStripSet : public QvIndexedShape {
public:
    QvIndexedTriangleStripSet();

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
