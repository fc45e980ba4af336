// Rotor: A rotation that spins; the inherited rotation is no field of this class.
#pragma once

#include "vrml/QvRotation.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvRotor : public QvRotation {
public:
    QvRotor();
    ~QvRotor() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFFloat speed;
    QvSFBool on;

private:
    static QvClassTable s_classTable;
};
