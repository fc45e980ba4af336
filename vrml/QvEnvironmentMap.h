// EnvironmentMap: Whether later shapes reflect their surroundings.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"

class QK_EXPORT QvEnvironmentMap : public QvNode {
public:
    QvEnvironmentMap();
    ~QvEnvironmentMap() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool envmap;

private:
    // Static, so all instances share one count, which decides when the table is created and when
    // it is freed.
    static QvClassTable s_classTable;
};
