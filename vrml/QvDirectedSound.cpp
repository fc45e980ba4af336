// DirectedSound {
//     name ""
//     description ""
//     intensity 1
//     location 0 0 0
//     direction 0 0 1
//     minFrontRange 1
//     maxFrontRange 0
//     minBackRange 1
//     maxBackRange 0
//     loop TRUE
//     start 0
//     pause 0
// }
// A sound heard within ranges in front of and behind its location.
#include "vrml/QvDirectedSound.h"

#include "vrml/QvTraversal.h"

QvClassTable QvDirectedSound::s_classTable;

QvDirectedSound::QvDirectedSound()
{
    initSoundFields(s_classTable,
                    {
                        {"direction", &direction},
                        {"minFrontRange", &minFrontRange},
                        {"maxFrontRange", &maxFrontRange},
                        {"minBackRange", &minBackRange},
                        {"maxBackRange", &maxBackRange}
                    });

    direction.value[0] = 0.0f; direction.value[1] = 0.0f; direction.value[2] = 1.0f;
    minFrontRange.value = 1.0f;
    maxFrontRange.value = 0.0f;
    minBackRange.value = 1.0f;
    maxBackRange.value = 0.0f;
}

QvDirectedSound::~QvDirectedSound() { s_classTable.detach(); }

QvFieldTable* QvDirectedSound::getFieldData() { return s_classTable.get(); }

void QvDirectedSound::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::DirectedSound, this, state); }
