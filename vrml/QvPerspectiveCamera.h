// PerspectiveCamera: A perspective camera.
#pragma once

#include "vrml/QvCamera.h"

class QK_EXPORT QvPerspectiveCamera : public QvCamera {
public:
    QvPerspectiveCamera();
    ~QvPerspectiveCamera() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    // Registered by the constructor through initCameraFields under the name "heightAngle", with
    // 0.785398f passed along as its default.
    QvSFFloat heightAngle;

private:
    static QvClassTable s_classTable;
};
