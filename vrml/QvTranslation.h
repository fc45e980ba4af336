// Translation: A translation.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvTranslation : public QvNode {
public:
    QvTranslation();
    ~QvTranslation() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f translation;

private:
    // Shared by all nodes of this class; the offset itself lives in each instance, in translation.
    static QvClassTable s_classTable;
};
