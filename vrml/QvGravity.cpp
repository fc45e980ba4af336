// Gravity { type DEFAULT  value 9.8 }
// The pull on the viewer; its direction is no field.
#include "vrml/QvGravity.h"

#include "vrml/QvTraversal.h"

namespace {

// Registers type and value with the Binding enumeration and starts a node at DEFAULT and 9.8;
// direction is not registered and keeps its initializer.
constexpr QvEnumValue kEnums[] = {
    {"Binding", "DEFAULT", 0}, {"Binding", "NONE", 1}, {"Binding", "PLANE", 2}, {"Binding", "POINT", 3},
};

}  // namespace

QvClassTable QvGravity::s_classTable;

QvGravity::QvGravity()
{
    initFields(s_classTable,
               {
                   {"type", &type},
                   {"value", &value}
               },
               kEnums);

    type.value = 0;
    value.value = 9.8f;
    // Names the same Binding type as kEnums, and runs after initFields has been given that list.
    type.setEnums(s_classTable.get(), "Binding");
}

QvGravity::~QvGravity() { s_classTable.detach(); }

QvFieldTable* QvGravity::getFieldData() { return s_classTable.get(); }

void QvGravity::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Gravity, this, state); }
