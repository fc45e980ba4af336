// TransformSeparator: A group that keeps its transformations to itself.
#pragma once

#include "vrml/QvGroup.h"

class QK_EXPORT QvTransformSeparator : public QvGroup {
public:
    QvTransformSeparator();
    ~QvTransformSeparator() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

private:
    static QvClassTable s_classTable;
};
