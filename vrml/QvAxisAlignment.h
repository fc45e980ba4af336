// AxisAlignment: Turns later shapes towards the viewer.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBitMask.h"

class QK_EXPORT QvAxisAlignment : public QvNode {
public:
    QvAxisAlignment();
    ~QvAxisAlignment() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBitMask alignment;

private:
    // One table serves all instances, since a built-in node's fields are kept as offsets from the
    // node, not addresses.
    static QvClassTable s_classTable;
};
