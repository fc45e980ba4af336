// Normal: The normals later shapes index.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFVec3f.h"

class QK_EXPORT QvNormal : public QvNode {
public:
    QvNormal();
    ~QvNormal() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFVec3f vector;

private:
    // Shared by all instances: the constructor passes it to initFields, getFieldData answers from
    // it and the destructor detaches it.
    static QvClassTable s_classTable;
};
