// SpotLight {
//     on TRUE
//     intensity 1
//     color 1 1 1
//     location 0 0 1
//     direction 0 0 -1
//     dropOffRate 0
//     cutOffAngle 0.785398
// }
// A cone of light from a point.
#include "vrml/QvSpotLight.h"

#include "vrml/QvTraversal.h"

QvClassTable QvSpotLight::s_classTable;

QvSpotLight::QvSpotLight()
{
    // Lists just the four fields this class declares; on, intensity and color are left to the
    // light base, which is why initLightFields is called and not initFields.
    initLightFields(s_classTable,
                    {
                        {"location", &location},
                        {"direction", &direction},
                        {"dropOffRate", &dropOffRate},
                        {"cutOffAngle", &cutOffAngle}
                    });

    location.value[0] = 0.0f; location.value[1] = 0.0f; location.value[2] = 1.0f;
    // Together with the location above, the default beam starts at z = 1 and runs down the z axis,
    // passing the origin after one unit.
    direction.value[0] = 0.0f; direction.value[1] = 0.0f; direction.value[2] = -1.0f;
    dropOffRate.value = 0.0f;
    // Pi / 4 in radians, or 45 degrees.
    cutOffAngle.value = 0.785398f;
}

QvSpotLight::~QvSpotLight() { s_classTable.detach(); }

QvFieldTable* QvSpotLight::getFieldData() { return s_classTable.get(); }

void QvSpotLight::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::SpotLight, this, state); }
