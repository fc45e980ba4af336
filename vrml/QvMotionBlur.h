// MotionBlur: A rendering switch.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"

class QK_EXPORT QvMotionBlur : public QvNode {
public:
    QvMotionBlur();
    ~QvMotionBlur() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool on;

private:
    // One table serves all instances: each constructor attaches to it through initFields and each
    // destructor detaches.
    static QvClassTable s_classTable;
};
