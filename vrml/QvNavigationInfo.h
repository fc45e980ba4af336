// NavigationInfo: How the viewer moves through the world.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvMFString.h"
#include "vrml/QvSFBool.h"
#include "vrml/QvSFFloat.h"

class QK_EXPORT QvNavigationInfo : public QvNode {
public:
    QvNavigationInfo();
    ~QvNavigationInfo() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFBool headlight;
    // A list of strings, of which the constructor fills only the first.
    QvMFString type;
    QvSFFloat speed;
    QvSFFloat collisionRadius;

private:
    // Shared by all instances; attach in the constructor and detach in the destructor must stay
    // paired.
    static QvClassTable s_classTable;
};
