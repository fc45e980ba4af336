// DirectedSound: A sound heard within ranges in front of and behind its location.
#pragma once

#include "vrml/QvSFFloat.h"
#include "vrml/QvSFVec3f.h"
#include "vrml/QvSound.h"

class QK_EXPORT QvDirectedSound : public QvSound {
public:
    QvDirectedSound();
    ~QvDirectedSound() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFVec3f direction;
    QvSFFloat minFrontRange;
    QvSFFloat maxFrontRange;
    QvSFFloat minBackRange;
    QvSFFloat maxBackRange;

private:
    static QvClassTable s_classTable;
};
