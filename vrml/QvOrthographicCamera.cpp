// OrthographicCamera {
//     position 0 0 1
//     orientation 0 0 1 0
//     focalDistance 5
//     height 2
//     nearDistance 1
//     farDistance 10
// }
// A parallel projection camera.
#include "vrml/QvOrthographicCamera.h"

#include "vrml/QvTraversal.h"

QvClassTable QvOrthographicCamera::s_classTable;

QvOrthographicCamera::QvOrthographicCamera()
{
    initFields(s_classTable,
               {
                   {"position", &position},
                   {"orientation", &orientation},
                   {"focalDistance", &focalDistance},
                   {"height", &height},
                   {"nearDistance", &nearDistance},
                   {"farDistance", &farDistance}
               });

    position.value[0] = 0.0f; position.value[1] = 0.0f; position.value[2] = 1.0f;
    orientation.axis[0] = 0.0f; orientation.axis[1] = 0.0f; orientation.axis[2] = 1.0f; orientation.angle = 0.0f;
    focalDistance.value = 5.0f;
    height.value = 2.0f;
    nearDistance.value = 1.0f;
    farDistance.value = 10.0f;
}

QvOrthographicCamera::~QvOrthographicCamera() { s_classTable.detach(); }

QvFieldTable* QvOrthographicCamera::getFieldData() { return s_classTable.get(); }

void QvOrthographicCamera::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::OrthographicCamera, this, state); }
