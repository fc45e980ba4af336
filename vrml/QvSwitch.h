// Switch: A group that shows one child, or none at -1.
#pragma once

#include "vrml/QvGroup.h"
#include "vrml/QvSFLong.h"

class QK_EXPORT QvSwitch : public QvGroup {
public:
    QvSwitch();
    ~QvSwitch() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFLong whichChild;

private:
    static QvClassTable s_classTable;
};
