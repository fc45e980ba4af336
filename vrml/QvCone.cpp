// Cone { parts ALL  bottomRadius 1  height 2 }
// A cone along the y axis, centred on the origin.
#include "vrml/QvCone.h"

#include "vrml/QvTraversal.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Part", "SIDES", 1}, {"Part", "BOTTOM", 2}, {"Part", "ALL", 3},
};

}  // namespace

QvClassTable QvCone::s_classTable;

QvCone::QvCone()
{
    initFields(s_classTable,
               {
                   {"parts", &parts},
                   {"bottomRadius", &bottomRadius},
                   {"height", &height}
               },
               kEnums);

    parts.value = 3;
    bottomRadius.value = 1.0f;
    height.value = 2.0f;
    parts.setEnums(s_classTable.get(), "Part");
}

QvCone::~QvCone() { s_classTable.detach(); }

QvFieldTable* QvCone::getFieldData() { return s_classTable.get(); }

void QvCone::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Cone, this, state); }
