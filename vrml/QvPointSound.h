// PointSound: A sound heard within ranges around its location.
#pragma once

#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec3f.h"
#include "vrml/QvSound.h"

class QK_EXPORT QvPointSound : public QvSound {
public:
    QvPointSound();
    ~QvPointSound() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFFloat minRange;
    QvSFFloat maxRange;
    // Not a field: no file sets it; the sound is given it as its direction.
    float direction[3] = {0.0f, 0.0f, 1.0f};

private:
    static QvClassTable s_classTable;
};
