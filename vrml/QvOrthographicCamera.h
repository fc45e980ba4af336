// OrthographicCamera: A parallel projection camera.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFRotation.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvOrthographicCamera : public QvNode {
public:
    QvOrthographicCamera();
    ~QvOrthographicCamera() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f position;
    QvSFRotation orientation;
    QvSFFloat focalDistance;
    QvSFFloat height;
    QvSFFloat nearDistance;
    QvSFFloat farDistance;

private:
    static QvClassTable s_classTable;
};
