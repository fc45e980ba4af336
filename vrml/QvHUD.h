// HUD: A group shown as part of the heads-up display.
#pragma once

#include "vrml/QvGroup.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvHUD : public QvGroup {
public:
    QvHUD();
    ~QvHUD() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f position;
    QvSFVec3f size;

private:
    static QvClassTable s_classTable;
};
