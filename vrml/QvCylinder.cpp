// Cylinder { parts ALL  radius 1  height 2 }
// A capped cylinder along the y axis, centred on the origin.
#include "vrml/QvCylinder.h"

#include "vrml/QvTraversal.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Part", "SIDES", 1}, {"Part", "TOP", 2}, {"Part", "BOTTOM", 4}, {"Part", "ALL", 7},
};

}  // namespace

QvClassTable QvCylinder::s_classTable;

QvCylinder::QvCylinder()
{
    initFields(s_classTable,
               {
                   {"parts", &parts},
                   {"radius", &radius},
                   {"height", &height}
               },
               kEnums);

    parts.value = 7;
    radius.value = 1.0f;
    height.value = 2.0f;
    parts.setEnums(s_classTable.get(), "Part");
}

QvCylinder::~QvCylinder() { s_classTable.detach(); }

QvFieldTable* QvCylinder::getFieldData() { return s_classTable.get(); }

void QvCylinder::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::Cylinder, this, state); }
