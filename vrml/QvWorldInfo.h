// WorldInfo: The title of the world and notes about it.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFString.h"
#include "vrml/QvSFString.h"

class QK_EXPORT QvWorldInfo : public QvNode {
public:
    QvWorldInfo();
    ~QvWorldInfo() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFString title;
    QvMFString info;

private:
    static QvClassTable s_classTable;
};
