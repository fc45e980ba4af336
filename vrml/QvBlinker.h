// Blinker: A switch that steps through its children; the inherited whichChild is no field of this class.
#pragma once

#include "vrml/QvSwitch.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvBlinker : public QvSwitch {
public:
    QvBlinker();
    ~QvBlinker() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFFloat speed;
    QvSFBool on;

private:
    static QvClassTable s_classTable;
};
