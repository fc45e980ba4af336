// Texture2Transform: A transformation of texture coordinates.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec2f.h"

class QK_EXPORT QvTexture2Transform : public QvNode {
public:
    QvTexture2Transform();
    ~QvTexture2Transform() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec2f translation;
    // One angle is enough, since a turn in the texture plane needs no axis; the rotation of
    // QvTransform, by contrast, carries an axis and an angle.
    QvSFFloat rotation;
    QvSFVec2f scaleFactor;
    QvSFVec2f center;

private:
    static QvClassTable s_classTable;
};
