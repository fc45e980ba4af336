// The fields the two sounds share: what plays, how loud, where, and how it loops.
// Each kind adds its ranges between them and keeps a class table of its own.
#pragma once

#include <initializer_list>

#include "vrml/QvMFString.h"
#include "vrml/QvNode.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFFloat.h"
#include "vrml/QvSFString.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvSound : public QvNode {
public:
    QvMFString name;
    QvSFString description;
    QvSFFloat intensity;
    QvSFVec3f location;
    QvSFBool loop;
    QvSFFloat start;
    QvSFFloat pause;

protected:
    QvSound() = default;
    // Registers name, description, intensity and location, the kind's own fields,
    // then loop, start and pause, and writes the shared defaults; called once the
    // kind's own fields exist.
    void initSoundFields(QvClassTable& table, std::initializer_list<QvFieldSlot> own);
};
