// WorldInfo { title ""  info "" }
// The title of the world and notes about it.
#include "vrml/QvWorldInfo.h"

#include "vrml/QvTraversal.h"

QvClassTable QvWorldInfo::s_classTable;

QvWorldInfo::QvWorldInfo()
{
    initFields(s_classTable,
               {
                   {"title", &title},
                   {"info", &info}
               });
}

QvWorldInfo::~QvWorldInfo() { s_classTable.detach(); }

QvFieldTable* QvWorldInfo::getFieldData() { return s_classTable.get(); }

void QvWorldInfo::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::WorldInfo, this, state); }
