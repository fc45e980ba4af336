// FontStyle: The font of later text.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFBitMask.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFFloat.h"

// Holds one size, one enumerated family and a style mask that can combine values, and shares one
// class table among its instances.
class QK_EXPORT QvFontStyle : public QvNode {
public:
    QvFontStyle();
    ~QvFontStyle() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;

    QvSFFloat size;
    QvSFEnum family;
    QvSFBitMask style;

private:
    static QvClassTable s_classTable;
};
