// PointSound {
//     name ""
//     description ""
//     intensity 1
//     location 0 0 0
//     minRange 1
//     maxRange 0
//     loop TRUE
//     start 0
//     pause 0
// }
// A sound heard within ranges around its location.
#include "vrml/QvPointSound.h"

#include "vrml/QvTraversal.h"

QvClassTable QvPointSound::s_classTable;

QvPointSound::QvPointSound()
{
    initFields(s_classTable,
               {
                   {"name", &name},
                   {"description", &description},
                   {"intensity", &intensity},
                   {"location", &location},
                   {"minRange", &minRange},
                   {"maxRange", &maxRange},
                   {"loop", &loop},
                   {"start", &start},
                   {"pause", &pause}
               });

    intensity.value = 1.0f;
    location.value[0] = 0.0f; location.value[1] = 0.0f; location.value[2] = 0.0f;
    minRange.value = 1.0f;
    maxRange.value = 0.0f;
    loop.value = 1;
    start.value = 0.0f;
    pause.value = 0.0f;
}

QvPointSound::~QvPointSound() { s_classTable.detach(); }

QvFieldTable* QvPointSound::getFieldData() { return s_classTable.get(); }

void QvPointSound::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::PointSound, this, state); }
