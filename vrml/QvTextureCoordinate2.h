// TextureCoordinate2: The texture coordinates later shapes index.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFVec2f.h"

class QK_EXPORT QvTextureCoordinate2 : public QvNode {
public:
    QvTextureCoordinate2();
    ~QvTextureCoordinate2() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    // A multiple-value field: one node holds a whole list of 2D pairs for shapes to pick from.
    QvMFVec2f point;

private:
    static QvClassTable s_classTable;
};
