// HiddenSurfaceRemoval { hiddensurfaceremoval FALSE }
// A rendering switch.
#include "vrml/QvHiddenSurfaceRemoval.h"

#include "vrml/QvTraversal.h"

// Registers a single switch in the class table, starts it at 0, which is FALSE, and passes
// traversal on with the node's kind.
QvClassTable QvHiddenSurfaceRemoval::s_classTable;

QvHiddenSurfaceRemoval::QvHiddenSurfaceRemoval()
{
    initFields(s_classTable,
               {
                   {"hiddensurfaceremoval", &hiddensurfaceremoval}
               });

    hiddensurfaceremoval.value = 0;
}

// Matches the initFields call in the constructor, once per instance of the shared table.
QvHiddenSurfaceRemoval::~QvHiddenSurfaceRemoval() { s_classTable.detach(); }

QvFieldTable* QvHiddenSurfaceRemoval::getFieldData() { return s_classTable.get(); }

void QvHiddenSurfaceRemoval::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::HiddenSurfaceRemoval, this, state); }
