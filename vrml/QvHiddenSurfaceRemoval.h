// HiddenSurfaceRemoval: A rendering switch.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"

// Carries one boolean field, with its name and place described by a class table that the instances
// share.
class QK_EXPORT QvHiddenSurfaceRemoval : public QvNode {
public:
    QvHiddenSurfaceRemoval();
    ~QvHiddenSurfaceRemoval() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool hiddensurfaceremoval;

private:
    static QvClassTable s_classTable;
};
