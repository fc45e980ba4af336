// PointLight { on TRUE  intensity 1  color 1 1 1  location 0 0 1 }
// A light shining in all directions from a point.
#include "vrml/QvPointLight.h"

#include "vrml/QvTraversal.h"

QvClassTable QvPointLight::s_classTable;

QvPointLight::QvPointLight()
{
    initLightFields(s_classTable,
                    {
                        {"location", &location}
                    });

    location.value[0] = 0.0f; location.value[1] = 0.0f; location.value[2] = 1.0f;
}

QvPointLight::~QvPointLight() { s_classTable.detach(); }

QvFieldTable* QvPointLight::getFieldData() { return s_classTable.get(); }

void QvPointLight::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::PointLight, this, state); }
