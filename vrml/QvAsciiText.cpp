// AsciiText { string ""  spacing 1  justification LEFT  width 0 }
// Lines of text in the current font, one string per line.
#include "vrml/QvAsciiText.h"

#include "vrml/QvTraversal.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Justification", "LEFT", 0}, {"Justification", "CENTER", 1}, {"Justification", "RIGHT", 2},
};

} // namespace

QvClassTable QvAsciiText::s_classTable;

QvAsciiText::QvAsciiText()
{
    initFields(s_classTable,
               {
                   {"string", &string},
                   {"spacing", &spacing},
                   {"justification", &justification},
                   {"width", &width}
               },
               kEnums);

    spacing.value = 1.0f;
    justification.value = 0;
    justification.setEnums(s_classTable.get(), "Justification");
}

QvAsciiText::~QvAsciiText() { s_classTable.detach(); }

QvFieldTable* QvAsciiText::getFieldData() { return s_classTable.get(); }

void QvAsciiText::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::AsciiText, this, state); }
