// Texture2Transform { translation 0 0  rotation 0  scaleFactor 1 1  center 0 0 }
// A transformation of texture coordinates.
#include "vrml/QvTexture2Transform.h"

#include "vrml/QvTraversal.h"

QvClassTable QvTexture2Transform::s_classTable;

QvTexture2Transform::QvTexture2Transform()
{
    // The strings are the names a field has in the file, while the pointers lead to members of
    // this one instance.
    initFields(s_classTable,
               {
                   {"translation", &translation},
                   {"rotation", &rotation},
                   {"scaleFactor", &scaleFactor},
                   {"center", &center}
               });

    translation.value[0] = 0.0f; translation.value[1] = 0.0f;
    rotation.value = 0.0f;
    // Scaling multiplies, so the neutral value is 1 where the other three fields use 0; a default
    // of 0 would collapse all texture coordinates onto one point.
    scaleFactor.value[0] = 1.0f; scaleFactor.value[1] = 1.0f;
    center.value[0] = 0.0f; center.value[1] = 0.0f;
}

QvTexture2Transform::~QvTexture2Transform() { s_classTable.detach(); }

QvFieldTable* QvTexture2Transform::getFieldData() { return s_classTable.get(); }

void QvTexture2Transform::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Texture2Transform, this, state); }
