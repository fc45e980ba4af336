// Sound { name ""  description ""  intensity 1  location 0 0 0  ...  loop TRUE  start 0  pause 0 }
#include "vrml/QvSound.h"

#include <vector>

void QvSound::initSoundFields(QvClassTable& table, std::initializer_list<QvFieldSlot> own)
{
    std::vector<QvFieldSlot> fields = {
        {"name", &name}, {"description", &description}, {"intensity", &intensity}, {"location", &location}};
    // The kind's fields go in the middle: with one own field, it is fifth of eight, after location
    // and before loop.
    fields.insert(fields.end(), own.begin(), own.end());
    fields.insert(fields.end(), {{"loop", &loop}, {"start", &start}, {"pause", &pause}});
    initFields(table, fields);

    // The name and description fields get no default here, so they keep their constructed state.
    intensity.value = 1.0f;
    location.value[0] = 0.0f; location.value[1] = 0.0f; location.value[2] = 0.0f;
    loop.value = 1;
    start.value = 0.0f;
    pause.value = 0.0f;
}
