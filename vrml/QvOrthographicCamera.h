// OrthographicCamera: A parallel projection camera.
#pragma once

#include "vrml/QvCamera.h"

class QK_EXPORT QvOrthographicCamera : public QvCamera {
public:
    QvOrthographicCamera();
    ~QvOrthographicCamera() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    // Registered by the constructor through initCameraFields under the name "height", with 2.0f
    // passed along as its default.
    QvSFFloat height;

private:
    static QvClassTable s_classTable;
};
