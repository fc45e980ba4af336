// DirectionalLight { on TRUE  intensity 1  color 1 1 1  direction 0 0 -1 }
// A light from one direction, as from far away.
#include "vrml/QvDirectionalLight.h"

#include "vrml/QvTraversal.h"

QvClassTable QvDirectionalLight::s_classTable;

QvDirectionalLight::QvDirectionalLight()
{
    initLightFields(s_classTable,
                    {
                        {"direction", &direction}
                    });

    direction.value[0] = 0.0f; direction.value[1] = 0.0f; direction.value[2] = -1.0f;
}

QvDirectionalLight::~QvDirectionalLight() { s_classTable.detach(); }

QvFieldTable* QvDirectionalLight::getFieldData() { return s_classTable.get(); }

void QvDirectionalLight::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::DirectionalLight, this, state); }
