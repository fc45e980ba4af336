// The fields every light begins with; each kind adds where it stands or points and
// keeps a class table of its own.
#pragma once

#include <initializer_list>

#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFColor.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvLight : public QvNode {
public:
    QvSFBool on;
    QvSFFloat intensity;
    QvSFColor color;

protected:
    QvLight() = default;
    // Registers on, intensity and color, then the kind's own fields, and writes the
    // shared defaults; called once the kind's own fields exist.
    void initLightFields(QvClassTable& table, std::initializer_list<QvFieldSlot> own);
};
