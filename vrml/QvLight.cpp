// Light { on TRUE  intensity 1  color 1 1 1  ... }
#include "vrml/QvLight.h"

#include <vector>

// Joins the three common slots and the kind's own into one list for a single initFields call, so
// the kind's own begin at position 3.
void QvLight::initLightFields(QvClassTable& table, std::initializer_list<QvFieldSlot> own)
{
    std::vector<QvFieldSlot> fields = {{"on", &on}, {"intensity", &intensity}, {"color", &color}};
    fields.insert(fields.end(), own.begin(), own.end());
    initFields(table, fields);

    on.value = 1;
    intensity.value = 1.0f;
    color.value[0] = 1.0f; color.value[1] = 1.0f; color.value[2] = 1.0f;
}
