// Transform {
//     translation 0 0 0
//     rotation 0 0 1 0
//     scaleFactor 1 1 1
//     scaleOrientation 0 0 1 0
//     center 0 0 0
// }
// Translation, rotation and scale about a centre, in one node.
#include "vrml/QvTransform.h"

#include "vrml/QvTraversal.h"

QvClassTable QvTransform::s_classTable;

QvTransform::QvTransform()
{
    // A field missing from this list would still exist as a member but would not be handed to the
    // class table under a name.
    initFields(s_classTable,
               {
                   {"translation", &translation},
                   {"rotation", &rotation},
                   {"scaleFactor", &scaleFactor},
                   {"scaleOrientation", &scaleOrientation},
                   {"center", &center}
               });

    translation.value[0] = 0.0f; translation.value[1] = 0.0f; translation.value[2] = 0.0f;
    // The zero angle makes this no rotation at all; the axis is still set to a unit vector along
    // z, so that changing the angle alone gives a valid turn.
    rotation.axis[0] = 0.0f; rotation.axis[1] = 0.0f; rotation.axis[2] = 1.0f; rotation.angle = 0.0f;
    scaleFactor.value[0] = 1.0f; scaleFactor.value[1] = 1.0f; scaleFactor.value[2] = 1.0f;
    // Has no effect while the three scale factors are equal, since a uniform scale is the same in
    // every orientation.
    scaleOrientation.axis[0] = 0.0f; scaleOrientation.axis[1] = 0.0f; scaleOrientation.axis[2] = 1.0f; scaleOrientation.angle = 0.0f;
    center.value[0] = 0.0f; center.value[1] = 0.0f; center.value[2] = 0.0f;
}

QvTransform::~QvTransform() { s_classTable.detach(); }

QvFieldTable* QvTransform::getFieldData() { return s_classTable.get(); }

void QvTransform::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Transform, this, state); }
