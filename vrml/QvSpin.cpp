// Spin { objectname ""  axes GLOBAL  xangle 0  yangle 0  zangle 0 }
// Spins a named object by angles per tick.
#include "vrml/QvSpin.h"

#include "vrml/QvTraversal.h"

namespace {

// The first string of each row names the enumeration and setEnums is given the same string, so the
// two must stay spelled alike.
constexpr QvEnumValue kEnums[] = {
    {"Axes", "GLOBAL", 0}, {"Axes", "LOCAL", 1}, {"Axes", "CENTER", 2},
};

}  // namespace

QvClassTable QvSpin::s_classTable;

QvSpin::QvSpin()
{
    initFields(s_classTable,
               {
                   {"objectname", &objectname},
                   {"axes", &axes},
                   {"xangle", &xangle},
                   {"yangle", &yangle},
                   {"zangle", &zangle}
               },
               kEnums);

    // Zero is the value of GLOBAL in kEnums; renumbering the rows would change this default.
    axes.value = 0;
    xangle.value = 0.0f;
    yangle.value = 0.0f;
    zangle.value = 0.0f;
    // Comes after initFields, the call that takes kEnums along with the table.
    axes.setEnums(s_classTable.get(), "Axes");
}

QvSpin::~QvSpin() { s_classTable.detach(); }

QvFieldTable* QvSpin::getFieldData() { return s_classTable.get(); }

void QvSpin::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Spin, this, state); }
