// Animator: Plays frames of a VUE animation file on a named object.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFLong.h"
#include "vrml/QvSFString.h"

class QK_EXPORT QvAnimator : public QvNode {
public:
    QvAnimator();
    ~QvAnimator() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFString filename;
    QvSFString objectname;
    QvSFEnum playmode;
    QvSFBool defaultanimation;
    QvSFLong startframe;
    QvSFLong endframe;

private:
    static QvClassTable s_classTable;
};
