// AxisAlignment { alignment NOAXISALIGNMENT }
// Turns later shapes towards the viewer.
#include "vrml/QvAxisAlignment.h"

#include "vrml/QvTraversal.h"

namespace {

// Four alternatives rather than separate bits: ALIGNAXISXYZ is 3, the same number as 1 | 2.
constexpr QvEnumValue kEnums[] = {
    {"Alignment", "NOAXISALIGNMENT", 0}, {"Alignment", "ALIGNAXISZORIENTX", 1}, {"Alignment", "ALIGNAXISZORIENTY", 2}, {"Alignment", "ALIGNAXISXYZ", 3},
};

}  // namespace

QvClassTable QvAxisAlignment::s_classTable;

QvAxisAlignment::QvAxisAlignment()
{
    initFields(s_classTable,
               {
                   {"alignment", &alignment}
               },
               kEnums);

    alignment.value = 0;
    // Has to follow initFields: s_classTable.get() returns null until a first instance has
    // attached the table.
    alignment.setEnums(s_classTable.get(), "Alignment");
}

// The last instance to detach frees the table.
QvAxisAlignment::~QvAxisAlignment() { s_classTable.detach(); }

QvFieldTable* QvAxisAlignment::getFieldData() { return s_classTable.get(); }

void QvAxisAlignment::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::AxisAlignment, this, state); }
