// AnnotationText: Text drawn as an annotation, with the fields of AsciiText.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFFloat.h"
#include "vrml/QvMFString.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvAnnotationText : public QvNode {
public:
    QvAnnotationText();
    ~QvAnnotationText() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFString string;
    QvSFFloat spacing;
    QvSFEnum justification;
    QvMFFloat width;

private:
    static QvClassTable s_classTable;
};
