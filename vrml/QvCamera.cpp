// Camera { position 0 0 1  orientation 0 0 1 0  focalDistance 5  <size>  nearDistance 1  farDistance 10 }
#include "vrml/QvCamera.h"

void QvCamera::initCameraFields(QvClassTable& table, const char* sizeName, QvSFFloat& size, float sizeDefault)
{
    // The order fixes each field's index: position is 0 and the size field is 3 in either camera.
    initFields(table,
               {
                   {"position", &position},
                   {"orientation", &orientation},
                   {"focalDistance", &focalDistance},
                   {sizeName, &size},
                   {"nearDistance", &nearDistance},
                   {"farDistance", &farDistance}
               });

    position.value[0] = 0.0f; position.value[1] = 0.0f; position.value[2] = 1.0f;
    // Angle 0 leaves the view along -z; from z = 1, a focalDistance of 5 puts the focal point at z
    // = -4.
    orientation.axis[0] = 0.0f; orientation.axis[1] = 0.0f; orientation.axis[2] = 1.0f; orientation.angle = 0.0f;
    focalDistance.value = 5.0f;
    size.value = sizeDefault;
    nearDistance.value = 1.0f;
    farDistance.value = 10.0f;
}
