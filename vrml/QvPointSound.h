// PointSound: A sound heard within ranges around its location.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFString.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFString.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvPointSound : public QvNode {
public:
    QvPointSound();
    ~QvPointSound() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFString name;
    QvSFString description;
    QvSFFloat intensity;
    QvSFVec3f location;
    QvSFFloat minRange;
    QvSFFloat maxRange;
    QvSFBool loop;
    QvSFFloat start;
    QvSFFloat pause;
    // Not a field: no file sets it; the sound is given it as its direction.
    float direction[3] = {0.0f, 0.0f, 1.0f};

private:
    static QvClassTable s_classTable;
};
