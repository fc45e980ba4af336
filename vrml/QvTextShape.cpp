// Kind { string ""  spacing 1  justification LEFT  width 0 }
#include "vrml/QvTextShape.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Justification", "LEFT", 0}, {"Justification", "CENTER", 1}, {"Justification", "RIGHT", 2},
};

}  // namespace

QvTextShape::QvTextShape(QvClassTable& table)
    : m_table(table)
{
    // Runs before the body of any derived constructor, so the table passed in must already be
    // usable.
    initFields(table,
               {
                   {"string", &string},
                   {"spacing", &spacing},
                   {"justification", &justification},
                   {"width", &width}
               },
               kEnums);

    spacing.value = 1.0f;
    justification.value = 0;
    justification.setEnums(table.get(), "Justification");
}

// The base cannot name the static table of a derived class, so it detaches through the reference
// kept at construction.
QvTextShape::~QvTextShape() { m_table.detach(); }
