// IndexedLineSet: Polylines from indices into the current coordinates; -1 ends a line.
#pragma once

#include "vrml/QvIndexedShape.h"

class QK_EXPORT QvIndexedLineSet : public QvIndexedShape {
public:
    QvIndexedLineSet();

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
