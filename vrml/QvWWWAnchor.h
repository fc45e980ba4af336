// WWWAnchor: A group whose shapes lead to a URL when clicked.
#pragma once

#include "vrml/QvGroup.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFString.h"

class QK_EXPORT QvWWWAnchor : public QvGroup {
public:
    QvWWWAnchor();
    ~QvWWWAnchor() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFString name;
    QvSFString description;
    QvSFEnum map;
    QvSFString target;
    QvSFEnum renderCulling;
    QvSFEnum renderCaching;

private:
    static QvClassTable s_classTable;
};
