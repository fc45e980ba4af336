// AnnotationText { string ""  spacing 1  justification LEFT  width 0 }
// Text drawn as an annotation, with the fields of AsciiText.
#include "vrml/QvAnnotationText.h"

#include "vrml/QvTraversal.h"

QvClassTable QvAnnotationText::s_classTable;

QvAnnotationText::QvAnnotationText()
    : QvTextShape(s_classTable)
{
}

QvFieldTable* QvAnnotationText::getFieldData() { return s_classTable.get(); }

void QvAnnotationText::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::AnnotationText, this, state); }
