// Info: A note about the world.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFString.h"

// Carries a single string as a public field, described by a class table that the instances share.
class QK_EXPORT QvInfo : public QvNode {
public:
    QvInfo();
    ~QvInfo() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFString string;

private:
    static QvClassTable s_classTable;
};
