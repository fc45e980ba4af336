// ShapeHints: What later shapes promise about their faces.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvShapeHints : public QvNode {
public:
    QvShapeHints();
    ~QvShapeHints() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFEnum vertexOrdering;
    QvSFEnum shapeType;
    QvSFEnum faceType;
    // Starts at 0.5 from the constructor, not the 0 of QvSFFloat.
    QvSFFloat creaseAngle;

private:
    // Shared by all nodes of this class; the three enumeration fields take their names from it.
    static QvClassTable s_classTable;
};
