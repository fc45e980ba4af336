// AsciiText { string ""  spacing 1  justification LEFT  width 0 }
// Lines of text in the current font, one string per line.
#include "vrml/QvAsciiText.h"

#include "vrml/QvTraversal.h"

QvClassTable QvAsciiText::s_classTable;

QvAsciiText::QvAsciiText()
    : QvTextShape(s_classTable)
{
}

QvFieldTable* QvAsciiText::getFieldData() { return s_classTable.get(); }

void QvAsciiText::traverse(QvBuildState* state) { QvTraversal::run(QvNodeKind::AsciiText, this, state); }
