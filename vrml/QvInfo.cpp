// Info { string "<Undefined info>" }
// A note about the world.
#include "vrml/QvInfo.h"

#include "vrml/QvTraversal.h"

// Registers one string field in the class table, gives it a placeholder text until a file supplies
// another, and passes traversal on with the node's kind.
QvClassTable QvInfo::s_classTable;

QvInfo::QvInfo()
{
    initFields(s_classTable,
               {
                   {"string", &string}
               });

    string.value = "<Undefined info>";
}

QvInfo::~QvInfo() { s_classTable.detach(); }

QvFieldTable* QvInfo::getFieldData() { return s_classTable.get(); }

void QvInfo::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Info, this, state); }
