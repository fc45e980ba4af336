// IndexedFaceSet: Polygons from indices into the current coordinates; -1 ends a face.
#pragma once

#include "vrml/QvIndexedShape.h"

class QK_EXPORT QvIndexedFaceSet : public QvIndexedShape {
public:
    QvIndexedFaceSet();

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
