// Spin: Spins a named object by angles per tick.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBitMask.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFString.h"

class QK_EXPORT QvSpin : public QvNode {
public:
    QvSpin();
    ~QvSpin() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFString objectname;
    QvSFBitMask axes;
    QvSFFloat xangle;
    QvSFFloat yangle;
    QvSFFloat zangle;

private:
    // Static, so all Spin nodes share one table: each constructor passes it to initFields, each
    // destructor calls detach on it, and getFieldData exposes it.
    static QvClassTable s_classTable;
};
