// Translation { translation 0 0 0 }
// A translation.
#include "vrml/QvTranslation.h"

#include "vrml/QvTraversal.h"

QvClassTable QvTranslation::s_classTable;

QvTranslation::QvTranslation()
{
    initFields(s_classTable,
               {
                   {"translation", &translation}
               });

    // A zero offset is the identity, so a node that gives no translation field describes no
    // movement.
    translation.value[0] = 0.0f; translation.value[1] = 0.0f; translation.value[2] = 0.0f;
}

// Constructor and destructor use the same shared table, one initFields call against one detach.
QvTranslation::~QvTranslation() { s_classTable.detach(); }

QvFieldTable* QvTranslation::getFieldData() { return s_classTable.get(); }

void QvTranslation::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Translation, this, state); }
