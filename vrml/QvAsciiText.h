// AsciiText: Lines of text in the current font, one string per line.
#pragma once

#include "vrml/QvTextShape.h"

class QK_EXPORT QvAsciiText : public QvTextShape {
public:
    QvAsciiText();

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
