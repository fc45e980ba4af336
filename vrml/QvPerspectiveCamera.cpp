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

// The view is `heightAngle` radians high (pi/4 as a float by default).
QvPerspectiveCamera::QvPerspectiveCamera() { initCameraFields(s_classTable, "heightAngle", heightAngle, 0.785398f); }

QvPerspectiveCamera::~QvPerspectiveCamera() { s_classTable.detach(); }

QvFieldTable* QvPerspectiveCamera::getFieldData() { return s_classTable.get(); }

void QvPerspectiveCamera::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::PerspectiveCamera, this, state); }
