// DirectionalLight { on TRUE  intensity 1  color 1 1 1  direction 0 0 -1 }
// A light from one direction, as from far away.
#include "vrml/QvDirectionalLight.h"

#include "vrml/QvTraversal.h"

QvClassTable QvDirectionalLight::s_classTable;

QvDirectionalLight::QvDirectionalLight()
{
    initFields(s_classTable,
               {
                   {"on", &on},
                   {"intensity", &intensity},
                   {"color", &color},
                   {"direction", &direction}
               });

    on.value = 1;
    intensity.value = 1.0f;
    color.value[0] = 1.0f; color.value[1] = 1.0f; color.value[2] = 1.0f;
    direction.value[0] = 0.0f; direction.value[1] = 0.0f; direction.value[2] = -1.0f;
}

QvDirectionalLight::~QvDirectionalLight() { s_classTable.detach(); }

QvFieldTable* QvDirectionalLight::getFieldData() { return s_classTable.get(); }

void QvDirectionalLight::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::DirectionalLight, this, state); }
