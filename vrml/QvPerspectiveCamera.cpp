// PerspectiveCamera {
//     position 0 0 1
//     orientation 0 0 1 0
//     focalDistance 5
//     heightAngle 0.785398
//     nearDistance 1
//     farDistance 10
// }
// A perspective camera.
#include "vrml/QvPerspectiveCamera.h"

#include "vrml/QvTraversal.h"

QvClassTable QvPerspectiveCamera::s_classTable;

QvPerspectiveCamera::QvPerspectiveCamera()
{
    initFields(s_classTable,
               {
                   {"position", &position},
                   {"orientation", &orientation},
                   {"focalDistance", &focalDistance},
                   {"heightAngle", &heightAngle},
                   {"nearDistance", &nearDistance},
                   {"farDistance", &farDistance}
               });

    position.value[0] = 0.0f; position.value[1] = 0.0f; position.value[2] = 1.0f;
    orientation.axis[0] = 0.0f; orientation.axis[1] = 0.0f; orientation.axis[2] = 1.0f; orientation.angle = 0.0f;
    focalDistance.value = 5.0f;
    heightAngle.value = 0.785398f;
    nearDistance.value = 1.0f;
    farDistance.value = 10.0f;
}

QvPerspectiveCamera::~QvPerspectiveCamera() { s_classTable.detach(); }

QvFieldTable* QvPerspectiveCamera::getFieldData() { return s_classTable.get(); }

void QvPerspectiveCamera::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::PerspectiveCamera, this, state); }
