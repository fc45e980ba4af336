// The fields the two cameras share; each adds the one that sizes its view and keeps
// a class table of its own.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFRotation.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvCamera : public QvNode {
public:
    QvSFVec3f position;
    QvSFRotation orientation;
    QvSFFloat focalDistance;
    QvSFFloat nearDistance;
    QvSFFloat farDistance;

protected:
    QvCamera() = default;
    // Registers the fields in their order, the view's size fourth, and writes the
    // defaults; called once the camera's own field exists.
    void initCameraFields(QvClassTable& table, const char* sizeName, QvSFFloat& size, float sizeDefault);
};
