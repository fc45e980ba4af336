// MotionBlur { on TRUE }
// A rendering switch.
#include "vrml/QvMotionBlur.h"

#include "vrml/QvTraversal.h"

QvClassTable QvMotionBlur::s_classTable;

QvMotionBlur::QvMotionBlur()
{
    // Only the first instance enters the name in the shared table, but every instance has its
    // field tied to itself and gets its own default below.
    initFields(s_classTable,
               {
                   {"on", &on}
               });

    on.value = 1;
}

QvMotionBlur::~QvMotionBlur() { s_classTable.detach(); }

QvFieldTable* QvMotionBlur::getFieldData() { return s_classTable.get(); }

void QvMotionBlur::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::MotionBlur, this, state); }
