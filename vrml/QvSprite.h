// Sprite: A picture that always faces the viewer.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFString.h"

class QK_EXPORT QvSprite : public QvNode {
public:
    QvSprite();
    ~QvSprite() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFString texture;

private:
    static QvClassTable s_classTable;
};
