// DirectedSound: A sound heard within ranges in front of and behind its location.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFString.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFString.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvDirectedSound : public QvNode {
public:
    QvDirectedSound();
    ~QvDirectedSound() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvMFString name;
    QvSFString description;
    QvSFFloat intensity;
    QvSFVec3f location;
    QvSFVec3f direction;
    QvSFFloat minFrontRange;
    QvSFFloat maxFrontRange;
    QvSFFloat minBackRange;
    QvSFFloat maxBackRange;
    QvSFBool loop;
    QvSFFloat start;
    QvSFFloat pause;

private:
    static QvClassTable s_classTable;
};
