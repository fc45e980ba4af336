// WWWInline: A world fetched from a URL; it may hold children like any group.
#pragma once

#include "vrml/QvGroup.h"
#include "vrml/QvSFString.h"
#include "vrml/QvSFVec3f.h"

class QK_EXPORT QvWWWInline : public QvGroup {
public:
    QvWWWInline();
    ~QvWWWInline() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFString name;
    QvSFVec3f bboxSize;
    QvSFVec3f bboxCenter;

private:
    static QvClassTable s_classTable;
};
