// Separator: A group that keeps the properties it sets to itself.
#pragma once

#include "vrml/QvGroup.h"
#include "vrml/QvSFEnum.h"

class QK_EXPORT QvSeparator : public QvGroup {
public:
    QvSeparator();
    ~QvSeparator() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFEnum renderCulling;
    QvSFEnum renderCaching;

private:
    static QvClassTable s_classTable;
};
