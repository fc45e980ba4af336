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
    initSoundFields(s_classTable,
                    {
                        {"minRange", &minRange},
                        {"maxRange", &maxRange}
                    });

    minRange.value = 1.0f;
    maxRange.value = 0.0f;
}

QvPointSound::~QvPointSound() { s_classTable.detach(); }

QvFieldTable* QvPointSound::getFieldData() { return s_classTable.get(); }

void QvPointSound::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::PointSound, this, state); }
