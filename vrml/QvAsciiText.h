// AsciiText: Lines of text in the current font, one string per line.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFFloat.h"
#include "vrml/QvMFString.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvAsciiText : public QvNode {
public:
    QvAsciiText();
    ~QvAsciiText() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFString string;
    QvSFFloat spacing;
    QvSFEnum justification;
    QvMFFloat width;

private:
    static QvClassTable s_classTable;
};
