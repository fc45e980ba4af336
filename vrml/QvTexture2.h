// Texture2: The texture of later shapes, from a file or inline.
#pragma once

#include "vrml/QvNode.h"
#include "vrml/QvSFEnum.h"
#include "vrml/QvSFImage.h"
#include "vrml/QvSFString.h"

class QK_EXPORT QvTexture2 : public QvNode {
public:
    QvTexture2();
    ~QvTexture2() override;

    QvFieldTable* getFieldData() override;
    void traverse(QvBuildState* state) override;
    bool readInstance(QvReader* reader) override;
    // The image comes from the named file; nothing is read here.
    bool readImage();

    QvSFString filename;
    QvSFImage image;
    QvSFEnum wrapS;
    QvSFEnum wrapT;

private:
    static QvClassTable s_classTable;
};
