// WWWInline { name ""  bboxSize 0 0 0  bboxCenter 0 0 0 }
// A world fetched from a URL; it may hold children like any group.
// Children follow the fields.
#include "vrml/QvWWWInline.h"

#include "vrml/QvTraversal.h"

QvClassTable QvWWWInline::s_classTable;

QvWWWInline::QvWWWInline()
{
    initFields(s_classTable,
               {
                   {"name", &name},
                   {"bboxSize", &bboxSize},
                   {"bboxCenter", &bboxCenter}
               });

    bboxSize.value[0] = 0.0f; bboxSize.value[1] = 0.0f; bboxSize.value[2] = 0.0f;
    bboxCenter.value[0] = 0.0f; bboxCenter.value[1] = 0.0f; bboxCenter.value[2] = 0.0f;
}

QvWWWInline::~QvWWWInline() { s_classTable.detach(); }

QvFieldTable* QvWWWInline::getFieldData() { return s_classTable.get(); }

void QvWWWInline::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::WWWInline, this, state); }
