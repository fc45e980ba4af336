// Background: The colours or picture behind the world.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFColor.h"
#include "vrml/QvSFString.h"

class QK_EXPORT QvBackground : public QvNode {
public:
    QvBackground();
    ~QvBackground() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    // A flat run of floats, three to a colour, so the constructor's indices 0 to 2 fill one
    // colour, not three.
    QvMFColor groundColors;
    QvMFColor skyColors;
    QvSFString scenery;

private:
    static QvClassTable s_classTable;
};
