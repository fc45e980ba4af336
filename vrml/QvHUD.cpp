// HUD { position 0 0 0  size 0 0 0 }
// A group shown as part of the heads-up display.
// Children follow the fields.
#include "vrml/QvHUD.h"

#include "vrml/QvTraversal.h"

QvClassTable QvHUD::s_classTable;

QvHUD::QvHUD()
{
    initFields(s_classTable,
               {
                   {"position", &position},
                   {"size", &size}
               });

    position.value[0] = 0.0f; position.value[1] = 0.0f; position.value[2] = 0.0f;
    size.value[0] = 0.0f; size.value[1] = 0.0f; size.value[2] = 0.0f;
}

QvHUD::~QvHUD() { s_classTable.detach(); }

QvFieldTable* QvHUD::getFieldData() { return s_classTable.get(); }

void QvHUD::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::HUD, this, state); }
