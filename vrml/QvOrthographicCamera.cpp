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

// The view is `height` units high.
QvOrthographicCamera::QvOrthographicCamera() { initCameraFields(s_classTable, "height", height, 2.0f); }

QvOrthographicCamera::~QvOrthographicCamera() { s_classTable.detach(); }

QvFieldTable* QvOrthographicCamera::getFieldData() { return s_classTable.get(); }

void QvOrthographicCamera::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::OrthographicCamera, this, state); }
