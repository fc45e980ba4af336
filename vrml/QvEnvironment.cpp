// Environment {
//     ambientIntensity 0.2
//     ambientColor 1 1 1
//     attenuation 1 1 1
//     fogColor 1 1 1
//     fogVisibility 0
// }
// fogType has no default in the format; it starts at zero.
// Ambient light and fog. fogType starts at NONE.
#include "vrml/QvEnvironment.h"

#include "vrml/QvTraversal.h"

namespace {

// The type name in each row ties its value to one enumeration; a row with another name would start
// a second one.
constexpr QvEnumValue kEnums[] = {
    {"FogType", "NONE", 0}, {"FogType", "HAZE", 1}, {"FogType", "FOG", 2}, {"FogType", "SMOKE", 3},
};

}  // namespace

QvClassTable QvEnvironment::s_classTable;

QvEnvironment::QvEnvironment()
{
    // The order here is also the field index: fogType is 3, fogVisibility 5.
    initFields(s_classTable,
               {
                   {"ambientIntensity", &ambientIntensity},
                   {"ambientColor", &ambientColor},
                   {"attenuation", &attenuation},
                   {"fogType", &fogType},
                   {"fogColor", &fogColor},
                   {"fogVisibility", &fogVisibility}
               },
               kEnums);

    ambientIntensity.value = 0.2f;
    ambientColor.value[0] = 1.0f; ambientColor.value[1] = 1.0f; ambientColor.value[2] = 1.0f;
    attenuation.value[0] = 1.0f; attenuation.value[1] = 1.0f; attenuation.value[2] = 1.0f;
    fogColor.value[0] = 1.0f; fogColor.value[1] = 1.0f; fogColor.value[2] = 1.0f;
    fogVisibility.value = 0.0f;
    // "FogType" must match the name in kEnums, because the table looks enumerations up by it and
    // reports a count of 0 for one it lacks.
    fogType.setEnums(s_classTable.get(), "FogType");
}

// After the last instance detaches, the next one constructed starts with an empty table and must
// register again.
QvEnvironment::~QvEnvironment() { s_classTable.detach(); }

QvFieldTable* QvEnvironment::getFieldData() { return s_classTable.get(); }

void QvEnvironment::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Environment, this, state); }
