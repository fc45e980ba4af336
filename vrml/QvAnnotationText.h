// AnnotationText: Text drawn as an annotation, with the fields of AsciiText.
#pragma once

#include "vrml/QvTextShape.h"

class QK_EXPORT QvAnnotationText : public QvTextShape {
public:
    QvAnnotationText();

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
