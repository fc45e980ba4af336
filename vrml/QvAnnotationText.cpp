// AnnotationText { string ""  spacing 1  justification LEFT  width 0 }
// Text drawn as an annotation, with the fields of AsciiText.
#include "vrml/QvAnnotationText.h"

#include "vrml/QvTraversal.h"

namespace {

constexpr QvEnumValue kEnums[] = {
    {"Justification", "LEFT", 0}, {"Justification", "CENTER", 1}, {"Justification", "RIGHT", 2},
};

} // namespace

QvClassTable QvAnnotationText::s_classTable;

QvAnnotationText::QvAnnotationText()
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

QvAnnotationText::~QvAnnotationText() { s_classTable.detach(); }

QvFieldTable* QvAnnotationText::getFieldData() { return s_classTable.get(); }

void QvAnnotationText::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::AnnotationText, this, state); }
